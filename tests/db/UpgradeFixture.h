#pragma once
// What the tests of the start's check of a working database share: the files made as a kill, a
// power cut or a save leaves them, their contents read as they lie, and the fixture of a program
// folder with its shipped database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ado/MarkTable.h"
#include "build/Sqlite.h"
#include "support/FileBytes.h"
#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/OpenWays.h"
#include "upgrade/RecordingVfs.h"

namespace rwtest::upgradetest {

namespace fs = std::filesystem;

using Outcome = rwdb::DatabaseCheck::Outcome;

inline const fs::path kLayouts = fs::path(RW_SOURCE_DIR) / "tests" / "db" / "layouts";

inline fs::path layoutFile(int version) {
    return kLayouts / (std::to_string(version) + ".sql");
}

// The file read as it lies: a plain read-only connection would leave a -wal and a -shm beside a
// file in write-ahead mode.
inline std::string unchanging(const fs::path& file) {
    return "file:" + file.string() + "?mode=ro&immutable=1";
}

constexpr int kOpenUnchanging = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;

// Byte 18 of the header: 2 for a file in write-ahead mode, 1 in rollback-journal mode.
inline int modeOf(const fs::path& file) {
    const std::string header = bytesOf(file).substr(0, 20);
    return header.size() == 20 ? header[18] : 0;
}

// A database of a recorded layout, without rows.
inline void buildFromLayout(const fs::path& file, int version) {
    exec(file, bytesOf(layoutFile(version)) + "PRAGMA user_version = " + std::to_string(version));
}

inline std::vector<std::string> columnsOf(rwdb::Database& db, const std::string& schema,
                                          const std::string& table) {
    std::vector<std::string> names;
    rwdb::Statement st(db.handle(), "PRAGMA " + schema + ".table_info(\"" + table + "\")");
    while (st.step()) names.push_back(st.text(1));
    return names;
}

inline std::vector<std::string> tablesOf(rwdb::Database& db, const std::string& schema) {
    std::vector<std::string> names;
    rwdb::Statement st(db.handle(), "SELECT name FROM " + schema +
                                        ".sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                        "'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    while (st.step()) names.push_back(st.text(0));
    return names;
}

// The shipped rows in every table and column the older layout has too, as a working database
// of that layout would hold them.
inline void fillFromShipped(const fs::path& file, const fs::path& shipped) {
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

// Every row of every table, each value with its type (quote(): 1, 1.0, '1' and NULL differ); the
// program's mark, which every commit of the program changes, is no row of the clerk's.
inline std::map<std::string, std::vector<std::string>> contentOf(const fs::path& file) {
    rwdb::Database db(unchanging(file), kOpenUnchanging);
    std::map<std::string, std::vector<std::string>> content;
    for (const std::string& table : tablesOf(db, "main")) {
        if (ado::isBookkeeping(table)) continue;
        std::string values;
        for (const std::string& c : columnsOf(db, "main", table))
            values += (values.empty() ? "quote(\"" : " || ',' || quote(\"") + c + "\")";
        rwdb::Statement st(db.handle(), "SELECT " + values + " FROM \"" + table + "\" ORDER BY 1");
        auto& rows = content[table];
        while (st.step()) rows.push_back(st.text(0));
    }
    return content;
}

inline std::string layoutSqlOf(rwdb::Database& db) {
    std::string out;
    rwdb::Statement st(db.handle(), "SELECT name || ':' || sql FROM sqlite_master ORDER BY rowid");
    while (st.step()) out += st.text(0) + "\n";
    return out;
}

inline int versionOf(const fs::path& file) {
    rwdb::Database db(unchanging(file), kOpenUnchanging);
    rwdb::Statement st(db.handle(), "PRAGMA user_version");
    st.step();
    return sqlite3_column_int(st.get(), 0);
}

inline std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

inline unsigned permissionsOf(const fs::path& file) {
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

// Every name in a folder with what it holds: a file's bytes, where a link leads, a folder. The
// index of a log (-shm) by its name only: SQLite rebuilds it from the log at every read.
inline std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink())
            names[name] = "a link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            names[name] = "a folder";
        else if (entry.is_fifo())
            names[name] = "a named pipe";
        else
            names[name] = name.size() > 4 && name.ends_with("-shm") ? "" : bytesOf(entry.path());
    }
    return names;
}

// What a kill leaves of a database in write-ahead mode after a save: `statements` committed into
// its log, the database with its -wal and -shm copied to `to` while the connection that wrote
// them still has them open.
inline void killedAfterASave(const fs::path& from, const fs::path& to,
                             const std::string& statements) {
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
inline bool hotJournal(const fs::path& file) {
    static const std::string kMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    return bytesOf(file).compare(0, 8, kMagic) == 0;
}

// A save large enough that its pages go into the file before its end (the power cut's small page
// cache), which grows the database.
inline const std::string kLargeSave =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO "
    "ImportContactInfo (county_id, school_district_id, school_id, FISCAL_YEAR, PERIOD_ID, "
    "CONTACT) SELECT 98, 98711, i, 2004, 2, 'typed' FROM n";

// The database as the program leaves it: its record begun as the start begins it, then a save
// written and the connection closed (the log taken into the file), through any connection.
inline void usedByTheProgram(const fs::path& f, const std::string& save) {
    ASSERT_EQ(rwdb::keepWriteRecord(f.string()), 0);
    exec(f, save);
}

// A save of `statements` to `f`, its log copied to `keep` as a kill would leave it before the log
// is taken into the file; then the connection ends as any does.
inline void logOfASave(const fs::path& f, const std::string& statements, const fs::path& keep) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, ("PRAGMA wal_autocheckpoint = 0; " + statements).c_str(),
                                nullptr, nullptr, nullptr);
    ASSERT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db);
    fs::copy_file(f.string() + "-wal", keep, fs::copy_options::overwrite_existing);
    sqlite3_close(db);
}

