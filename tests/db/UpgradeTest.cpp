// The start's check and upgrade of a working database: each recorded earlier layout
// (layouts/<version>.sql) comes out as today's with every row and value kept, in write-ahead mode;
// today's layout is the one recorded for its version, and each recorded layout the one its digest
// pins; the copy kept before an upgrade is a file of its own with the database's mode; a file that
// is not an earlier layout of the program is refused and left as it was, with nothing beside it.
// What lies beside the file after a crash is judged in SideFilesTest.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "UpgradeFixture.h"
#include "build/DatabaseBuilder.h"
#include "build/Sqlite.h"
#include "support/PowerCut.h"
#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"
#include "support/Wait.h"
#include "upgrade/DatabaseCopy.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/JournalCheck.h"
#include "upgrade/RecordingVfs.h"
#include "upgrade/UpgradeStep.h"
#include "upgrade/WriteRecord.h"

namespace fs = std::filesystem;

namespace rwtest {
namespace {

using namespace upgradetest;

// The SHA-256 of each recorded layout file. Databases in the clerks' hands have these layouts, so
// a recorded layout never changes once released: a change of the schema is a new version with a
// step of its own (upgrade/Steps.cpp says how to add one, and its digest here).
const std::map<int, std::string> kLayoutDigests = {
    {1, "468067a22e97b848836af19bb39763f3cb6b1f43c95f13eb04e378a464906f70"},
    {2, "b2c86f42459500662eb95c617bd477012330a39fd9f95fc09b67fffe162c8450"},
    {3, "26055f62fc4feae207675428ea905d796cafa1696285a981155a2f39b1539747"},
};

TEST_F(Upgrade, TodaysLayoutIsTheOneRecordedForItsVersionAndEachEarlierOneHasItsStep) {
    ASSERT_TRUE(fs::exists(layoutFile(rwdb::kSchemaVersion)))
        << "record the layout of version " << rwdb::kSchemaVersion
        << " (upgrade/Steps.cpp says how)";
    buildFromLayout(working(), rwdb::kSchemaVersion);
    const std::string hint =
        "db/schema no longer has the layout recorded for version " +
        std::to_string(rwdb::kSchemaVersion) +
        ": raise kSchemaVersion, add the upgrade step and record the new layout "
        "(upgrade/Steps.cpp says how)";
    EXPECT_EQ(rwdb::layoutDifference(working().string(), shippedPath().string()), "") << hint;
    EXPECT_EQ(rwdb::layoutDifference(shippedPath().string(), working().string()), "") << hint;
    EXPECT_EQ(versionOf(shippedPath()), rwdb::kSchemaVersion);

    std::set<int> steps;
    for (const auto& step : rwdb::upgradeSteps()) steps.insert(step.from);
    for (int version = 1; version < rwdb::kSchemaVersion; ++version) {
        EXPECT_TRUE(steps.count(version)) << "no upgrade step from version " << version;
        EXPECT_TRUE(fs::exists(layoutFile(version))) << "layout " << version << " is not recorded";
    }
}

TEST_F(Upgrade, EachRecordedLayoutIsTheOneItsDigestPins) {
    std::set<int> recorded;
    for (const auto& entry : fs::directory_iterator(kLayouts)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, std::regex("[0-9]+\\.sql"))) recorded.insert(std::stoi(name));
    }
    EXPECT_TRUE(recorded.count(rwdb::kSchemaVersion));
    for (const int version : recorded) {
        SCOPED_TRACE("layout version " + std::to_string(version));
        const auto digest = kLayoutDigests.find(version);
        ASSERT_NE(digest, kLayoutDigests.end())
            << "add the digest of " << layoutFile(version) << " to kLayoutDigests";
        const std::string bytes = bytesOf(layoutFile(version));
        EXPECT_EQ(
            QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
                .toHex()
                .toStdString(),
            digest->second)
            << "a released layout was changed: put it back and add a version with its step "
               "(upgrade/Steps.cpp)";
    }
    for (const auto& [version, digest] : kLayoutDigests)
        EXPECT_TRUE(recorded.count(version)) << "layout " << version << " is not recorded";
}

