#pragma once
// One open SQLite database behind a Connection (internal): the handle, prepared statements kept
// per statement text, table metadata, the rewritten form of each Jet statement, transactions.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

#include "ado/Connection.h"
#include "ado/detail/RowStore.h"
#include "ado/detail/TypeSpec.h"
#include "vb/Variant.h"

namespace ado::detail {

class Database;

struct TableColumn {
    std::string name;
    std::string decl;
    TypeSpec spec;
    bool notNull = false;
    int pk = 0;  // 1-based position in the primary key, 0 when not a key column
    bool hasDefault = false;
    std::string defaultText;
    std::string collation;
    bool autoIncrement = false;  // INTEGER PRIMARY KEY: Jet's counter
};

struct TableInfo {
    std::string name;  // as the schema spells it
    bool view = false;
    bool withoutRowid = false;
    std::string sql;  // the CREATE statement
    std::vector<TableColumn> columns;
    std::vector<int> pk;  // column indexes in key order
    int find(std::string_view column) const;
};

// What running a Jet statement takes, worked out once per statement text.
struct Plan {
    bool rows = false;                    // a query: statements[0] reads the rows
    std::vector<std::string> statements;  // SQLite texts
    std::string intoTable;                // SELECT ... INTO
    std::vector<ColumnInfo> columns;      // queries: every result column, hidden ones last
    size_t fieldCount = 0;
    std::vector<BaseTable> tables;
};

// A prepared statement lent out by the database; reset and handed back when destroyed.
class Stmt {
  public:
    Stmt() = default;
    // `inUse`: the cache's flag to clear on release; nullptr for a statement of its own.
    Stmt(Database* db, sqlite3_stmt* stmt, std::string shown, bool* inUse);
    Stmt(Stmt&& other) noexcept;
    Stmt& operator=(Stmt&& other) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt();

    sqlite3_stmt* get() const { return stmt_; }
    // Binds values 1..n by their kind.
    void bindAll(const std::vector<vb::Variant>& values);
    // True for a row, false when done; a failure raises the provider error with the text shown.
    bool step();
    void reset();
    // Ready to run again with the same values bound (each is bound again before the next run).
    void rewind();

  private:
    void release();
    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::string shown_;  // the statement as the caller wrote it, for messages
    bool* inUse_ = nullptr;
};

class Database {
  public:
    // Opens an existing SQLite file; vb::Err naming the file when it is missing, locked or no
    // database. Never creates a file.
    static std::unique_ptr<Database> open(const std::string& path, int busyTimeoutMs);
    // Closes a database a connection is done with (see open files in the source).
    static void release(std::unique_ptr<Database> db);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }

    // `sql` prepared (kept for reuse); `shown` is the text messages name.
    Stmt prepare(const std::string& sql, const std::string& shown);
    // Runs a statement without results.
    void exec(const std::string& sql, const std::string& shown);
    [[noreturn]] void fail(const std::string& shown) const;

    std::shared_ptr<const Plan> plan(const std::string& jetSql);
    // Metadata of a table or view (case-insensitive name); nullptr when there is none.
    const TableInfo* table(std::string_view name);
    // What tells a later state of the database from this one (see DataState).
    DataState state();

    // Drops metadata and plans when the schema changed (by this or another connection).
    void checkSchema();
    void schemaChanged();

    // Runs an action plan (one or more statements, SELECT ... INTO) with positional values
    // bound to the statement that takes them; the number of rows changed.
    long runAction(const Plan& plan, const std::string& shown,
                   const std::vector<vb::Variant>& params);

    // Transactions: BeginTrans nests through savepoints; the layer's own atomic work uses the same
    // levels, so it is all or nothing inside a caller's transaction too.
    int transactionLevel() const { return level_; }
    int begin();
    // The outermost commit writes the program's mark first where the transaction changed rows
    // (ado/SaveMark.h): every commit the layer makes carries it.
    void commit();
    void rollback();
    // The layer's own commit is under way, its mark written.
    bool markingCommit() const { return marked_; }

