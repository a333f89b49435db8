// The start's check and upgrade of a working database: each recorded earlier layout
// (layouts/<version>.sql) comes out as today's with every row and value kept, in write-ahead mode;
// today's layout is the one recorded for its version, and each recorded layout the one its digest
// pins; the copy kept before an upgrade is a file of its own with the database's mode; a file that
// is not an earlier layout of the program, or one with a journal or log beside it that was not
// written for it, is refused and left as it was, with nothing beside it; what a crash left of the
// file's own writes is taken in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "build/DatabaseBuilder.h"
#include "build/Sqlite.h"
#include "support/PowerCut.h"
#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"
#include "support/Wait.h"
#include "upgrade/DatabaseCopy.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/RecordingVfs.h"
#include "upgrade/UpgradeStep.h"
#include "upgrade/WriteRecord.h"

namespace fs = std::filesystem;

namespace rwtest {
namespace {

using Outcome = rwdb::DatabaseCheck::Outcome;

const fs::path kLayouts = fs::path(RW_SOURCE_DIR) / "tests" / "db" / "layouts";

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path layoutFile(int version) {
    return kLayouts / (std::to_string(version) + ".sql");
}

// The SHA-256 of each recorded layout file. Databases in the clerks' hands have these layouts, so
// a recorded layout never changes once released: a change of the schema is a new version with a
// step of its own (upgrade/Steps.cpp says how to add one, and its digest here).
const std::map<int, std::string> kLayoutDigests = {
    {1, "468067a22e97b848836af19bb39763f3cb6b1f43c95f13eb04e378a464906f70"},
    {2, "b2c86f42459500662eb95c617bd477012330a39fd9f95fc09b67fffe162c8450"},
};

void exec(const fs::path& file, const std::string& sql) {
    rwdb::Database db(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.exec(sql);
}

// The file read as it lies: a plain read-only connection would leave a -wal and a -shm beside a
// file in write-ahead mode.
std::string unchanging(const fs::path& file) {
    return "file:" + file.string() + "?mode=ro&immutable=1";
}

constexpr int kOpenUnchanging = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;

// Byte 18 of the header: 2 for a file in write-ahead mode, 1 in rollback-journal mode.
int modeOf(const fs::path& file) {
    const std::string header = readAll(file).substr(0, 20);
    return header.size() == 20 ? header[18] : 0;
}

// A database of a recorded layout, without rows.
void buildFromLayout(const fs::path& file, int version) {
    exec(file, readAll(layoutFile(version)) + "PRAGMA user_version = " + std::to_string(version));
}

std::vector<std::string> columnsOf(rwdb::Database& db, const std::string& schema,
                                   const std::string& table) {
    std::vector<std::string> names;
    rwdb::Statement st(db.handle(), "PRAGMA " + schema + ".table_info(\"" + table + "\")");
    while (st.step()) names.push_back(st.text(1));
    return names;
}

std::vector<std::string> tablesOf(rwdb::Database& db, const std::string& schema) {
    std::vector<std::string> names;
    rwdb::Statement st(db.handle(), "SELECT name FROM " + schema +
                                        ".sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                        "'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    while (st.step()) names.push_back(st.text(0));
    return names;
}

// The shipped rows in every table and column the older layout has too, as a working database
// of that layout would hold them.
void fillFromShipped(const fs::path& file, const fs::path& shipped) {
    rwdb::Database db(file.string(), SQLITE_OPEN_READWRITE);
    db.exec("ATTACH DATABASE '" + shipped.string() + "' AS shipped");
    const auto shippedTables = tablesOf(db, "shipped");
    for (const std::string& table : tablesOf(db, "main")) {
        if (std::find(shippedTables.begin(), shippedTables.end(), table) == shippedTables.end())
            continue;
        const auto have = columnsOf(db, "shipped", table);
        std::string names;
        for (const std::string& c : columnsOf(db, "main", table)) {
            if (std::find(have.begin(), have.end(), c) != have.end())
                names += (names.empty() ? "\"" : ", \"") + c + "\"";
        }
        db.exec("INSERT INTO main.\"" + table + "\" (" + names + ") SELECT " + names +
                " FROM shipped.\"" + table + "\"");
    }
}

// Every row of every table, each value with its type (quote(): 1, 1.0, '1' and NULL differ).
std::map<std::string, std::vector<std::string>> contentOf(const fs::path& file) {
    rwdb::Database db(unchanging(file), kOpenUnchanging);
    std::map<std::string, std::vector<std::string>> content;
    for (const std::string& table : tablesOf(db, "main")) {
        std::string values;
        for (const std::string& c : columnsOf(db, "main", table))
            values += (values.empty() ? "quote(\"" : " || ',' || quote(\"") + c + "\")";
        rwdb::Statement st(db.handle(), "SELECT " + values + " FROM \"" + table + "\" ORDER BY 1");
        auto& rows = content[table];
        while (st.step()) rows.push_back(st.text(0));
    }
    return content;
}

std::string layoutSqlOf(rwdb::Database& db) {
    std::string out;
    rwdb::Statement st(db.handle(), "SELECT name || ':' || sql FROM sqlite_master ORDER BY rowid");
    while (st.step()) out += st.text(0) + "\n";
    return out;
}

int versionOf(const fs::path& file) {
    rwdb::Database db(unchanging(file), kOpenUnchanging);
    rwdb::Statement st(db.handle(), "PRAGMA user_version");
    st.step();
    return sqlite3_column_int(st.get(), 0);
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

unsigned permissionsOf(const fs::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode) & 07777u : 0u;
}

class Upgrade : public ::testing::Test {
  protected:
    Upgrade() : folder_(makeTempFolder("rwtest-upgrade-")) {
        fs::create_directories(folder_ / "Template");
        fs::create_directories(folder_ / "Data");
        fs::copy_file(shipped_.databasePath(), shippedPath());
    }
    ~Upgrade() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path shippedPath() const { return folder_ / "Template" / "RADUZU.mdb"; }
    fs::path working() const { return folder_ / "Data" / "RADUZU.mdb"; }

    TestDatabase shipped_;
    fs::path folder_;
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
        const std::string bytes = readAll(layoutFile(version));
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
            const std::string upgraded = readAll(working());
            const rwdb::DatabaseCheck again =
                rwdb::checkWorkingDatabase(working().string(), shippedPath().string());
            EXPECT_EQ(again.outcome, Outcome::Current);
            EXPECT_TRUE(readAll(working()) == upgraded) << "a current database was written";
        }
    }
}

// Every name in a folder with what it holds: a file's bytes, where a link leads, a folder. The
// index of a log (-shm) by its name only: SQLite rebuilds it from the log at every read.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink())
            names[name] = "a link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            names[name] = "a folder";
        else
            names[name] = name.size() > 4 && name.ends_with("-shm") ? "" : readAll(entry.path());
    }
    return names;
}

