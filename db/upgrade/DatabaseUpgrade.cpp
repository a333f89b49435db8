// The start-up check and upgrade of the working database (DatabaseUpgrade.h); the steps are in
// Steps.cpp.

#include "upgrade/DatabaseUpgrade.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "build/DatabaseBuilder.h"
#include "upgrade/DatabaseCopy.h"
#include "upgrade/UpgradeStep.h"

namespace rwdb {

namespace fs = std::filesystem;

namespace {

// Tables every database of the program has had from its first layout on: a SQLite file without
// them belongs to another program.
constexpr const char* kOwnTables[] = {"QVN_LEAS", "OSB_VEMO_FORMS", "LEA_FORMS_STATUS",
                                      "CONTACTS", "ComponentType",  "ComponentConfiguration"};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string quoteName(const std::string& name) {
    std::string result = "\"";
    for (char c : name) result += c == '"' ? std::string("\"\"") : std::string(1, c);
    return result + "\"";
}

// The "file:" URI of a path with its query ("?mode=ro").
std::string fileUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || std::strchr("-._~/", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + query;
}

int userVersion(Database& db) {
    Statement st(db.handle(), "PRAGMA user_version");
    st.step();
    return sqlite3_column_int(st.get(), 0);
}

// The names of the schema's objects of one type ("table", "view", ...), in the order they were
// made; tables of SQLite's own and automatic indexes left out.
std::vector<std::string> objectNames(Database& db, const std::string& schema,
                                     const std::string& type) {
    Statement st(db.handle(), "SELECT name FROM " + quoteName(schema) +
                                  ".sqlite_master WHERE type = '" + type +
                                  "' AND sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' "
                                  "ESCAPE '\\' ORDER BY rowid");
    std::vector<std::string> names;
    while (st.step()) names.push_back(st.text(0));
    return names;
}

// What a failure of SQLite means to the clerk; empty when it says nothing of use.
std::string inWords(int code) {
    switch (code) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "the file or its folder may not be written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using it";
        case SQLITE_IOERR:
            return "the disk could not be read or written";
        case SQLITE_CANTOPEN:
            return "it cannot be opened";
        case SQLITE_NOMEM:
            return "there is not enough memory";
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return "it is damaged";
        default:
            return {};
    }
}

// One table, index, view or trigger as the comparison sees it: a table by its columns (not the
// text of its CREATE, which ALTER TABLE rewrites), the others by their definition.
struct ObjectLayout {
    std::string type;
    std::string name;
    std::vector<std::string> lines;
};

std::vector<std::string> tableLines(Database& db, const std::string& schema,
                                    const std::string& table) {
    std::vector<std::string> lines;
    Statement st(db.handle(),
                 "PRAGMA " + quoteName(schema) + ".table_info(" + quoteName(table) + ")");
    while (st.step()) {
        const std::string column = st.text(1);
        const char* declared = nullptr;
        const char* collation = nullptr;
        int notNull = 0, primaryKey = 0, autoIncrement = 0;
        sqlite3_table_column_metadata(db.handle(), schema.c_str(), table.c_str(), column.c_str(),
                                      &declared, &collation, &notNull, &primaryKey, &autoIncrement);
        std::string line = column + " " + st.text(2);
        if (sqlite3_column_int(st.get(), 3)) line += " NOT NULL";
        if (sqlite3_column_type(st.get(), 4) != SQLITE_NULL) line += " DEFAULT " + st.text(4);
        if (const int key = sqlite3_column_int(st.get(), 5)) line += " KEY#" + std::to_string(key);
        if (autoIncrement) line += " AUTOINCREMENT";
        line += " COLLATE " + std::string(collation ? collation : "BINARY");
        lines.push_back(line);
    }
    return lines;
}

std::map<std::string, ObjectLayout> layoutOf(Database& db, const std::string& schema) {
    std::map<std::string, ObjectLayout> layout;
    Statement st(db.handle(), "SELECT type, name, sql FROM " + quoteName(schema) +
                                  ".sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                                  "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    std::vector<ObjectLayout> objects;
    while (st.step()) objects.push_back({st.text(0), st.text(1), {st.text(2)}});
    for (ObjectLayout& object : objects) {
        if (object.type == "table") object.lines = tableLines(db, schema, object.name);
        layout[object.type + " " + lower(object.name)] = object;
    }
    return layout;
}

std::string differenceOf(Database& db, const std::string& schema, const std::string& reference) {
    const auto have = layoutOf(db, schema);
    const auto want = layoutOf(db, reference);
    for (const auto& [key, object] : want) {
        const std::string what = object.type + " " + object.name;
        const auto it = have.find(key);
        if (it == have.end()) return what + " is missing";
        const auto& lines = it->second.lines;
        if (object.type != "table") {
            if (lines != object.lines) return what + " is defined otherwise";
            continue;
        }
        for (std::size_t i = 0; i < object.lines.size(); ++i) {
            if (i >= lines.size())
                return what + " lacks its column " + std::to_string(i + 1) + " (" +
                       object.lines[i] + ")";
            if (lines[i] != object.lines[i])
                return what + ": its column " + std::to_string(i + 1) + " is " + lines[i] +
                       ", not " + object.lines[i];
        }
        if (lines.size() > object.lines.size())
            return what + " has a column too many: " + lines[object.lines.size()];
    }
    return {};
}

void attachShipped(Database& db, const std::string& shipped) {
    Statement st(db.handle(), "ATTACH DATABASE ? AS shipped");
    const std::string uri = fileUri(shipped, "?mode=ro");
    sqlite3_bind_text(st.get(), 1, uri.c_str(), -1, SQLITE_TRANSIENT);
    st.step();
    // The attached file is opened lazily: a file that is not there or not a database fails here.
    Statement probe(db.handle(), "SELECT count(*) FROM shipped.sqlite_master");
    probe.step();
}

// "<stem>-version<N>-<yyyymmdd-hhmmss><ext>" beside the database, a name no file has.
fs::path copyName(const fs::path& database, int version, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base =
        database.stem().string() + "-version" + std::to_string(version) + "-" + stamp;
    const std::string ext = database.extension().string();
    fs::path name = database.parent_path() / (base + ext);
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(name, ec)); ++n)
        name = database.parent_path() / (base + "-" + std::to_string(n) + ext);
    return name;
}

