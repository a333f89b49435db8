/*
 * Does date arithmetic by splitting each Date into whole parts and working on day numbers, month
 * counts or seconds. Intervals of fixed length go through timeline and fromTimeline, while months,
 * quarters and years go through addMonths, which handles short months. Results are built by
 * Date::fromParts, which also checks the range of years. Text input is left to
 * detail::parseDateText, and a failed read becomes a type mismatch.
 */
#include "vb/DateTime.h"

#include <cmath>
#include <string>

#include "vb/Err.h"
#include "vb/detail/DateText.h"
#include "vb/detail/Text.h"

namespace vb {
namespace {

struct Parts {
    int y, mo, d, h, mi, s;
};

Parts partsOf(Date date) {
    Parts p;
    date.toParts(p.y, p.mo, p.d, p.h, p.mi, p.s);
    return p;
}

// Seconds on one continuous time line (day number * 86400 + seconds of the day).
long long timeline(Date date) {
    // Serials cannot be added to directly before day 0, where the fraction runs against the sign.
    // Here -1.25 becomes -86400 + 21600 = -64800, and adding seconds always moves forward in time.
    Parts p = partsOf(date);
    return static_cast<long long>(daysFromCivil(p.y, p.mo, p.d)) * 86400 + p.h * 3600 + p.mi * 60 +
           p.s;
}

Date fromTimeline(long long t) {
    // Rounds the day down so that secs stays 0 to 86399: t = -1 is day -1, second 86399.
    long long days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
    long long secs = t - days * 86400;
    long y;
    int mo, d;
    civilFromDays(static_cast<long>(days), y, mo, d);
    return Date::fromParts(static_cast<int>(y), mo, d, 0, 0, static_cast<int>(secs));
}

long long floorDiv(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

Date addMonths(Date date, long months) {
    Parts p = partsOf(date);
    // Months since year 0 as one number, so a carry over years needs no special case: January 2023
    // plus 1 is 24277, which splits into 2023 and month 2.
    long total = static_cast<long>(p.y) * 12 + (p.mo - 1) + months;
    int y = static_cast<int>(floorDiv(total, 12));
    int m = static_cast<int>(total - static_cast<long>(y) * 12) + 1;
    if (y < 100 || y > 9999) throw Err(errnum::InvalidProcedureCall);
    int last = 31;
    // Finds the length of the month by trial: a day that does not exist converts to the next
    // month. Day 28 exists in every month, so the search ends there untested.
    while (last > 28) {
        long dn = daysFromCivil(y, m, last);
        long yy;
        int mm, dd;
        civilFromDays(dn, yy, mm, dd);
        if (mm == m) break;
        --last;
    }
    return Date::fromParts(y, m, p.d > last ? last : p.d, p.h, p.mi, p.s);
}

int twoDigitYear(int year) {
    // Only 0 to 99 are mapped; negative years and years from 100 pass unchanged.
    if (year >= 0 && year < 30) return 2000 + year;
    if (year >= 30 && year < 100) return 1900 + year;
    return year;
}

}  // namespace

Date Now() {
    return Date::now();
}
Date Today() {
    return Date::today();
}
Date Time() {
    return Date{Date::now().timePart()};
}

Date DateAdd(std::string_view interval, long number, Date date) {
    std::string iv = detail::lower(interval);
    if (iv == "yyyy") return addMonths(date, number * 12);
    if (iv == "q") return addMonths(date, number * 3);
    if (iv == "m") return addMonths(date, number);
    long long seconds;
    // "w" adds single days here, although DateDiff counts whole weeks for it.
    if (iv == "y" || iv == "d" || iv == "w")
        seconds = 86400LL * number;
    else if (iv == "ww")
        seconds = 7 * 86400LL * number;
    else if (iv == "h")
        seconds = 3600LL * number;
    else if (iv == "n")
        seconds = 60LL * number;
    else if (iv == "s")
        seconds = number;
    else
        throw Err(errnum::InvalidProcedureCall);
    return fromTimeline(timeline(date) + seconds);
}

long DateDiff(std::string_view interval, Date d1, Date d2, int firstDayOfWeek) {
    std::string iv = detail::lower(interval);
    Parts a = partsOf(d1), b = partsOf(d2);
    // Only the year numbers count, so December 31 to January 1 is one year.
    if (iv == "yyyy") return b.y - a.y;
    if (iv == "q") return (b.y * 4 + (b.mo - 1) / 3) - (a.y * 4 + (a.mo - 1) / 3);
    if (iv == "m") return (b.y * 12 + b.mo) - (a.y * 12 + a.mo);
    long da = daysFromCivil(a.y, a.mo, a.d), db = daysFromCivil(b.y, b.mo, b.d);
    if (iv == "y" || iv == "d") return db - da;
    // Cuts towards zero: 6 days in either direction give 0.
    if (iv == "w") return (db - da) / 7;
    if (iv == "ww") {
        if (firstDayOfWeek < 1 || firstDayOfWeek > 7) throw Err(errnum::InvalidProcedureCall);
        // Day 0 (1899-12-30) is a Saturday, so day k is weekday (k + 6) % 7 + 1 and the week
        // starts fall on the days k = firstDayOfWeek (mod 7).
        long shift = firstDayOfWeek % 7;
        // Counts week starts after d1 up to and including d2. With Sunday first, day 0 to day 1
        // gives floorDiv(0, 7) - floorDiv(-1, 7) = 1.
        return static_cast<long>(floorDiv(db - shift, 7) - floorDiv(da - shift, 7));
    }
    long long ta = timeline(d1), tb = timeline(d2);
    // Counts full hours passed on the clock: 0:59:59 to 1:00:00 is 1.
    if (iv == "h") return static_cast<long>(floorDiv(tb, 3600) - floorDiv(ta, 3600));
    if (iv == "n") return static_cast<long>(floorDiv(tb, 60) - floorDiv(ta, 60));
    if (iv == "s") return static_cast<long>(tb - ta);
    throw Err(errnum::InvalidProcedureCall);
}

Date DateSerial(int year, int month, int day) {
    return Date::fromParts(twoDigitYear(year), month, day);
}

Date TimeSerial(int hour, int minute, int second) {
    // Hours beyond a day carry into the date: hour 25 gives 1:00 on day 1.
    return fromTimeline(static_cast<long long>(hour) * 3600 + minute * 60LL + second);
}

bool TryParseDate(std::string_view text, Date& out) {
    return detail::parseDateText(text, out);
}

Date DateValue(std::string_view text) {
    Date d;
    if (!TryParseDate(text, d)) throw Err(errnum::TypeMismatch);
    return d.datePart();
}

Date TimeValue(std::string_view text) {
    Date d;
    if (!TryParseDate(text, d)) throw Err(errnum::TypeMismatch);
    return Date{d.timePart()};
}

int Year(Date d) {
    return partsOf(d).y;
}
int Month(Date d) {
    return partsOf(d).mo;
}
int Day(Date d) {
    return partsOf(d).d;
}
int Hour(Date d) {
    return partsOf(d).h;
}
int Minute(Date d) {
    return partsOf(d).mi;
}
int Second(Date d) {
    return partsOf(d).s;
}

int Weekday(Date d, int firstDayOfWeek) {
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7) throw Err(errnum::InvalidProcedureCall);
    // With Monday first (2), a Sunday gives (1 - 2 + 7) % 7 + 1 = 7.
    return (d.weekday() - firstDayOfWeek + 7) % 7 + 1;
}

}  // namespace vb
