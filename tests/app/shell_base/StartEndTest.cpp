// A start that does not open the working database ends the process with status 1, however the
// clerk ends "Open the Database" (Cancel, Escape, its close box), as a start with no display
// does; and the copies the window works out lie only in a folder recorded as the program's work.
#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "CrashFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmOpenWays.h"
#include "build/DatabaseBuilder.h"
#include "forms/Buttons.h"
#include "support/SqliteQuery.h"
#include "support/Wait.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;

class StartEnd : public CrashTest {};

TEST_F(StartEnd, CancelEscapeAndTheCloseBoxOfTheWaysEndWithStatusOne) {
    struct Case {
        const char* name;
        std::function<void(app::frmOpenWays&)> ends;
    };
    const Case cases[] = {
        {"Cancel", [](app::frmOpenWays& w) { QTest::mouseClick(w.cmdCancel, Qt::LeftButton); }},
        {"Escape",
         [](app::frmOpenWays& w) {
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w,
                             Qt::Key_Escape);
         }},
        {"the close box", [](app::frmOpenWays& w) { w.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A database of a later layout, with the copy of it kept before: the window's way.
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        fs::copy_file(db.databasePath(), db.dataDir() / "RADUZUOLD.mdb");
        rwtest::exec(db.databasePath(),
                     "PRAGMA user_version = " + std::to_string(rwdb::kSchemaVersion + 1));
        useProgramFolder(db);
        bool shown = false, logonShown = false;
        presenter_.answerModal([&](forms::Form& form) {
            auto& window = dynamic_cast<app::frmOpenWays&>(form);
            shown = true;
            ASSERT_TRUE(rwtest::waitFor([&] { return window.WorkedOut(); }));
            c.ends(window);
        });
        app::StartOptions options;
        options.showLogon = [&] { logonShown = true; };
        const app::StartResult result = app::Main(options);
        if (app::appState().gAdoUtils) app::appState().gAdoUtils->CloseConn();
        app::appState() = app::AppState{};
        app::EndApp();

        EXPECT_TRUE(shown) << "the window of the ways was not shown";
        EXPECT_FALSE(logonShown);
        EXPECT_EQ(app::ExitStatus(result), 1);
    }
}

// Where no private folder can be made for the copies (here, no temporary folder), none is made
// anywhere else and the ways say why they were not worked out.
TEST_F(StartEnd, WithNoFolderOfWorkForTheCopiesNoneIsMadeElsewhere) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    const fs::path gone = temp() / "no-temporary-folder";
    const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", gone.c_str(), 1);
    rwdb::DatabaseCheck refused;
    refused.outcome = rwdb::DatabaseCheck::Outcome::Unsettled;
    refused.needsLog = true;
    QString text;
    const auto way =
        app::DefaultWayToOpen(QString::fromStdString(db.databasePath().string()), refused, &text);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    EXPECT_FALSE(way.has_value());
    EXPECT_FALSE(fs::exists(gone)) << "a folder was made outside the program's record";
    EXPECT_NE(text.indexOf(QStringLiteral("could not be worked out: no folder of the program's "
                                          "work could be made")),
              -1)
        << text.toStdString();
}

}  // namespace
}  // namespace shelltest