// What a kill leaves of a database in write-ahead mode after a save: `statements` committed into
// its log, the database with its -wal and -shm copied to `to` while the connection that wrote
// them still has them open.
void killedAfterASave(const fs::path& from, const fs::path& to, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(from.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, ("PRAGMA wal_autocheckpoint = 0; " + statements).c_str(),
                                nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    ASSERT_EQ(rc, SQLITE_OK) << message;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    for (const char* side : {"-wal", "-shm"}) {
        const fs::path file = from.string() + side;
        ASSERT_TRUE(fs::exists(file)) << file << ": the save did not go through a log";
        fs::copy_file(file, to.string() + side, fs::copy_options::overwrite_existing);
    }
    sqlite3_close(db);
}

// Whether a rollback journal is hot: SQLite writes its first bytes (the magic number) once the
// journal's pages are on the disk, before it writes the database.
bool hotJournal(const fs::path& file) {
    static const std::string kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    return readAll(file).compare(0, 8, kMagic) == 0;
}

// A save large enough that its pages go into the file before its end (the power cut's small page
// cache), which grows the database.
const std::string kLargeSave =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO "
    "ImportContactInfo (county_id, school_district_id, school_id, FISCAL_YEAR, PERIOD_ID, "
    "CONTACT) SELECT 98, 98711, i, 2004, 2, 'typed' FROM n";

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
             std::string bytes = readAll(shipped);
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

// The database as the program leaves it: its record begun as the start begins it, then a save
// written and the connection closed (the log taken into the file), through any connection.
void usedByTheProgram(const fs::path& f, const std::string& save) {
    ASSERT_EQ(rwdb::keepWriteRecord(f.string(), false), 0);
    exec(f, save);
}

// A save of `statements` to `f`, its log copied to `keep` as a kill would leave it before the log
// is taken into the file; then the connection ends as any does.
void logOfASave(const fs::path& f, const std::string& statements, const fs::path& keep) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, ("PRAGMA wal_autocheckpoint = 0; " + statements).c_str(),
                                nullptr, nullptr, nullptr);
    ASSERT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db);
    fs::copy_file(f.string() + "-wal", keep, fs::copy_options::overwrite_existing);
    sqlite3_close(db);
}

