#pragma once
// Dates as text, the way VB reads and writes them in an English (United States) setting
// (internal).

#include <string>
#include <string_view>

#include "vb/Date.h"

namespace vb::detail {

// "m/d/yyyy h:mm:ss AM/PM"; no time at midnight; no date for a time of 30 December 1899.
std::string dateToText(Date d);
void appendDateText(std::string& out, Date d);  // the same, appended
char* writeDateText(char* out, Date d);         // the same at `out` (room for 40 bytes); its end

// Reads "m/d/yyyy", "m/d/yy", "m-d-yyyy", "yyyy-mm-dd", "m/d", month names ("Jan 5, 2004",
// "5-Jan-2004", "Jan-05-2004", "January 5 2004"), each optionally followed by a time
// "h:mm[:ss] [AM|PM]", or a time alone. A first number above 12 that cannot be a month is read
// as the day (13/1/2004 is 13 January), as VB does. False for anything else or an impossible
// date.
bool parseDateText(std::string_view text, Date& out);

extern const char* const kMonthNames[12];  // "January" .. "December"
extern const char* const kDayNames[7];     // "Sunday" .. "Saturday"

}  // namespace vb::detail
