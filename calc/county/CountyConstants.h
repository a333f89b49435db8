#pragma once
// The counties that the county office worksheets treat apart from the others, in one place.

#include <cstdint>

namespace calc::county {

// PERS rates of their own.
inline constexpr int32_t kLosAngeles = 19;
inline constexpr int32_t kSanDiego = 37;

// Classes for adults in county jail are funded in these counties only.
inline bool IsJailCounty(int32_t county) {
    return county == 7 || county == 21 || county == 33;
}

// Counties whose prior-year revenue limit is added to the county office's.
inline bool AddsPriorYearRevenueLimit(int32_t county) {
    return county == 11 || county == 14 || county == 44;
}

// The county community school ADA of a district of residence, with the office's community
// pupils, up to which the small-school amount is paid.
inline constexpr int kSmallSchoolAda = 20;

}  // namespace calc::county
