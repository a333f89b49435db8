// The start's check spread over threads (WholeCheck.h, integrityOf) finds what SQLite's whole
// check finds: each table's part finds an index whose entries are of another column than it
// declares, which SQLite's quick check misses; the whole file's part finds pages that neither a
// tree nor the free list holds, which no table's check looks for; a sound file passes. Its quick
// check finds what SQLite's quick check finds, of the whole file or of each tree: rows that break
// a NOT NULL, and, in the part of SQLite's own schema, a free list shorter than the file says.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "build/Sqlite.h"
#include "support/TestDatabase.h"
#include "upgrade/WholeCheck.h"

namespace rwtest {
namespace {

namespace fs = std::filesystem;

std::string first(sqlite3* db, const std::string& sql) {
    rwdb::Statement st(db, sql);
    return st.step() ? st.text(0) : "";
}

// Twelve tables of 300 rows, each with an index, and the free pages of a table dropped.
void makeFile(const std::string& path) {
    rwdb::Database db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.exec("PRAGMA journal_mode = WAL");
    for (int t = 0; t < 12; ++t) {
        const std::string name = "t" + std::to_string(t);
        db.exec("CREATE TABLE " + name +
                " (id INTEGER PRIMARY KEY, a TEXT, b TEXT); CREATE INDEX " + name + "_a ON " +
                name +
                " (a); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                "300) INSERT INTO " +
                name + " (a, b) SELECT printf('a%05d', i), printf('b%05d', 300 - i) FROM n");
    }
    db.exec(
        "CREATE TABLE gone (x TEXT); INSERT INTO gone SELECT zeroblob(3000) FROM t0; DROP TABLE "
        "gone");
    db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

TEST(IntegrityOf, FindsWhatSQLitesWholeCheckFinds) {
    const fs::path folder = makeTempFolder("integrity-of");
    struct Case {
        const char* name;
        const char* damage;  // SQL on the made file, "" for none
        std::string header;  // else bytes written over the file's header from `at` on
        long at;
        bool sound;
        bool quickCheckFinds;  // SQLite's quick check of the whole file alone finds it
        bool tablesFind;       // SQLite's check of every table alone finds it
        // SQLite's quick check of every tree, each alone (SQLite's own tables among them), finds
        // it.
        bool quickTreesFind;
    };
    const Case cases[] = {
        {"a sound file", "", "", 0, true, true, true, true},
        {"an index declared on another column than its entries",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE INDEX t9_a ON t9 "
         "(b)' WHERE name = 't9_a'; PRAGMA writable_schema = OFF",
         "", 0, false, false, true, false},
        {"rows that break a NOT NULL their table declares",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE t4 (id "
         "INTEGER PRIMARY KEY, a TEXT, b TEXT, c TEXT NOT NULL)' WHERE name = 't4'; PRAGMA "
         "writable_schema = OFF",
         "", 0, false, true, true, true},
        // The header's first trunk page and count of free pages cleared.
        {"free pages that the free list no longer holds", "", std::string(8, '\0'), 32, false, true,
         false, false},
        // The header's count of free pages made larger than the list.
        {"a free list shorter than the file says", "", std::string("\0\0\x10\0", 4), 36, false,
         true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / (std::string(c.name) + ".db")).string();
        makeFile(path);
        if (*c.damage) {
            rwdb::Database db(path, SQLITE_OPEN_READWRITE);
            db.exec(c.damage);
        } else if (!c.header.empty()) {
            std::FILE* f = std::fopen(path.c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(std::fseek(f, c.at, SEEK_SET), 0);
            ASSERT_EQ(std::fwrite(c.header.data(), 1, c.header.size(), f), c.header.size());
            std::fclose(f);
        }
        rwdb::Database db(path, SQLITE_OPEN_READWRITE);
        ASSERT_EQ(first(db.handle(), "PRAGMA integrity_check") == "ok", c.sound);
        ASSERT_EQ(first(db.handle(), "PRAGMA quick_check") == "ok", c.sound || !c.quickCheckFinds);
        const std::vector<std::string> tables = rwdb::tablesOf(db.handle());
        ASSERT_EQ(tables.size(), 12u);
        bool tablesPass = true;
        for (const std::string& t : tables)
            tablesPass =
                tablesPass && first(db.handle(), "PRAGMA integrity_check('" + t + "')") == "ok";
        ASSERT_EQ(tablesPass, c.sound || !c.tablesFind);
        const std::vector<std::string> trees = rwdb::tablesOf(db.handle(), true);
        bool treesPass = true;
        for (const std::string& t : trees)
            treesPass = treesPass && first(db.handle(), "PRAGMA quick_check('" + t + "')") == "ok";
        ASSERT_EQ(treesPass, c.sound || !c.quickTreesFind);

        EXPECT_EQ(rwdb::integrityOf(db.handle(), path, SQLITE_OPEN_READWRITE, tables, true) == "ok",
                  c.sound);
        // The tables alone: only the tables' part looks.
        EXPECT_EQ(
            rwdb::integrityOf(db.handle(), path, SQLITE_OPEN_READWRITE, tables, false) == "ok",
            c.sound || !c.tablesFind);
        // The quick check: of the whole file, and of every tree in parts.
        EXPECT_EQ(rwdb::integrityOf(db.handle(), path, SQLITE_OPEN_READWRITE, tables, true,
                                    rwdb::TableCheck::Quick) == "ok",
                  c.sound || !c.quickCheckFinds);
        EXPECT_EQ(rwdb::integrityOf(db.handle(), path, SQLITE_OPEN_READWRITE, trees, false,
                                    rwdb::TableCheck::Quick) == "ok",
                  c.sound || !c.quickTreesFind);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace rwtest
