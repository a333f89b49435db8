#pragma once
// Another program on a database file: a connection of its own that holds the write lock, or the
// whole file (an exclusive transaction on a file in rollback-journal mode, which no other
// connection reads either), with a write of its own under way, until it lets go of it.

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace rwtest {

class HeldDatabase {
  public:
    enum Kind { WriteLock, WholeFile };
    HeldDatabase(const std::filesystem::path& file, Kind kind, const std::string& write) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        const std::string sql =
            (kind == WriteLock ? "BEGIN IMMEDIATE; " : "BEGIN EXCLUSIVE; ") + write;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            const std::string why = sqlite3_errmsg(db_);
            letGo();
            throw std::runtime_error("the file could not be held: " + why);
        }
    }
    ~HeldDatabase() { letGo(); }
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

    // Its own write undone and the file let go.
    void letGo() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    bool held() const { return db_ != nullptr; }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace rwtest
