// A start on a working database it cannot open as a saved state as it lies: the window of the ways
// says what it found and what each way would hold, worked out before anything changes; Return
// takes the way that holds every save, Escape ends the start with every file as it lay, and the
// command line's option takes the first way with no window.
#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <optional>
#include <string>

#include "CrashFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmOpenWays.h"
#include "build/DatabaseBuilder.h"
#include "build/Sqlite.h"
#include "db/AnotherProgram.h"
#include "forms/Buttons.h"
#include "forms/Label.h"
#include "support/FileBytes.h"
#include "support/PowerCut.h"
#include "support/SqliteQuery.h"
#include "support/Wait.h"
#include "upgrade/RecordingVfs.h"

namespace shelltest {
namespace {

namespace fs = std::filesystem;
using rwtest::bytesOf;

// The rows the fixture saves, by their district.
constexpr int kInFile = 98715, kInLog = 98712;
constexpr int kRowsInFile = 5, kSavesInLog = 300;

std::string rowsOf(int district) {
    return "SELECT count(*) FROM ImportContactInfo WHERE county_id = 98 AND "
           "school_district_id = " +
           std::to_string(district) + " AND FISCAL_YEAR = 2004 AND PERIOD_ID = 2";
}

// One save of a row of 3000 bytes (a page of its own) for each school from 1 to `count`.
std::string saves(int district, int count) {
    std::string sql;
    for (int i = 1; i <= count; ++i)
        sql +=
            "INSERT INTO ImportContactInfo (county_id, school_district_id, school_id, "
            "FISCAL_YEAR, PERIOD_ID, CONTACT) VALUES (98, " +
            std::to_string(district) + ", " + std::to_string(i) + ", 2004, 2, printf('" +
            std::to_string(district) + "-%02994d', " + std::to_string(i) + "));";
    return sql;
}

std::map<std::string, std::string> everyFile(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = bytesOf(e.path());
    return files;
}

class OpenWays : public CrashTest {
  protected:
    // Through the program's record, 5 rows saved into the file, then 300 saves into the log and a
    // kill (the files copied while the connection holds them); then another program changes one
    // byte of the first row's text, in a page the log does not write.
    void oneByteChangedAfterAKill(const rwtest::TestDatabase& db) {
        const fs::path file = db.databasePath();
        const fs::path source = work_ / "source" / "RADUZU.mdb";
        fs::create_directories(source.parent_path());
        fs::copy_file(file, source, fs::copy_options::overwrite_existing);
        rwtest::exec(source, "PRAGMA journal_mode = WAL");
        ASSERT_EQ(rwdb::keepWriteRecord(source.string()), 0);
        {
            rwdb::Database program(source.string(), SQLITE_OPEN_READWRITE);
            program.exec(saves(kInFile, kRowsInFile) + "PRAGMA wal_checkpoint(TRUNCATE);");
            program.exec("PRAGMA wal_autocheckpoint = 0; " + saves(kInLog, kSavesInLog));
            for (const char* side : {"", "-wal", "-shm", "-record"})
                fs::copy_file(source.string() + side, file.string() + side,
                              fs::copy_options::overwrite_existing);
        }
        rwdb::stopKeepingWriteRecord(source.string());
        const std::string bytes = bytesOf(file);
        const size_t at = bytes.find(std::to_string(kInFile) + "-0");
        ASSERT_NE(at, std::string::npos);
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(at + 100));
        f.put(bytes[at + 100] == '7' ? '8' : '7');
    }

    app::StartResult start(bool asItLies = false) {
        app::StartOptions options;
        options.openAsItLies = asItLies;
        options.showLogon = [this] { logonShown_ = true; };
        const app::StartResult result = app::Main(options);
        if (app::appState().gAdoUtils) app::appState().gAdoUtils->CloseConn();
        app::appState() = app::AppState{};
        app::EndApp();
        return result;
    }

