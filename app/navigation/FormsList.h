#pragma once
// The entry-screen list of the main window: which catalogue column says that the current kind of
// LEA enters a form, the statements that list the current LEA's screens with their status rows,
// and the creation of the status rows the list needs.

#include <cstdint>
#include <string>

#include "app/navigation/LeaList.h"

namespace app {

class clsGlobalParam;

// The catalogue's kind flag column (COE, SCHD, CHARTER, SELPA) for the record's groups and LEA,
// and the heading that the LEA list takes with it.
struct FormKind {
    const char* flag;
    const char* heading;
};
FormKind formKind(const clsGlobalParam& g);

// True when the district id, written in decimal, begins with the digits 10 (a county office's).
bool isCountyOfficeDistrict(int32_t districtId);

// The form numbers of a list such as "29,30" written back as decimal numbers; items that are no
// whole number are left out. Empty when none is left.
std::string formNumberList(const std::string& list);

// The catalogue forms of the kind and period (FORM_NO only): with a form-number list those
// numbers, else the forms of the kind flag (in prior-year P-2 mode without forms 27 and 28).
Statement formsAvailabilityQuery(const clsGlobalParam& g, const std::string& formNoList,
                                 const char* kindFlag, bool priorYearP2);

// The entry-screen list of the current LEA, year and period, ordered by the catalogue's OrderNo.
// With a form-number list the category is ignored and the correction columns are left out.
Statement formsListQuery(const clsGlobalParam& g, const std::string& formNoList,
                         const std::string& categoryCode, const char* kindFlag, bool priorYearP2);

// The catalogue forms whose status rows the logon group's kinds of LEA need in the period; an
// empty statement when the group needs none (a charter school outside charter attendance).
Statement statusCatalogueQuery(const clsGlobalParam& g, bool charterAttendanceChecked);

// Creates the missing status rows of the current LEA of the program-wide record for every form of
// statusCatalogueQuery; existing rows are left as they are.
void Initialize_Forms_status(bool charterAttendanceChecked);

}  // namespace app
