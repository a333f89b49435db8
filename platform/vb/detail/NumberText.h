#pragma once
// Reading texts as numbers the way VB's conversions read them (internal to platform/vb).

#include <cstdint>
#include <string>
#include <string_view>

namespace vb::detail {

struct NumberText {
    bool radix = false;      // an "&H" or "&O" form; the value is in radixValue
    int64_t radixValue = 0;  // already as VB types it: "&HFFFF" is -1
    std::string plain;       // otherwise "-1234.5e3": sign, digits, point, exponent
};

// A whole text as a number: blanks around, sign before or after, parentheses, thousands
// separators, a leading "$", exponent E or D, "&H"/"&O". False when it is none.
bool parseNumberText(std::string_view text, NumberText& out);

// The value of an "&H"/"&O" digit string as VB types it (16 bits when it fits four hex digits,
// else 32 bits); false when it exceeds 32 bits.
bool radixValue(std::string_view digits, int base, int64_t& out);

}  // namespace vb::detail
