#pragma once
// The plain database of a certified export file as the import sees it, and who imports it.
//
// The chosen file is never written: the import opens its sealed content (exchange::OpenSealed),
// which decrypts it into a private folder, and works on that copy alone. The copy and every mark
// or re-keying made in it go with the folder when the import ends.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ado/Connection.h"

namespace app {
class clsGlobalParam;
}

namespace app::importing {

// The logon and the LEA selected in the main window, as the admission checks and the run read
// them.
struct ImportLogon {
    int32_t logonGroup = 0;  // 2 county office, 3 district, 4 charter, 5 SELPA, 7 county auditor
    bool selpaAu = false;    // the logged-on district is itself a SELPA
    int32_t reportYear = 0;
    int32_t reportPeriod = 0;
    int32_t county = 0;  // the selected LEA
    int32_t district = 0;
    int32_t school = 0;
    int32_t logonDistrict = 0;  // the logged-on LEA's district id (SELPA region)
    bool priorYearMode = false;

    // From the program-wide record (logon, year, period), the window's record (the selected LEA)
    // and the main window's prior-year check marks.
    static ImportLogon from(const clsGlobalParam& program, const clsGlobalParam& selected,
                            bool priorYearMode);
};

// A connection of its own on the plain copy of a sealed file. The copy lives only as long as the
// import and nothing of it needs to outlast a crash, so nothing written to it is synced.
ado::ConnectionPtr openDatabase(const std::string& path);

// The names of the plain tables of a database, as it spells them.
std::vector<std::string> tableNames(const ado::ConnectionPtr& conn);
// The table's name as the database spells it, compared without regard to case; none when absent.
std::optional<std::string> findTable(const ado::ConnectionPtr& conn, const std::string& name);
// The column names of a table in their order.
std::vector<std::string> columnNames(const ado::ConnectionPtr& conn, const std::string& table);

// The same answers as findTable and columnNames, for the many lookups of one admission or run:
// the database's tables listed once, each table's columns read once, on a schema that does not
// change meanwhile.
class TableList {
  public:
    explicit TableList(ado::ConnectionPtr conn);
    std::optional<std::string> find(const std::string& name) const;
    // `table` as find answers it.
    const std::vector<std::string>& columns(const std::string& table);

  private:
    ado::ConnectionPtr conn_;
    std::map<std::string, std::string> names_;  // upper case: the first name listed
    std::map<std::string, std::vector<std::string>> columns_;
};

}  // namespace app::importing
