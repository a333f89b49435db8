/*
 * Turns a manifest of schema and seed files into one finished SQLite database. The manifest is
 * read and checked first, then its files run in listed order inside a single transaction on a work
 * file, so a seed must come after the schema that creates its table. Schema files are run
 * statement by statement and new tables are checked against the declared type names; those same
 * types later decide how seed texts are converted before they are bound. Faults in the sources
 * surface as BuildError with file and, where known, line. The work file is synced and renamed only
 * after the connection has closed.
 */
#include "build/DatabaseBuilder.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "build/ColumnType.h"
#include "build/CsvReader.h"
#include "build/Sqlite.h"
#include "files/WorkFile.h"

namespace fs = std::filesystem;

namespace rwdb {

BuildError::BuildError(const std::string& file, int line, const std::string& detail)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                         detail),
      file_(file),
      line_(line),
      detail_(detail) {}

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for the negative values a
// plain char may hold.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Names cannot be bound as parameters, so they go into the SQL text as quoted identifiers with
// inner quotes doubled: a"b becomes "a""b".
std::string quoteName(const std::string& name) {
    std::string result = "\"";
    for (char c : name) result += c == '"' ? std::string("\"\"") : std::string(1, c);
    return result + "\"";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BuildError(path.string(), 0, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int lineAt(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// Offset of the first character of the next statement: past blanks and "--" and "/* */" comments.
std::size_t statementStart(const std::string& text, std::size_t pos) {
    while (pos < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[pos]))) {
            ++pos;
        } else if (text.compare(pos, 2, "--") == 0) {
            pos = text.find('\n', pos);
            if (pos == std::string::npos) return text.size();
        } else if (text.compare(pos, 2, "/*") == 0) {
            pos = text.find("*/", pos + 2);
            if (pos == std::string::npos) return text.size();
            pos += 2;
        } else {
            break;
        }
    }
    return pos;
}

struct Column {
    std::string name;
    ColumnType type;
};

// SQLite's own tables are left out, such as the sqlite_sequence it creates for AUTOINCREMENT;
// otherwise checkTable would judge them like declared ones. The underscore is escaped because LIKE
// takes a bare one as any character.
std::set<std::string> tableNames(sqlite3* db) {
    std::set<std::string> names;
    Statement st(db,
                 "SELECT name FROM sqlite_master WHERE type = 'table' "
                 "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        names.insert(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    return names;
}

// The columns of a table in their declared order.
std::vector<Column> tableColumns(sqlite3* db, const std::string& table, const std::string& file,
                                 int line) {
    std::vector<Column> columns;
    Statement st(db, "PRAGMA table_info(" + quoteName(table) + ")");
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        Column column;
        column.name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        auto declared = sqlite3_column_text(st.get(), 2);
        // A column declared without a type is looked up as an empty type name.
        std::string typeText = declared ? reinterpret_cast<const char*>(declared) : "";
        auto type = ColumnType::parse(typeText);
        if (!type)
            throw BuildError(file, line,
                             "column " + table + "." + column.name + ": type '" + typeText +
                                 "' is not one of the declared type names");
        column.type = *type;
        columns.push_back(column);
    }
    return columns;
}

// Text columns compare without regard to case (as Jet does); INTEGER is kept for counters.
void checkTable(sqlite3* db, const std::string& table, const std::string& file, int line) {
    for (const Column& column : tableColumns(db, table, file, line)) {
        const char* declared = nullptr;
        const char* collation = nullptr;
        int notNull = 0, primaryKey = 0, autoIncrement = 0;
        if (sqlite3_table_column_metadata(db, "main", table.c_str(), column.name.c_str(), &declared,
                                          &collation, &notNull, &primaryKey,
                                          &autoIncrement) != SQLITE_OK)
            throw BuildError(file, line,
                             "column " + table + "." + column.name + ": " + sqlite3_errmsg(db));
        if (column.type.isText() && lower(collation ? collation : "") != "nocase")
            throw BuildError(file, line,
                             "column " + table + "." + column.name +
                                 ": text columns must be declared COLLATE NOCASE");
        if (column.type.kind == ColumnType::Kind::Counter && !autoIncrement)
            throw BuildError(file, line,
                             "column " + table + "." + column.name +
                                 ": INTEGER is kept for counters (INTEGER PRIMARY KEY "
                                 "AUTOINCREMENT); use LONG or SHORT");
    }
}