// The whole database as it is now into a file of its own beside it, under a work name until it
// is complete (a start after a killed run removes that name), with the database's own mode. The
// caller holds the write lock: a connection of its own reads the file as the last commit left it
// (SQLite copies no database from a connection in the middle of a write).
fs::path keepCopy(const fs::path& database, int version, std::time_t when) {
    const fs::path name = copyName(database, version, when);
    const fs::path work = fs::path(name) += ".making-" + std::to_string(::getpid());
    {
        Database reader(database.string(), SQLITE_OPEN_READONLY);
        sqlite3_busy_timeout(reader.handle(), 5000);
        copyDatabase(reader.handle(), work.string(), filePermissions(database.string()));
    }
    try {
        renameToNew(work.string(), name.string());
    } catch (...) {
        ::unlink(work.c_str());
        throw;
    }
    return name;
}

// Views, triggers and indexes hold no rows of their own: they go before the first step, so that
// no step trips over one made for another layout, and the shipped ones come after the last.
void dropDerived(Database& db) {
    const std::pair<const char*, const char*> kinds[] = {
        {"trigger", "TRIGGER"}, {"view", "VIEW"}, {"index", "INDEX"}};
    for (const auto& [type, keyword] : kinds) {
        for (const std::string& name : objectNames(db, "main", type))
            db.exec(std::string("DROP ") + keyword + " " + quoteName(name));
    }
}

void createShippedDerived(Database& db) {
    Statement st(db.handle(),
                 "SELECT sql FROM shipped.sqlite_master WHERE type IN ('index', 'view', 'trigger') "
                 "AND sql IS NOT NULL ORDER BY rowid");
    std::vector<std::string> statements;
    while (st.step()) statements.push_back(st.text(0));
    for (const std::string& sql : statements) db.exec(sql);
}

struct Mismatch {
    std::string what;
};

