/*
 * Exercises date arithmetic, the splitting and building of dates, and the reading of dates from
 * text. Tables of cases are built with the short helper D, and results are mostly compared as ISO
 * text, which shows a wrong day or time directly. Serials are compared within a tolerance where a
 * time of day makes them fractional.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VbTestUtil.h"
#include "vb/DateTime.h"

using vb::Date;
using vbtest::errNumber;

namespace {
Date D(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return Date::fromParts(y, m, d, h, mi, s);
}
}  // namespace

// Steps of months, quarters and years clamp the day to the end of the target month: January 31
// plus one month is February 29 in 2004, and November 30 plus one quarter is February 28. The
// intervals d, y and w each add single days, n is minutes where m is months, and the letter's case
// does not matter.
TEST(DateTime, DateAdd) {
    struct Case {
        const char* interval;
        long n;
        Date from;
        const char* iso;
    } cases[] = {
        {"yyyy", 1, D(2004, 2, 29), "2005-02-28 00:00:00"},
        {"q", 1, D(2004, 11, 30), "2005-02-28 00:00:00"},
        {"m", 1, D(2004, 1, 31), "2004-02-29 00:00:00"},
        {"m", -13, D(2004, 3, 15, 8, 0, 0), "2003-02-15 08:00:00"},
        {"d", 1, D(2004, 12, 31), "2005-01-01 00:00:00"},
        {"y", -1, D(2004, 3, 1), "2004-02-29 00:00:00"},
        {"w", 2, D(2004, 3, 1), "2004-03-03 00:00:00"},
        {"ww", 1, D(2004, 3, 1), "2004-03-08 00:00:00"},
        {"h", 25, D(2004, 3, 1, 23, 0, 0), "2004-03-03 00:00:00"},
        {"n", -90, D(2004, 3, 1, 0, 30, 0), "2004-02-29 23:00:00"},
        {"s", 3661, D(2004, 3, 1), "2004-03-01 01:01:01"},
        {"D", 1, D(1899, 12, 29, 6, 0, 0), "1899-12-30 06:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::DateAdd(c.interval, c.n, c.from).toIso(), c.iso) << c.interval << c.n;
    EXPECT_EQ(errNumber([] { vb::DateAdd("x", 1, D(2004, 1, 1)); }), 5);
}

// Most intervals count the boundaries crossed, not the time elapsed: 23:59 to 00:01 is one day,
// and December 31 to January 1 is one year. By contrast w counts full seven-day spans, so the 13
// days from March 1 to March 14 give 1. The result is negative when the second date is earlier.
TEST(DateTime, DateDiff) {
    struct Case {
        const char* interval;
        Date a, b;
        long n;
    } cases[] = {
        {"yyyy", D(2004, 12, 31), D(2005, 1, 1), 1},
        {"m", D(2004, 1, 31), D(2004, 2, 1), 1},
        {"q", D(2004, 3, 31), D(2004, 4, 1), 1},
        {"d", D(2004, 3, 1, 23, 59, 0), D(2004, 3, 2, 0, 1, 0), 1},
        {"d", D(2004, 3, 2), D(2004, 3, 1), -1},
        {"y", D(2004, 1, 1), D(2005, 1, 1), 366},
        {"w", D(2004, 3, 1), D(2004, 3, 14), 1},
        {"ww", D(2004, 3, 6), D(2004, 3, 7), 1},  // Saturday to Sunday crosses a week start
        {"ww", D(2004, 3, 7), D(2004, 3, 13), 0},
        {"h", D(2004, 3, 1, 10, 59, 0), D(2004, 3, 1, 11, 0, 0), 1},
        {"n", D(2004, 3, 1, 10, 0, 59), D(2004, 3, 1, 10, 1, 0), 1},
        {"s", D(2004, 3, 1), D(2004, 3, 1, 0, 1, 30), 90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::DateDiff(c.interval, c.a, c.b), c.n) << c.interval << " " << c.a.toIso();
}

TEST(DateTime, PartsSerialsAndParsing) {
    Date d = D(2004, 9, 30, 15, 5, 7);
    EXPECT_EQ(vb::Year(d), 2004);
    EXPECT_EQ(vb::Month(d), 9);
    EXPECT_EQ(vb::Day(d), 30);
    EXPECT_EQ(vb::Hour(d), 15);
    EXPECT_EQ(vb::Minute(d), 5);
    EXPECT_EQ(vb::Second(d), 7);
    EXPECT_EQ(vb::Weekday(d), 5);     // Thursday, weeks beginning on Sunday
    EXPECT_EQ(vb::Weekday(d, 2), 4);  // weeks beginning on Monday
    EXPECT_EQ(vb::DateSerial(4, 9, 30).toIso(), "2004-09-30 00:00:00");
    EXPECT_EQ(vb::DateSerial(99, 1, 1).toIso(), "1999-01-01 00:00:00");
    // Month 14 of 2004 carries over into February 2005.
    EXPECT_EQ(vb::DateSerial(2004, 14, 1).toIso(), "2005-02-01 00:00:00");
    // A time is a fraction of a day, so 18:00 is 18 / 24 = 0.75.
    EXPECT_NEAR(vb::TimeSerial(18, 0, 0).serial, 0.75, 1e-12);
    EXPECT_EQ(vb::DateValue("9/30/2004 3:05 PM").toIso(), "2004-09-30 00:00:00");
    EXPECT_NEAR(vb::TimeValue("9/30/2004 6:00 PM").serial, 0.75, 1e-12);

    // Text with a time alone lands on day zero, 1899-12-30. Impossible dates such as February 30
    // are refused, not carried over as DateSerial does with its parts.
    struct Case {
        const char* text;
        const char* iso;  // nullptr: no date
    } cases[] = {
        {"09/30/2004", "2004-09-30 00:00:00"},
        {"9/30/04", "2004-09-30 00:00:00"},
        {"9-30-1931", "1931-09-30 00:00:00"},
        {"2004-09-30", "2004-09-30 00:00:00"},
        {"2004-09-30 15:05:07", "2004-09-30 15:05:07"},
        {"9/30/2004 3:05:07 PM", "2004-09-30 15:05:07"},
        {"9/30/2004 12:00:00 AM", "2004-09-30 00:00:00"},
        {"Sep-30-2004", "2004-09-30 00:00:00"},
        {"30-Sep-2004", "2004-09-30 00:00:00"},
        {"September 30, 2004", "2004-09-30 00:00:00"},
        {"13/01/2004", "2004-01-13 00:00:00"},  // day first when it cannot be a month
        {"15:30", "1899-12-30 15:30:00"},
        {"__/__/____", nullptr},
        {"02/30/2004", nullptr},
        {"13/13/2004", nullptr},
        {"2004", nullptr},
        {"abc", nullptr},
        {"", nullptr},
        {"25:00", nullptr},
        {"9/30/2004 13:00 PM", nullptr},
    };
    for (const Case& c : cases) {
        Date out;
        bool ok = vb::TryParseDate(c.text, out);
        EXPECT_EQ(ok, c.iso != nullptr) << c.text;
        // After a failed parse there is no date to compare, and a null iso cannot serve as the
        // expected text.
        if (ok && c.iso) {
            EXPECT_EQ(out.toIso(), c.iso) << c.text;
        }
    }
    // The same text that makes TryParseDate return false makes DateValue raise a type mismatch.
    EXPECT_EQ(errNumber([] { vb::DateValue("__/__/____"); }), 13);
    Date now = vb::Now();
    EXPECT_EQ(vb::Today().serial, std::floor(now.serial));
    EXPECT_LT(vb::Time().serial, 1.0);
}
