/*
 * Builds and takes down the program state that the shell tests run in. SetUp makes the isolated
 * state, a test adds the parameter record or an open database when it needs one, and TearDown
 * undoes it all in a fixed order. makeLayoutOne stands apart and turns a test database back into
 * the older layout by SQL.
 */
#include "ShellFixture.h"

#include <QByteArray>

#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "com/Registry.h"
#include "support/SqliteQuery.h"
#include "support/StagedComponents.h"
#include "vb/ErrorHandler.h"
#include "win/Settings.h"

namespace shelltest {

namespace fs = std::filesystem;

void makeLayoutOne(const rwtest::TestDatabase& db) {
    {
        // A second, untouched database supplies the template, so the changes below affect the
        // working one alone.
        rwtest::TestDatabase shipped;
        fs::create_directories(db.folder() / "Template");
        fs::copy_file(shipped.databasePath(), db.folder() / "Template" / "RADUZU.mdb");
    }
    rwtest::query(db.databasePath(),
                  "ALTER TABLE AttCoeCHCcSe RENAME COLUMN ResCountyName TO Res_County_Name");
    rwtest::query(db.databasePath(),
                  "ALTER TABLE AttCoeCHCcSe RENAME COLUMN ResSchoolDistName TO "
                  "Res_School_District_Name");
    rwtest::query(db.databasePath(), "ALTER TABLE APPSUMMARY DROP COLUMN school_name");
    rwtest::query(db.databasePath(), "DROP TABLE AeCoe");
    // Has to follow the renames, as it names the residence columns by their older names.
    rwtest::query(
        db.databasePath(),
        "INSERT INTO AttCoeCHCcSe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Res_County_Name, "
        "Res_School_District_Name) VALUES (2004, 2, 98, 10980, 9801003, 98, 98765, "
        "'Larchmere', 'Larchmere Unified School District')");
    rwtest::query(db.databasePath(), "PRAGMA user_version = 1");
}

void ShellTest::SetUp() {
    state_.emplace(false);
}

void ShellTest::TearDown() {
    // The program's state goes before the single-instance lock, whose folder is the state's.
    if (app::appState().gAdoUtils) app::appState().gAdoUtils->CloseConn();
    // Comes after CloseConn, since this assignment drops gAdoUtils and with it the way to the
    // connection.
    app::appState() = app::AppState{};
    app::EndApp();
    state_.reset();
    // Also clears a handler left installed by a test that stopped at a failed assertion.
    vb::setErrorHandler({});
}

app::clsGlobalParam& ShellTest::makeGlobalParam() {
    // Replaces any earlier record, so a reference from a previous call, or from before
    // openDatabase, no longer holds.
    app::appState().gGlobalParam = std::make_unique<app::clsGlobalParam>();
    return *app::appState().gGlobalParam;
}

void ShellTest::openDatabase(const rwtest::TestDatabase& db) {
    makeGlobalParam().BasePath = db.folder().string();
    state_->useDatabase(db);
}

void ShellTest::registerComponents() {
    rwtest::registerStagedComponents();
}

}  // namespace shelltest
