// A sealed export file of a whole working database; the contract is in SealedExport.h.
#include "support/SealedExport.h"

#include "ado/MarkTable.h"
#include <sqlite3.h>

#include <map>
#include <set>

#include "ado/Enums.h"
#include "ado/MarkTable.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace rwtest {

// A database that cannot be opened or read gives an empty list here, not an error.
std::vector<DbObject> DatabaseObjects(const std::string& database) {
    std::vector<DbObject> out;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    // A bare underscore in LIKE matches any one character; the escape keeps a table named
    // "sqliteX1" in the list.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') "
                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
                           -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            out.push_back({type == "view" ? DbObject::View : DbObject::Table,
                           reinterpret_cast<const char*>(sqlite3_column_text(st, 1))});
        }
    }
    // Reached after a failed open or prepare too: both calls accept null. The statement goes
    // first, since sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

void WriteSealedExport(const std::string& workingDb, const std::string& targetPath,
                       const std::string& password, const std::vector<DbObject>& drops,
                       const std::function<void(ado::Connection&)>& statements) {
    const std::vector<DbObject> objects = DatabaseObjects(workingDb);
    std::set<std::string> left;
    // Each drop must match in kind as well as name, so a View entry does not match a table. This
    // runs before the build is created: an unknown name throws with nothing begun.
    for (const DbObject& o : drops) {
        bool found = false;
        for (const DbObject& has : objects)
            found = found || (has.kind == o.kind && vb::UCase(has.name) == vb::UCase(o.name));
        if (!found)
            throw vb::Err(ado::adErrProvider,
                          std::string("no such ") + (o.kind == DbObject::View ? "view" : "table") +
                              ": " + o.name,
                          "ado");
        // The name alone is enough, as tables and views share one set of names in SQLite.
        left.insert(vb::UCase(o.name));
    }
    // In the order of their names without regard to case; the program's mark is no table an
    // export carries.
    std::map<std::string, std::string> tables;
    // Views are not carried at all, so naming one in `drops` only demands that it exists. The
    // upper-case key gives the order; the value keeps the stored spelling.
    for (const DbObject& o : objects)
        if (o.kind == DbObject::Table && !left.count(vb::UCase(o.name)) &&
            !ado::isBookkeeping(o.name))
            tables.emplace(vb::UCase(o.name), o.name);
    exchange::ExportBuild build(workingDb);
    for (const auto& [key, name] : tables) build.carry(name);
    // After the tables are carried and before the seal, so that the statements find the rows and
    // their changes go into the sealed file.
    if (statements) statements(*build.connection());
    build.seal(targetPath, password);
}

}  // namespace rwtest
