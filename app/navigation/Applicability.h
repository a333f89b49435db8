#pragma once
// Whether an entry screen applies to the current LEA and period of a parameter record (the
// opener passes the program-wide one). The rules read the directory and ATT_SD and change
// nothing. Column values are compared in three-valued logic: a comparison with Null is Null, and
// a condition that ends Null counts as false.

#include <string>

namespace app {

class clsGlobalParam;

// The seven charter-school screens (EDS_CS, CS_BA, ATT_CS_RL, ATT_CS_BG_U, ATTCOECHCCSE, SCICS,
// ATTCSBGCOE), by the LEA's open charter-school row of the report year: its charter type, funding
// type and whether its district fills in the basic aid supplement; ATT_CS_BG_U also by the
// district type. The code is compared in upper case; any other code answers false.
bool IsCharterFormApplicable(const std::string& formCode, const clsGlobalParam& g);

// Every screen for an ordinary district; for an all-charter district (AllCharterDistrict) only
// the eleven district screens that such a district still enters. Compared in upper case.
bool IsDistrictAttendanceFormApplicable(const std::string& formCode, const clsGlobalParam& g);

// The necessary small elementary and high school screens: always in P-1 and P-2; in the Annual
// period only for a district with a migrant population or with extended-year special-education
// ADA of the screen's grade span on its ATT_SD row. The code is compared as given.
bool IsSmallSchoolFormApplicable(const std::string& formCode, const clsGlobalParam& g);

}  // namespace app