// A save in place: the rows' pages change, page 1 does not (as most saves of a clerk's).
const std::string kRowSave = "UPDATE CONTACTS SET PHONE = '9165550122' WHERE COUNTY_ID = 98";

// A journal or a log beside the database that its record contradicts (another copy's, even one of a
// copy that differs from it by row saves only; an older one of this very file; this file's put back
// beside the copy kept of it), and a link or a folder at such a name, is set aside: kept beside it
// byte for byte under a name that says what it is, never played into it; the start goes on with
// the file as it lies. Without a record (a database an earlier program left), a journal whose page
// 1 is not the file's is another copy's.
TEST_F(Upgrade, AJournalOrLogTheRecordContradictsIsSetAsideKeptAsItWasAndTheFileUsedAsItIs) {
    const fs::path shipped = shippedPath();
    const fs::path other = folder_ / "other.mdb", image = folder_ / "image.mdb";
    const fs::path kept = folder_ / "kept.mdb", saved = folder_ / "saved.mdb-wal";
    auto copyOfShipped = [&](const fs::path& to, const char* mode) {
        fs::remove(to);
        fs::copy_file(shipped, to);
        exec(to, std::string("PRAGMA journal_mode = ") + mode);
    };
    // Another copy of the database, saved to in place since, killed after `save`.
    auto anotherCopysLog = [&](const fs::path& f, const std::string& save) {
        copyOfShipped(other, "WAL");
        exec(other, "UPDATE CONTACTS SET PHONE = '9165550133' WHERE COUNTY_ID = 98");
        killedAfterASave(other, image, save);
        fs::copy_file(image.string() + "-wal", f.string() + "-wal");
    };
    auto anotherCopysJournal = [&](const fs::path& f) {
        copyOfShipped(other, "DELETE");
        exec(other, "UPDATE CONTACTS SET PHONE = '9165550133' WHERE COUNTY_ID = 98");
        rwtest::powerCutImage(other, image,
                              "UPDATE QVN_LEAS SET SCHOOL_DISTRICT_NAME = 'Other copy' WHERE "
                              "FISCAL_YEAR = 2004 AND COUNTY_ID = 98; " +
                                  kLargeSave);
        ASSERT_TRUE(hotJournal(image.string() + "-journal"));
        fs::copy_file(image.string() + "-journal", f.string() + "-journal");
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* beside;  // what is set aside: the name's ending
        const char* kind;    // what its new name says it is
    };
    const Case cases[] = {
        {"another copy's log, the two differing by row saves only",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, kRowSave);
             anotherCopysLog(f, "DELETE FROM CONTACTS WHERE COUNTY_ID = 98");
         },
         "-wal", "of-another-copy"},
        {"another copy's log that renames the county's districts",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, kRowSave);
             anotherCopysLog(f,
                             "UPDATE QVN_LEAS SET SCHOOL_DISTRICT_NAME = 'Other copy' WHERE "
                             "FISCAL_YEAR = 2004 AND COUNTY_ID = 98");
         },
         "-wal", "of-another-copy"},
        {"another copy's journal",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, kRowSave);
             anotherCopysJournal(f);
         },
         "-journal", "of-another-copy"},
        // A save cut off by a power cut, the journal it left kept somewhere, the file saved to
        // once more (rollback-journal mode) and the old journal put back.
        {"an older journal of this file",
         [&](const fs::path& f) {
             copyOfShipped(f, "DELETE");
             ASSERT_EQ(rwdb::keepWriteRecord(f.string(), false), 0);
             rwtest::powerCutImage(f, image, kLargeSave);
             ASSERT_TRUE(hotJournal(image.string() + "-journal"));
             exec(f, kRowSave);
             fs::copy_file(image.string() + "-journal", f.string() + "-journal");
         },
         "-journal", "of-another-copy"},
        // A way back: the damaged file moved away without what lies beside it, a copy made of it
        // (the file as it lay, in write-ahead mode) put in its place, and its old log put back.
        {"this file's log put back beside a copy made of it",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, kRowSave);
             fs::copy_file(f, kept, fs::copy_options::overwrite_existing);
             logOfASave(f, kLargeSave, saved);
             fs::rename(f, folder_ / "damaged.mdb");
             fs::copy_file(kept, f);
             fs::copy_file(saved, f.string() + "-wal");
         },
         "-wal", "of-another-copy"},
        {"a link at the log's name",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, kRowSave);
             fs::create_symlink(folder_ / "elsewhere.mdb-wal", f.string() + "-wal");
         },
         "-wal", "not-a-file"},
        {"a folder at the journal's name",
         [&](const fs::path& f) {
             copyOfShipped(f, "WAL");
             usedByTheProgram(f, kRowSave);
             fs::create_directory(f.string() + "-journal");
         },
         "-journal", "not-a-file"},
        {"another copy's journal beside a database an earlier program left",
         [&](const fs::path& f) {
             rwdb::stopKeepingWriteRecord(f.string());
             copyOfShipped(f, "DELETE");
             anotherCopysJournal(f);
         },
         "-journal", "of-another-copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove_all(f);
        c.make(working());
        const fs::path placed = working().string() + c.beside;
        const bool plain = fs::is_regular_file(fs::symlink_status(placed));
        const std::string bytes = plain ? readAll(placed) : std::string();
        const auto before = contentOf(working());

        const rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), shipped.string());
        ASSERT_EQ(r.outcome, Outcome::Current) << r.reason << ": " << r.detail;
        ASSERT_FALSE(r.setAside.empty());
        const rwdb::DatabaseCheck::SetAside& aside = r.setAside.front();
        EXPECT_EQ(aside.file, placed.string());
        const std::regex name(
            std::regex_replace(placed.filename().string(), std::regex("\\."), "\\.") + "-" +
            c.kind + "-[0-9]{8}-[0-9]{6}");
        EXPECT_TRUE(std::regex_match(fs::path(aside.keptAs).filename().string(), name))
            << aside.keptAs;
        EXPECT_EQ(fs::path(aside.keptAs).parent_path(), placed.parent_path());
        if (plain) {
            EXPECT_TRUE(readAll(aside.keptAs) == bytes) << "not kept as it was";
        } else {
            EXPECT_TRUE(fs::is_symlink(aside.keptAs) || fs::is_directory(aside.keptAs));
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(placed))) << "it is still where SQLite reads it";
        EXPECT_TRUE(contentOf(working()) == before) << "the file took in what was set aside";
        EXPECT_FALSE(fs::exists(folder_ / "elsewhere.mdb-wal")) << "a file was made through a link";
    }
}