// A file beside the database with something in it: what a crash left of a write (a rollback
// journal, a write-ahead log), which SQLite finishes or rolls back at the first read of a
// connection that may write.
bool leftOver(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// The first 100 bytes of the file, SQLite's header; `error` the system's reason when it could not
// be read.
struct Header {
    unsigned char bytes[100] = {};
    ssize_t size = 0;
    int error = 0;
    bool sqlite() const { return size == 100 && std::memcmp(bytes, "SQLite format 3", 16) == 0; }
    // Read through a write-ahead log (bytes 18 and 19 are 2).
    bool walMode() const { return sqlite() && (bytes[18] == 2 || bytes[19] == 2); }
};

Header readHeader(const std::string& path) {
    Header h;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        h.error = errno;
        return h;
    }
    while (h.size < 100) {
        const ssize_t n = ::read(fd, h.bytes + h.size, static_cast<size_t>(100 - h.size));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) h.error = errno;
        if (n <= 0) break;
        h.size += n;
    }
    ::close(fd);
    return h;
}

}  // namespace

bool UpgradeContext::hasTable(const std::string& table) {
    for (const std::string& name : objectNames(db_, "main", "table")) {
        if (lower(name) == lower(table)) return true;
    }
    return false;
}

bool UpgradeContext::hasColumn(const std::string& table, const std::string& column) {
    Statement st(db_.handle(), "PRAGMA main.table_info(" + quoteName(table) + ")");
    while (st.step()) {
        if (lower(st.text(1)) == lower(column)) return true;
    }
    return false;
}

void UpgradeContext::renameColumn(const std::string& table, const std::string& from,
                                  const std::string& to) {
    if (hasColumn(table, to)) return;
    db_.exec("ALTER TABLE " + quoteName(table) + " RENAME COLUMN " + quoteName(from) + " TO " +
             quoteName(to));
}

void UpgradeContext::addColumn(const std::string& table, const std::string& column,
                               const std::string& declaration) {
    if (hasColumn(table, column)) return;
    db_.exec("ALTER TABLE " + quoteName(table) + " ADD COLUMN " + quoteName(column) + " " +
             declaration);
}

void UpgradeContext::createTable(const std::string& table, const std::string& createStatement) {
    if (!hasTable(table)) db_.exec(createStatement);
}

