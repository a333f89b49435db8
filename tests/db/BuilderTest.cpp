// The database builder: faulty sources are refused with file and line, and leave nothing behind;
// seed values are stored in their declared forms.
#include <gtest/gtest.h>

#include <fstream>

#include "build/DatabaseBuilder.h"
#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"

namespace fs = std::filesystem;

namespace rwtest {
namespace {

const char* kSchema =
    "CREATE TABLE T (\n"
    "    K LONG NOT NULL PRIMARY KEY,\n"
    "    S SHORT,\n"
    "    N TEXT(5) COLLATE NOCASE,\n"
    "    D DATETIME,\n"
    "    F YESNO,\n"
    "    R SINGLE,\n"
    "    C CURRENCY\n"
    ");\n";

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A db/ source folder in a temporary place: schema/01.sql and the given seed files.
class Sources {
  public:
    Sources(const std::string& schema,
            const std::vector<std::pair<std::string, std::string>>& seeds)
        : root_(makeTempFolder("rwtest-src-")) {
        std::string manifest = "# test\nschema/01.sql\n";
        write(root_ / "schema" / "01.sql", schema);
        for (const auto& [name, text] : seeds) {
            write(root_ / "seed" / name, text);
            manifest += "seed/" + name + "\n";
        }
        write(root_ / "manifest.txt", manifest);
    }
    ~Sources() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }
    fs::path out() const { return root_ / "out" / "RADUZU.mdb"; }
    void build() const { rwdb::buildDatabase(root_.string(), out().string()); }