// Copies `file` and what lies beside it into `folder` under the same names.
void copyWithSideFiles(const fs::path& file, const fs::path& folder) {
    fs::create_directories(folder);
    for (const char* side : {"", "-journal", "-wal", "-shm"}) {
        const fs::path from = file.string() + side;
        if (fs::exists(from))
            fs::copy_file(from, folder / (file.filename().string() + side),
                          fs::copy_options::overwrite_existing);
    }
}

// Every row of every table as SQLite itself opens the file: a journal beside it rolled back, a log
// read through.
std::map<std::string, std::vector<std::string>> contentAsSqliteOpensIt(const fs::path& file) {
    {
        rwdb::Database db(file.string(), SQLITE_OPEN_READWRITE);
        rwdb::Statement st(db.handle(), "SELECT count(*) FROM sqlite_master");
        st.step();
    }
    return contentOf(file);
}

// A checkpoint cut off once it had copied page 1: the last frame of page 1 in the log written
// over the file's page 1.
void checkpointCutAfterPageOne(const fs::path& file) {
    const std::string log = readAll(file.string() + "-wal");
    const auto be32 = [&](size_t at) {
        const auto* b = reinterpret_cast<const unsigned char*>(log.data()) + at;
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    };
    const size_t page = be32(8);
    std::string pageOne;
    for (size_t at = 32; at + 24 + page <= log.size(); at += 24 + page) {
        if (be32(at) == 1) pageOne = log.substr(at + 24, page);
    }
    ASSERT_FALSE(pageOne.empty()) << "no frame of page 1 in the log";
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.write(pageOne.data(), static_cast<std::streamsize>(pageOne.size()));
}

// A save cut off once it had written page 1 into the file (its change counter one on, as every
// write of page 1 sets it), its journal still there.
void pageOneWrittenBySave(const fs::path& file) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char counter[4] = {};
    f.seekg(24);
    f.read(reinterpret_cast<char*>(counter), 4);
    for (int i = 3; i >= 0 && ++counter[i] == 0; --i) {
    }
    for (const std::streamoff at : {24, 92}) {
        f.seekp(at);
        f.write(reinterpret_cast<const char*>(counter), 4);
    }
}

