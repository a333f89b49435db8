#pragma once
// The LEA list of the main window: which LEAs each pair of logon group and working group sees
// (the scope filter), the statement that reads them for the grid, and the list's heading.

#include <cstdint>
#include <string>
#include <vector>

#include "app/data/ParamQuery.h"
#include "vb/Variant.h"

namespace app {

class clsGlobalParam;

// The heading of the LEA list for a working group; nullptr leaves the heading as it is.
const char* leaListHeading(int32_t workingGroup);

// The scope filter (a WHERE fragment beginning with " and", or empty when no rule covers the
// pair of groups) from the program-wide record `g` and the main window's own record `own` (the
// logon district of rule G2 and of the region list). Rule G1 reads the SELPA regions of the
// logon district from the database.
Statement leaScopeFilter(const clsGlobalParam& g, const clsGlobalParam& own);

// The whole LEA list statement: the SELPA list for working group 5 (every county, ordered by
// region), otherwise the list of the current county ordered by county, district and school.
Statement leaListQuery(const clsGlobalParam& g, const clsGlobalParam& own);

// The "?" marks of an IN list of the SELPA regions of a district's open SELPA rows, with their
// values appended to `s` (a Null region as ""); when the district has none, one mark for
// `fallback`.
std::string selpaRegionMarks(Statement& s, int32_t districtId, const std::string& fallback);

// True when an element of the list equals the text without regard to letter case.
bool bInArray(const std::vector<std::string>& items, const std::string& text);

}  // namespace app
