#pragma once
// Straight reads of a database file through SQLite, below the program's data layer: for
// statements the layer does not take (triggers) and for checking what was stored; and a page of
// the file written over, as a disk fault leaves it.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace rwtest {

using Rows = std::vector<std::vector<std::string>>;

// The rows of a query on a database file, each value as text; a NULL reads "<null>".
inline Rows query(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.string());
    }
    // The program may be writing, or switching the file out of write-ahead mode as its last
    // connection closes: wait for it as another instance of the program would.
    sqlite3_busy_timeout(db, 30000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message + " (" + sql + ")");
    }
    Rows rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            auto text = sqlite3_column_text(st, i);
            row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
        }
        rows.push_back(row);
    }
    std::string message = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!message.empty()) throw std::runtime_error(message + " (" + sql + ")");
    return rows;
}

// Runs statements on a database file (made when it is not there); an error is thrown with its
// message.
inline void exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.string());
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(message + " (" + sql + ")");
}

// The first column of every row.
inline std::vector<std::string> column(const std::filesystem::path& file, const std::string& sql) {
    std::vector<std::string> values;
    for (const auto& row : query(file, sql)) values.push_back(row.at(0));
    return values;
}

inline std::string scalar(const std::filesystem::path& file, const std::string& sql) {
    auto rows = query(file, sql);
    if (rows.empty()) throw std::runtime_error("no row (" + sql + ")");
    return rows[0].at(0);
}

// Writes garbage over the first page of the table's rows (its root page).
inline void overwritePageOf(const std::filesystem::path& file, const std::string& table) {
    const long page =
        std::stol(scalar(file, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'"));
    const long size = std::stol(scalar(file, "PRAGMA page_size"));
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(page - 1) * size);
    const std::string garbage(static_cast<size_t>(size), '\x5a');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    if (!f) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace rwtest