// Rows that a layout holds in columns a later step renames or moves, as the clerk typed them,
// and the same rows as today's schema holds them.
struct MovedRows {
    int version;
    std::string before;  // SQL on the database of `version`
    std::string today;   // the same rows on a database of today's schema
};

const MovedRows kMovedRows[] = {
    {1,
     "INSERT INTO AttCoeCHCcSe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
     "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Res_County_Name, Res_School_District_Name, "
     "CountyCommunitySchoolsElemantary, CERT_KEY) VALUES (2004, 2, 98, 10980, 9801003, 98, "
     "98765, 'Larchmere', 'Larchmere Unified School District', 12.34, -1234567), (2004, 2, 98, "
     "10980, 9801003, 97, 97001, 'Fenwick', NULL, 0.5, 7);"
     "INSERT INTO APPSUMMARY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
     "TotalApp, CERT_KEY) VALUES (2004, 2, 98, 98765, 9801001, 1234567.89, 42)",
     "INSERT INTO AttCoeCHCcSe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
     "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ResCountyName, ResSchoolDistName, "
     "CountyCommunitySchoolsElemantary, CERT_KEY) VALUES (2004, 2, 98, 10980, 9801003, 98, "
     "98765, 'Larchmere', 'Larchmere Unified School District', 12.34, -1234567), (2004, 2, 98, "
     "10980, 9801003, 97, 97001, 'Fenwick', NULL, 0.5, 7);"
     "INSERT INTO APPSUMMARY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
     "TotalApp, CERT_KEY, school_name) VALUES (2004, 2, 98, 98765, 9801001, 1234567.89, 42, "
     "NULL)"},
};

// Whether `sql` inserts rows into `table`.
bool insertsInto(const std::string& sql, const std::string& table) {
    return std::regex_search(sql,
                             std::regex("INSERT INTO \"?" + table + "\"?[ (]", std::regex::icase));
}

// Every table a step renames a column of or rebuilds is one whose rows the upgrade test follows.
TEST_F(Upgrade, EachTableAStepRenamesOrRebuildsHasItsMovedRows) {
    for (int version = 1; version < rwdb::kSchemaVersion; ++version) {
        SCOPED_TRACE("layout version " + std::to_string(version));
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove(f);
        buildFromLayout(working(), version);
        rwdb::Database db(working().string(), SQLITE_OPEN_READWRITE);
        db.exec("ATTACH DATABASE '" + shippedPath().string() + "' AS shipped");
        rwdb::Transaction undone(db);
        // As the upgrade runs its steps: without views, triggers and indexes.
        std::vector<std::string> derived;
        {
            rwdb::Statement st(db.handle(),
                               "SELECT type || ' \"' || name || '\"' FROM main.sqlite_master "
                               "WHERE type IN ('view', 'trigger', 'index') AND sql IS NOT NULL");
            while (st.step()) derived.push_back(st.text(0));
        }
        for (const std::string& object : derived) db.exec("DROP " + object);
        rwdb::UpgradeContext context(db);
        for (const auto& step : rwdb::upgradeSteps()) {
            if (step.from == version) step.run(context);
        }
        for (const std::string& table : context.movedTables()) {
            const bool followed =
                std::any_of(std::begin(kMovedRows), std::end(kMovedRows), [&](const MovedRows& m) {
                    return m.version == version && insertsInto(m.before, table) &&
                           insertsInto(m.today, table);
                });
            EXPECT_TRUE(followed) << "the step from version " << version << " renames or rebuilds "
                                  << table
                                  << ": add rows of it to kMovedRows (upgrade/Steps.cpp says how)";
        }
    }
}

