#pragma once
// Owners of a SQLite connection and statement for the database tools (the builder and the
// upgrade), which work below the program's data layer.

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace rwdb {

// A statement or connection SQLite refused: what() is its message (with the statement), code()
// its primary result code (SQLITE_FULL, SQLITE_NOTADB, ...).
class SqliteError : public std::runtime_error {
  public:
    SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code & 0xff) {}
    int code() const { return code_; }

  private:
    int code_;
};

class Database {
  public:
    // `flags` as sqlite3_open_v2 takes them (SQLITE_OPEN_URI for a "file:" name).
    Database(const std::string& file, int flags) {
        const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw SqliteError(rc, "cannot open " + file + ": " + message);
        }
        sqlite3_extended_result_codes(db_, 0);
    }
    ~Database() {
        if (db_) sqlite3_close(db_);
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    std::string error() const { return sqlite3_errmsg(db_); }

    void exec(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            std::string text = message ? message : error();
            sqlite3_free(message);
            throw SqliteError(rc, text + " (" + sql + ")");
        }
    }

    void close() {
        if (db_ && sqlite3_close(db_) != SQLITE_OK)
            throw SqliteError(sqlite3_errcode(db_), "cannot close the database: " + error());
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr);
        if (rc != SQLITE_OK)
            throw SqliteError(rc, std::string(sqlite3_errmsg(db)) + " (" + sql + ")");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

    // The next row: true while there is one; a failure throws.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw SqliteError(rc, sqlite3_errmsg(db_));
    }
    // Column i of the current row as text ("" for NULL).
    std::string text(int i) const {
        const auto* t = sqlite3_column_text(stmt_, i);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One transaction of a database tool, rolled back on every way out that did not commit: BEGIN
// (IMMEDIATE takes the write lock at once) when made, ROLLBACK when left uncommitted. A
// connection that SQLite already rolled back (a full disk, an interrupt) is left as it is.
class Transaction {
  public:
    enum class Lock { Deferred, Immediate };
    explicit Transaction(sqlite3* db, Lock lock = Lock::Deferred) : db_(db) {
        const char* begin = lock == Lock::Immediate ? "BEGIN IMMEDIATE" : "BEGIN";
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, begin, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            std::string text = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw SqliteError(rc, text + " (" + begin + ")");
        }
        open_ = true;
    }
    explicit Transaction(Database& db, Lock lock = Lock::Deferred) : Transaction(db.handle(), lock) {}
    ~Transaction() { rollback(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool open() const { return open_ && !sqlite3_get_autocommit(db_); }

    // A COMMIT SQLite refuses throws and leaves the transaction to be rolled back.
    void commit() {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            std::string text = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw SqliteError(rc, text + " (COMMIT)");
        }
        open_ = false;
    }
    void rollback() noexcept {
        if (open_ && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        open_ = false;
    }

  private:
    sqlite3* db_;
    bool open_ = false;
};

}  // namespace rwdb