// A save in place: the rows' pages change, page 1 does not (as most saves of a clerk's).
inline const std::string kRowSave = "UPDATE CONTACTS SET PHONE = '9165550122' WHERE COUNTY_ID = 98";

// Copies `file` and what lies beside it into `folder` under the same names.
inline void copyWithSideFiles(const fs::path& file, const fs::path& folder) {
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
inline std::map<std::string, std::vector<std::string>> contentAsSqliteOpensIt(
    const fs::path& file) {
    {
        rwdb::Database db(file.string(), SQLITE_OPEN_READWRITE);
        rwdb::Statement st(db.handle(), "SELECT count(*) FROM sqlite_master");
        st.step();
    }
    return contentOf(file);
}

// A checkpoint cut off once it had copied page 1: the last frame of page 1 in the log written
// over the file's page 1.
inline void checkpointCutAfterPageOne(const fs::path& file) {
    const std::string log = bytesOf(file.string() + "-wal");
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
inline void pageOneWrittenBySave(const fs::path& file) {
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

// The ways a refusal asks for as the start's table of causes gives them: those of the log for an
// unsettled file, with a way that needs a file the program does not have.
inline rwdb::WaysAsked askedOf(const rwdb::DatabaseCheck& r) {
    rwdb::WaysAsked asked;
    asked.ofTheLog = r.outcome == rwdb::DatabaseCheck::Outcome::Unsettled;
    if (asked.ofTheLog) asked.notHad = "the file the refusal names";
    return asked;
}

// Whether this process has `file` open.
inline bool openHere(const fs::path& file) {
    std::error_code ec;
    const fs::path wanted = fs::canonical(file, ec);
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code gone;
        if (fs::read_symlink(fd.path(), gone) == wanted) return true;
    }
    return false;
}

}  // namespace rwtest::upgradetest
