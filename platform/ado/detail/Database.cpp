#include "ado/detail/Database.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

#include "ado/Enums.h"
#include "ado/SaveMark.h"
#include "ado/detail/FieldType.h"
#include "ado/detail/Names.h"
#include "ado/detail/SqlFunctions.h"
#include "vb/Err.h"

namespace ado::detail {

namespace {

constexpr size_t kStatementCacheSize = 128;

[[noreturn]] void raise(const std::string& text) {
    throw vb::Err(adErrProvider, text, "ado");
}

bool onlyBlanks(const char* s) {
    for (; s && *s; ++s)
        if (!std::isspace(static_cast<unsigned char>(*s)) && *s != ';') return false;
    return true;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A database stays in the journal mode it has: the program's working database is made in
// write-ahead mode and kept so (db/upgrade/DatabaseUpgrade.h), and no connection switches a file's
// mode at its open or its close.
//
// A file in write-ahead mode is read through its -shm file, which SQLite makes beside it. Where it
// cannot be made (read-only storage, a folder this user may not write), SQLite cannot open the
// file; with no journal or log there to take in, it is then read as the unchanging file it is, as
// the start reads it. (Told from the names alone: a descriptor of the file closed here would end
// the locks other connections of this process hold on it.)
bool readAsUnchanging(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0) return false;
    for (const char* side : {"-wal", "-journal"}) {
        struct stat st {};
        if (::stat((path + side).c_str(), &st) == 0 && st.st_size > 0) return false;
    }
    return true;
}

// The "file:" name SQLite takes with a query: the absolute path, '%', '?' and '#' escaped.
std::string unchangingUri(const std::string& path) {
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    std::string uri = "file:";
    for (char c : ec ? path : absolute) {
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[static_cast<unsigned char>(c) >> 4];
            uri += hex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?mode=ro&immutable=1";
}

// The file a name stands for, to tell a file put in place of another under the same name.
bool identify(const std::string& path, Database::FileId& id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
}

// The process's open databases by file: how many connections have each open, and the handle of
// one closed while others still had the file open, kept for the next connection to the same file.
// Opening a handle reads the whole schema (a large one takes milliseconds); a connection opened
// for one question and closed again (the table-columns object) costs nothing of the kind then.
// The handle is kept only while another connection has the file open; the last connection to
// close closes it too, so that SQLite takes the log into the file as the last one goes.
struct OpenFiles {
    std::mutex lock;
    std::unordered_map<std::string, int> open;
    std::unordered_map<std::string, std::unique_ptr<Database>> kept;
};

// Never destroyed: connections held by other objects of static lifetime close after it would be.
OpenFiles& openFiles() {
    static auto* files = new OpenFiles;
    return *files;
}

// A hook the program sets once and any connection's thread reads; never destroyed, as above.
template <typename Hook>
class SharedHook {
  public:
    static void set(Hook hook) {
        std::lock_guard<std::mutex> hold(lock());
        held() = std::move(hook);
    }
    static Hook get() {
        std::lock_guard<std::mutex> hold(lock());
        return held();
    }

  private:
    static std::mutex& lock() {
        static auto* m = new std::mutex;
        return *m;
    }
    static Hook& held() {
        static auto* h = new Hook;
        return *h;
    }
};

// What a user reads when SQLite finds a page of the file damaged; the program is told first
// (`saving`: within a transaction, which goes undone).
std::string damaged(const std::string& path, const std::string& sqliteWords, bool saving = false) {
    std::string text = "The database file '" + path + "' is damaged (" + sqliteWords + ").";
    if (const DamagedFileHandler advice = SharedHook<DamagedFileHandler>::get()) {
        const std::string more = advice(path, saving);
        if (!more.empty()) text += "\n" + more;
    }
    return text;
}

std::atomic<int64_t> unmarked{0};

// Every commit of a database that keeps the mark writes it (Database::commit); one that did not
// is counted.
int onCommit(void* database) {
    auto* db = static_cast<Database*>(database);
    if (!db->markingCommit() && hasMarkTable(db->handle())) ++unmarked;
    return 0;
}

// What a call whose wait for another program's lock was given up says (lockWaitGivenUp).
constexpr const char* kLockWaitGivenUp =
    "The wait for another program that has the database open was given up";

LockWait lockWait() {
    return SharedHook<LockWait>::get();
}

int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t unmarkedCommits() {
    return unmarked.load();
}

void setLockWait(LockWait wait) {
    SharedHook<LockWait>::set(std::move(wait));
}

bool lockWaitGivenUp(const std::string& description) {
    return description.find(kLockWaitGivenUp) != std::string::npos;
}

void setDamagedFileHandler(DamagedFileHandler advice) {
    SharedHook<DamagedFileHandler>::set(std::move(advice));
}

int TableInfo::find(std::string_view column) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (iequals(columns[i].name, column)) return static_cast<int>(i);
    return -1;
}

// ---- Stmt

Stmt::Stmt(Database* db, sqlite3_stmt* stmt, std::string shown, bool* inUse)
    : db_(db), stmt_(stmt), shown_(std::move(shown)), inUse_(inUse) {}

Stmt::Stmt(Stmt&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), shown_(std::move(other.shown_)), inUse_(other.inUse_) {
    other.stmt_ = nullptr;
}

Stmt& Stmt::operator=(Stmt&& other) noexcept {
    if (this != &other) {
        release();
        db_ = other.db_;
        stmt_ = other.stmt_;
        shown_ = std::move(other.shown_);
        inUse_ = other.inUse_;
        other.stmt_ = nullptr;
    }
    return *this;
}

Stmt::~Stmt() {
    release();
}

void Stmt::release() {
    if (!stmt_) return;
    if (inUse_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        *inUse_ = false;
    } else {
        sqlite3_finalize(stmt_);
    }
    stmt_ = nullptr;
}

void Stmt::bindAll(const std::vector<vb::Variant>& values) {
    int count = sqlite3_bind_parameter_count(stmt_);
    if (static_cast<int>(values.size()) < count)
        raise("The statement takes " + std::to_string(count) + " values, " +
              std::to_string(values.size()) + " were given.\nStatement: " + shown_);
    for (int i = 0; i < count; ++i) bindValue(stmt_, i + 1, values[static_cast<size_t>(i)]);
}

bool Stmt::step() {
    db_->beginCall(shown_);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        db_->lockWaitOver();
        return rc == SQLITE_ROW;
    }
    db_->failAfterCall(shown_);
}

void Stmt::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Stmt::rewind() {
    sqlite3_reset(stmt_);
}

// ---- Database

Database::Database(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {
    static std::atomic<uint64_t> opened{0};
    number_ = ++opened;
}

Database::~Database() {
    sqlite3_finalize(markStmt_);
    for (auto& [text, entry] : stmts_) sqlite3_finalize(entry.stmt);
    // Whatever the close waits for, it asks nothing of a database going.
    sqlite3_busy_handler(db_, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

// ---- The wait for another program's lock

int Database::onBusy(void* self, int count) {
    try {
        return static_cast<Database*>(self)->goOnWaiting(count) ? 1 : 0;
    } catch (...) {
        return 0;  // nothing unwinds through SQLite
    }
}

bool Database::goOnWaiting(int count) {
    const int64_t now = steadyMs();
    // One wait for the whole call, however many of its steps meet the lock.
    if (!wait_.waiting) wait_ = {.waiting = true, .since = now};
    const int64_t waited = now - wait_.since;
    if (waited >= kQuietLockWaitMs && !wait_.notShown) {
        const LockWait hook = lockWait();
        LockWaitAnswer answer = LockWaitAnswer::NotShown;
        if (hook.ask) {
            wait_.asking = true;
            try {
                answer = hook.ask(path_, !wait_.asked);
            } catch (...) {
                answer = LockWaitAnswer::NotShown;
            }
            wait_.asking = false;
        }
        if (answer != LockWaitAnswer::NotShown) {
            wait_.asked = true;
            wait_.givenUp = answer == LockWaitAnswer::GiveUp;
            return !wait_.givenUp;
        }
        wait_.notShown = true;
    }
    if (waited >= busyTimeoutMs_) return false;
    // Short steps, so that the call goes on soon after the lock is let go.
    static constexpr int kStepsMs[] = {1, 2, 5, 10, 15, 20, 25};
    const int step =
        kStepsMs[std::min<size_t>(static_cast<size_t>(count), std::size(kStepsMs) - 1)];
    sqlite3_sleep(static_cast<int>(std::min<int64_t>(step, busyTimeoutMs_ - waited)));
    return true;
}

void Database::endLockWait() {
    const bool asked = wait_.asked;
    wait_ = {};
    if (!asked) return;
    if (const LockWait hook = lockWait(); hook.ended) {
        try {
            hook.ended();
        } catch (...) {
        }
    }
}

void Database::refuseInLockWait(const std::string& shown) const {
    raise(
        "The database is locked by another program, and this connection waits for it in "
        "another call.\nStatement: " +
        shown);
}

std::unique_ptr<Database> Database::open(const std::string& path, int busyTimeoutMs) {
    namespace fs = std::filesystem;
    if (path.empty()) raise("The connection string names no database file (Data Source).");
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) raise("Could not find file '" + path + "'.");
    if (fs::is_directory(st)) raise("'" + path + "' is a folder, not a database file.");
    if (fs::file_size(path, ec) == 0 && !ec)
        raise("The file '" + path + "' is not a database (it is empty).");

    FileId id;
    const bool identified = identify(path, id);
    std::unique_ptr<Database> stale;
    {
        OpenFiles& files = openFiles();
        std::lock_guard<std::mutex> hold(files.lock);
        auto kept = files.kept.find(path);
        if (kept != files.kept.end()) {
            std::unique_ptr<Database> db = std::move(kept->second);
            files.kept.erase(kept);
            if (identified && db->file_ == id) {
                ++files.open[path];
                db->busyTimeoutMs_ = busyTimeoutMs;
                return db;
            }
            stale = std::move(db);  // another file now has the name
        }
    }
    stale.reset();

    sqlite3* handle = nullptr;
    std::unique_ptr<Database> db;
    int rc = SQLITE_OK;
    for (const bool unchanging : {false, true}) {
        // A connection is used by the thread that works with it, one call at a time, as the
        // objects it stands for are: SQLite need not lock the connection on every call (each value
        // read or bound would take a lock and give it back). A database attached by a "file:"
        // name takes the name's options ("mode=ro") whatever the library was built with; the path
        // itself is absolute.
        rc = unchanging ? sqlite3_open_v2(
                              unchangingUri(path).c_str(), &handle,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
                        : sqlite3_open_v2(path.c_str(), &handle,
                                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                                          nullptr);
        if (rc != SQLITE_OK) {
            std::string msg = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
            sqlite3_close_v2(handle);
            raise("Cannot open the database file '" + path + "': " + msg + ".");
        }
        db.reset(new Database(handle, path));
        sqlite3_extended_result_codes(handle, 1);
        db->busyTimeoutMs_ = busyTimeoutMs;
        sqlite3_busy_handler(handle, &Database::onBusy, db.get());
        // Reading the schema tells a database from any other file and finds a lock held
        // elsewhere.
        rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if ((rc & 0xff) != SQLITE_CANTOPEN || unchanging || !readAsUnchanging(path)) break;
    }
    if (rc != SQLITE_OK) {
        const std::string words = sqlite3_errmsg(handle);
        const bool givenUp = db->wait_.givenUp;
        db->lockWaitOver();
        int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB)
            raise("The file '" + path + "' is not a database (unrecognized database format).");
        if (primary == SQLITE_CORRUPT) raise(damaged(path, words));
        if ((primary == SQLITE_BUSY || primary == SQLITE_LOCKED) && givenUp)
            raise("The database file '" + path + "' was not opened: " + kLockWaitGivenUp + ".");
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            raise("The database file '" + path +
                  "' is locked by another program and cannot be opened now.");
        raise("Cannot open the database file '" + path + "': " + words + ".");
    }
    db->lockWaitOver();
    if (!registerSqlFunctions(handle))
        raise("Cannot prepare the database connection: " + std::string(sqlite3_errmsg(handle)));
    sqlite3_commit_hook(handle, onCommit, db.get());
    if (identified) db->file_ = id;
    {
        OpenFiles& files = openFiles();
        std::lock_guard<std::mutex> hold(files.lock);
        ++files.open[path];
    }
    return db;
}

bool Database::idle() const {
    if (level_ != 0 || sqlite3_get_autocommit(db_) == 0) return false;
    for (const auto& [text, entry] : stmts_)
        if (entry.inUse) return false;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
        if (sqlite3_stmt_busy(s)) return false;
    return true;
}

void Database::release(std::unique_ptr<Database> db) {
    if (!db) return;
    std::unique_ptr<Database> last;
    {
        OpenFiles& files = openFiles();
        std::lock_guard<std::mutex> hold(files.lock);
        auto open = files.open.find(db->path_);
        const int others = open == files.open.end() ? 0 : --open->second;
        if (others > 0 && db->file_.known() && db->idle() && !files.kept.count(db->path_)) {
            files.kept.emplace(db->path_, std::move(db));
            return;
        }
        if (others <= 0) {
            if (open != files.open.end()) files.open.erase(open);
            auto kept = files.kept.find(db->path_);
            if (kept != files.kept.end()) {
                last = std::move(kept->second);
                files.kept.erase(kept);
            }
        }
    }
    last.reset();
    db.reset();
}

std::string Database::failure(const std::string& shown) const {
    int code = sqlite3_extended_errcode(db_) & 0xff;
    std::string msg = sqlite3_errmsg(db_);
    if ((code == SQLITE_BUSY || code == SQLITE_LOCKED) && wait_.givenUp)
        msg = std::string(kLockWaitGivenUp) + " (" + msg + ")";
    else if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        msg = "The database is in use by another connection and stayed locked (" + msg + ")";
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        msg = damaged(path_, msg, !sqlite3_get_autocommit(db_));
    return msg + "\nStatement: " + shown;
}

void Database::fail(const std::string& shown) const {
    raise(failure(shown));
}

void Database::failAfterCall(const std::string& shown) {
    const std::string why = failure(shown);  // read before the wait's end forgets it was given up
    lockWaitOver();
    raise(why);
}

Stmt Database::prepare(const std::string& sql, const std::string& shown) {
    beginCall(shown);
    auto it = stmts_.find(sql);
    if (it != stmts_.end() && !it->second.inUse) {
        it->second.inUse = true;
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        return Stmt(this, it->second.stmt, shown, &it->second.inUse);
    }
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) failAfterCall(shown);
    lockWaitOver();
    if (!stmt) raise("The statement is empty.\nStatement: " + shown);
    if (!onlyBlanks(tail)) {
        sqlite3_finalize(stmt);
        raise("Characters found after end of SQL statement.\nStatement: " + shown);
    }
    if (it != stmts_.end()) return Stmt(this, stmt, shown, nullptr);  // the cached one is busy
    if (stmts_.size() >= kStatementCacheSize) {
        for (auto victim = lru_.rbegin(); victim != lru_.rend(); ++victim) {
            auto found = stmts_.find(*victim);
            if (found != stmts_.end() && !found->second.inUse) {
                sqlite3_finalize(found->second.stmt);
                lru_.erase(std::next(victim).base());
                stmts_.erase(found);
                break;
            }
        }
    }
    lru_.push_front(sql);
    CachedStmt entry;
    entry.stmt = stmt;
    entry.inUse = true;
    entry.lru = lru_.begin();
    auto placed = stmts_.emplace(sql, entry).first;
    return Stmt(this, stmt, shown, &placed->second.inUse);
}

void Database::exec(const std::string& sql, const std::string& shown) {
    Stmt stmt = prepare(sql, shown);
    while (stmt.step()) {
    }
}

int64_t Database::pragmaValue(const std::string& pragma) {
    Stmt stmt = prepare(pragma, pragma);
    return stmt.step() ? sqlite3_column_int64(stmt.get(), 0) : 0;
}

DataState Database::state() {
    DataState s;
    s.handle = number_;
    s.commits = pragmaValue("PRAGMA data_version");
    s.schema = pragmaValue("PRAGMA schema_version");
    s.rows = sqlite3_total_changes64(db_);
    return s;
}

void Database::checkSchema() {
    const int64_t version = pragmaValue("PRAGMA schema_version");
    if (version != schemaVersion_) {
        schemaChanged();
        schemaVersion_ = version;
    }
}

void Database::schemaChanged() {
    tables_.clear();
    plans_.clear();
    schemaVersion_ = -1;
}

const TableInfo* Database::table(std::string_view name) {
    std::string key = lowerName(name);
    auto it = tables_.find(key);
    if (it != tables_.end()) return it->second.get();
    std::unique_ptr<TableInfo> info;
    {
        Stmt stmt = prepare(
            "SELECT type, name, sql FROM sqlite_master WHERE name = ?1 COLLATE NOCASE AND "
            "type IN ('table', 'view')",
            "table metadata");
        sqlite3_bind_text(stmt.get(), 1, key.c_str(), static_cast<int>(key.size()),
                          SQLITE_TRANSIENT);
        if (stmt.step()) {
            info = std::make_unique<TableInfo>();
            info->view =
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0))) ==
                "view";
            info->name = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
            const unsigned char* sql = sqlite3_column_text(stmt.get(), 2);
            info->sql = sql ? reinterpret_cast<const char*>(sql) : "";
            info->withoutRowid = upper(info->sql).find("WITHOUT ROWID") != std::string::npos;
        }
    }
    if (info) {
        Stmt cols =
            prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)",
                    "column metadata");
        sqlite3_bind_text(cols.get(), 1, info->name.c_str(), static_cast<int>(info->name.size()),
                          SQLITE_TRANSIENT);
        while (cols.step()) {
            TableColumn c;
            sqlite3_stmt* s = cols.get();
            c.name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const unsigned char* decl = sqlite3_column_text(s, 1);
            c.decl = decl ? reinterpret_cast<const char*>(decl) : "";
            c.notNull = sqlite3_column_int(s, 2) != 0;
            c.hasDefault = sqlite3_column_type(s, 3) != SQLITE_NULL;
            if (c.hasDefault)
                c.defaultText = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
            c.pk = sqlite3_column_int(s, 4);
            c.spec = typeFromDecl(c.decl);
            info->columns.push_back(std::move(c));
        }
        std::vector<std::pair<int, int>> keys;
        for (size_t i = 0; i < info->columns.size(); ++i)
            if (info->columns[i].pk > 0)
                keys.emplace_back(info->columns[i].pk, static_cast<int>(i));
        std::sort(keys.begin(), keys.end());
        for (auto& [pos, idx] : keys) info->pk.push_back(idx);
        if (!info->view && !info->withoutRowid && info->pk.size() == 1) {
            TableColumn& k = info->columns[static_cast<size_t>(info->pk[0])];
            if (upper(k.decl) == "INTEGER") {  // the rowid itself: Jet's counter
                k.autoIncrement = true;
                k.spec = typeFromDecl("LONG");
            }
        }
        if (!info->view) {
            for (TableColumn& c : info->columns) {
                const char* coll = nullptr;
                if (sqlite3_table_column_metadata(db_, nullptr, info->name.c_str(), c.name.c_str(),
                                                  nullptr, &coll, nullptr, nullptr,
                                                  nullptr) == SQLITE_OK &&
                    coll)
                    c.collation = coll;
            }
        }
    }
    const TableInfo* result = info.get();
    tables_[key] = std::move(info);
    return result;
}