  private:
    fs::path root_;
};

struct BadCase {
    const char* name;
    std::string schema;
    std::string seedFile;
    std::string seed;
    const char* file;  // file the error names
    int line;
    const char* detail;  // part of the message
};

TEST(Builder, RefusesFaultySourcesWithFileAndLine) {
    const std::string noseed;
    const BadCase cases[] = {
        {"letters in a LONG", kSchema, "T.csv", "K,S\n1,2\nx1,3\n", "T.csv", 3,
         "column K: value 'x1' is not a whole number"},
        {"SHORT out of range", kSchema, "T.csv", "K,S\n1,40000\n", "T.csv", 2,
         "out of range for SHORT"},
        {"text wider than its column", kSchema, "T.csv", "K,N\n1,abcde\n2,abcdef\n", "T.csv", 3,
         "column N: text of 6 characters is longer than the width 5"},
        {"impossible date", kSchema, "T.csv", "K,D\n1,2004-02-30\n", "T.csv", 2, "is not a date"},
        {"YESNO other than -1/0", kSchema, "T.csv", "K,F\n1,1\n", "T.csv", 2, "is not a YESNO"},
        {"CURRENCY with 5 decimals", kSchema, "T.csv", "K,C\n1,0.12345\n", "T.csv", 2, "CURRENCY"},
        {"field count", kSchema, "T.csv", "K,S\n1,2\n\n3,4,5\n", "T.csv", 4,
         "record has 3 fields, the header names 2"},
        {"unknown column", kSchema, "T.csv", "K,PERIOD_ID\n", "T.csv", 1,
         "table T has no column 'PERIOD_ID'"},
        {"unknown table", kSchema, "U.csv", "K\n1\n", "U.csv", 0, "the database has no table U"},
        {"duplicate key", kSchema, "T.csv", "K\n1\n2\n1\n", "T.csv", 4, "UNIQUE constraint failed"},
        {"missing key", kSchema, "T.csv", "K,S\n,1\n", "T.csv", 2, "NOT NULL constraint failed"},
        {"unclosed quote", kSchema, "T.csv", "K,N\n1,\"ab\n2,c\n", "T.csv", 2,
         "quoted field is not closed"},
        {"syntax error", "CREATE TABLE A (X LONG);\n\nCREATE TABL B (Y LONG);\n", "", noseed,
         "01.sql", 3, "syntax error"},
        {"text without NOCASE", "-- comment\nCREATE TABLE A (\n  X TEXT(5)\n);\n", "", noseed,
         "01.sql", 2, "A.X: text columns must be declared COLLATE NOCASE"},
        {"type outside the vocabulary", "CREATE TABLE A (X VARCHAR(5) COLLATE NOCASE);\n", "",
         noseed, "01.sql", 1, "type 'VARCHAR(5)' is not one of the declared type names"},
        {"plain INTEGER", "CREATE TABLE A (X INTEGER);\n", "", noseed, "01.sql", 1,
         "INTEGER is kept for counters"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> seeds;
        if (!c.seedFile.empty()) seeds.push_back({c.seedFile, c.seed});
        Sources sources(c.schema, seeds);
        try {
            sources.build();
            ADD_FAILURE() << "built without error";
        } catch (const rwdb::BuildError& e) {
            EXPECT_EQ(fs::path(e.file()).filename(), c.file) << e.what();
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.what();
            if (c.line > 0) {
                EXPECT_NE(std::string(e.what()).find(std::string(c.file) + ":" +
                                                     std::to_string(c.line) + ": "),
                          std::string::npos)
                    << e.what();
            }
        }
        // Neither the database nor its temporary file is left behind.
        EXPECT_FALSE(fs::exists(sources.out()));
        EXPECT_TRUE(!fs::exists(sources.out().parent_path()) ||
                    fs::is_empty(sources.out().parent_path()));
    }
}

TEST(Builder, RefusesASeedFileTheManifestForgets) {
    Sources sources(kSchema, {});
    write(sources.root() / "seed" / "T.csv", "K\n1\n");
    try {
        sources.build();
        ADD_FAILURE() << "built without error";
    } catch (const rwdb::BuildError& e) {
        EXPECT_EQ(fs::path(e.file()).filename(), "manifest.txt");
        EXPECT_NE(e.detail().find("does not list seed/T.csv"), std::string::npos) << e.what();
    }
}

TEST(Builder, FailedBuildKeepsTheOldDatabaseAndAGoodOneReplacesIt) {
    Sources bad(kSchema, {{"T.csv", "K\nx\n"}});
    write(bad.out(), "old");
    EXPECT_THROW(bad.build(), rwdb::BuildError);
    std::ifstream in(bad.out());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old");

    Sources good(kSchema, {{"T.csv", "K\n1\n"}});
    write(good.out(), "old");
    write(fs::path(good.out()) += "-wal", "stale");  // would be replayed into the new file
    good.build();
    EXPECT_EQ(scalar(good.out(), "SELECT count(*) FROM T"), "1");
    EXPECT_FALSE(fs::exists(fs::path(good.out()) += "-wal"));
}

TEST(Builder, StoresSeedValuesInTheirDeclaredForms) {
    Sources sources(kSchema, {{"T.csv",
                               "K,S,N,D,F,R,C\r\n"
                               "1,-2,\"a,\"\"b\",2004-09-30,True,0.1,-12.5\r\n"
                               "2,,\"\",2004-09-30 15:05:07,0,,\r\n"}});
    sources.build();
    Rows rows = query(sources.out(),
                      "SELECT K, S, N, typeof(N), D, F, R = CAST(0.1 AS REAL), C, typeof(C) "
                      "FROM T ORDER BY K");
    ASSERT_EQ(rows.size(), 2u);
    // Quoted fields may hold commas and quotes; SINGLE is stored float-rounded (0.1f, not 0.1);
    // CURRENCY as REAL, the form the data layer reads back as exact Currency.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "-2", "a,\"b", "text", "2004-09-30 00:00:00",
                                                 "-1", "0", "-12.5", "real"}));
    // An empty field is NULL, a quoted empty one empty text.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "<null>", "", "text", "2004-09-30 15:05:07",
                                                 "0", "<null>", "<null>", "null"}));
}

}  // namespace
}  // namespace rwtest
