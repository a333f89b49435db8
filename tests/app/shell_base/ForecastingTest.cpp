// Forecasting mode: forecast databases made by SQLite's backup, the three tables of the moment,
// the return to certification mode, and the whole-file copy itself.

#include <sqlite3.h>
#include <QMenuBar>

#include <fstream>

#include "ShellFixture.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Forecasting.h"
#include "forms/Menu.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "win/Settings.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

// The count of rows of a table in a database file; -1 when the table is missing.
long long countRows(const std::string& file, const std::string& table) {
    sqlite3* db = nullptr;
    long long n = -1;
    // Read-only without the create flag means that counting in a file that does not exist leaves
    // no empty file behind. A failed open, prepare or step all leave n at -1, so a missing file
    // and a missing table look the same to the caller.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT COUNT(*) FROM \"" + table + "\"";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            n = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    // SQLite usually hands back a handle even when the open fails, so the close runs on both
    // paths. Closing or finalizing a null pointer does nothing.
    sqlite3_close(db);
    return n;
}

// Gives each test a fresh database, a small menu tree and a logout counter, then drives
// app::ToggleForecastingMode through choose(). The tests judge the result from the global state,
// the menu marks, the live connection and the files on disk.
class ShellForecasting : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        db_ = std::make_unique<rwtest::TestDatabase>(rwtest::TestDatabase::ProgramFolder);
        // The forecasting parameter tables: a small form of each where the schema has none
        // yet, and a few rows in each.
        {
            auto conn = std::make_shared<ado::Connection>();
            conn->Open(db_->connectionString());
            for (const char* table : {"Param", "Preload", "LeaSelpaParams"}) {
                try {
                    // The query serves only as a probe: a missing table raises vb::Err, and the
                    // handler then creates the table with the two columns used below.
                    conn->Execute(std::string("SELECT COUNT(*) FROM ") + table);
                } catch (const vb::Err&) {
                    conn->Execute(std::string("CREATE TABLE ") + table +
                                  " (FISCAL_YEAR LONG, COUNTY_ID LONG)");
                }
            }
            // The two Param years matter later: one test deletes the 2091 row alone to mark a
            // forecast database, and others expect at least two rows in ParamActual.
            conn->Execute("INSERT INTO Param (FISCAL_YEAR) VALUES (2090)");
            conn->Execute("INSERT INTO Param (FISCAL_YEAR) VALUES (2091)");
            conn->Execute("INSERT INTO Preload (FISCAL_YEAR, COUNTY_ID) VALUES (2004, 1)");
            conn->Close();
        }
        openDatabase(*db_);
        app::globalParam().ReportPeriod = 2;

        bar_ = std::make_unique<QMenuBar>();
        menus_ = std::make_unique<forms::MenuBar>(bar_.get());
        forms::MenuItem* tools = menus_->AddMenu("mnuTool", "&Tools");
        forms::MenuItem* forecasting = tools->AddItem("mnuTools_Forecasting", "&Forecasting");
        const char* names[] = {"mnuFY0", "mnuFY1", "mnuFY2", "mnuFY3"};
        // The index is the forecast year that choose() takes: 0 stands for 2004 - 05, 1 for 2005 -
        // 06, 2 for 2006 - 07.
        for (int i = 0; i < 4; ++i) items_.mnuFY[i] = forecasting->AddItem(names[i], names[i]);
        items_.mnuTools_Forecasting_Param =
            tools->AddItem("mnuTools_Forecasting_Param", "Forecasting &Parameters");
        items_.mnuTools_Forecasting_Param->AddItem("mnuParam", "&State Parameters");
        // Starts disabled, so finding it enabled after choose() shows that the toggle did it.
        items_.mnuTools_Forecasting_Param->setEnabled(false);
        items_.mnuNew_Logout_Click = [this] { ++logouts_; };
    }
    void TearDown() override {
        // The application's connection object is dropped before the test database it points to is
        // destroyed.
        app::appState().gAdoUtils.reset();
        db_.reset();
        ShellTest::TearDown();
    }

    void choose(int16_t year) {
        // The year goes through the member, not straight from the argument, because the toggle can
        // write it back: after a failed switch the tests find -1 here.
        mintForecastFY_ = year;
        app::ToggleForecastingMode(false, mintForecastFY_, items_);
    }
    std::string databaseInUse() { return app::adoUtils().Conn()->DataSource(); }
    // Returns the index of the first checked year, or -1 when none is checked; a second check mark
    // further on would go unnoticed.
    int checkedYear() const {
        for (int i = 0; i < 4; ++i)
            if (items_.mnuFY[i]->Checked()) return i;
        return -1;
    }

    std::unique_ptr<rwtest::TestDatabase> db_;
    std::unique_ptr<QMenuBar> bar_;
    std::unique_ptr<forms::MenuBar> menus_;
    app::ForecastingMenus items_;
    int16_t mintForecastFY_ = 0;
    int logouts_ = 0;
};

