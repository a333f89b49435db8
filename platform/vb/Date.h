#pragma once
#include <string>

namespace vb {

// VB's Date: days since 30 December 1899 as a double; the fraction is the time of day. Before
// that day the integer part counts back and the fraction still counts forward from midnight
// (-1.25 is 29 December 1899, 6:00), as VB keeps it.
struct Date {
    double serial = 0.0;

    static Date fromSerial(double s) { return Date{s}; }
    // Months, days, hours, minutes and seconds out of range carry over as DateSerial and
    // TimeSerial do (month 13 is January of the next year, day 0 the last of the month before).
    // Err 5 outside the years 100 to 9999.
    static Date fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0);
    static Date now();    // local time, whole seconds
    static Date today();  // local date at midnight
    // Parts rounded to the nearest second.
    void toParts(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
    int weekday() const;  // 1 = Sunday .. 7 = Saturday
    Date datePart() const;
    double timePart() const;  // fraction of the day, 0 <= t < 1
    // The stored form in the database: "yyyy-mm-dd hh:mm:ss".
    std::string toIso() const;
    // Reads "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss]" (also with "T"); false for anything else.
    static bool fromIso(const std::string& text, Date& out);
    friend bool operator==(Date a, Date b) { return a.serial == b.serial; }
    friend auto operator<=>(Date a, Date b) { return a.serial <=> b.serial; }
};

// Day numbers of the proleptic Gregorian calendar: days since 30 December 1899.
long daysFromCivil(long year, int month, int day);
void civilFromDays(long days, long& year, int& month, int& day);

}  // namespace vb
