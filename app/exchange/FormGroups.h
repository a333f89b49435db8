#pragma once
// What a certified file between installations holds of a form group by its code, stated once for
// the export (app/export/StayBehind.cpp) and the import (app/import/ImportGroups.cpp): whether
// its rows belong to the district whatever their school, and the tables that travel with its
// own. Codes are compared in upper case.

#include <string>
#include <vector>

namespace exchange {

// The groups whose rows belong to the district, whatever their school (COUNTYMODEL among them):
// matched by district alone.
bool isDistrictWideGroup(const std::string& code);

// The companion tables of a multi-table group, in copy and fold order; empty for other groups.
const std::vector<std::string>& companionTables(const std::string& code);

}  // namespace exchange