TEST_F(ShellForecasting, FirstYearIsCopiedFromTheWorkingDatabaseAndLeftAgain) {
    // The connection's DataSource is compared as a resolved path, so the expected paths are made
    // canonical too.
    const std::string working = fs::weakly_canonical(db_->databasePath()).string();
    const std::string forecast = app::ForecastDatabase(0);
    EXPECT_EQ(forecast, db_->folder().string() + "/Data/RADUZU_Forecast2004 - 05.mdb");

    choose(0);  // no question: nothing to overwrite
    EXPECT_TRUE(presenter_.calls().empty());
    EXPECT_EQ(logouts_, 1);
    app::clsGlobalParam& gp = app::globalParam();
    EXPECT_TRUE(gp.ForecastingMode);
    EXPECT_EQ(gp.ReportYear, 2004);
    EXPECT_EQ(gp.ReportPeriod, 2);
    EXPECT_EQ(checkedYear(), 0);
    EXPECT_TRUE(items_.mnuTools_Forecasting_Param->Enabled());
    EXPECT_EQ(app::appState().gstrModeCaption, "Forecasting Mode 2004 - 05");
    EXPECT_EQ(app::appState().gstrModeSplash, "Forecasting Mode\r\n2004 - 05");
    EXPECT_EQ(databaseInUse(), fs::weakly_canonical(forecast).string());
    // A whole copy, with the three tables of the moment added.
    EXPECT_EQ(countRows(forecast, "CONTACTS"), countRows(working, "CONTACTS"));
    for (const char* table : {"Param", "Preload", "LeaSelpaParams"}) {
        // Each table is matched with its copy, for example Param in the working database with
        // ParamActual in the forecast. SetUp makes sure the source tables exist, so a missing copy
        // gives -1 and cannot match by chance.
        EXPECT_EQ(countRows(forecast, table + std::string("Actual")), countRows(working, table))
            << table;
    }
    EXPECT_GE(countRows(forecast, "ParamActual"), 2);
    // Here -1 is the wanted answer: the added tables belong in the forecast file only.
    EXPECT_EQ(countRows(working, "ParamActual"), -1) << "the working database was changed";

    choose(0);  // the checked year again: back to certification
    EXPECT_EQ(logouts_, 2);
    EXPECT_FALSE(gp.ForecastingMode);
    EXPECT_EQ(checkedYear(), -1);
    EXPECT_FALSE(items_.mnuTools_Forecasting_Param->Enabled());
    EXPECT_EQ(app::appState().gstrModeCaption, "");
    EXPECT_EQ(databaseInUse(), working);
    EXPECT_TRUE(fs::exists(forecast)) << "forecast databases stay on disk";
}

TEST_F(ShellForecasting, NextYearsBuildOnThePreviousForecast) {
    choose(1);  // without a 2004 - 05 forecast: from the working database, with the tables
    const long long params = countRows(app::ForecastDatabase(1), "ParamActual");
    EXPECT_GE(params, 2);
    EXPECT_EQ(checkedYear(), 1);

    // 2006 - 07 is made from 2005 - 06 and gets no tables of its own.
    {
        // In forecasting mode this is the connection to the 2005 - 06 forecast, so the delete
        // marks that file and not the working database. The inner block lets go of the pointer
        // before the next switch.
        auto conn = app::adoUtils().Conn();
        conn->Execute("DELETE FROM ParamActual WHERE FISCAL_YEAR = 2091");
    }
    choose(2);
    EXPECT_TRUE(presenter_.calls().empty());
    // One row fewer proves the source: tables made afresh from the working database would hold
    // params rows again, say 2 instead of 1.
    EXPECT_EQ(countRows(app::ForecastDatabase(2), "ParamActual"), params - 1);
    EXPECT_EQ(databaseInUse(), fs::weakly_canonical(app::ForecastDatabase(2)).string());

    // Choosing 2005 - 06 again asks whether to copy; No keeps its database as it is.
    presenter_.answerMsgBox(forms::vbNo);
    // The answer has to be queued before this call, since the question is asked and settled inside
    // it.
    choose(1);
    ASSERT_EQ(presenter_.calls().size(), 1u);
    EXPECT_EQ(presenter_.last().text,
              "Do you want to copy the 2004-2005 year's latest data to the forecasting database? "
              "\r\nIf Yes, all data in the forecasting database will be overwritten!");
    EXPECT_EQ(presenter_.last().title, "Forecasting");
    EXPECT_EQ(presenter_.last().buttons, forms::vbYesNo | forms::vbQuestion);
    // Still one row short, so the file was not rebuilt; a new copy from the working database would
    // have brought the 2091 row back.
    EXPECT_EQ(countRows(app::ForecastDatabase(1), "ParamActual"), params - 1);
    EXPECT_TRUE(app::globalParam().ForecastingMode);
}