// What a kill or a power cut left of the file's own writes is taken in: the start opens it as
// SQLite itself would, at its last commit, which the file then holds, in write-ahead mode. Among
// them the cases a check of page 1 must not mistake for another copy's: a journal cut off before
// it kept page 1, a log whose saves left page 1 alone, a checkpoint cut off half way.
TEST_F(Upgrade, WhatACrashLeftOfTheFilesOwnWritesIsTakenIn) {
    const std::string inPlace =
        "UPDATE ImportContactInfo SET CONTACT = 'TYPED' WHERE county_id = 98 AND "
        "school_district_id = 98713";
    struct Case {
        const char* name;
        const char* mode;  // the file's journal mode before
        std::function<void(const fs::path& source, const fs::path& f)> make;
    };
    const Case cases[] = {
        {"a power cut in the middle of a save, rollback-journal mode", "DELETE",
         [](const fs::path& source, const fs::path& f) {
             rwtest::powerCutImage(source, f, kLargeSave);
             ASSERT_TRUE(hotJournal(f.string() + "-journal"));
         }},
        {"a power cut while a save wrote its pages into the file, page 1 among them", "DELETE",
         [](const fs::path& source, const fs::path& f) {
             rwtest::powerCutImage(source, f, kLargeSave);
             ASSERT_TRUE(hotJournal(f.string() + "-journal"));
             pageOneWrittenBySave(f);
         }},
        {"a power cut in the middle of a save that left page 1 alone, rollback-journal mode",
         "DELETE",
         [&](const fs::path& source, const fs::path& f) {
             rwtest::powerCutImage(source, f, inPlace);
             ASSERT_TRUE(hotJournal(f.string() + "-journal"));
         }},
        {"a power cut in the middle of a save, write-ahead mode", "WAL",
         [](const fs::path& source, const fs::path& f) {
             rwtest::powerCutImage(source, f, kLargeSave);
         }},
        {"a kill after a save", "WAL",
         [](const fs::path& source, const fs::path& f) {
             killedAfterASave(source, f, kLargeSave);
         }},
        {"a kill after saves that left page 1 alone", "WAL",
         [&](const fs::path& source, const fs::path& f) {
             killedAfterASave(source, f, inPlace + "; " + inPlace);
         }},
        {"a checkpoint cut off after it copied page 1", "WAL",
         [](const fs::path& source, const fs::path& f) {
             killedAfterASave(source, f, kLargeSave + "; DELETE FROM CONTACTS");
             checkpointCutAfterPageOne(f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove_all(f);
        const fs::path source = folder_ / "source.mdb";
        fs::copy_file(shippedPath(), source, fs::copy_options::overwrite_existing);
        // Rows of its own, of another district than the saves below write.
        exec(source, std::string("PRAGMA journal_mode = ") + c.mode + "; " +
                         std::regex_replace(kLargeSave, std::regex("98711"), "98713"));
        c.make(source, working());
        const fs::path reference = folder_ / "reference";
        fs::remove_all(reference);
        copyWithSideFiles(working(), reference);
        const auto committed = contentAsSqliteOpensIt(reference / working().filename());

        const rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), shippedPath().string());
        ASSERT_EQ(r.outcome, Outcome::Current) << r.reason << ": " << r.detail;
        // The file itself, read without what lies beside it, holds the last commit.
        EXPECT_TRUE(contentOf(working()) == committed) << "not the file's last commit";
        EXPECT_FALSE(fs::exists(working().string() + "-journal"));
        EXPECT_EQ(modeOf(working()), 2);
    }
}

// Whether this process has `file` open.
bool openHere(const fs::path& file) {
    std::error_code ec;
    const fs::path wanted = fs::canonical(file, ec);
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code gone;
        if (fs::read_symlink(fd.path(), gone) == wanted) return true;
    }
    return false;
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
        const std::string bytes = readAll(working());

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
            EXPECT_TRUE(readAll(working()) == bytes) << "the database was written";
            EXPECT_TRUE(r.copy.empty());
        }
        if (!c.planted.empty()) {
            EXPECT_TRUE(fs::is_symlink(c.planted)) << "the planted link is gone";
            EXPECT_EQ(fs::exists(outside), c.outsideExists) << "a file was made through the link";
            if (c.outsideExists) {
                EXPECT_EQ(readAll(outside), "the clerk's own file");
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
