#pragma once
// Numbers as text the way CStr writes them (internal to platform/vb). The certification keys
// digest these texts, so every byte is fixed: a Double is its value rounded to 15 significant
// digits and a Single's value rounded to 7, as C's "%.15G" and "%.7G" write them (no trailing
// zeros, "1E+15" and "1.5E-05" for exponents from the precision up and below -4, the exact
// binary value rounded half to even); a Currency shows up to four decimals.
//
// Each writer fills `out` (at least kNumberTextMax bytes) and returns the end of the text.

#include <cstddef>
#include <cstdint>

namespace vb::detail {

constexpr size_t kNumberTextMax = 40;

char* writeDouble(char* out, double value);
// n Doubles one after another (room for n * kNumberTextMax bytes).
char* writeDoubles(char* out, const double* values, size_t n);
char* writeSingle(char* out, float value);
char* writeCurrency(char* out, int64_t scaled);
char* writeInteger(char* out, int64_t value);

}  // namespace vb::detail