TEST_F(ShellForecasting, FailuresReturnToCertification) {
    // 2006 - 07 without the 2005 - 06 forecast.
    presenter_.answerMsgBox(forms::vbOK);
    // Unlike 2005 - 06, which can start from the working database, this year needs the forecast
    // before it and stops without one.
    choose(2);
    ASSERT_EQ(presenter_.calls().size(), 1u);
    EXPECT_EQ(presenter_.last().text,
              "Prior year 2005 - 06 forecasted database is not available. Cannot continue..");
    EXPECT_EQ(presenter_.last().buttons, forms::vbInformation);
    EXPECT_EQ(mintForecastFY_, -1);
    EXPECT_FALSE(app::globalParam().ForecastingMode);
    EXPECT_EQ(checkedYear(), -1);
    EXPECT_FALSE(items_.mnuTools_Forecasting_Param->Enabled());
    EXPECT_EQ(databaseInUse(), fs::weakly_canonical(db_->databasePath()).string());
    // The logout handler runs even though the switch failed.
    EXPECT_EQ(logouts_, 1);
    EXPECT_FALSE(fs::exists(app::ForecastDatabase(2)));

    // An old forecast database that another connection still holds is not deleted.
    choose(0);
    // Forgets the earlier message, so that the count of two below covers only the calls that
    // follow.
    presenter_.clear();
    auto holder = std::make_shared<ado::Connection>();
    holder->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + app::ForecastDatabase(0));
    // Running a query makes sure the second connection has really used the file; it stays open
    // until the checks are done.
    holder->Execute("SELECT COUNT(*) FROM CONTACTS");
    choose(0);  // leave
    // Answers are queued in the order of the boxes: Yes to overwriting the existing forecast, then
    // OK to the message that the old file could not be deleted.
    presenter_.answerMsgBox(forms::vbYes);
    presenter_.answerMsgBox(forms::vbOK);
    choose(0);
    ASSERT_EQ(presenter_.calls().size(), 2u);
    EXPECT_EQ(presenter_.last().text,
              "Deleting old Forecasting database: Permission denied\r\n"
              "Click OK to switch back to Certification mode...");
    EXPECT_FALSE(app::globalParam().ForecastingMode);
    EXPECT_TRUE(fs::exists(app::ForecastDatabase(0)));
    holder->Close();
}

TEST_F(ShellForecasting, BackupCopyOfAnOpenDatabaseHoldsItsData) {
    // The source is open and has just been written through another connection.
    auto writer = std::make_shared<ado::Connection>();
    writer->Open(db_->connectionString());
    writer->Execute("INSERT INTO Preload (FISCAL_YEAR, COUNTY_ID) VALUES (2005, 7)");
    // Counted through a separate connection while the writer is still open, so the new row is
    // already committed and the copy must contain it.
    const long long preload = countRows(db_->databasePath().string(), "Preload");
    const std::string copy = (temp() / "copy.mdb").string();
    { std::ofstream(copy) << "an old file in the way"; }

    // The copy holds the clerk's figures: it has the database's mode.
    fs::permissions(db_->databasePath(), fs::perms::owner_read | fs::perms::owner_write);

    std::string why;
    // The target already exists as a plain text file, so success also shows that an old file is
    // replaced.
    ASSERT_TRUE(app::CopyDatabase(db_->databasePath().string(), copy, &why)) << why;
    EXPECT_EQ(fs::status(copy).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    auto reader = std::make_shared<ado::Connection>();
    reader->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + copy);
    auto rs = reader->Execute("SELECT COUNT(*) AS n FROM Preload");
    EXPECT_EQ(vb::CLng(rs->Fields().Item(0).Value()), preload);
    reader->Close();
    writer->Close();

    EXPECT_FALSE(app::CopyDatabase((temp() / "none.mdb").string(), copy, &why));
    const std::string text = (temp() / "text.mdb").string();
    { std::ofstream(text) << "no database in here, only some text that is long enough"; }
    // SQLite notices that a file is no database only when it first reads it, not on opening, so
    // the copy can fail after work on the target has begun. The next check makes sure nothing
    // remains of it.
    EXPECT_FALSE(app::CopyDatabase(text, (temp() / "copy2.mdb").string(), &why));
    EXPECT_FALSE(fs::exists(temp() / "copy2.mdb")) << "a half copy was left";
}

}  // namespace
}  // namespace shelltest
