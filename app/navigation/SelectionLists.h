#pragma once
// The lists that the print, certification, summary and export runs of the main window loop over:
// the marked LEAs (9 fields per row) and the marked entry screens (5 fields per row). A list is
// indexed [row][field]; rows come in the order of the grid or query. An empty list has no rows.
//
// LEA fields: 0 district id, 1 school id as 7 digits, 2 district name, 3 school name, 4 county
// id, 5 prior-year corrected flag, 6 LEA_TYPE, 7 SELPA district region, 8 SELPA county.
// Entry-screen fields: 0 display name, 1 FORM_NO, 2 form code, 3 corrected flag, 4 program type.

#include <cstdint>
#include <string>
#include <vector>

#include "app/navigation/LeaList.h"

namespace ado {
class Recordset;
}

namespace app {

class clsGlobalParam;

using SelectionList = std::vector<std::vector<std::string>>;

// "Yes" in any letter case.
bool isMarked(const vb::Variant& selected);

// The LEA fields of the LEA grid's current row; field 8 only with `selpaCounty` (working group
// 5), else empty.
std::vector<std::string> leaGridFields(const ado::Recordset& rsDist, bool selpaCounty);
// The LEA fields of a QVN_LEAS row.
std::vector<std::string> directoryFields(const ado::Recordset& leas);
// The entry-screen fields of the entry-screen grid's current row.
std::vector<std::string> formGridFields(const ado::Recordset& rsForm);
// The entry-screen fields of a catalogue row (the corrected flag is always "No").
std::vector<std::string> catalogueFields(const ado::Recordset& forms);

// The LEAs of the logon scope, by the logon group of the program-wide record `g` and the logon
// LEA of the main window's own record `own`. An empty statement for a group without a scope.
Statement selectedAllQuery(const clsGlobalParam& g, const clsGlobalParam& own);
// The catalogue screens of a logon group, ordered by program type; empty for other groups.
std::string programsAllQuery(int32_t logonGroup);

}  // namespace app
