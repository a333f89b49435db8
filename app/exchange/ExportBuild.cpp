// The certified export file in the making; the contract is in ExportBuild.h.
#include "app/exchange/ExportBuild.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <functional>

#include "ado/MarkTable.h"
#include "app/exchange/Seal.h"
#include "db/build/Sqlite.h"
#include "files/WorkFile.h"
#include "vb/Err.h"

namespace exchange {
namespace {

struct Db {
    sqlite3* h = nullptr;
    ~Db() {
        if (h) sqlite3_close_v2(h);
    }
};

bool busy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string text(sqlite3_stmt* st, int column) {
    const unsigned char* t = sqlite3_column_text(st, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// The working database as a read-only URI for ATTACH (the connection takes "file:" names, so the
// options hold whatever the library was built with): the path absolute, every character that a
// URI would read otherwise escaped.
std::string readOnlyName(const std::string& path) {
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : ec ? path : absolute) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?mode=ro";
}

// Whether the connection's last failure was a write the file system refused.
bool refusedWrite(sqlite3* h) {
    const int code = sqlite3_extended_errcode(h);
    return (code & 0xff) == SQLITE_FULL || code == SQLITE_IOERR_WRITE ||
           code == SQLITE_IOERR_FSYNC || code == SQLITE_IOERR_TRUNCATE;
}

[[noreturn]] void throwRefusedWrite(sqlite3* h, const std::string& file) {
    int err = sqlite3_system_errno(h);
    if (err == 0) err = ENOSPC;  // the library's own "database or disk is full"
    throw SealError(file + ": " + sqlite3_errmsg(h), files::TemporaryFolder(), err);
}

}  // namespace

void DatabaseImage::Free::operator()(unsigned char* bytes) const { sqlite3_free(bytes); }

void DatabaseImage::attach(sqlite3* h, const std::string& schema) {
    auto failed = [&](const std::string& what) {
        throw vb::Err(ado::adErrProvider, what + ": " + sqlite3_errmsg(h), "ado");
    };
    if (!bytes_) throw vb::Err(ado::adErrProvider, "no image to attach", "ado");
    const std::string sql = "ATTACH DATABASE ':memory:' AS " + quoted(schema);
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) failed(sql);
    // From here on the schema owns the bytes, whatever the answer. Writable all the same: a
    // transaction begun on the connection would be refused by a schema that takes no lock.
    unsigned char* bytes = bytes_.release();
    if (sqlite3_deserialize(h, schema.c_str(), bytes, size_, size_,
                            SQLITE_DESERIALIZE_FREEONCLOSE) !=
        SQLITE_OK) {
        const std::string why = sqlite3_errmsg(h);
        sqlite3_exec(h, ("DETACH DATABASE " + quoted(schema)).c_str(), nullptr, nullptr, nullptr);
        throw vb::Err(ado::adErrProvider, "the copy of " + schema + " cannot be read: " + why,
                      "ado");
    }
}

ExportBuild::ExportBuild(const std::string& workingDb, int busyTimeoutMs) : workingDb_(workingDb) {
    const std::string locked = workingDb + " is currently open and locked by another process.";
    folder_ = MakePrivateFolder("rollwerk-export-");
    path_ = folder_ + "/export.db";
    aside_ = folder_ + "/aside.db";
    try {
        {
            // Both files made here, as the connection below opens no new file: the file with
            // its header written, unsynced as its whole life is, in the rollback mode it keeps.
            // (In write-ahead mode its opening would map the log's index into memory, which
            // waits while the seal's key derivation, started just before, takes its memory.)
            Db aside;  // empty until the build writes it
            if (sqlite3_open_v2(aside_.c_str(), &aside.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                nullptr) != SQLITE_OK) {
                if (!aside.h)
                    throw SealError(aside_ + ": out of memory", files::TemporaryFolder(), ENOMEM);
                throwRefusedWrite(aside.h, aside_);
            }
            Db out;
            char* err = nullptr;
            if (sqlite3_open_v2(path_.c_str(), &out.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                nullptr) != SQLITE_OK ||
                sqlite3_exec(out.h, "PRAGMA synchronous = OFF; PRAGMA user_version = 0", nullptr,
                             nullptr, &err) != SQLITE_OK) {
                sqlite3_free(err);
                if (!out.h)
                    throw SealError(path_ + ": out of memory", files::TemporaryFolder(), ENOMEM);
                throwRefusedWrite(out.h, path_);
            }
        }
        conn_ = std::make_shared<ado::Connection>();
        conn_->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path_);
        // A row the build changes leaves nothing of its earlier values in the file; the file's
        // pages stay in memory while it is made, up to 16 MiB (a county's file is some 6 MB; a
        // larger one spills into the system's cache as it grows, which costs its build nothing
        // that holding it all would save).
        exec(
            "PRAGMA main.synchronous = OFF; PRAGMA main.journal_mode = MEMORY; "
            "PRAGMA main.secure_delete = ON; PRAGMA temp_store = MEMORY; "
            "PRAGMA main.cache_size = -16384",
            "the export file's settings");
        sqlite3_busy_timeout(handle(), busyTimeoutMs);
        auto attach = [&](const char* sql, const std::string& name) {
            sqlite3_stmt* st = nullptr;
            int rc = sqlite3_prepare_v2(handle(), sql, -1, &st, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
                rc = sqlite3_step(st);
            }
            sqlite3_finalize(st);
            return rc;
        };
        const int rc = attach("ATTACH DATABASE ?1 AS working", readOnlyName(workingDb));
        if (rc != SQLITE_DONE) {
            if (busy(rc) || busy(sqlite3_errcode(handle())))
                throw SealError(SealError::Locked, locked);
            throw SealError(SealError::FileFailure, workingDb + ": " + sqlite3_errmsg(handle()));
        }
        // Nothing the build does can write to the working database.
        if (sqlite3_db_readonly(handle(), "working") != 1)
            throw SealError(SealError::FileFailure,
                            workingDb + ": the working database could not be opened read-only");
        if (attach("ATTACH DATABASE ?1 AS aside", aside_) != SQLITE_DONE) fail("ATTACH aside");
        exec("PRAGMA aside.synchronous = OFF; PRAGMA aside.journal_mode = MEMORY",
             "the export's aside settings");
        try {
            build_ = std::make_unique<rwdb::Transaction>(handle());
        } catch (const rwdb::SqliteError&) {
            fail("BEGIN");
        }
        // The first read: from here on the build sees the working database as it is now. The
        // file takes its version numbers, page size and vacuum setting, as a copy of it would.
        std::vector<std::pair<std::string, std::string>> extras;  // table, statement
        int readRc = SQLITE_OK;
        auto read = [&](const char* query, const std::function<void(sqlite3_stmt*)>& row) {
            sqlite3_stmt* st = nullptr;
            int& rc = readRc;
            if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(handle(), query, -1, &st, nullptr);
            while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
                row(st);
                rc = SQLITE_OK;
            }
            sqlite3_finalize(st);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        };
        // The tables are told from their definitions, as the data layer tells them (a table
        // without row ids says so in its own). The library's table list would compile every
        // view of the working database to count its columns, a few milliseconds every export.
        read("SELECT type, name, tbl_name, sql FROM working.sqlite_master WHERE type IN ('table', "
             "'index', 'trigger') ORDER BY rowid",
             [&](sqlite3_stmt* st) {
                 const std::string type = text(st, 0), name = text(st, 1), key = upper(name);
                 if (sqlite3_column_type(st, 3) == SQLITE_NULL) return;
                 const std::string sql = text(st, 3);
                 // The program's mark is its bookkeeping, never the clerk's data.
                 if (type == "table" && key.rfind("SQLITE_", 0) != 0 &&
                     upper(sql).rfind("CREATE VIRTUAL", 0) != 0 && !ado::isBookkeeping(name)) {
                     Table t;
                     t.name = name;
                     t.rowid = upper(sql).find("WITHOUT ROWID") == std::string::npos;
                     t.sql = sql;
                     tables_[key] = std::move(t);
                 }
                 if (type == "index" || type == "trigger")
                     extras.emplace_back(upper(text(st, 2)), sql);
             });
        for (auto& [table, statement] : extras) {
            auto t = tables_.find(table);
            if (t != tables_.end()) t->second.extras.push_back(std::move(statement));
        }
        for (const char* name : {"page_size", "auto_vacuum", "user_version", "application_id"}) {
            read((std::string("PRAGMA working.") + name).c_str(), [&](sqlite3_stmt* st) {
                const std::string pragma =
                    "PRAGMA main." + std::string(name) + " = " + text(st, 0);
                if (std::string(name) == "page_size" || std::string(name) == "auto_vacuum") {
                    compaction_ += pragma + "; ";
                    layout_.push_back(text(st, 0));
                } else {
                    versions_ += pragma + "; ";
                }
            });
        }
        if (readRc != SQLITE_OK) {
            if (busy(readRc) || busy(sqlite3_errcode(handle())))
                throw SealError(SealError::Locked, locked);
            throw SealError(SealError::FileFailure, workingDb + ": " + sqlite3_errmsg(handle()));
        }
        exec(versions_, versions_);
    } catch (...) {
        closeConnection();
        RemovePrivateFolder(folder_);
        throw;
    }
}

