#pragma once
// A program context over a fresh copy of the demo database: the program-wide record and the
// shared connection point at it, errors are collected instead of shown, and every message box or
// modal window must be scripted.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "db/SqliteQuery.h"
#include "forms/ScriptedPresenter.h"
#include "support/TestDatabase.h"
#include "vb/Conversion.h"
#include "vb/ErrorHandler.h"
#include "vb/Variant.h"
#include "win/Settings.h"

namespace rwtest {

struct TestPresenter : forms::ScriptedPresenter {
    TestPresenter() : scope(*this) {
        onFailure = [](const QString& message) { ADD_FAILURE() << message.toStdString(); };
    }
    // The prompts of the message boxes shown, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& c : calls())
            if (c.kind == Kind::MsgBox) out.push_back(c.text.toStdString());
        return out;
    }
    forms::PresenterScope scope;
};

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

class StatusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(settings.isValid());
        win::SetSettingsDir(settings.path());
        win::SaveSetting("OSB-QVN", "Setting", "Database",
                         QString::fromStdString(db.databasePath().string()));
        auto& state = app::appState();
        state.gGlobalParam = std::make_unique<app::clsGlobalParam>();
        state.gAdoUtils = std::make_unique<app::clsMyAdoUtils>();
        state.gstrPeriod.clear();
        state.CurrentFormCaption.clear();
    }
    void TearDown() override {
        auto& state = app::appState();
        if (state.gAdoUtils) state.gAdoUtils->CloseConn();
        state.gAdoUtils.reset();
        state.gGlobalParam.reset();
        win::SetSettingsDir(QString());
    }

    ado::ConnectionPtr conn() { return app::adoUtils().Conn(); }
    app::clsGlobalParam& program() { return app::globalParam(); }

    void exec(const std::string& sql) { conn()->Execute(sql, nullptr, ado::adExecuteNoRecords); }
    // A statement the program's SQL does not take (triggers), straight on the file.
    void rawSql(const std::string& sql) { query(db.databasePath(), sql); }

    // The rows of a query on the shared connection.
    ado::RecordsetPtr rows(const std::string& sql) {
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(sql, conn(), ado::adOpenStatic, ado::adLockReadOnly);
        return rs;
    }
    vb::Variant value(const std::string& sql) {
        auto rs = rows(sql);
        if (rs->IsEOF()) return vb::Variant::Empty();
        return rs->Fields().Item(0).Value();
    }
    long count(const std::string& fromWhere) {
        return vb::CLng(value("select count(*) from " + fromWhere));
    }

    rwtest::TestDatabase db;
    QTemporaryDir settings;
    std::vector<std::string> errors;
    vb::ScopedErrorHandler handler{[this](const vb::Err& e, std::string_view module,
                                          std::string_view procedure) {
        errors.push_back(std::string(module) + "." + std::string(procedure) + ": " + e.Description);
        return vb::ErrAction::Ignore;
    }};
};

}  // namespace rwtest
