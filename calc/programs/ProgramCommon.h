#pragma once
// What several program worksheets decide alike.

#include <string>

#include "calc/front/GeneralRoutines.h"
#include "vb/Variant.h"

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

}  // namespace calc