    bool logonShown_ = false;
};

TEST_F(OpenWays, AfterAnotherProgramsByteReturnOpensEverySaveAndEscapeChangesNothing) {
    struct Case {
        const char* name;
        Qt::Key key;
        bool opens;
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, true},
        {"Escape", Qt::Key_Escape, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logonShown_ = false;
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        oneByteChangedAfterAKill(db);
        const fs::path file = db.databasePath();
        const std::map<std::string, std::string> before = everyFile(db.dataDir());
        useProgramFolder(db);

        bool workedOut = false;
        std::vector<std::string> ways;
        QString found;
        presenter_.answerModal([&](forms::Form& form) {
            auto& window = dynamic_cast<app::frmOpenWays&>(form);
            workedOut = rwtest::waitFor([&] { return window.WorkedOut(); });
            found = window.lblFound->Caption();
            for (const forms::OptionButton* way : window.optWay)
                ways.push_back((way->Value() ? "* " : "- ") +
                               way->Caption().remove('&').toStdString() + ": " +
                               way->accessibleDescription().toStdString());
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                            c.key);
        });
        if (c.opens) presenter_.answerMsgBox(forms::vbOK);  // what the start kept, said after
        const app::StartResult result = start();

        ASSERT_TRUE(workedOut) << "the ways were never worked out";
        EXPECT_NE(found.indexOf(QStringLiteral("another program may have written it")), -1)
            << found.toStdString();
        // The log's saves all in the way taken first; none without the log; the database the
        // record was written for, where this one is an older copy, one the program has not.
        ASSERT_EQ(ways.size(), 3u);
        EXPECT_NE(ways[2].find("where this one is an older copy put back alone"), std::string::npos)
            << ways[2];
        const std::string all = std::to_string(kSavesInLog);
        EXPECT_EQ(ways[0].rfind("* Open it with the log taken in: Holds " + all + " of the " + all +
                                    " saves the log holds;",
                                0),
                  0u)
            << ways[0];
        EXPECT_EQ(ways[1].rfind("- Open it without the log (the log is kept beside it): Holds 0 "
                                "of the " +
                                    all + " saves the log holds (" + all + " fewer);",
                                0),
                  0u)
            << ways[1];
        if (!c.opens) {
            EXPECT_EQ(result, app::StartResult::Stopped);
            EXPECT_FALSE(logonShown_);
            EXPECT_TRUE(everyFile(db.dataDir()) == before) << "a file was changed or made";
            continue;
        }
        EXPECT_EQ(result, app::StartResult::Ran);
        EXPECT_TRUE(logonShown_);
        EXPECT_EQ(rwtest::scalar(file, rowsOf(kInFile)), std::to_string(kRowsInFile));
        EXPECT_EQ(rwtest::scalar(file, rowsOf(kInLog)), std::to_string(kSavesInLog));
        // Every file as it was found, kept byte for byte beside it.
        for (const auto& [name, bytes] : before) {
            if (name.ends_with("-shm")) continue;
            bool kept = false;
            for (const auto& e : fs::directory_iterator(db.dataDir()))
                kept = kept || (e.path().filename().string().rfind(name + "-as-found-", 0) == 0 &&
                                bytesOf(e.path()) == bytes);
            EXPECT_TRUE(kept) << name << " was not kept as it was found";
        }
    }
}

// While the window is up, no other SQLite program opens the database: it is told the file is
// locked. A change of the files meanwhile (by a program that is no SQLite one) brings the window
// back with the ways worked out again, saying so; Return then opens it, the program's own
// connection with it.
TEST_F(OpenWays, WhileTheWindowIsUpTheDatabaseIsHeldAndAChangeBringsItBack) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    oneByteChangedAfterAKill(db);
    const fs::path file = db.databasePath();
    useProgramFolder(db);
    std::string otherSaid;
    bool otherOpened = true;
    QString foundAgain;
    presenter_.answerModal([&](forms::Form& form) {
        auto& window = dynamic_cast<app::frmOpenWays&>(form);
        ASSERT_TRUE(rwtest::waitFor([&] { return window.WorkedOut(); }));
        {
            rwtest::AnotherProgram other(file);
            other.run(".timeout 0");
            otherOpened = other.run("SELECT count(*) FROM ImportContactInfo;");
            otherSaid = other.said();
        }
        // Touched as a copying program touches it: its content as it was.
        const struct timespec now[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), now, 0), 0);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        Qt::Key_Return);
    });
    presenter_.answerModal([&](forms::Form& form) {
        auto& window = dynamic_cast<app::frmOpenWays&>(form);
        ASSERT_TRUE(rwtest::waitFor([&] { return window.WorkedOut(); }));
        foundAgain = window.lblFound->Caption();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        Qt::Key_Return);
    });
    presenter_.answerMsgBox(forms::vbOK);
    EXPECT_EQ(start(), app::StartResult::Ran);

    EXPECT_FALSE(otherOpened) << otherSaid;
    EXPECT_NE(otherSaid.find("database is locked"), std::string::npos) << otherSaid;
    EXPECT_EQ(foundAgain.indexOf(QStringLiteral("The database changed while this window was up")),
              0)
        << foundAgain.toStdString();
    EXPECT_TRUE(logonShown_);
    EXPECT_EQ(rwtest::scalar(file, rowsOf(kInLog)), std::to_string(kSavesInLog));
}