// SQLite's way to any change ALTER TABLE cannot make: a new table of the new layout, the rows
// copied into it, the old one dropped and the new one given its name. The step's transaction
// makes the four one change.
void UpgradeContext::rebuildTable(const std::string& table, const std::string& columns) {
    const std::string work = "rw_rebuilt_" + table;
    db_.exec("CREATE TABLE " + quoteName(work) + " " + columns);
    if (tableLines(db_, "main", work) == tableLines(db_, "main", table)) {
        db_.exec("DROP TABLE " + quoteName(work));
        return;
    }
    auto namesOf = [this](const std::string& t) {
        std::vector<std::string> names;
        Statement st(db_.handle(), "PRAGMA main.table_info(" + quoteName(t) + ")");
        while (st.step()) names.push_back(st.text(1));
        return names;
    };
    const std::vector<std::string> kept = namesOf(table);
    const std::vector<std::string> made = namesOf(work);
    std::string list;
    for (const std::string& name : kept) {
        const bool there = std::any_of(made.begin(), made.end(), [&](const std::string& m) {
            return lower(m) == lower(name);
        });
        if (!there)
            throw std::runtime_error("the new layout of " + table + " has no column " + name +
                                     ", which holds the rows' values");
        list += (list.empty() ? "" : ", ") + quoteName(name);
    }
    db_.exec("INSERT INTO " + quoteName(work) + " (" + list + ") SELECT " + list + " FROM " +
             quoteName(table));
    // A counter key goes on from where it was, not from the highest key left.
    std::string counter;
    if (Statement(db_.handle(), "SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")
            .step()) {
        Statement seq(db_.handle(), "SELECT seq FROM sqlite_sequence WHERE name = ?");
        sqlite3_bind_text(seq.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (seq.step()) counter = seq.text(0);
    }
    db_.exec("DROP TABLE " + quoteName(table));
    db_.exec("ALTER TABLE " + quoteName(work) + " RENAME TO " + quoteName(table));
    if (counter.empty()) return;
    for (const char* sql :
         {"UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2",
          "INSERT INTO sqlite_sequence (name, seq) SELECT ?2, ?1 WHERE NOT EXISTS "
          "(SELECT 1 FROM sqlite_sequence WHERE name = ?2)"}) {
        Statement seq(db_.handle(), sql);
        sqlite3_bind_int64(seq.get(), 1, std::stoll(counter));
        sqlite3_bind_text(seq.get(), 2, table.c_str(), -1, SQLITE_TRANSIENT);
        seq.step();
    }
}

DatabaseCheck checkWorkingDatabase(const std::string& database, const std::string& shipped,
                                   std::time_t now) {
    DatabaseCheck r;
    auto refuse = [&r](DatabaseCheck::Outcome outcome, std::string reason, std::string detail) {
        r.outcome = outcome;
        r.reason = std::move(reason);
        r.detail = std::move(detail);
        r.version = r.reached = 0;
        return r;
    };

    // 1. What the file is. A file that is no SQLite database is told by its header.
    const Header header = readHeader(database);
    if (header.error == EACCES || header.error == EPERM)
        return refuse(DatabaseCheck::Outcome::Unreadable,
                      "its permissions do not let this user read it", std::strerror(header.error));
    if (header.error)
        return refuse(DatabaseCheck::Outcome::Unreadable, "the disk could not be read",
                      std::strerror(header.error));
    if (header.size == 0)
        return refuse(DatabaseCheck::Outcome::NotOurs, "it is empty", "the file has no bytes");
    if (!header.sqlite())
        return refuse(DatabaseCheck::Outcome::NotOurs, "it is not a database file",
                      "the file does not begin with SQLite's header");

    // 2. It is read at its last committed state. After a kill or a power cut that state is the
    // file with its journal rolled back or its log taken in, which only a connection that may
    // write brings about. Otherwise the file is read without a byte written beside it: one in
    // write-ahead mode as the unchanging file it is (a plain read would leave a -wal and a -shm
    // file there).
    const bool journal = leftOver(database + "-journal");
    const bool log = leftOver(database + "-wal");
    std::string missing;
    try {
        std::unique_ptr<Database> db;
        if (journal || log) {
            db = std::make_unique<Database>(database, SQLITE_OPEN_READWRITE);
            // A file refused after its log was read keeps the log as it found it.
            sqlite3_db_config(db->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        } else if (header.walMode()) {
            db = std::make_unique<Database>(fileUri(database, "?mode=ro&immutable=1"),
                                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        } else {
            db = std::make_unique<Database>(database, SQLITE_OPEN_READONLY);
        }
        sqlite3_busy_timeout(db->handle(), 5000);
        r.version = userVersion(*db);
        std::set<std::string> tables;
        for (const std::string& name : objectNames(*db, "main", "table"))
            tables.insert(lower(name));
        for (const char* own : kOwnTables) {
            if (!tables.count(lower(own)) && missing.empty()) missing = own;
        }
        // After an interrupted write, a page the disk did not keep (a power cut on a disk that
        // answers before it writes) is found now, before the screens meet it. At other starts
        // the check would add half to the start on a large county (bench/bench_start), and
        // a damaged page is said at the first read that meets it (platform/ado).
        if ((journal || log) && missing.empty() && r.version > 0) {
            Statement check(db->handle(), "PRAGMA quick_check(1)");
            if (check.step() && check.text(0) != "ok")
                return refuse(DatabaseCheck::Outcome::Damaged, "it is damaged",
                              "SQLite's check of the file: " + check.text(0));
        }
    } catch (const SqliteError& e) {
        if (e.code() == SQLITE_NOTADB || e.code() == SQLITE_CORRUPT)
            return refuse(DatabaseCheck::Outcome::Damaged, "it is damaged", e.what());
        std::string reason = inWords(e.code());
        if (reason.empty()) reason = "it cannot be read";
        if (journal || log)
            reason = "what an interrupted write left beside it (" + database +
                     (journal ? "-journal" : "-wal") + ") cannot be taken in: " + reason;
        return refuse(DatabaseCheck::Outcome::Unreadable, reason, e.what());
    }
    r.reached = r.version;
    if (r.version <= 0 || !missing.empty()) {
        r.outcome = DatabaseCheck::Outcome::NotOurs;
        r.reason = r.version <= 0 ? "it carries no layout version of the program"
                                  : "it has no table " + missing;
        r.detail = "layout version " + std::to_string(r.version) +
                   (missing.empty() ? std::string() : ", no table " + missing);
        return r;
    }
    if (r.version > kSchemaVersion) {
        r.outcome = DatabaseCheck::Outcome::Later;
        return r;
    }
    if (r.version == kSchemaVersion) {
        r.outcome = DatabaseCheck::Outcome::Current;
        return r;
    }

    // 3. An earlier layout: every step in one transaction, so that the file comes out of
    // today's layout or as it was, never in between.
    r.outcome = DatabaseCheck::Outcome::Failed;
    std::map<int, const UpgradeStep*> steps;
    for (const UpgradeStep& step : upgradeSteps()) steps[step.from] = &step;
    for (int v = r.version; v < kSchemaVersion; ++v) {
        if (!steps.count(v)) {
            r.reason = "this program has no upgrade from layout version " + std::to_string(v);
            return r;
        }
    }
    if (!fs::is_regular_file(shipped)) {
        r.reason = "the program's own database " + shipped + " is missing";
        return r;
    }

    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI);
        sqlite3_busy_timeout(db->handle(), 5000);
    } catch (const SqliteError& e) {
        r.reason = inWords(e.code());
        if (r.reason.empty()) r.reason = "it cannot be opened for writing";
        r.detail = e.what();
        return r;
    }
    try {
        attachShipped(*db, shipped);
    } catch (const SqliteError& e) {
        r.reason = "the program's own database " + shipped + " cannot be read";
        r.detail = e.what();
        return r;
    }

    bool copied = false;
    try {
        // The write lock first: the copy and the steps see the same file, and nothing else
        // writes between them.
        db->exec("BEGIN IMMEDIATE");
        if (userVersion(*db) != r.version)
            throw Mismatch{"the layout version changed while the file was checked"};
        try {
            r.copy = keepCopy(database, r.version, now).string();
            copied = true;
        } catch (const SqliteError& e) {
            const bool plain = e.code() == SQLITE_FULL || e.code() == SQLITE_READONLY;
            r.reason = plain ? inWords(e.code())
                             : "the copy kept before an upgrade could not be written: " +
                                   std::string(e.what());
            throw;
        }
        UpgradeContext context(*db);
        dropDerived(*db);
        for (int v = r.version; v < kSchemaVersion; ++v) {
            steps[v]->run(context);
            db->exec("PRAGMA main.user_version = " + std::to_string(v + 1));
        }
        createShippedDerived(*db);
        const std::string difference = differenceOf(*db, "main", "shipped");
        if (!difference.empty()) throw Mismatch{difference};
        db->exec("COMMIT");
        r.reached = kSchemaVersion;
        r.outcome = DatabaseCheck::Outcome::Upgraded;
        return r;
    } catch (const SqliteError& e) {
        if (r.reason.empty()) r.reason = inWords(e.code());
        r.detail = e.what();
    } catch (const Mismatch& m) {
        r.detail = m.what;
    } catch (const std::exception& e) {
        r.detail = e.what();
    }
    if (!sqlite3_get_autocommit(db->handle()))
        sqlite3_exec(db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (r.reason.empty()) r.reason = "its layout is not one this program can upgrade";
    // Nothing of the file changed: the copy is of no use.
    db.reset();
    if (copied) ::unlink(r.copy.c_str());
    r.copy.clear();
    return r;
}

std::string upgradeCopyName(const std::string& database, int version, std::time_t when) {
    return copyName(database, version, when).string();
}

std::string layoutSql(const std::string& database) {
    Database db(database, SQLITE_OPEN_READONLY);
    Statement st(db.handle(),
                 "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                 "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
    std::string out;
    while (st.step()) out += st.text(0) + ";\n";
    return out;
}

std::string layoutDifference(const std::string& database, const std::string& shipped) {
    Database db(database, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    attachShipped(db, shipped);
    return differenceOf(db, "main", "shipped");
}

}  // namespace rwdb