    struct FileId {
        uint64_t device = 0, inode = 0;
        bool known() const { return device != 0 || inode != 0; }
        bool operator==(const FileId&) const = default;
    };

  private:
    Database(sqlite3* db, std::string path);
    // The wait for another program's lock (ado::setLockWait): SQLite's busy handler, and the end
    // of a wait, told after each call of SQLite's that may wait once what it answered is read.
    static int onBusy(void* self, int count);
    bool goOnWaiting(int count);
    void lockWaitOver() {
        if (wait_.waiting) endLockWait();
    }
    void endLockWait();
    // Before each call: refused while the program is asked about this connection's wait, and a
    // wait that a call of SQLite's handle used directly left is over.
    void beginCall(const std::string& shown) {
        if (wait_.asking) refuseInLockWait(shown);
        lockWaitOver();
    }
    [[noreturn]] void refuseInLockWait(const std::string& shown) const;
    // The text fail() raises: the database's words, the file's damage or the wait given up.
    std::string failure(const std::string& shown) const;
    // fail() for a call of SQLite's that may have waited: the wait ends after its words are read.
    [[noreturn]] void failAfterCall(const std::string& shown);
    // No transaction, no statement lent out or running: another connection may take it over.
    bool idle() const;
    void writeMark();
    // The one number a PRAGMA statement gives (0 without one).
    int64_t pragmaValue(const std::string& pragma);
    void buildRowsPlan(Plan& plan, Stmt& stmt, const std::string& jet);

    struct CachedStmt {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
        std::list<std::string>::iterator lru;
    };

    sqlite3* db_ = nullptr;
    std::string path_;
    std::unordered_map<std::string, CachedStmt> stmts_;
    std::list<std::string> lru_;
    std::unordered_map<std::string, std::unique_ptr<TableInfo>> tables_;  // lower-case name
    std::unordered_map<std::string, std::shared_ptr<const Plan>> plans_;
    int64_t schemaVersion_ = -1;
    int level_ = 0;
    // The mark (ado/SaveMark.h): the changes counted as the outermost transaction began, and
    // whether the commit under way is the layer's own, its mark written.
    int64_t changesAtBegin_ = 0;
    bool marked_ = false;
    sqlite3_stmt* markStmt_ = nullptr;  // the mark's statement, kept from commit to commit
    FileId file_;
    uint64_t number_ = 0;  // of the handle, in the order opened (DataState::handle)
    int busyTimeoutMs_ = 0;
    // The wait under way: since when (steady clock, ms), whether the program answered for it or
    // left it alone, whether it is being asked now, whether it was given up (read by the error of
    // its call before the wait is over).
    struct LockWaitState {
        bool waiting = false;
        int64_t since = 0;
        bool asked = false;
        bool notShown = false;
        bool asking = false;
        bool givenUp = false;
    } wait_;

    friend class Stmt;
};

// What ado::setDamagedFileHandler sets (Connection.h).
using DamagedFileHandler = std::function<std::string(const std::string& file, bool saving)>;
void setDamagedFileHandler(DamagedFileHandler handler);

// Commits of a database with the mark's table that did not write the mark (a write past the
// layer on its handle): none in a sound program; the tests read it.
int64_t unmarkedCommits();
// What ado::setLockWait and ado::lockWaitGivenUp are (Connection.h).
void setLockWait(LockWait wait);
bool lockWaitGivenUp(const std::string& description);

// All or nothing: begins on construction, rolls back on destruction unless committed.
class Atomic {
  public:
    explicit Atomic(Database& db) : db_(db) { db_.begin(); }
    ~Atomic() {
        if (!done_) {
            try {
                db_.rollback();
            } catch (...) {
            }
        }
    }
    void commit() {
        db_.commit();
        done_ = true;
    }
    Atomic(const Atomic&) = delete;
    Atomic& operator=(const Atomic&) = delete;

  private:
    Database& db_;
    bool done_ = false;
};

}  // namespace ado::detail
