#pragma once
// The entry-screen opener's rules: for each form code of the catalogue, the tests that decide
// whether its screen applies to the current LEA and whether the code has a window at all, and
// what opening a screen writes into the program-wide parameter record first. The windows
// themselves come from the window table (ScreenWindows.h).

#include <cstdint>
#include <string>
#include <vector>

#include "vb/Variant.h"

namespace ado {
class Recordset;
}

namespace app {

class clsGlobalParam;
class LeaRow;

// One test of a screen row; they run in the row's order and the first that fails makes the
// screen not applicable.
enum class OpenCheck {
    DistrictRule,           // IsDistrictAttendanceFormApplicable
    CharterRule,            // IsCharterFormApplicable
    SmallSchoolRule,        // IsSmallSchoolFormApplicable
    ElementaryType,         // DistrictType ELEM, ELEMENTARY, UNIFIED or UNIF
    HighType,               // DistrictType HIGH, UNIFIED or UNIF
    AnyDistrictType,        // DistrictType HIGH, UNIFIED, UNIF, ELEM or ELEMENTARY
    GradeSpan,              // reads GradeEditLow/High of the district row; never fails
    GradeSpanCsp,           // as GradeSpan, also SmallDistrict; fails for a lowest grade above 8
    BasicAidChoice,         // the district is a basic aid choice district
    SupplementalException,  // the district has the supplemental attendance exception
    NonElementary,          // the district or county office is not an elementary district
    HighRiskYouth,          // the district or county office has high-risk youth
    RocpSchool,             // a small ROC/P of the kind the working group allocates for
    SpecialEducationTax,    // the county office allocates special-education taxes
    CountyOfficeLogon,      // the logon group is 2
    SelpaAda,               // the county office allocates SELPA ADA
    InfantRegion,           // the LEA row's SELPA_AU_REGION is its SELPA_ID (exact text)
    InfantProgram,          // the SELPA runs an infant program
};

struct ScreenRule {
    const char* code;  // upper case, as the opener compares it
    std::vector<OpenCheck> checks;
    // The window that opens the screen (documentation and tests); nullptr: the code opens no
    // window, the grids are only refreshed.
    const char* window;
};

// Every form code the opener knows, in the order of comparison.
const std::vector<ScreenRule>& screenRules();
// The row of an upper-case form code (exact comparison), or nullptr.
const ScreenRule* findScreenRule(const std::string& code);

// Runs the row's tests in order on the program-wide record (the grade-span tests set
// GradeEditLow, GradeEditHigh and SmallDistrict when the district row is found). True when all
// pass.
bool screenApplies(const ScreenRule& rule, clsGlobalParam& g, const LeaRow& lea);

// The status values the opener copies from the entry-screen row into the record: form code,
// titles, number, counts, dates and certificate key. What a Null leaves is the reset value (0,
// the zero date), never the previous screen's; the grade span goes back to 0 to 12 and
// SmallDistrict to false until a grade-span test reads them.
void takeScreenRow(clsGlobalParam& g, const ado::Recordset& row);

// The certificate number shown as 8 hexadecimal digits, read back as the 32-bit value
// ("FFFFFFFF" is -1); Null, empty or not hexadecimal gives 0.
int32_t certificateKey(const vb::Variant& shown);

// The district's flags (AllCharterDistrict, RocpId, RocpType, SmallRocp, AttCoeBlockRocp) from
// its county office or district row of the report year; reset to false / 0 when there is none.
void readDistrictFlags(clsGlobalParam& g);

}  // namespace app
