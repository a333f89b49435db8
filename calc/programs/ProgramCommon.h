#pragma once
// What several program worksheets decide alike.

#include <string>

#include "calc/front/GeneralRoutines.h"
#include "vb/Variant.h"

namespace ado {
class Recordset;
}

namespace calc {

// An LEA is a county office of education when the first two characters of its district id's
// decimal text read as the number 10; any other id is a school district.
inline bool isCountyOffice(const vb::Variant& districtId) {
    return KeyText(districtId).substr(0, 2) == "10";
}

// The Preload LEA types of BuildWhereByLeaType.
constexpr int kCountyOfficeLea = 2;
constexpr int kDistrictLea = 3;
constexpr int kSchoolLea = 4;

// The sum statement over a charter attendance table joined with the LEA directory, for the row's
// fiscal year, period, county and district: `select` names the sums and ends with its FROM; a
// district or county office sums its charter schools that are not funded directly, a directly
// funded charter school its own rows (`schoolPiece` opens the school condition).
std::string CharterSumQuery(const std::string& select, const std::string& table,
                            const std::string& schoolPiece, ado::Recordset& rs, bool district);

// The three small-enrolment tiers of an LEA below its threshold, each 0 unless its band holds:
// funded hours up to SuppInsFactor8a at the tier-1 rate, up to the tier bound the flat amount,
// above it the state rate SuppInsFactor5. The factors are read from the row's columns.
struct TierColumns {
    const char* first;
    const char* second;
    const char* third;
    const char* rate1;
    const char* bound;
    const char* flat;
};
void PutTiers(ado::Recordset& rs, const TierColumns& c, bool below, const vb::Variant& funded);
// The last positive tier, or `basis` when none is.
vb::Variant LastPositiveTier(ado::Recordset& rs, const TierColumns& c, vb::Variant basis);

}  // namespace calc
