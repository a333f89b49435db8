/*
 * Turns calendar and clock parts into date serials and back, using whole-number day and second
 * arithmetic. Parts become a day number in daysFromCivil and then a signed serial in serialOf. The
 * way back is toParts, which ends in civilFromDays. The weekday, the date and time parts and the
 * ISO text are all read through toParts, so they agree on one rounding to the second.
 */
#include "vb/Date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "vb/Err.h"

namespace vb {
namespace {

constexpr long kEpochShift = 693899;  // days from 0000-03-01 based era count to 1899-12-30

// Rounds down where C++ division cuts towards zero: floorDiv(-1, 12) is -1, so values before a
// zero point land in the period before it.
long floorDiv(long a, long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1899-12-30 and seconds of that day to a serial in VB's signed form.
double serialOf(long days, long seconds) {
    // The day carry must be taken before seconds is reduced: -3600 seconds gives day -1 and 82800
    // seconds.
    days += floorDiv(seconds, 86400);
    seconds -= floorDiv(seconds, 86400) * 86400;
    double frac = static_cast<double>(seconds) / 86400.0;
    // Before day 0 the time is subtracted, as the fraction is a magnitude: day -2 at 18:00 is
    // -2.75.
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

}  // namespace

// Counts years from March, so that a leap day falls at the end of its year. The month must be 1 to
// 12, but d is simply added and may run over.
long daysFromCivil(long y, int m, int d) {
    y -= m <= 2;
    const long era = floorDiv(y, 400);
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - kEpochShift;
}

void civilFromDays(long z, long& year, int& month, int& day) {
    z += kEpochShift;
    const long era = floorDiv(z, 146097);
    const long doe = z - era * 146097;
    // The corrections take out leap days before dividing: the last day of an era, 146096, gives
    // year 399, where a plain division by 365 gives 400.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

Date Date::fromParts(int year, int month, int day, int hour, int minute, int second) {
    long y = year + floorDiv(month - 1, 12);
    // Month 0 becomes December of the year before, since floorDiv(-1, 12) is -1.
    int m = static_cast<int>(month - 1 - floorDiv(month - 1, 12) * 12) + 1;
    long days = daysFromCivil(y, m, 1) + day - 1;
    long secs = static_cast<long>(hour) * 3600 + static_cast<long>(minute) * 60 + second;
    Date out{serialOf(days, secs)};
    // 2958466 is 1 January 10000, so the last second of 9999 still passes.
    if (out.serial < -657434.0 || out.serial >= 2958466.0) throw Err(errnum::InvalidProcedureCall);
    return out;
}

Date Date::now() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    return fromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                     tm.tm_sec);
}

Date Date::today() {
    return now().datePart();
}

void Date::toParts(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
    double whole = std::trunc(serial);
    long days = static_cast<long>(whole);
    long secs = std::lround(std::fabs(serial - whole) * 86400.0);
    // A time within half a second of midnight rounds to 86400 seconds and belongs to the next day.
    if (secs >= 86400) {
        secs -= 86400;
        ++days;
    }
    long y;
    civilFromDays(days, y, month, day);
    year = static_cast<int>(y);
    hour = static_cast<int>(secs / 3600);
    minute = static_cast<int>(secs / 60 % 60);
    second = static_cast<int>(secs % 60);
}

int Date::weekday() const {
    int y, mo, d, h, mi, s;
    toParts(y, mo, d, h, mi, s);
    long days = daysFromCivil(y, mo, d);
    // 1899-12-30 was a Saturday (7).
    return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}

Date Date::datePart() const {
    int y, mo, d, h, mi, s;
    toParts(y, mo, d, h, mi, s);
    return Date{static_cast<double>(daysFromCivil(y, mo, d))};
}

double Date::timePart() const {
    int y, mo, d, h, mi, s;
    toParts(y, mo, d, h, mi, s);
    return (h * 3600 + mi * 60 + s) / 86400.0;
}

std::string Date::toIso() const {
    int y, mo, d, h, mi, s;
    toParts(y, mo, d, h, mi, s);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    return buf;
}

bool Date::fromIso(const std::string& text, Date& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    size_t i = 0;
    auto num = [&](int width, int& v) {
        v = 0;
        for (int k = 0; k < width; ++k, ++i) {
            // Exactly `width` digits are required, so "2024-1-5" is refused.
            if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
            v = v * 10 + (text[i] - '0');
        }
        return true;
    };
    auto sep = [&](char c) { return i < text.size() && text[i++] == c; };
    if (!num(4, y) || !sep('-') || !num(2, mo) || !sep('-') || !num(2, d)) return false;
    if (i < text.size()) {
        if (text[i] != ' ' && text[i] != 'T') return false;
        ++i;
        if (!num(2, h) || !sep(':') || !num(2, mi)) return false;
        if (i < text.size() && (!sep(':') || !num(2, s))) return false;
        if (i != text.size()) return false;
    }
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59 || y < 100) return false;
    long days = daysFromCivil(y, mo, d);
    long y2;
    int m2, d2;
    civilFromDays(days, y2, m2, d2);
    // A day the month lacks comes back in another month: February 30 returns as March.
    if (m2 != mo) return false;
    out = Date{serialOf(days, h * 3600L + mi * 60L + s)};
    return true;
}

}  // namespace vb