TEST_F(Upgrade, EachEarlierLayoutComesOutAsTodaysHoldingWhatTodaysSchemaWouldHold) {
    for (int version = 1; version < rwdb::kSchemaVersion; ++version) {
        // The working database as the program leaves it (in write-ahead mode), and as an earlier
        // program left it (in rollback-journal mode): it comes out in write-ahead mode.
        for (const char* mode : {"WAL", "DELETE"}) {
            SCOPED_TRACE("layout version " + std::to_string(version) + ", journal mode " + mode);
            for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove(f);
            const fs::path expected = folder_ / ("expected-" + std::to_string(version) + ".mdb");
            fs::copy_file(shippedPath(), expected, fs::copy_options::overwrite_existing);
            buildFromLayout(working(), version);
            fillFromShipped(working(), shippedPath());
            for (const MovedRows& rows : kMovedRows) {
                if (rows.version != version) continue;
                exec(working(), rows.before);
                exec(expected, rows.today);
            }
            exec(working(), std::string("PRAGMA journal_mode = ") + mode);
            const auto before = contentOf(working());

            const rwdb::DatabaseCheck r =
                rwdb::checkWorkingDatabase(working().string(), shippedPath().string());
            ASSERT_EQ(r.outcome, Outcome::Upgraded) << r.reason << ": " << r.detail;
            // The copy is one file, and the upgraded database is closed without its log; the
            // record of what the program wrote to it stays beside it.
            EXPECT_EQ(filesIn(folder_ / "Data"),
                      (std::vector<fs::path>{r.copy, working(), rwdb::recordPath(working())}));
            EXPECT_EQ(r.version, version);
            EXPECT_EQ(r.reached, rwdb::kSchemaVersion);
            EXPECT_EQ(versionOf(working()), rwdb::kSchemaVersion);
            EXPECT_EQ(modeOf(working()), 2) << "the upgraded database is not in write-ahead mode";
            EXPECT_EQ(rwdb::layoutDifference(working().string(), shippedPath().string()), "");

            const auto after = contentOf(working());
            const auto want = contentOf(expected);
            for (const auto& [table, rows] : want) {
                const auto it = after.find(table);
                ASSERT_NE(it, after.end()) << table;
                EXPECT_EQ(it->second, rows) << table;
            }

            // The file as it was, beside it under a dated name that says its version, one file.
            const std::regex name("RADUZU-version" + std::to_string(version) +
                                  "-[0-9]{8}-[0-9]{6}\\.mdb");
            ASSERT_FALSE(r.copy.empty());
            EXPECT_TRUE(std::regex_match(fs::path(r.copy).filename().string(), name)) << r.copy;
            EXPECT_EQ(fs::path(r.copy).parent_path(), working().parent_path());
            EXPECT_EQ(versionOf(r.copy), version);
            EXPECT_EQ(contentOf(r.copy), before);
            // A kept copy is in rollback-journal mode: a log the damaged file left is never taken
            // into it when it is put in that file's place.
            EXPECT_EQ(modeOf(r.copy), 1);

            // A second start finds it current and writes nothing.
            const std::string upgraded = bytesOf(working());
            const rwdb::DatabaseCheck again =
                rwdb::checkWorkingDatabase(working().string(), shippedPath().string());
            EXPECT_EQ(again.outcome, Outcome::Current);
            EXPECT_TRUE(bytesOf(working()) == upgraded) << "a current database was written";
        }
    }
}

