// The import's view of a plain database file (ImportFile.h).

#include "app/import/ImportFile.h"

#include <sqlite3.h>

#include <memory>
#include <utility>

#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace app::importing {

// Combines two records: program gives the user's group and the reporting year and period, selected
// gives the LEA being imported into.
ImportLogon ImportLogon::from(const clsGlobalParam& program, const clsGlobalParam& selected,
                              bool priorYearMode) {
    ImportLogon logon;
    logon.logonGroup = program.LogonUserGroup;
    logon.selpaAu = program.bSelpaAu;
    logon.reportYear = program.ReportYear;
    logon.reportPeriod = program.ReportPeriod;
    logon.county = selected.CountyID;
    logon.district = selected.DistrictID;
    logon.school = selected.SchoolId;
    // A logon district of 0 counts as none, and the selected LEA's stands in: 0 with a selected
    // 1234 gives 1234.
    logon.logonDistrict = program.LogonDistrictID != 0 ? program.LogonDistrictID
                                                       : selected.DistrictID;
    logon.priorYearMode = priorYearMode;
    return logon;
}

ado::ConnectionPtr openDatabase(const std::string& path) {
    // Put in write-ahead mode beforehand, unsynced, so that the connection finds it so and its
    // open writes nothing. A file that refuses is left to the connection, which says why.
    sqlite3* raw = nullptr;
    // Opened without the create flag, so a wrong path does not leave an empty database behind.
    if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(raw, "PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL", nullptr, nullptr,
                     nullptr);
    // Called after a failed open too, since SQLite usually hands out a handle even then; closing a
    // null one does nothing.
    sqlite3_close(raw);
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
    // Nor do its writes wait on the disk.
    paramquery::execute(conn, "PRAGMA synchronous = OFF");
    return conn;
}

// Leaves out SQLite's internal tables, whose names start with "sqlite".
std::vector<std::string> tableNames(const ado::ConnectionPtr& conn) {
    std::vector<std::string> names;
    auto rs = paramquery::query(
        conn, "select name from sqlite_master where type = 'table' and name not like 'sqlite%'");
    for (; !rs->IsEOF(); rs->MoveNext()) names.push_back(vb::CStr(rs->Fields().Item(0).Value()));
    return names;
}

// Reads the whole table list on each call; for repeated lookups, keep a TableList.
std::optional<std::string> findTable(const ado::ConnectionPtr& conn, const std::string& name) {
    return TableList(conn).find(name);
}

std::vector<std::string> columnNames(const ado::ConnectionPtr& conn, const std::string& table) {
    // The condition is never true, so the result has its fields but no rows. The table name goes
    // in as text: pass one that came from the database's own list.
    auto rs = paramquery::query(conn, "select * from " + table + " where 1 = 0");
    std::vector<std::string> names;
    for (int i = 0; i < rs->Fields().Count(); ++i) names.push_back(rs->Fields().Item(i).Name());
    return names;
}

// Keyed by upper case, with the database's own spelling as the value, so find accepts any case.
TableList::TableList(ado::ConnectionPtr conn) : conn_(std::move(conn)) {
    for (const std::string& t : tableNames(conn_)) names_.emplace(vb::UCase(t), t);
}

std::optional<std::string> TableList::find(const std::string& name) const {
    const auto it = names_.find(vb::UCase(name));
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

const std::vector<std::string>& TableList::columns(const std::string& table) {
    // Cached under the exact spelling given, so pass what find returned; another spelling would be
    // read again.
    auto it = columns_.find(table);
    if (it == columns_.end()) it = columns_.emplace(table, columnNames(conn_, table)).first;
    return it->second;
}

}  // namespace app::importing
