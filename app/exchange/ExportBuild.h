#pragma once
// The certified export file in the making: a new database in a private folder (mode 0700) that
// holds only the tables the export carries, each defined as the working database defines it
// (indexes and triggers included), with the rows the caller picks carried from the working
// database. The working database is attached read-only (a "mode=ro" URI, checked read-only before
// the first read) as the schema "working"; every read of it names that schema.
//
// Order: the constructor makes the file and opens one transaction, whose first read fixes the
// working database's state for the whole build (a busy working database raises SealError::Locked
// with "<path> is currently open and locked by another process."); the caller carries tables and
// runs its statements on connection(); seal() commits, compacts the file where it has free pages
// or another layout than the working database, and seals it to the target (Seal.h). The private
// folder goes with the object, so a failure anywhere leaves neither the unsealed file nor a
// target file. The work file is thrown away on any failure, so it keeps its rollback journal in
// memory and is never synced: only the sealed file is.
//
// Beside the file, the schema "aside" is a database of its own in the same folder for what the
// caller keeps for after the seal (the rows the working database records the export with): it
// never goes into the sealed file, outlives seal() and goes with the object. A copy of it in
// memory (asideImage) lets another connection read it while the build goes on.
//
// A write the file system refuses (a full disk) raises SealError with the temporary folder the
// file was in and the system's error number, never the working database's path.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "ado/Connection.h"
#include "ado/Enums.h"

struct sqlite3;
namespace rwdb {
class Transaction;
}

namespace exchange {

class SealKey;

// A copy in memory of a database as one connection sees it, its writes not yet committed
// included, for another connection to read as a schema of its own.
class DatabaseImage {
  public:
    DatabaseImage() = default;
    DatabaseImage(unsigned char* bytes, int64_t size) : bytes_(bytes), size_(size) {}
    explicit operator bool() const { return bytes_ != nullptr; }
    // Attaches the copy to `h` as the schema `schema`, which takes the copy along (one attach
    // only; DETACH frees it). Raises vb::Err.
    void attach(sqlite3* h, const std::string& schema);

  private:
    struct Free {
        void operator()(unsigned char* bytes) const;
    };
    std::unique_ptr<unsigned char, Free> bytes_;
    int64_t size_ = 0;
};

class ExportBuild {
  public:
    // A value bound into a carry's condition.
    using Value = std::variant<int64_t, std::string>;

    // `busyTimeoutMs`: how long the build waits for a writer of the working database to finish.
    explicit ExportBuild(const std::string& workingDb, int busyTimeoutMs = 5000);
    ~ExportBuild();
    ExportBuild(const ExportBuild&) = delete;
    ExportBuild& operator=(const ExportBuild&) = delete;

    // The database of the schema "aside", inside the private folder.
    const std::string& asidePath() const { return aside_; }
    // "aside" as the build has written it so far. Raises vb::Err.
    DatabaseImage asideImage() const;
    // The file's connection, with the working database and "aside" attached.
    const ado::ConnectionPtr& connection() const { return conn_; }

    // Whether the working database has the table (names without regard to case).
    bool has(const std::string& table) const;
    // Whether the file has it by now.
    bool carried(const std::string& table) const;
    // Makes the working database's table in the file, with the rows whose condition `where`
    // holds (SQL over the working table as "w", `values` bound in order, "0" for none), each
    // under its own row id, then the table's indexes and triggers. A table the working database
    // lacks, or one carried already, raises vb::Err.
    void carry(const std::string& table, const std::string& where = "1",
               const std::vector<Value>& values = {});
    // The same with the rows given by their row ids: `rowids` is a query over the working
    // database that yields the row id of every row that leaves (a row id more than once counts
    // once). For tables with row ids only; raises vb::Err for others.
    void carryRows(const std::string& table, const std::string& rowids,
                   const std::vector<Value>& values = {});

    // The same with the rows a join yields, each at most once, read value by value: `from` is
    // what follows FROM, in which the working table's rows go by "w", with `values` bound in
    // order; for rows found by a join (by row id, say) where most of the table stays, without
    // the set of their row ids made first. For tables with row ids only.
    void carryJoined(const std::string& table, const std::string& from,
                     const std::vector<Value>& values = {});

    // Makes the working database's table in "aside" as it defines it (its indexes and triggers
    // left out) and copies the file's rows of it there whole, each under its row id. A table not
    // carried yet raises vb::Err.
    void setAside(const std::string& table);

    // Makes the table "temp.<name>" with the given columns holding rows of whole numbers (each
    // once), keyed by all of them, for the carries' conditions (the file never holds it); the
    // caller drops it. `cells` holds the rows one after the other, as many numbers a row as there
    // are columns. Raises vb::Err.
    void keys(const std::string& name, const std::vector<std::string>& columns,
              const std::vector<int64_t>& cells);

    // Raises the refused write behind the connection's last failure as SealError, when it was
    // one; otherwise does nothing (the caller rethrows its own error).
    void throwIfWriteRefused() const;

    // Commits the build and makes the file final: compacted where that changes it, its
    // connection closed. From here on "aside" holds what the build set aside for other
    // connections to read; nothing more can be carried. A second call does nothing.
    void complete();
    // Completes the build where it is not yet, and seals the file to `targetPath`; the unsealed
    // file is gone afterwards, "aside" stays until the object goes. With a SealKey made before
    // the build began, the key is derived while the file is made.
    void seal(const std::string& targetPath, const std::string& password);
    void seal(const std::string& targetPath, SealKey& key);

  private:
    struct Table {
        std::string name, sql;
        bool rowid = true;
        std::vector<std::string> extras;  // CREATE INDEX and CREATE TRIGGER statements
    };
    sqlite3* handle() const;
    void exec(const std::string& sql, const std::string& what) const;
    [[noreturn]] void fail(const std::string& what) const;
    // Runs a statement with `values` bound in order: the first column of its first row, or 0.
    int64_t run(const std::string& sql, const std::vector<Value>& values = {}) const;
    // Makes the working database's table in the file (raising for one it lacks, one carried
    // already, and with `byRowIds` one without row ids), has `fill` carry its rows, then adds
    // its indexes and triggers.
    void make(const std::string& table, bool byRowIds,
              const std::function<void(const Table&)>& fill);
    // The carry's rows, those given by `where` over "w" or else by the query `rowids`.
    void carryLeaving(const Table& t, const std::string& where, const std::string& rowids,
                      const std::vector<Value>& values);
    // Inserts the rows of `from` (the working table's rows by "w") into the file's table, each
    // under its row id, value by value.
    void insertRead(const Table& t, const std::string& from, const std::vector<Value>& values);
    void closeConnection();

    std::string workingDb_, folder_, path_, aside_;
    std::string versions_, compaction_;  // the working database's settings, as statements
    std::vector<std::string> layout_;    // its page size and vacuum setting
    ado::ConnectionPtr conn_;
    std::map<std::string, Table> tables_;  // by upper-case name
    std::set<std::string> carried_;        // upper-case names
    std::unique_ptr<rwdb::Transaction> build_;  // the build's one transaction
};

}  // namespace exchange