int Database::begin() {
    if (level_ == 0) {
        exec("BEGIN IMMEDIATE", "BeginTrans");
        changesAtBegin_ = sqlite3_total_changes64(db_);
    } else
        exec("SAVEPOINT rw_" + std::to_string(level_), "BeginTrans");
    return ++level_;
}

void Database::commit() {
    if (level_ == 0) throw vb::Err(adErrIllegalOperation, "No transaction is active.", "ado");
    if (level_ == 1) {
        writeMark();
        marked_ = true;
        try {
            exec("COMMIT", "CommitTrans");
        } catch (...) {
            marked_ = false;
            throw;
        }
        marked_ = false;
    } else {
        exec("RELEASE rw_" + std::to_string(level_ - 1), "CommitTrans");
    }
    --level_;
}

void Database::writeMark() {
    // A transaction that changed nothing commits nothing of the clerk's.
    if (sqlite3_total_changes64(db_) == changesAtBegin_ || !hasMarkTable(db_)) return;
    const SaveScope::Names names = SaveScope::forCommit(path_);
    int rc = SQLITE_OK;
    const std::optional<SaveMark> mark = ado::writeMark(
        db_, names.newSave, names.lea, names.work, &rc, std::time(nullptr), &markStmt_);
    if (!mark) fail("the program's mark of the save (" + std::string(kMarkTable) + ")");
    markCommitting(path_, *mark);
}

void Database::rollback() {
    if (level_ == 0) throw vb::Err(adErrIllegalOperation, "No transaction is active.", "ado");
    if (sqlite3_get_autocommit(db_)) {  // the database already rolled everything back
        level_ = 0;
        return;
    }
    if (level_ == 1) {
        exec("ROLLBACK", "RollbackTrans");
    } else {
        std::string name = "rw_" + std::to_string(level_ - 1);
        exec("ROLLBACK TO " + name, "RollbackTrans");
        exec("RELEASE " + name, "RollbackTrans");
    }
    --level_;
}

}  // namespace ado::detail