// The command line's option takes the way the window would choose first, with no window.
TEST_F(OpenWays, TheOptionTakesTheFirstWayWithNoWindow) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    oneByteChangedAfterAKill(db);
    useProgramFolder(db);
    presenter_.answerMsgBox(forms::vbOK);
    EXPECT_EQ(start(true), app::StartResult::Ran);
    for (const auto& call : presenter_.calls())
        EXPECT_NE(call.kind, forms::ScriptedPresenter::Kind::ModalForm) << "a window was shown";
    EXPECT_EQ(rwtest::scalar(db.databasePath(), rowsOf(kInLog)), std::to_string(kSavesInLog));
}

// A database browser holds the file as the program ends, so the checkpoint at its end is cut
// short; the browser ends; another SQLite program writes a table of its own and, as the last
// connection to end, takes the whole log in and deletes it. The program's every save is in the
// file: the start opens it with all of them, with no question or with the first way holding every
// save.
TEST_F(OpenWays, AFileAnotherProgramCompletedAndWroteSinceOpensWithEverySave) {
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    const fs::path file = db.databasePath();
    rwtest::exec(file, "PRAGMA journal_mode = WAL");
    ASSERT_EQ(rwdb::keepWriteRecord(file.string()), 0);
    std::optional<rwtest::AnotherProgram> browser;
    {
        rwdb::Database program(file.string(), SQLITE_OPEN_READWRITE);
        program.exec(saves(kInFile, kRowsInFile) + "PRAGMA wal_checkpoint(TRUNCATE);");
        program.exec("PRAGMA wal_autocheckpoint = 0; " + saves(kInLog, 20));
        browser.emplace(file);
        ASSERT_TRUE(browser->run("BEGIN; SELECT count(*) FROM ImportContactInfo;"));
        program.exec(
            "DELETE FROM ImportContactInfo WHERE county_id = 98 AND school_district_id = " +
            std::to_string(kInLog) + "; " + saves(kInLog, kSavesInLog));
    }
    rwdb::stopKeepingWriteRecord(file.string());
    ASSERT_TRUE(fs::exists(file.string() + "-wal")) << "the checkpoint was not cut short";
    // As the last connection to end, the browser takes the whole log in.
    ASSERT_TRUE(browser->run("COMMIT;"));
    ASSERT_TRUE(browser->end());
    ASSERT_FALSE(fs::exists(file.string() + "-wal")) << "the browser left the log";
    {
        rwtest::AnotherProgram other(file);
        ASSERT_TRUE(other.run("CREATE TABLE TheirOwn (x); INSERT INTO TheirOwn VALUES (1);"));
        ASSERT_TRUE(other.end());
    }
    ASSERT_FALSE(fs::exists(file.string() + "-wal")) << "the other program left the log";
    useProgramFolder(db);

    presenter_.answerModal([&](forms::Form& form) {
        auto& window = dynamic_cast<app::frmOpenWays&>(form);
        ASSERT_TRUE(rwtest::waitFor([&] { return window.WorkedOut(); }));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        Qt::Key_Return);
    });
    presenter_.answerMsgBox(forms::vbOK);
    EXPECT_EQ(start(), app::StartResult::Ran);
    EXPECT_TRUE(logonShown_);
    EXPECT_EQ(rwtest::scalar(file, rowsOf(kInFile)), std::to_string(kRowsInFile));
    EXPECT_EQ(rwtest::scalar(file, rowsOf(kInLog)), std::to_string(kSavesInLog));
    EXPECT_EQ(rwtest::scalar(file, "SELECT count(*) FROM TheirOwn"), "1");
}