void runSchema(Database& db, const fs::path& path) {
    const std::string file = path.string();
    const std::string text = readFile(path);
    std::size_t pos = 0;
    // SQLite compiles one statement at a time and sets tail just behind it, so pos moves through
    // the text from statement to statement.
    while ((pos = statementStart(text, pos)) < text.size()) {
        const int line = lineAt(text, pos);
        // Comparing the table names before and after the statement shows which tables it created,
        // without parsing the SQL here.
        const auto before = tableNames(db.handle());
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db.handle(), text.c_str() + pos, -1, &raw, &tail) != SQLITE_OK) {
            int errorLine = line;
#if SQLITE_VERSION_NUMBER >= 3038000
            // The offset counts from the start of the text given to prepare, so pos is added: with
            // pos 40 and offset 12 the line is that of byte 52. A negative offset means SQLite
            // names no place, and the statement's first line stands.
            int offset = sqlite3_error_offset(db.handle());
            if (offset >= 0) errorLine = lineAt(text, pos + static_cast<std::size_t>(offset));
#endif
            throw BuildError(file, errorLine, db.error());
        }
        pos = static_cast<std::size_t>(tail - text.c_str());
        // An empty statement, such as a lone semicolon, compiles to a null pointer and has nothing
        // to run.
        if (!raw) continue;
        int rc = sqlite3_step(raw);
        // The message is copied before finalize, and finalize runs before the throw: a statement
        // left open would keep the connection from closing.
        std::string message = rc == SQLITE_DONE || rc == SQLITE_ROW ? "" : db.error();
        sqlite3_finalize(raw);
        if (!message.empty()) throw BuildError(file, line, message);
        for (const std::string& table : tableNames(db.handle())) {
            if (!before.count(table)) checkTable(db.handle(), table, file, line);
        }
    }
}

void bind(sqlite3_stmt* st, int index, const StoredValue& value) {
    if (auto* i = std::get_if<std::int64_t>(&value)) {
        sqlite3_bind_int64(st, index, *i);
    } else if (auto* d = std::get_if<double>(&value)) {
        sqlite3_bind_double(st, index, *d);
    } else if (auto* s = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because loadSeed's value is
        // gone before the statement is stepped.
        sqlite3_bind_text(st, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(st, index);
    }
}

// Fills the table that the seed file names (seed/<table>.csv): the header names columns of the
// table, every record gives a value for each of them.
void loadSeed(Database& db, const fs::path& path) {
    const std::string file = path.string();
    const std::string wanted = path.stem().string();
    std::string table;
    // The file name matches without regard to case, so users.csv fills a table Users; the table's
    // own spelling is used from here on.
    for (const std::string& name : tableNames(db.handle())) {
        if (lower(name) == lower(wanted)) table = name;
    }
    if (table.empty()) throw BuildError(file, 0, "the database has no table " + wanted);

    // Keys are lower-cased for the header lookup, while the Column keeps the declared spelling for
    // the INSERT and the messages.
    std::map<std::string, Column> byName;
    for (const Column& column : tableColumns(db.handle(), table, file, 0))
        byName[lower(column.name)] = column;

    CsvReader reader(readFile(path), file);
    CsvReader::Record record;
    if (!reader.next(record)) throw BuildError(file, 1, "no header line");
    std::vector<Column> columns;
    // Holds the lower-cased keys, so "Name" and "name" in one header count as the same column.
    std::set<std::string> seen;
    for (const auto& field : record.fields) {
        auto it = byName.find(lower(field.text));
        if (it == byName.end())
            throw BuildError(file, record.line,
                             "table " + table + " has no column '" + field.text + "'");
        if (!seen.insert(it->first).second)
            throw BuildError(file, record.line, "column " + field.text + " is named twice");
        columns.push_back(it->second);
    }

    // Columns follow the header's order, not the table's, and those it does not name get their
    // default. For the header B,A the lists become "B", "A" and ?, ?.
    std::string names, marks;
    for (const Column& column : columns) {
        names += (names.empty() ? "" : ", ") + quoteName(column.name);
        marks += marks.empty() ? "?" : ", ?";
    }
    Statement insert(db.handle(),
                     "INSERT INTO " + quoteName(table) + " (" + names + ") VALUES (" + marks + ")");
    while (reader.next(record)) {
        if (record.fields.size() != columns.size())
            throw BuildError(file, record.line,
                             "record has " + std::to_string(record.fields.size()) +
                                 " fields, the header names " + std::to_string(columns.size()));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const auto& field = record.fields[i];
            // Starts as NULL for each field, and an unquoted empty field leaves it so. Conversion
            // errors carry only a reason; file, line and column are added below.
            StoredValue value;
            if (field.quoted || !field.text.empty()) {
                try {
                    value = toStoredValue(columns[i].type, field.text);
                } catch (const std::invalid_argument& e) {
                    throw BuildError(file, record.line,
                                     "column " + columns[i].name + ": " + e.what());
                }
            }
            // SQLite numbers parameters from 1, the fields here count from 0.
            bind(insert.get(), static_cast<int>(i) + 1, value);
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE)
            throw BuildError(file, record.line, db.error());
        // The one compiled INSERT serves all records; without the reset SQLite would refuse to
        // bind the next record's values.
        sqlite3_reset(insert.get());
        sqlite3_clear_bindings(insert.get());
    }
}