// A file that is not an earlier layout of the program is refused, and neither it nor anything
// beside it is changed.
TEST_F(Upgrade, AFileThatIsNoEarlierLayoutOfTheProgramIsRefusedAndLeftAsItWas) {
    const std::string later = std::to_string(rwdb::kSchemaVersion + 1);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        Outcome outcome;
        const char* reason;  // contained in the reason
        bool noShipped = false;
    };
    const fs::path shipped = shippedPath();
    const fs::path other = folder_ / "other.mdb";  // another copy of the database
    const Case cases[] = {
        {"a later layout",
         [&](const fs::path& f) {
             fs::copy_file(shipped, f);
             exec(f, "PRAGMA user_version = " + later);
         },
         Outcome::Later, ""},
        {"another program's database",
         [](const fs::path& f) { exec(f, "CREATE TABLE notes (a); PRAGMA user_version = 1"); },
         Outcome::NotOurs, "no table QVN_LEAS"},
        {"the program's tables without a layout version",
         [&](const fs::path& f) {
             fs::copy_file(shipped, f);
             exec(f, "PRAGMA user_version = 0");
         },
         Outcome::NotOurs, "no layout version"},
        {"a text file", [](const fs::path& f) { std::ofstream(f) << "Name,Amount\nA,1\n"; },
         Outcome::NotOurs, "not a database"},
        {"an empty file", [](const fs::path& f) { std::ofstream{f}; }, Outcome::NotOurs, "empty"},
        {"a file of zeros at the database's name",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(65536, '\0'); },
         Outcome::Damaged, "nothing but zero bytes"},
        {"a database cut short",
         [&](const fs::path& f) {
             std::string bytes = bytesOf(shipped);
             bytes.resize(64 * 1024);
             std::ofstream(f, std::ios::binary) << bytes;
         },
         Outcome::Damaged, "cut short"},
        // An upgrade that failed on it, rolled back, would have made the file whole pages again.
        {"an earlier layout cut short inside a page",
         [&](const fs::path& f) {
             buildFromLayout(f, 1);
             fillFromShipped(f, shipped);
             fs::resize_file(f, fs::file_size(f) - 4067);
         },
         Outcome::Damaged, "cut short"},
        // A power cut on a disk that lost a page: the log left beside it, read where it is.
        {"a damaged database with a log left by a power cut",
         [&](const fs::path& f) {
             const fs::path source = folder_ / "source.mdb";
             fs::copy_file(shipped, source, fs::copy_options::overwrite_existing);
             exec(source, "PRAGMA journal_mode = WAL");
             rwtest::overwritePageOf(source, "CONTACTS");
             rwtest::powerCutImage(source, f, kLargeSave);
         },
         Outcome::Damaged, "cannot be read"},
        // A file in write-ahead mode is read without a -wal or -shm file made beside it.
        {"a later layout in write-ahead mode",
         [&](const fs::path& f) {
             fs::copy_file(shipped, f);
             exec(f, "PRAGMA user_version = " + later + "; PRAGMA journal_mode = WAL");
         },
         Outcome::Later, ""},
        // The log a kill left is read (the file is refused after it), without its index: none is
        // left beside it, and the log stays as it was.
        {"a later layout with the log of a kill, without its index",
         [&](const fs::path& f) {
             fs::copy_file(shipped, other, fs::copy_options::overwrite_existing);
             exec(other, "PRAGMA user_version = " + later);
             killedAfterASave(other, f, "UPDATE CONTACTS SET PHONE = '9165550111'");
             fs::remove(f.string() + "-shm");
         },
         Outcome::Later, ""},
        {"another program's database in write-ahead mode",
         [](const fs::path& f) {
             exec(f, "PRAGMA journal_mode = WAL; CREATE TABLE notes (a); PRAGMA user_version = 1");
         },
         Outcome::NotOurs, "no table QVN_LEAS"},
        {"an earlier layout with a column no layout had",
         [](const fs::path& f) {
             buildFromLayout(f, 1);
             exec(f, "ALTER TABLE CONTACTS ADD COLUMN Extra TEXT(5) COLLATE NOCASE");
         },
         Outcome::Failed, "not one this program can upgrade"},
        {"an earlier layout without the shipped database",
         [](const fs::path& f) { buildFromLayout(f, 1); }, Outcome::Failed, "is missing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove_all(f);
        c.make(working());
        const auto before = snapshot(folder_ / "Data");

        const fs::path useShipped = c.noShipped ? folder_ / "nowhere" / "RADUZU.mdb" : shipped;
        const rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), useShipped.string());
        EXPECT_EQ(r.outcome, c.outcome) << r.reason << ": " << r.detail;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        if (c.outcome == Outcome::Later) {
            EXPECT_EQ(std::to_string(r.version), later);
        }
        EXPECT_EQ(r.reached, r.version);
        EXPECT_TRUE(r.copy.empty()) << r.copy;
        EXPECT_TRUE(snapshot(folder_ / "Data") == before)
            << "the file or what lies beside it was changed, or a file was left beside it";
    }
}