ExportBuild::~ExportBuild() {
    try {
        closeConnection();
    } catch (...) {
        // The folder goes all the same.
    }
    RemovePrivateFolder(folder_);
}

sqlite3* ExportBuild::handle() const { return conn_->handle(); }

void ExportBuild::fail(const std::string& what) const {
    sqlite3* h = handle();
    if (refusedWrite(h)) throwRefusedWrite(h, path_);
    throw vb::Err(ado::adErrProvider, std::string(sqlite3_errmsg(h)) + "\nStatement: " + what,
                  "ado");
}

void ExportBuild::exec(const std::string& sql, const std::string& what) const {
    char* err = nullptr;
    const int rc = sqlite3_exec(handle(), sql.c_str(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) fail(what);
}

DatabaseImage ExportBuild::asideImage() const {
    sqlite3_int64 size = 0;
    // Read through the build's own pages, so the writes of its open transaction are in it.
    unsigned char* bytes = sqlite3_serialize(handle(), "aside", &size, 0);
    if (!bytes) fail("the copy of aside");
    return DatabaseImage(bytes, size);
}

bool ExportBuild::has(const std::string& table) const { return tables_.count(upper(table)) > 0; }

int64_t ExportBuild::run(const std::string& sql, const std::vector<Value>& values) const {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail(sql);
    for (size_t i = 0; i < values.size(); ++i) {
        const int at = static_cast<int>(i) + 1;
        if (const auto* n = std::get_if<int64_t>(&values[i]))
            sqlite3_bind_int64(st, at, *n);
        else
            sqlite3_bind_text(st, at, std::get<std::string>(values[i]).c_str(), -1,
                              SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(st);
    const int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(sql);
    return n;
}

bool ExportBuild::carried(const std::string& table) const {
    return carried_.count(upper(table)) > 0;
}

void ExportBuild::carry(const std::string& table, const std::string& where,
                        const std::vector<Value>& values) {
    make(table, false, [&](const Table& t) { carryLeaving(t, where, "", values); });
}

void ExportBuild::carryRows(const std::string& table, const std::string& rowids,
                            const std::vector<Value>& values) {
    make(table, true, [&](const Table& t) { carryLeaving(t, "", rowids, values); });
}

void ExportBuild::carryJoined(const std::string& table, const std::string& from,
                              const std::vector<Value>& values) {
    make(table, true, [&](const Table& t) { insertRead(t, from, values); });
}

void ExportBuild::make(const std::string& table, bool byRowIds,
                       const std::function<void(const Table&)>& fill) {
    const std::string key = upper(table);
    const auto found = tables_.find(key);
    if (found == tables_.end())
        throw vb::Err(ado::adErrProvider, "no such table: " + table, "ado");
    if (byRowIds && !found->second.rowid)
        throw vb::Err(ado::adErrProvider, "table " + table + " has no row ids", "ado");
    if (carried_.count(key))
        throw vb::Err(ado::adErrProvider, "table " + table + " already exists", "ado");
    const Table& t = found->second;
    exec(t.sql, t.sql);
    fill(t);
    for (const std::string& extra : t.extras) exec(extra, extra);
    carried_.insert(key);
}

void ExportBuild::carryLeaving(const Table& t, const std::string& where,
                               const std::string& rowids, const std::vector<Value>& values) {
    const std::string source = "working." + quoted(t.name), target = "main." + quoted(t.name);
    // The rows that leave, each under its own row id, read value by value.
    auto some = [&](const std::string& condition) {
        insertRead(t, source + " AS w WHERE " + condition, values);
    };
    // Every row as stored: the library copies the records whole, without reading their values,
    // and fills the key's index in order. It keeps the rows' ids only where the table has an
    // index by then (a key, a unique column); the rows of another are read value by value.
    const bool indexed =
        !t.rowid || run("SELECT count(*) FROM pragma_index_list(?1, 'main')", {t.name}) > 0;
    const std::string whole = "INSERT INTO " + target + " SELECT * FROM " + source;
    // Where nearly all of such a table leaves, it is copied whole as stored and the few others
    // are taken out again (the file keeps nothing of them: secure delete, and the seal compacts
    // a file with free pages).
    auto nearlyAll = [&](int64_t leaving, int64_t all) {
        return indexed && all - leaving <= all / 8;
    };
    if (rowids.empty() && where == "1") {
        if (indexed)
            exec(whole, whole);
        else
            some("1");
    } else if (rowids.empty() && where == "0") {
        // The table alone.
    } else if (!t.rowid) {
        run("INSERT INTO " + target + " SELECT * FROM " + source + " AS w WHERE " + where, values);
    } else if (rowids.empty()) {
        // A condition over each row's own values: counted, then judged once more on the rows
        // copied or read.
        const int64_t leaving =
            run("SELECT count(*) FROM " + source + " AS w WHERE " + where, values);
        const int64_t all = run("SELECT count(*) FROM " + source);
        if (nearlyAll(leaving, all)) {
            exec(whole, whole);
            if (leaving < all)
                run("DELETE FROM " + target + " AS w WHERE (" + where + ") IS NOT TRUE", values);
        } else if (leaving > 0) {
            some(where);
        }
    } else {
        // The rows that leave, by row id.
        exec("CREATE TEMP TABLE export_carried (r INTEGER PRIMARY KEY)", "export_carried");
        run("INSERT OR IGNORE INTO temp.export_carried " + rowids, values);
        const int64_t leaving = run("SELECT count(*) FROM temp.export_carried");
        const int64_t all = run("SELECT count(*) FROM " + source);
        if (nearlyAll(leaving, all)) {
            exec(whole, whole);
            if (leaving < all) {
                const std::string rest = "DELETE FROM " + target +
                                         " WHERE rowid NOT IN (SELECT r FROM temp.export_carried)";
                exec(rest, rest);
            }
        } else if (leaving > 0) {
            some("w.rowid IN (SELECT r FROM temp.export_carried)");
        }
        exec("DROP TABLE temp.export_carried", "DROP TABLE temp.export_carried");
    }
}

void ExportBuild::insertRead(const Table& t, const std::string& from,
                             const std::vector<Value>& values) {
    std::string columns, picked;
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT name FROM pragma_table_info(?1, 'working') ORDER BY cid";
    if (sqlite3_prepare_v2(handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail(sql);
    sqlite3_bind_text(st, 1, t.name.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string c = quoted(text(st, 0));
        columns += ", " + c;
        picked += ", w." + c;
    }
    sqlite3_finalize(st);
    run("INSERT INTO main." + quoted(t.name) + " (rowid" + columns + ") SELECT w.rowid" + picked +
            " FROM " + from,
        values);
}

void ExportBuild::setAside(const std::string& table) {
    const std::string key = upper(table);
    if (!carried_.count(key))
        throw vb::Err(ado::adErrProvider, "table " + table + " is not in the file", "ado");
    const Table& t = tables_.at(key);
    // The same definition in the other schema, so that the records go across whole. The stored
    // definition names the table right after its first words.
    const std::string create = "CREATE TABLE ";
    std::string sql = t.sql;
    if (upper(sql.substr(0, create.size())) != create)
        throw vb::Err(ado::adErrProvider, "table " + table + " cannot be set aside", "ado");
    sql.insert(create.size(), "aside.");
    exec(sql, sql);
    const std::string copy =
        "INSERT INTO aside." + quoted(t.name) + " SELECT * FROM main." + quoted(t.name);
    exec(copy, copy);
}

void ExportBuild::keys(const std::string& name, const std::vector<std::string>& columns,
                       const std::vector<int64_t>& cells) {
    std::string names, marks;
    for (const std::string& c : columns) {
        names += (names.empty() ? "" : ", ") + quoted(c);
        marks += marks.empty() ? "?" : ", ?";
    }
    // Keyed by all its columns and filled in key order: each row goes in at the end of the key,
    // and a join looks a row up by it.
    const std::string table = "temp." + quoted(name);
    exec("CREATE TABLE " + table + " (" + names + ", PRIMARY KEY (" + names + ")) WITHOUT ROWID",
         "CREATE TABLE " + table);
    const size_t width = columns.size();
    if (width == 0) return;
    std::vector<const int64_t*> sorted;
    sorted.reserve(cells.size() / width);
    for (size_t at = 0; at + width <= cells.size(); at += width) sorted.push_back(&cells[at]);
    std::sort(sorted.begin(), sorted.end(), [width](const int64_t* a, const int64_t* b) {
        return std::lexicographical_compare(a, a + width, b, b + width);
    });
    // Many rows a statement: the statement's own round for each row is most of a row's cost.
    constexpr size_t kRowsAStatement = 64;
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
    auto prepare = [&](size_t rows) {
        std::string sql = "INSERT OR IGNORE INTO " + table + " VALUES ";
        for (size_t r = 0; r < rows; ++r) sql += (r ? ", (" : "(") + marks + ")";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail(sql);
        return Statement(st, sqlite3_finalize);
    };
    Statement full(nullptr, sqlite3_finalize), tail(nullptr, sqlite3_finalize);
    for (size_t at = 0; at < sorted.size(); at += kRowsAStatement) {
        const size_t rows = std::min(kRowsAStatement, sorted.size() - at);
        Statement& statement = rows == kRowsAStatement ? full : tail;  // a short one is the last
        if (!statement) statement = prepare(rows);
        sqlite3_stmt* st = statement.get();
        int param = 1;
        for (size_t r = at; r < at + rows; ++r)
            for (size_t i = 0; i < width; ++i) sqlite3_bind_int64(st, param++, sorted[r][i]);
        if (sqlite3_step(st) != SQLITE_DONE) fail("INSERT INTO " + table);
        sqlite3_reset(st);
    }
}

void ExportBuild::throwIfWriteRefused() const {
    if (conn_ && conn_->State() != 0 && refusedWrite(handle())) throwRefusedWrite(handle(), path_);
}

void ExportBuild::closeConnection() {
    if (!conn_) return;
    ado::ConnectionPtr conn = std::move(conn_);
    conn_.reset();
    if (conn->State() == 0) {
        build_.reset();
        return;
    }
    build_.reset();  // rolls back what was not committed
    // Closing would settle the journal of every attached database: the working one is not this
    // file's to settle.
    sqlite3* h = conn->handle();
    sqlite3_exec(h, "DETACH DATABASE working", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "DETACH DATABASE aside", nullptr, nullptr, nullptr);
    conn->Close();
}

void ExportBuild::complete() {
    if (!conn_) return;  // completed already
    try {
        build_->commit();
    } catch (const rwdb::SqliteError&) {
        fail("COMMIT");
    }
    build_.reset();
    exec("DETACH DATABASE working", "DETACH DATABASE working");
    // One self-contained file without free pages, laid out as the working database: made
    // afresh only where the rows as they were carried leave it otherwise.
    std::vector<std::string> layout;
    for (const char* name : {"page_size", "auto_vacuum", "freelist_count"}) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("PRAGMA main.") + name;
        if (sqlite3_prepare_v2(handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail(sql);
        layout.push_back(sqlite3_step(st) == SQLITE_ROW ? text(st, 0) : "");
        sqlite3_finalize(st);
    }
    std::vector<std::string> wanted = layout_;
    wanted.push_back("0");
    if (layout != wanted) exec(compaction_ + "VACUUM main", "VACUUM");
    closeConnection();
}

void ExportBuild::seal(const std::string& targetPath, const std::string& password) {
    complete();
    SealFile(path_, targetPath, password);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

void ExportBuild::seal(const std::string& targetPath, SealKey& key) {
    complete();
    SealFile(path_, targetPath, key);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

}  // namespace exchange
