#pragma once
// A program context over a fresh copy of the demo database: the program-wide record and the
// shared connection point at it, errors are collected instead of shown, and every message box or
// modal window must be scripted.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "support/ProgramState.h"
#include "support/SharedConnection.h"
#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"
#include "support/TestPresenter.h"
#include "vb/Conversion.h"
#include "vb/ErrorHandler.h"
#include "vb/Variant.h"
#include "win/Settings.h"

namespace rwtest {

// A record of Larchmere Unified (county 98, district 98765) for P-2 of 2004 and one form.
inline app::clsGlobalParam leaRecord(int32_t formNo, const std::string& formName = {}) {
    app::clsGlobalParam gp;
    gp.ReportYear = 2004;
    gp.ReportPeriod = 2;
    gp.CountyID = 98;
    gp.DistrictID = 98765;
    gp.SchoolId = 0;
    gp.FormNo = formNo;
    gp.formname = formName;
    return gp;
}

// exec, rows, value and count work on the shared connection.
class StatusTest : public ::testing::Test, public SharedConnectionAccess {
  protected:
    void SetUp() override {
        state_.emplace();
        state_->useDatabase(db, false);
    }
    void TearDown() override { state_.reset(); }

    ado::ConnectionPtr conn() { return app::adoUtils().Conn(); }
    app::clsGlobalParam& program() { return app::globalParam(); }

    // A statement the program's SQL does not take (triggers), straight on the file.
    void rawSql(const std::string& sql) { query(db.databasePath(), sql); }

    rwtest::TestDatabase db;
    // Made by SetUp, put back by TearDown.
    std::optional<ProgramState> state_;
    std::vector<std::string> errors;
    vb::ScopedErrorHandler handler{[this](const vb::Err& e, std::string_view module,
                                          std::string_view procedure) {
        errors.push_back(std::string(module) + "." + std::string(procedure) + ": " + e.Description);
        return vb::ErrAction::Ignore;
    }};
};

}  // namespace rwtest