// Another start (another user's, or this user's other session) that holds the file for its own
// upgrade while this one looks at it: this start waits for it, and once that upgrade is done finds
// the file current, keeps no copy and writes nothing of its own.
TEST_F(Upgrade, AFileAnotherStartUpgradesMeanwhileIsCurrentOnceItIsDone) {
    buildFromLayout(working(), 1);
    exec(working(), "PRAGMA journal_mode = WAL");
    rwdb::Database other(working().string(), SQLITE_OPEN_READWRITE);
    auto upgrading = std::make_unique<rwdb::Transaction>(other, rwdb::Transaction::Lock::Immediate);
    other.exec("PRAGMA user_version = " + std::to_string(rwdb::kSchemaVersion));
    bool waited = false;
    std::thread done([&] {
        // This start has read the file at layout 1 and attaches the shipped one to upgrade it.
        waited = waitFor([&] { return openHere(shippedPath()); });
        upgrading->commit();
    });
    const rwdb::DatabaseCheck r =
        rwdb::checkWorkingDatabase(working().string(), shippedPath().string());
    done.join();
    ASSERT_TRUE(waited) << "this start never came to its upgrade";
    EXPECT_EQ(r.outcome, Outcome::Current) << r.reason << ": " << r.detail;
    EXPECT_EQ(r.version, rwdb::kSchemaVersion);
    EXPECT_TRUE(r.copy.empty()) << r.copy;
    upgrading.reset();
    other.close();
    EXPECT_EQ(filesIn(folder_ / "Data"),
              (std::vector<fs::path>{working(), rwdb::recordPath(working())}));
}