struct ManifestEntry {
    fs::path path;
    int line;
};

std::vector<ManifestEntry> readManifest(const fs::path& sourceDir) {
    const fs::path manifest = sourceDir / "manifest.txt";
    if (!fs::exists(manifest)) throw BuildError(manifest.string(), 0, "no such file");
    std::istringstream in(readFile(manifest));
    std::vector<ManifestEntry> entries;
    std::set<fs::path> listed;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // On a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
        // is erased. The \r in the set lets a manifest with CR LF line ends work.
        text.erase(text.find_last_not_of(" \t\r") + 1);
        text.erase(0, text.find_first_not_of(" \t"));
        if (text.empty() || text[0] == '#') continue;
        fs::path path = sourceDir / text;
        std::string ext = lower(path.extension().string());
        if (ext != ".sql" && ext != ".csv")
            throw BuildError(manifest.string(), line,
                             "'" + text + "' is neither a schema (.sql) nor a seed (.csv) file");
        if (!fs::is_regular_file(path))
            throw BuildError(manifest.string(), line, "no such file: " + text);
        entries.push_back({path, line});
        // The canonical form makes different spellings of one path, such as seed/./a.csv and
        // seed/a.csv, compare equal in the check below.
        listed.insert(fs::weakly_canonical(path));
    }
    // A schema or seed file that the manifest forgets would be left out without a word.
    for (const char* folder : {"schema", "seed"}) {
        if (!fs::is_directory(sourceDir / folder)) continue;
        for (const auto& entry : fs::directory_iterator(sourceDir / folder)) {
            std::string ext = lower(entry.path().extension().string());
            if ((ext == ".sql" || ext == ".csv") && !listed.count(fs::weakly_canonical(entry)))
                throw BuildError(manifest.string(), 0,
                                 "does not list " + fs::relative(entry, sourceDir).string());
        }
    }
    return entries;
}

// A file that is not there is no error, and other failures are dropped as well, so this never
// reports whether the path is gone.
void removeIfPresent(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

void buildDatabase(const std::string& dbSourceDir, const std::string& outFile) {
    const fs::path sourceDir(dbSourceDir);
    const fs::path out = fs::absolute(outFile);
    // Read before anything is created, so a faulty manifest leaves neither a folder nor a work
    // file.
    const auto entries = readManifest(sourceDir);

    if (out.has_parent_path()) fs::create_directories(out.parent_path());
    // A work file of its own beside the database (files/WorkFile.h), never one found there: it
    // takes the database's name once it is complete and on the disk.
    std::string temp;
    // Only the file's existence is wanted. The descriptor is closed before SQLite opens the file
    // by name, since closing it later would drop the process's POSIX locks on that file.
    const int made = files::CreateWorkFile(out.string(), 0644, temp);
    if (made < 0) {
        throw std::runtime_error("cannot make a work file beside " + out.string() + ": " +
                                 std::strerror(errno));
    }
    ::close(made);

    try {
        {
            // Without SQLITE_OPEN_CREATE a work file that has vanished is an error and is not made
            // anew.
            Database db(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW);
            // Nothing of a failed build survives, so the build needs no journal.
            db.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
            Transaction build(db);
            for (const auto& entry : entries) {
                if (lower(entry.path.extension().string()) == ".sql")
                    runSchema(db, entry.path);
                else
                    loadSeed(db, entry.path);
            }
            db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
            build.commit();
            // The working databases copied from it are in write-ahead mode from their first
            // start: the program never switches a database's mode at an open or a close.
            db.exec("PRAGMA journal_mode = WAL");
            // Closing the last connection folds the write-ahead log into the file, so the rename
            // moves a complete database. Unlike the destructor, close() throws when SQLite
            // refuses. The transaction object outlives this call, but commit() cleared its flag,
            // so its destructor leaves the closed handle alone.
            db.close();
        }
        // Written without syncs: on the disk before it has the name.
        const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        // Keeps the errno of the failed open or fsync before close can change it; 0 means both
        // succeeded.
        const int error = fd < 0 ? errno : ::fsync(fd) == 0 ? 0 : errno;
        if (fd >= 0) ::close(fd);
        if (error != 0) throw std::runtime_error(temp + ": " + std::strerror(error));
        // Journal files of an earlier database of that name would be replayed into the new one.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            removeIfPresent(fs::path(out) += suffix);
        if (const int e = files::RenameIntoPlace(temp, out.string()); e != 0)
            throw std::runtime_error(out.string() + ": " + std::strerror(e));
    } catch (...) {
        // Unwinding has already closed the connection here. The bare throw keeps the exception's
        // type, so a BuildError reaches the caller as such.
        files::RemoveWork(temp);
        throw;
    }
}

}  // namespace rwdb
