#pragma once
// VB's Format for the user-defined number and date formats.
//
// Number formats: digit placeholders "0" (always a digit) and "#" (a digit when there is one),
// "." decimal point, "," thousands separator between placeholders (a "," right before the
// decimal point or the end of the digits divides by 1000), "%" (times 100), literal characters
// (blanks, parentheses, "-", "+", "$"), "\x" and "..." for literal text. Up to four sections
// separated by ";": positive; negative (shown without its minus sign); zero; Null. A negative
// value without a negative section gets a leading "-". Rounding is half away from zero on the
// decimal value (a Double's 15 significant digits), unlike RoundValue.
//
// Date formats: d dd ddd dddd ddddd, m mm mmm mmmm (minutes after h or before s), yy yyyy, y
// (day of the year), q, w ww, h hh, n nn, s ss, AM/PM am/pm A/P a/p (12-hour clock), "/" and ":".
// Letters match without regard to case ("MM/DD/YYYY" is "mm/dd/yyyy").
//
// Null gives "" (or the fourth section of a number format); Empty gives ""; a text that is no
// number (no date, for a date format) comes back unchanged. An empty format gives CStr's text.

#include <string>
#include <string_view>

#include "vb/Variant.h"

namespace vb {

std::string Format(const Variant& value, std::string_view format = {});

}  // namespace vb