// A damaged working database, or one of a later layout than the program knows, with copies kept
// beside it (one an earlier program's copy of it, one that is no database): the window lists each
// copy with what it holds, the one SQLite's check passes chosen first; Return puts it in the
// file's place after every file is kept as found, and Escape leaves every file as it lay.
TEST_F(OpenWays, ADamagedDatabaseIsPutBackFromTheCopyTheClerkChooses) {
    struct Case {
        const char* name;
        Qt::Key key;
        bool opens;
        bool later;  // the database is of a later layout, not damaged
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, true, false},
        {"Escape", Qt::Key_Escape, false, false},
        {"Return, a later layout", Qt::Key_Return, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logonShown_ = false;
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        const fs::path file = db.databasePath();
        rwtest::exec(file, saves(kInFile, kRowsInFile));
        const fs::path good = db.dataDir() / "RADUZUOLD.mdb";
        fs::copy_file(file, good);
        const fs::path text = db.dataDir() / "RADUZU-version1-20050105-140322.mdb";
        std::ofstream(text.string()) << "not a database";
        fs::last_write_time(text, fs::last_write_time(good) - std::chrono::hours(24));
        // Saved since, then a power cut in a write on a disk that did not keep a page it had
        // answered for: the log beside the file, and a page of the file written over.
        rwtest::exec(file, saves(kInLog, 3));
        if (c.later) {
            rwtest::exec(file, "PRAGMA user_version = " + std::to_string(rwdb::kSchemaVersion + 1));
        } else {
            const fs::path demo = work_ / "demo.mdb";
            fs::copy_file(file, demo, fs::copy_options::overwrite_existing);
            rwtest::exec(demo, "PRAGMA journal_mode = WAL");
            rwtest::overwritePageOf(demo, "CONTACTS");
            fs::remove(file);
            rwtest::powerCutImage(demo, file, saves(98711, 50));
        }
        std::map<std::string, std::string> before = everyFile(db.dataDir());
        useProgramFolder(db);

        std::vector<std::string> ways;
        presenter_.answerModal([&](forms::Form& form) {
            auto& window = dynamic_cast<app::frmOpenWays&>(form);
            ASSERT_TRUE(rwtest::waitFor([&] { return window.WorkedOut(); }));
            for (const forms::OptionButton* way : window.optWay)
                ways.push_back(std::string(way->Value() ? "* " : "- ") +
                               (way->isEnabled() ? "" : "(not to be had) ") +
                               way->Caption().remove('&').toStdString() + ": " +
                               way->accessibleDescription().toStdString());
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                            c.key);
        });
        if (c.opens) presenter_.answerMsgBox(forms::vbOK);
        const app::StartResult result = start();

        ASSERT_EQ(ways.size(), 2u);
        EXPECT_EQ(ways[0].rfind("* Open the copy kept on ", 0), 0u) << ways[0];
        EXPECT_NE(ways[0].find("(RADUZUOLD.mdb)"), std::string::npos) << ways[0];
        EXPECT_NE(ways[0].find("SQLite's check of it passes"), std::string::npos) << ways[0];
        // No database: listed, with what SQLite says of it, and not to be chosen.
        EXPECT_EQ(ways[1].rfind("- (not to be had) Open the copy kept on ", 0), 0u) << ways[1];
        if (!c.opens) {
            // As the refusal left them: the files as it found them kept before it judged them,
            // the log's index as SQLite made it again while the start read the file.
            EXPECT_EQ(result, app::StartResult::Stopped);
            std::map<std::string, std::string> after = everyFile(db.dataDir());
            std::erase_if(after, [](const auto& f) {
                return f.first.find("-as-found-") != std::string::npos || f.first.ends_with("-shm");
            });
            std::erase_if(before, [](const auto& f) { return f.first.ends_with("-shm"); });
            std::string differs;
            for (const auto& [name, bytes] : after)
                if (!before.count(name) || before.at(name) != bytes) differs += " " + name;
            for (const auto& [name, bytes] : before)
                if (!after.count(name)) differs += " (gone) " + name;
            EXPECT_EQ(differs, "") << "a file was changed or made";
            continue;
        }
        EXPECT_EQ(result, app::StartResult::Ran);
        EXPECT_TRUE(logonShown_);
        EXPECT_NE(presenter_.last().text.indexOf(c.later ? "was of a later layout" : "was damaged"),
                  -1)
            << presenter_.last().text.toStdString();
        EXPECT_NE(presenter_.last().text.indexOf("took its place"), -1)
            << presenter_.last().text.toStdString();
        // The copy's rows: those saved before it was kept, none after.
        EXPECT_EQ(rwtest::scalar(file, rowsOf(kInFile)), std::to_string(kRowsInFile));
        EXPECT_EQ(rwtest::scalar(file, rowsOf(kInLog)), "0");
        EXPECT_EQ(bytesOf(good), before.at("RADUZUOLD.mdb")) << "the kept copy was changed";
        bool damagedKept = false;
        for (const auto& e : fs::directory_iterator(db.dataDir()))
            damagedKept = damagedKept ||
                          (e.path().filename().string().rfind("RADUZU.mdb-as-found-", 0) == 0 &&
                           bytesOf(e.path()) == before.at("RADUZU.mdb"));
        EXPECT_TRUE(damagedKept) << "the damaged file was not kept as it was found";
    }
}

