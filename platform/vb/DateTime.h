#pragma once
// VB's date functions. Dates read from text follow an English (United States) setting:
// "mm/dd/yyyy" (the masked date box), "m/d/yy", "yyyy-mm-dd", month names, with an optional time.

#include <string_view>

#include "vb/Date.h"
#include "vb/Variant.h"

namespace vb {

Date Now();
Date Today();  // VB's Date
Date Time();   // the time of day alone (a serial below 1)

// Intervals: "yyyy" years, "q" quarters, "m" months, "y"/"d"/"w" days, "ww" weeks, "h" hours,
// "n" minutes, "s" seconds (case does not matter); any other raises Err 5. Adding months keeps
// the day, or takes the last day of a shorter month (January 31 + 1 month is February 28/29).
Date DateAdd(std::string_view interval, long number, Date date);
// The number of interval boundaries from d1 to d2, as VB counts them: "yyyy" calendar years,
// "m" calendar months, "d" midnights, "w" whole weeks, "ww" week starts (firstDayOfWeek,
// 1 = Sunday), "h"/"n" hour and minute boundaries, "s" seconds.
long DateDiff(std::string_view interval, Date d1, Date d2, int firstDayOfWeek = 1);

// Two-digit years 0-29 are 2000-2029, 30-99 are 1930-1999; other parts carry over.
Date DateSerial(int year, int month, int day);
Date TimeSerial(int hour, int minute, int second);
// The date part of a text (Err 13 when it is no date); TimeValue its time part.
Date DateValue(std::string_view text);
Date TimeValue(std::string_view text);
// Reads a date text; false when it is none (the empty masked box "__/__/____" included).
bool TryParseDate(std::string_view text, Date& out);

int Year(Date d);
int Month(Date d);
int Day(Date d);
int Hour(Date d);
int Minute(Date d);
int Second(Date d);
int Weekday(Date d, int firstDayOfWeek = 1);  // 1 .. 7, 1 being firstDayOfWeek (1 = Sunday)

}  // namespace vb
