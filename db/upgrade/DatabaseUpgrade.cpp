// The upgrade of the working database and the comparison of layouts (DatabaseUpgrade.h); the
// start's check that leads to it is in WorkingDatabaseCheck.cpp, the steps in Steps.cpp.

#include "upgrade/DatabaseUpgrade.h"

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
#include <optional>
#include <set>
#include <vector>

#include "ado/MarkTable.h"
#include "build/DatabaseBuilder.h"
#include "files/WorkFile.h"
#include "upgrade/DatabaseCopy.h"
#include "upgrade/RecordingVfs.h"
#include "upgrade/UpgradeParts.h"
#include "upgrade/UpgradeStep.h"

namespace rwdb {

namespace fs = std::filesystem;

namespace upgradeparts {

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

// A file read as the unchanging file it is (the shipped database, one no connection writes):
// nothing is locked, and no -wal or -shm is made beside it, which a file in write-ahead mode would
// get from a plain read-only connection (and read-only storage could not take).
const char* const kUnchanging = "?mode=ro&immutable=1";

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

// Tables every database of the program has had from its first layout on: a SQLite file without
// them belongs to another program.
constexpr const char* kOwnTables[] = {"QVN_LEAS", "OSB_VEMO_FORMS", "LEA_FORMS_STATUS",
                                      "CONTACTS", "ComponentType",  "ComponentConfiguration"};

std::string missingOwnTable(Database& db) {
    std::set<std::string> tables;
    for (const std::string& name : objectNames(db, "main", "table")) tables.insert(lower(name));
    for (const char* own : kOwnTables)
        if (!tables.count(lower(own))) return own;
    return {};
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
    // The program's mark is its bookkeeping, made by the start, no part of a layout.
    while (st.step())
        if (!ado::isBookkeeping(st.text(1)))
            objects.push_back({st.text(0), st.text(1), {st.text(2)}});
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
    const std::string uri = fileUri(shipped, kUnchanging);
    sqlite3_bind_text(st.get(), 1, uri.c_str(), -1, SQLITE_TRANSIENT);
    st.step();
    // The attached file is opened lazily: a file that is not there or not a database fails here.
    Statement probe(db.handle(), "SELECT count(*) FROM shipped.sqlite_master");
    probe.step();
}

// "yyyymmdd-hhmmss" of the local time `when`, in the names of the files the start keeps.
std::string stampOf(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// "<stem>-version<N>-<yyyymmdd-hhmmss><ext>" beside the database, a name no file has.
fs::path copyName(const fs::path& database, int version, std::time_t when) {
    const std::string base =
        database.stem().string() + "-version" + std::to_string(version) + "-" + stampOf(when);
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
    const fs::path work = files::DatabaseWorkName(name.string(), "making");
    {
        Database reader(database.string(), SQLITE_OPEN_READONLY);
        sqlite3_busy_timeout(reader.handle(), 5000);
        copyDatabase(reader.handle(), work.string(), filePermissions(database.string()));
    }
    try {
        renameToNew(work.string(), name.string());
    } catch (...) {
        files::RemoveWork(work.string());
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

// An earlier layout: every step in one transaction, so that the file comes out of today's layout
// or as it was, never in between.
void upgradeInPlace(DatabaseCheck& r_, const std::string& database_, const std::string& shipped_,
                    std::time_t now_) {
    using Outcome = DatabaseCheck::Outcome;
    r_.outcome = Outcome::Failed;
    std::map<int, const UpgradeStep*> steps;
    for (const UpgradeStep& step : upgradeSteps()) steps[step.from] = &step;
    for (int v = r_.version; v < kSchemaVersion; ++v) {
        if (!steps.count(v)) {
            r_.reason = "this program has no upgrade from layout version " + std::to_string(v);
            return;
        }
    }
    if (!fs::is_regular_file(shipped_)) {
        r_.reason = "the program's own database " + shipped_ + " is missing";
        return;
    }
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(database_, SQLITE_OPEN_READWRITE);
        sqlite3_busy_timeout(db->handle(), 5000);
    } catch (const SqliteError& e) {
        r_.reason = inWords(e.code());
        if (r_.reason.empty()) r_.reason = "it cannot be opened for writing";
        r_.detail = e.what();
        return;
    }
    try {
        attachShipped(*db, shipped_);
    } catch (const SqliteError& e) {
        r_.reason = "the program's own database " + shipped_ + " cannot be read";
        r_.detail = e.what();
        return;
    }
    bool copied = false;
    try {
        // The write lock first: the copy and the steps see the same file, and nothing else
        // writes between them.
        Transaction transaction(*db, Transaction::Lock::Immediate);
        const int found = userVersion(*db);
        if (found == kSchemaVersion) {
            // Another start brought it to this layout while this one looked at it.
            r_.outcome = Outcome::Current;
            r_.version = r_.reached = found;
            return;
        }
        if (found != r_.version)
            throw Mismatch{"the layout version changed from " + std::to_string(r_.version) +
                           " to " + std::to_string(found) + " while the file was checked"};
        try {
            r_.copy = keepCopy(database_, r_.version, now_).string();
            copied = true;
        } catch (const SqliteError& e) {
            const bool plain = e.code() == SQLITE_FULL || e.code() == SQLITE_READONLY;
            r_.reason = plain ? inWords(e.code())
                              : "the copy kept before an upgrade could not be written: " +
                                    std::string(e.what());
            throw;
        }
        UpgradeContext context(*db);
        dropDerived(*db);
        for (int v = r_.version; v < kSchemaVersion; ++v) {
            steps[v]->run(context);
            db->exec("PRAGMA main.user_version = " + std::to_string(v + 1));
        }
        createShippedDerived(*db);
        const std::string difference = differenceOf(*db, "main", "shipped");
        if (!difference.empty()) throw Mismatch{difference};
        markTheUpgrade(*db, database_);
        transaction.commit();
        r_.reached = kSchemaVersion;
        r_.outcome = Outcome::Upgraded;
    } catch (const SqliteError& e) {
        if (e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED) {
            r_.outcome = Outcome::InUse;
            r_.reason =
                "another start of the program is bringing it to this program's "
                "layout, or another program is writing it";
        }
        if (r_.reason.empty()) r_.reason = inWords(e.code());
        r_.detail = e.what();
    } catch (const Mismatch& m) {
        r_.detail = m.what;
    } catch (const std::exception& e) {
        r_.detail = e.what();
    }
    if (r_.outcome == Outcome::Upgraded) {
        writeAhead(*db);
        return;
    }
    if (r_.reason.empty()) r_.reason = "its layout is not one this program can upgrade";
    // Nothing of the file changed: the copy is of no use.
    db.reset();
    if (copied) ::unlink(r_.copy.c_str());
    r_.copy.clear();
}

void writeAhead(Database& db) {
    sqlite3_busy_timeout(db.handle(), 0);
    sqlite3_exec(db.handle(), "PRAGMA main.journal_mode = WAL", nullptr, nullptr, nullptr);
}

void markTheUpgrade(Database& db, const std::string& database) {
    int rc = SQLITE_OK;
    std::optional<ado::SaveMark> mark;
    if (ado::makeMarkTable(db.handle(), &rc))
        mark = ado::writeMark(db.handle(), true, "",
                              "Upgrade to layout version " + std::to_string(kSchemaVersion), &rc);
    if (!mark)
        throw SqliteError(rc, "the program's mark (" + std::string(ado::kMarkTable) +
                                  "): " + sqlite3_errmsg(db.handle()));
    markCommitting(database, mark->commit, mark->time);
}

std::string giveTheMark(const std::string& database) {
    try {
        Database db(database, SQLITE_OPEN_READWRITE);
        if (ado::hasMarkTable(db.handle())) return {};
        sqlite3_busy_timeout(db.handle(), 5000);
        int rc = SQLITE_OK;
        if (ado::makeMarkTable(db.handle(), &rc)) return {};
        return "the program's mark (" + std::string(ado::kMarkTable) +
               ") could not be made: " + sqlite3_errmsg(db.handle());
    } catch (const SqliteError& e) {
        return "the program's mark (" + std::string(ado::kMarkTable) +
               ") could not be made: " + e.what();
    }
}

}  // namespace upgradeparts

using namespace upgradeparts;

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
    moved(table);
}

void UpgradeContext::moved(const std::string& table) {
    for (const std::string& t : moved_) {
        if (lower(t) == lower(table)) return;
    }
    moved_.push_back(table);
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
    moved(table);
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

std::string upgradeCopyName(const std::string& database, int version, std::time_t when) {
    return copyName(database, version, when).string();
}

std::string layoutSql(const std::string& database) {
    Database db(fileUri(database, kUnchanging), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    Statement st(db.handle(),
                 "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE "
                 "'sqlite\\_%' ESCAPE '\\' AND tbl_name <> '" +
                     std::string(ado::kMarkTable) + "' COLLATE NOCASE ORDER BY rowid");
    std::string out;
    while (st.step()) out += st.text(0) + ";\n";
    return out;
}

std::string layoutDifference(const std::string& database, const std::string& shipped) {
    Database db(fileUri(database, kUnchanging), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    attachShipped(db, shipped);
    return differenceOf(db, "main", "shipped");
}

}  // namespace rwdb