// Every copy kept beside a damaged database is a way, however many: the list holds them all, the
// keys reach each one the clerk may take, and where the newest copies cannot be opened the one
// that can is chosen first and, taken, is what opens.
TEST_F(OpenWays, EveryKeptCopyIsListedAndReachedAndTheGoodOneOpens) {
    for (const int copies : {5, 12}) {
        SCOPED_TRACE(std::to_string(copies) + " copies");
        logonShown_ = false;
        rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
        const fs::path file = db.databasePath();
        rwtest::exec(file, saves(kInFile, kRowsInFile));
        // The oldest copies are good, the newest three no databases, each a day newer.
        const auto now = fs::last_write_time(file);
        for (int i = 0; i < copies; ++i) {
            const fs::path copy = db.dataDir() / ("RADUZU-version3-200501" +
                                                  std::to_string(10 + i) + "-090000.mdb");
            if (i < copies - 3)
                fs::copy_file(file, copy);
            else
                std::ofstream(copy.string()) << "not a database";
            fs::last_write_time(copy, now - std::chrono::hours(24 * (copies - i)));
        }
        rwtest::overwritePageOf(file, "CONTACTS");
        rwtest::exec(file, "PRAGMA user_version = " + std::to_string(rwdb::kSchemaVersion + 1));
        useProgramFolder(db);

        size_t listed = 0, reached = 0, takeable = 0, chosenFirst = 0;
        presenter_.answerModal([&](forms::Form& form) {
            auto& window = dynamic_cast<app::frmOpenWays&>(form);
            ASSERT_TRUE(rwtest::waitFor([&] { return window.WorkedOut(); }));
            listed = window.optWay.size();
            while (chosenFirst < listed && !window.optWay[chosenFirst]->Value()) ++chosenFirst;
            std::set<const QWidget*> seen;
            for (const forms::OptionButton* way : window.optWay) takeable += way->isEnabled();
            // Down from the way chosen first, round the list.
            for (size_t i = 0; i < 2 * listed; ++i) {
                seen.insert(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            }
            for (const forms::OptionButton* way : window.optWay) reached += seen.count(way);
            // Back to the first way chosen: the newest copy that opens.
            window.optWay[3]->setValue(true);
            window.optWay[3]->setFocus();
            QTest::keyClick(window.optWay[3], Qt::Key_Return);
        });
        presenter_.answerMsgBox(forms::vbOK);
        EXPECT_EQ(start(), app::StartResult::Ran);
        EXPECT_EQ(listed, size_t(copies));
        EXPECT_EQ(chosenFirst, 3u);
        EXPECT_EQ(takeable, size_t(copies - 3));
        EXPECT_EQ(reached, takeable);
        EXPECT_TRUE(logonShown_);
        EXPECT_EQ(rwtest::scalar(file, rowsOf(kInFile)), std::to_string(kRowsInFile));
        EXPECT_EQ(rwtest::scalar(file, "PRAGMA integrity_check"), "ok");
    }
}

// With no display, the program prints what the window would show, the first way marked, and ends
// with status 1, every file as it lay.
TEST_F(OpenWays, WithNoDisplayTheProgramPrintsTheWaysAndChangesNothing) {
    const QString program = QStringLiteral(RW_STAGE_DIR "/rollwerk405");
    if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "the staged program is not built";
    rwtest::TestDatabase db(rwtest::TestDatabase::ProgramFolder);
    oneByteChangedAfterAKill(db);
    useProgramFolder(db);
    const std::map<std::string, std::string> before = everyFile(db.dataDir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    env.insert("ROLLWERK_SETTINGS_DIR", settingsDir());
    env.insert("ROLLWERK_RUNTIME_DIR", QString::fromStdString(runtimeDir().string()));
    QProcess start;
    start.setProcessEnvironment(env);
    start.start(program, {});
    ASSERT_TRUE(start.waitForFinished(120000));
    const std::string said = start.readAllStandardOutput().toStdString();
    EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start.exitCode(), 1);
    const std::string all = std::to_string(kSavesInLog);
    EXPECT_NE(said.find("another program may have written it"), std::string::npos) << said;
    EXPECT_NE(said.find("\n* Open it with the log taken in: Holds " + all + " of the " + all),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("\n- Open it without the log"), std::string::npos) << said;
    EXPECT_TRUE(everyFile(db.dataDir()) == before) << "a file was changed or made";
}

}  // namespace
}  // namespace shelltest
