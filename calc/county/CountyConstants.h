#pragma once
// The counties that the county office worksheets treat apart from the others, in one place.

#include <cstdint>

namespace calc::county {

// PERS rates of their own.
inline constexpr int32_t kLosAngeles = 19;
inline constexpr int32_t kSanDiego = 37;

}  // namespace calc::county
