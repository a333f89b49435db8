#pragma once
// The certified export file in the making: a new database in a private folder (mode 0700) that
// holds only the tables the export carries, each defined as the working database defines it
// (indexes and triggers included), with the rows the caller picks copied from the working
// database. The working database is attached read-only as the schema "working"; a table the new
// file lacks is read from there by its plain name (the catalogue and the directory).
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
// A write the file system refuses (a full disk) raises SealError with the temporary folder the
// file was in and the system's error number, never the working database's path.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "ado/Connection.h"
#include "ado/Enums.h"

struct sqlite3;

namespace exchange {

struct DbObject {
    enum Kind { Table, View };
    Kind kind;
    std::string name;
};

class ExportCopy {
  public:
    // A value bound into a carry's condition.
    using Value = std::variant<int64_t, std::string>;

    // `busyTimeoutMs`: how long the build waits for a writer of the working database to finish.
    explicit ExportCopy(const std::string& workingDb, int busyTimeoutMs = 5000);
    ~ExportCopy();
    ExportCopy(const ExportCopy&) = delete;
    ExportCopy& operator=(const ExportCopy&) = delete;

    // The new file, inside the private folder.
    const std::string& path() const { return path_; }
    // The file's connection, with the working database attached.
    const ado::ConnectionPtr& connection() const { return conn_; }

    // Whether the working database has the table or view (names without regard to case).
    bool has(const std::string& name, DbObject::Kind kind = DbObject::Table) const;
    // The working database's tables, names as stored.
    std::vector<std::string> tables() const;
    // Whether the file has it by now.
    bool carried(const std::string& table) const;
    // Makes the working database's table in the file, with the rows whose condition `where`
    // holds (SQL over the working table as "w", `values` bound in order, "0" for none), each
    // under its own row id, then the table's indexes and triggers. A table the working database
    // lacks, or one carried already, raises vb::Err.
    void carry(const std::string& table, const std::string& where = "1",
               const std::vector<Value>& values = {});

    // Makes the table "temp.<name>" with the given columns holding `rows` of whole numbers, for
    // the carries' conditions (the file never holds it); the caller drops it. Raises vb::Err.
    void keys(const std::string& name, const std::vector<std::string>& columns,
              const std::vector<std::vector<int64_t>>& rows);

    // Raises the refused write behind the connection's last failure as SealError, when it was
    // one; otherwise does nothing (the caller rethrows its own error).
    void throwIfWriteRefused() const;

    // Commits, compacts the file where that changes it, and seals it to `targetPath`; the
    // private folder is gone afterwards.
    void seal(const std::string& targetPath, const std::string& password);

  private:
    struct Table {
        std::string name, sql;
        bool rowid = true;
        std::vector<std::string> extras;  // CREATE INDEX and CREATE TRIGGER statements
    };
    sqlite3* handle() const;
    void exec(const std::string& sql, const std::string& what) const;
    [[noreturn]] void fail(const std::string& what) const;
    void closeConnection();

    std::string workingDb_, folder_, path_;
    std::string versions_, compaction_;  // the working database's settings, as statements
    std::vector<std::string> layout_;    // its page size and vacuum setting
    ado::ConnectionPtr conn_;
    std::map<std::string, Table> tables_;  // by upper-case name
    std::set<std::string> views_, carried_;  // upper-case names
    bool open_ = false;                     // the transaction
};

}  // namespace exchange
