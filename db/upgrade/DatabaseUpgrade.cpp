// The start-up check and upgrade of the working database (DatabaseUpgrade.h); the steps are in
// Steps.cpp.

#include "upgrade/DatabaseUpgrade.h"

#include <fcntl.h>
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

// A read-only "file:" URI of a path, for ATTACH.
std::string readOnlyUri(const std::string& path) {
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
    return uri + "?mode=ro";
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
    const std::string uri = readOnlyUri(shipped);
    sqlite3_bind_text(st.get(), 1, uri.c_str(), -1, SQLITE_TRANSIENT);
    st.step();
    // The attached file is opened lazily: a file that is not there or not a database fails here.
    Statement probe(db.handle(), "SELECT count(*) FROM shipped.sqlite_master");
    probe.step();
}

void syncPath(const fs::path& path, bool directory) {
    const int fd =
        ::open(path.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) throw SqliteError(SQLITE_IOERR, path.string() + ": " + std::strerror(errno));
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) throw SqliteError(SQLITE_IOERR, path.string() + ": " + std::strerror(errno));
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        fs::remove(fs::path(path) += suffix, ignored);
}

// "<stem>-version<N>-<yyyymmdd-hhmmss><ext>" beside the database, a name no file has.
fs::path copyName(const fs::path& database, int version) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base =
        database.stem().string() + "-version" + std::to_string(version) + "-" + stamp;
    const std::string ext = database.extension().string();
    fs::path name = database.parent_path() / (base + ext);
    for (int n = 2; fs::exists(name); ++n)
        name = database.parent_path() / (base + "-" + std::to_string(n) + ext);
    return name;
}

// The whole database as it is now (its log included) into a file of its own beside it, under a
// work name until it is complete (a start after a killed run removes that name).
fs::path keepCopy(Database& db, const fs::path& database, int version) {
    const fs::path name = copyName(database, version);
    const fs::path work = fs::path(name) += ".making-" + std::to_string(::getpid());
    try {
        {
            Database to(work.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", db.handle(), "main");
            if (!backup) throw SqliteError(sqlite3_errcode(to.handle()), to.error());
            const int rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) throw SqliteError(rc, sqlite3_errstr(rc));
            // The copy is one file, whatever log mode the database was in.
            to.exec("PRAGMA journal_mode = DELETE");
            to.close();
        }
        syncPath(work, false);
        fs::rename(work, name);
        syncPath(name.parent_path().empty() ? fs::path(".") : name.parent_path(), true);
    } catch (const fs::filesystem_error& e) {
        removeQuietly(work);
        throw SqliteError(e.code() == std::errc::no_space_on_device ? SQLITE_FULL : SQLITE_IOERR,
                          e.what());
    } catch (...) {
        removeQuietly(work);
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

DatabaseCheck checkWorkingDatabase(const std::string& database, const std::string& shipped) {
    DatabaseCheck r;

    // What the file is, read without writing to it.
    std::string missing;
    try {
        Database db(database, SQLITE_OPEN_READONLY);
        r.version = userVersion(db);
        std::set<std::string> tables;
        for (const std::string& name : objectNames(db, "main", "table")) tables.insert(lower(name));
        for (const char* own : kOwnTables) {
            if (!tables.count(lower(own)) && missing.empty()) missing = own;
        }
    } catch (const SqliteError& e) {
        const bool damaged = e.code() == SQLITE_NOTADB || e.code() == SQLITE_CORRUPT;
        r.outcome = damaged ? DatabaseCheck::Outcome::NotOurs : DatabaseCheck::Outcome::Unreadable;
        r.reason = inWords(e.code());
        if (r.reason.empty()) r.reason = "it cannot be read";
        r.detail = e.what();
        r.version = 0;
        return r;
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
    try {
        r.copy = keepCopy(*db, database, r.version).string();
    } catch (const SqliteError& e) {
        r.reason = inWords(e.code());
        if (r.reason.empty()) r.reason = "its copy could not be written";
        r.detail = e.what();
        return r;
    }

    UpgradeContext context(*db);
    for (int v = r.version; v < kSchemaVersion; ++v) {
        const bool last = v + 1 == kSchemaVersion;
        try {
            db->exec("BEGIN IMMEDIATE");
            if (v == r.version) dropDerived(*db);
            steps[v]->run(context);
            db->exec("PRAGMA main.user_version = " + std::to_string(v + 1));
            if (last) {
                createShippedDerived(*db);
                const std::string difference = differenceOf(*db, "main", "shipped");
                if (!difference.empty()) throw Mismatch{difference};
            }
            db->exec("COMMIT");
            r.reached = v + 1;
        } catch (const SqliteError& e) {
            r.reason = inWords(e.code());
            r.detail = e.what();
        } catch (const Mismatch& m) {
            r.detail = m.what;
        } catch (const std::exception& e) {
            r.detail = e.what();
        }
        if (r.reached != v + 1) {
            if (!sqlite3_get_autocommit(db->handle()))
                sqlite3_exec(db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            if (r.reason.empty()) r.reason = "its layout is not one this program can upgrade";
            // Nothing of the file changed: the copy is of no use.
            if (r.reached == r.version) {
                db.reset();
                removeQuietly(r.copy);
                r.copy.clear();
            }
            return r;
        }
    }
    r.outcome = DatabaseCheck::Outcome::Upgraded;
    return r;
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
