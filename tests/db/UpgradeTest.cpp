// The upgrade of a working database: each recorded earlier layout (layouts/<version>.sql) comes
// out as today's with every row and value kept; today's layout is the one recorded for its
// version; a file that is not an earlier layout of the program is refused and left as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "build/DatabaseBuilder.h"
#include "build/Sqlite.h"
#include "support/TestDatabase.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/UpgradeStep.h"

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

void exec(const fs::path& file, const std::string& sql) {
    rwdb::Database db(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.exec(sql);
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
    rwdb::Database db(file.string(), SQLITE_OPEN_READONLY);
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

int versionOf(const fs::path& file) {
    rwdb::Database db(file.string(), SQLITE_OPEN_READONLY);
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
        << "record the layout of version " << rwdb::kSchemaVersion << " (build/DatabaseBuilder.h)";
    buildFromLayout(working(), rwdb::kSchemaVersion);
    const std::string hint =
        "db/schema no longer has the layout recorded for version " +
        std::to_string(rwdb::kSchemaVersion) +
        ": raise kSchemaVersion, add the upgrade step and record the new layout "
        "(build/DatabaseBuilder.h says how)";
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

TEST_F(Upgrade, EachEarlierLayoutComesOutAsTodaysHoldingWhatTodaysSchemaWouldHold) {
    for (int version = 1; version < rwdb::kSchemaVersion; ++version) {
        SCOPED_TRACE("layout version " + std::to_string(version));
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
        // The working database as the program leaves it: in WAL mode.
        exec(working(), "PRAGMA journal_mode = WAL");
        const auto before = contentOf(working());

        const rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), shippedPath().string());
        ASSERT_EQ(r.outcome, Outcome::Upgraded) << r.reason << ": " << r.detail;
        EXPECT_EQ(r.version, version);
        EXPECT_EQ(r.reached, rwdb::kSchemaVersion);
        EXPECT_EQ(versionOf(working()), rwdb::kSchemaVersion);
        EXPECT_EQ(rwdb::layoutDifference(working().string(), shippedPath().string()), "");

        const auto after = contentOf(working());
        const auto want = contentOf(expected);
        for (const auto& [table, rows] : want) {
            const auto it = after.find(table);
            ASSERT_NE(it, after.end()) << table;
            EXPECT_EQ(it->second, rows) << table;
        }

        // The file as it was, beside it under a dated name that says its version.
        const std::regex name("RADUZU-version" + std::to_string(version) +
                              "-[0-9]{8}-[0-9]{6}\\.mdb");
        ASSERT_FALSE(r.copy.empty());
        EXPECT_TRUE(std::regex_match(fs::path(r.copy).filename().string(), name)) << r.copy;
        EXPECT_EQ(fs::path(r.copy).parent_path(), working().parent_path());
        EXPECT_EQ(versionOf(r.copy), version);
        EXPECT_EQ(contentOf(r.copy), before);

        // A second start finds it current and writes nothing.
        const rwdb::DatabaseCheck again =
            rwdb::checkWorkingDatabase(working().string(), shippedPath().string());
        EXPECT_EQ(again.outcome, Outcome::Current);
    }
}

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
         Outcome::NotOurs, "damaged"},
        {"an empty file", [](const fs::path& f) { std::ofstream{f}; }, Outcome::NotOurs,
         "no layout version"},
        {"a database cut short",
         [&](const fs::path& f) {
             std::string bytes = readAll(shipped);
             bytes.resize(64 * 1024);
             std::ofstream(f, std::ios::binary) << bytes;
         },
         Outcome::NotOurs, "damaged"},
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
        for (const fs::path& f : filesIn(folder_ / "Data")) fs::remove(f);
        c.make(working());
        const std::string bytes = readAll(working());
        const auto files = filesIn(folder_ / "Data");

        const fs::path useShipped = c.noShipped ? folder_ / "nowhere" / "RADUZU.mdb" : shipped;
        const rwdb::DatabaseCheck r =
            rwdb::checkWorkingDatabase(working().string(), useShipped.string());
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        if (c.outcome == Outcome::Later) {
            EXPECT_EQ(std::to_string(r.version), later);
        }
        EXPECT_EQ(r.reached, r.version);
        EXPECT_TRUE(r.copy.empty()) << r.copy;
        EXPECT_TRUE(readAll(working()) == bytes) << "the file was written";
        EXPECT_EQ(filesIn(folder_ / "Data"), files) << "a file was left beside it";
    }
}

}  // namespace
}  // namespace rwtest