// An earlier release (any program) that holds the file while this one would upgrade it: the
// upgrade waits, says who holds it, and goes on once that program has ended; told not to wait, the
// start refuses the file as in use, unchanged.
TEST_F(Upgrade, AnUpgradeWaitsWhileAnotherProgramHoldsTheFile) {
    for (const bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "waiting" : "not waiting");
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove_all(f);
        buildFromLayout(working(), 1);
        exec(working(), "PRAGMA journal_mode = WAL");
        const std::string before = bytesOf(working());
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        const pid_t older = ::fork();
        if (older == 0) {
            // The older release: the file open, then ended when told.
            ::close(go[1]);
            sqlite3* db = nullptr;
            sqlite3_open(working().c_str(), &db);
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            char byte;
            while (::read(go[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(go[0]);
        ASSERT_TRUE(waitFor([&] { return rwdb::heldElsewhere(working().string()) == older; }));
        std::vector<std::string> told;
        bool ended = false;
        auto endTheOlderRelease = [&] {
            if (!ended) ::close(go[1]);
            ended = true;
        };
        rwdb::CheckChoice choice;
        choice.whileHeld = [&](const std::string& holder) {
            told.push_back(holder);
            EXPECT_EQ(bytesOf(working()), before) << "the file was changed while it was held";
            if (wait && told.size() == 1) endTheOlderRelease();
            return wait;
        };
        const rwdb::DatabaseCheck r = rwdb::checkWorkingDatabase(
            working().string(), shippedPath().string(), std::time(nullptr), choice);
        rwdb::stopKeepingWriteRecord(working().string());
        endTheOlderRelease();
        int status = 0;
        ::waitpid(older, &status, 0);
        ASSERT_FALSE(told.empty()) << "the upgrade did not wait for the older release";
        EXPECT_NE(told.front().find("process " + std::to_string(older)), std::string::npos)
            << told.front();
        if (wait) {
            EXPECT_EQ(r.outcome, Outcome::Upgraded) << r.reason << ": " << r.detail;
            EXPECT_EQ(versionOf(working()), rwdb::kSchemaVersion);
        } else {
            EXPECT_EQ(r.outcome, Outcome::InUse) << r.reason;
            EXPECT_EQ(versionOf(working()), 1);
            EXPECT_TRUE(r.copy.empty());
            // The database had no record: the one this start made goes again, though the other
            // program still had the file when the start gave up.
            EXPECT_FALSE(fs::exists(working().string() + "-record"));
            EXPECT_EQ(bytesOf(working()), before);
        }
    }
}

// The copy kept before an upgrade is written into a file made for it, never into one found at its
// name: a link planted at its work name (or at a name SQLite writes beside it) fails the upgrade
// with a message naming it, and nothing is written through it; the file is as it was. A copy that
// is made has the database's own mode.
TEST_F(Upgrade, TheKeptCopyIsAFileOfItsOwnWithTheDatabasesMode) {
    const std::time_t now = 1104580800;
    const fs::path outside = folder_ / "outside.mdb";
    struct Case {
        const char* name;
        std::string planted;  // a link there, to `outside`; empty for none
        bool outsideExists;
        unsigned mode;  // of the working database
    };
    const std::string copy = rwdb::upgradeCopyName(working().string(), 1, now);
    const std::string work = copy + ".making-" + std::to_string(::getpid());
    const Case cases[] = {
        {"the database only its owner reads", "", false, 0600},
        {"a database its group reads too", "", false, 0640},
        {"a link at the work name to a file", work, true, 0600},
        {"a link at the work name to no file", work, false, 0600},
        {"a link at the work name's journal", work + "-journal", false, 0600},
        // The name taken: the copy is kept under the next free one.
        {"a link at the copy's name", copy, true, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each start is a process of its own: nothing of the last one's record keeping is left.
        rwdb::stopKeepingWriteRecord(working().string());
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove(f);
        fs::remove(outside);
        buildFromLayout(working(), 1);
        ::chmod(working().c_str(), c.mode);
        if (c.outsideExists) std::ofstream(outside) << "the clerk's own file";
        if (!c.planted.empty()) fs::create_symlink(outside, c.planted);
        const std::string bytes = bytesOf(working());

        const rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), shippedPath().string(), now);
        if (c.planted.empty() || c.planted == copy) {
            ASSERT_EQ(r.outcome, Outcome::Upgraded) << r.reason << ": " << r.detail;
            EXPECT_NE(r.copy, c.planted);
            EXPECT_EQ(permissionsOf(r.copy), c.mode);
            EXPECT_EQ(versionOf(r.copy), 1);
        } else {
            EXPECT_EQ(r.outcome, Outcome::Failed);
            EXPECT_NE(r.reason.find(c.planted), std::string::npos) << r.reason;
            EXPECT_TRUE(bytesOf(working()) == bytes) << "the database was written";
            EXPECT_TRUE(r.copy.empty());
        }
        if (!c.planted.empty()) {
            EXPECT_TRUE(fs::is_symlink(c.planted)) << "the planted link is gone";
            EXPECT_EQ(fs::exists(outside), c.outsideExists) << "a file was made through the link";
            if (c.outsideExists) {
                EXPECT_EQ(bytesOf(outside), "the clerk's own file");
            }
        }
        for (const fs::path& f : filesIn(folder_ / "Data")) {
            // The record stays with a database the program goes on with.
            const bool record = r.outcome == Outcome::Upgraded && f == rwdb::recordPath(working());
            const bool expected =
                f == working() || f == fs::path(r.copy) || f == c.planted || record;
            EXPECT_TRUE(expected) << f << " was left beside the database";
        }
    }
}

// The step for what ALTER TABLE cannot do: a table gets a new layout with every row and value,
// the counter of a counter key goes on where it was, and a layout without one of the old columns
// is refused before anything changes.
TEST(UpgradeSteps, ARebuiltTableHasTheNewLayoutAndEveryRowAndValue) {
    const fs::path folder = makeTempFolder("rwtest-rebuild-");
    const fs::path file = folder / "rebuild.mdb";
    exec(file,
         "CREATE TABLE Lines (LINE_NO LONG NOT NULL, Amount CURRENCY, Note TEXT(5) COLLATE "
         "NOCASE, PRIMARY KEY (LINE_NO));"
         "INSERT INTO Lines VALUES (1, 12.5, 'a'), (2, NULL, NULL);"
         "CREATE TABLE Notes (NOTE_ID INTEGER PRIMARY KEY AUTOINCREMENT, Body TEXT(9) COLLATE "
         "NOCASE);"
         "INSERT INTO Notes (NOTE_ID, Body) VALUES (10, 'gone'), (3, 'kept'); "
         "DELETE FROM Notes WHERE NOTE_ID = 10");
    struct Case {
        const char* name;
        const char* table;
        const char* columns;
        std::vector<std::string> rows;  // every value, quoted, in the new column order
        bool refused = false;
    };
    const Case cases[] = {
        {"a column before the last",
         "Lines",
         "(LINE_NO LONG NOT NULL, Kind SHORT DEFAULT 1, Amount CURRENCY, Note TEXT(5) COLLATE "
         "NOCASE, PRIMARY KEY (LINE_NO))",
         {"1,1,12.5,'a'", "2,1,NULL,NULL"}},
        {"a wider text column",
         "Lines",
         "(LINE_NO LONG NOT NULL, Kind SHORT DEFAULT 1, Amount CURRENCY, Note TEXT(50) COLLATE "
         "NOCASE, PRIMARY KEY (LINE_NO))",
         {"1,1,12.5,'a'", "2,1,NULL,NULL"}},
        {"a layout without a column that holds values",
         "Lines",
         "(LINE_NO LONG NOT NULL, Note TEXT(50) COLLATE NOCASE, PRIMARY KEY (LINE_NO))",
         {"1,1,12.5,'a'", "2,1,NULL,NULL"},
         true},
        {"a counter key table",
         "Notes",
         "(NOTE_ID INTEGER PRIMARY KEY AUTOINCREMENT, Posted DATETIME, Body TEXT(9) COLLATE "
         "NOCASE)",
         {"3,NULL,'kept'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rwdb::Database db(file.string(), SQLITE_OPEN_READWRITE);
        bool threw = false;
        {
            rwdb::Transaction step(db);
            rwdb::UpgradeContext context(db);
            try {
                context.rebuildTable(c.table, c.columns);
                step.commit();
            } catch (const std::exception& e) {
                threw = true;
                EXPECT_NE(std::string(e.what()).find("Kind"), std::string::npos) << e.what();
            }
        }
        EXPECT_EQ(threw, c.refused);
        std::string values;
        for (const std::string& column : columnsOf(db, "main", c.table))
            values += (values.empty() ? "quote(\"" : " || ',' || quote(\"") + column + "\")";
        rwdb::Statement st(db.handle(),
                           "SELECT " + values + " FROM \"" + c.table + "\" ORDER BY 1");
        std::vector<std::string> rows;
        while (st.step()) rows.push_back(st.text(0));
        EXPECT_EQ(rows, c.rows);
    }
    {
        rwdb::Database db(file.string(), SQLITE_OPEN_READWRITE);
        db.exec("INSERT INTO Notes (Body) VALUES ('next')");
        {
            rwdb::Statement st(db.handle(), "SELECT max(NOTE_ID) FROM Notes");
            st.step();
            EXPECT_EQ(st.text(0), "11") << "the counter started again below a key once given";
        }
        // A table that has the layout already is left alone.
        const std::string before = layoutSqlOf(db);
        rwdb::UpgradeContext context(db);
        context.rebuildTable("Notes",
                             "(NOTE_ID INTEGER PRIMARY KEY AUTOINCREMENT, Posted DATETIME, Body "
                             "TEXT(9) COLLATE NOCASE)");
        EXPECT_EQ(layoutSqlOf(db), before);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace rwtest
