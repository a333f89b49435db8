#pragma once
// What a power cut in the middle of a transaction leaves: the database with the transaction's
// pages already in the file (rollback-journal mode) or its frames in the log (write-ahead mode),
// as a small page cache leaves them, and its -journal, -wal and -shm files, all as they were at
// that instant.

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace rwtest {

// Runs `transaction` (statements after a BEGIN, never committed) on the database `from` in its
// journal mode, copies the files at that instant to `to` (and its side files beside it), and rolls
// the transaction back in `from`.
inline void powerCutImage(const std::filesystem::path& from, const std::filesystem::path& to,
                          const std::string& transaction) {
    namespace fs = std::filesystem;
    sqlite3* writer = nullptr;
    if (sqlite3_open(from.c_str(), &writer) != SQLITE_OK)
        throw std::runtime_error("cannot open " + from.string());
    const std::string open = "PRAGMA cache_size = 5; BEGIN; " + transaction;
    char* error = nullptr;
    if (sqlite3_exec(writer, open.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "?";
        sqlite3_free(error);
        sqlite3_close(writer);
        throw std::runtime_error(why);
    }
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        const fs::path file = from.string() + side;
        if (fs::exists(file))
            fs::copy_file(file, to.string() + side, fs::copy_options::overwrite_existing);
    }
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

}  // namespace rwtest
