// The certified export's working copy; the contract is in ExportCopy.h.
#include "app/exchange/ExportCopy.h"

#include <sqlite3.h>

#include "app/exchange/Seal.h"

namespace exchange {
namespace {

// Takes a throwaway snapshot of a SQLite database, lets the caller change it, and seals the result
// to a target file. WriteSealedExport shows the order: the constructor copies the source into a
// private folder, connection() opens that copy on first use for the caller's statements and for
// drop(), and seal() closes it, compacts it and hands it to SealFile. The source is opened
// read-only and closed when the constructor ends. The private folder lives no longer than the
// object.
struct Db {
    sqlite3* h = nullptr;
    ~Db() {
        if (h) sqlite3_close_v2(h);
    }
};

[[noreturn]] void sqlFailure(sqlite3* h, const std::string& what) {
    throw SealError(SealError::FileFailure, what + ": " + (h ? sqlite3_errmsg(h) : "out of memory"));
}

// Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff gives 5, which is SQLITE_BUSY.
bool busy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Doubles each embedded quote so that the name stays one identifier: a"b becomes "a""b".
std::string quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

}  // namespace

ExportCopy::ExportCopy(const std::string& workingDb, int busyTimeoutMs) {
    const std::string locked = workingDb + " is currently open and locked by another process.";
    Db src;
    int rc = sqlite3_open_v2(workingDb.c_str(), &src.h, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        if (busy(rc)) throw SealError(SealError::Locked, locked);
        sqlFailure(src.h, workingDb);
    }
    sqlite3_busy_timeout(src.h, busyTimeoutMs);
    folder_ = MakePrivateFolder("rollwerk-export-");
    path_ = folder_ + "/copy.db";
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(src.h, "VACUUM INTO ?", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, path_.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    // A failed prepare also lands here, since its code is never SQLITE_DONE.
    if (rc != SQLITE_DONE) {
        // The destructor does not run for a constructor that throws, so the folder must be removed
        // here.
        RemovePrivateFolder(folder_);
        if (busy(rc) || busy(sqlite3_errcode(src.h))) throw SealError(SealError::Locked, locked);
        sqlFailure(src.h, workingDb);
    }
}

ExportCopy::~ExportCopy() {
    try {
        closeConnection();
    } catch (...) {
        // The folder goes all the same.
    }
    RemovePrivateFolder(folder_);
}

const ado::ConnectionPtr& ExportCopy::connection() {
    if (!conn_) {
        auto conn = std::make_shared<ado::Connection>();
        conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path_);
        conn_ = std::move(conn);
    }
    return conn_;
}

void ExportCopy::closeConnection() {
    if (!conn_) return;
    // conn_ is emptied before Close() can throw, so a later connection() opens afresh instead of
    // returning a connection that failed to close.
    ado::ConnectionPtr conn = std::move(conn_);
    conn_.reset();
    if (conn->State() != 0) conn->Close();
}

void ExportCopy::drop(const std::vector<DbObject>& objects) {
    const ado::ConnectionPtr& conn = connection();
    for (const DbObject& o : objects) {
        conn->Execute(std::string(o.kind == DbObject::View ? "DROP VIEW " : "DROP TABLE ") +
                          quoted(o.name),
                      nullptr, ado::adExecuteNoRecords);
    }
}

void ExportCopy::seal(const std::string& targetPath, const std::string& password) {
    // The caller's connection must be gone first, because the journal mode change and VACUUM
    // cannot run against another connection's locks.
    closeConnection();
    {
        // The file leaves as one self-contained database: no write-ahead log beside it, and no
        // free pages that still hold dropped rows.
        Db copy;
        if (sqlite3_open_v2(path_.c_str(), &copy.h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            sqlFailure(copy.h, path_);
        char* err = nullptr;
        if (sqlite3_exec(copy.h, "PRAGMA journal_mode=DELETE; VACUUM;", nullptr, nullptr, &err) !=
            SQLITE_OK) {
            const std::string msg = err ? err : "VACUUM failed";
            sqlite3_free(err);
            throw SealError(SealError::FileFailure, path_ + ": " + msg);
        }
    }
    SealFile(path_, targetPath, password);
    RemovePrivateFolder(folder_);
    folder_.clear();
}

void WriteSealedExport(const std::string& workingDb, const std::string& targetPath,
                       const std::string& password, const std::vector<DbObject>& drops,
                       const std::function<void(ado::Connection&)>& statements) {
    ExportCopy copy(workingDb);
    // These run before the drops, so they can still read the tables about to go; an empty function
    // is skipped.
    if (statements) statements(*copy.connection());
    copy.drop(drops);
    copy.seal(targetPath, password);
}

}  // namespace exchange
