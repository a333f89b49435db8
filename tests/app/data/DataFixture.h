#pragma once
// The common ground of the data-layer tests: a demo database built by db/, the program's state
// (support/ProgramState.h) with the connection holder open on it, a scripted presenter, and a
// central error handler that records every report and answers as told.

#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "com/Registry.h"
#include "support/OwnConnection.h"
#include "support/ProgramState.h"
#include "support/TestDatabase.h"
#include "support/TestPresenter.h"
#include "vb/Conversion.h"
#include "vb/ErrorHandler.h"
#include "win/Settings.h"

namespace apptest {

struct Report {
    long number;
    std::string module;
    std::string procedure;
    std::string description;
};

class DataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        handler_ = std::make_unique<vb::ScopedErrorHandler>(
            [this](const vb::Err& e, std::string_view module, std::string_view procedure) {
                reports_.push_back(
                    {e.Number, std::string(module), std::string(procedure), e.Description});
                return answer_;
            });

        state_.emplace();
        state_->useDatabase(db_);
        ASSERT_EQ(app::adoUtils().Conn()->State(), ado::adStateOpen);
    }

    void TearDown() override {
        state_.reset();
        handler_.reset();
    }

    // The stand-in components under the demo configuration's identifiers.
    void registerTestComponents() {
        com::Registry::add("OSBCalculate2004P2.clsCalculate", RW_TEST_COMPONENTS);
        com::Registry::add("OSBValidate2004P2.clsValidate", RW_TEST_COMPONENTS);
    }

    // The rows of a query on a connection of the test's own.
    ado::RecordsetPtr query(const std::string& sql) {
        return rwtest::readRows(db_.connectionString(), sql);
    }
    long count(const std::string& table, const std::string& where = "1=1") {
        auto rs = query("SELECT COUNT(*) AS N FROM " + table + " WHERE " + where);
        return vb::CLng(rs->Value("N"));
    }
    void execute(const std::string& sql) { rwtest::execute(db_.connectionString(), {sql}); }

    rwtest::TestDatabase db_;
    rwtest::TestPresenter presenter_;
    // Made by SetUp, put back by TearDown.
    std::optional<rwtest::ProgramState> state_;
    std::unique_ptr<vb::ScopedErrorHandler> handler_;
    std::vector<Report> reports_;
    vb::ErrAction answer_ = vb::ErrAction::Ignore;
};

}  // namespace apptest
