/*
 * Runs Format over pairs of value and format string and compares the exact output text. One table
 * covers numeric formats on several Variant subtypes; the other applies date formats to a single
 * fixed timestamp, followed by inputs that are not dates already.
 */
#include <gtest/gtest.h>

#include "VbTestUtil.h"
#include "vb/Format.h"

using vb::Variant;
using vbtest::dec;
using vbtest::show;

// Sections separated by semicolons serve positive, negative, zero and Null values in that order.
// The sign picks the section before rounding, so -0.4 prints as "(0)"; with one section a minus
// goes in front. Ties round away from zero, unlike CLng and Decimal's round. A trailing comma
// divides by 1000 (1234567 gives 1235) and % multiplies by 100. Doubles are first cut to 15
// significant digits, so 1e15 + 0.5 does not round up. Text that is no number comes back
// unchanged.
TEST(Format, NumberFormats) {
    struct Case {
        Variant v;
        const char* fmt;
        const char* out;
    } cases[] = {
        {Variant(1234.5), "#,##0.00;(#,##0.00)", "1,234.50"},
        {Variant(-1234.5), "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {Variant(-1234.5), "#,##0.00; (#,##0.00)", " (1,234.50)"},
        {Variant(0.0), "#,##0.00;(#,##0.00)", "0.00"},
        {Variant(1234567.891), "#,##0;(#,##0)", "1,234,568"},
        {Variant(-0.4), "#,##0;(#,##0)", "(0)"},
        {Variant(999.5), "#,##0", "1,000"},
        {Variant(100), "#,##0", "100"},
        {Variant(-1234), "#,##0", "-1,234"},
        {Variant(7), "0", "7"},
        {Variant(2.5), "0", "3"},  // half away from zero
        {Variant(-2.5), "0", "-3"},
        {Variant(0.125), "0.00", "0.13"},
        {Variant(2.675), "0.00", "2.68"},  // on the decimal value, not the binary one
        {Variant(1.005), "0.00", "1.01"},
        {Variant(7), "00", "07"},
        {Variant(19), "00", "19"},
        {Variant(123), "00", "123"},
        {Variant(7), "0#", "07"},
        {Variant(42), "0000000", "0000042"},
        {Variant(12345678), "0000000", "12345678"},
        {Variant(5), "#", "5"},
        {Variant(0), "#", ""},
        {Variant(0.5), "#", "1"},
        {Variant(12), "(#0)", "(12)"},
        {Variant(0), "(#0)", "(0)"},
        {Variant(3.14159), "#0.00", "3.14"},
        {Variant(0.5), "#.00", ".50"},
        {Variant(2.25), "0.0", "2.3"},
        {Variant(1234.56), "#,##0.0", "1,234.6"},
        {Variant(-1.23456789), "#,##0.0000; (#,##0.0000)", " (1.2346)"},
        {Variant(0.123456789), "#,##0.000000000; (#,##0.000000000)", "0.123456789"},
        {Variant(1234567), "0,", "1235"},
        {Variant(0.256), "0%", "26%"},
        {Variant(0), "0;(0);\"zero\"", "zero"},
        {Variant::Null(), "0;(0);\"zero\";\"none\"", "none"},
        {Variant::Null(), "#,##0.00", ""},
        {Variant(), "#,##0.00", ""},
        {Variant("1234.5"), "#,##0.00", "1,234.50"},
        {Variant("abc"), "#,##0.00", "abc"},
        {Variant(true), "0", "-1"},
        {Variant(vb::Currency{12345}), "0.000", "1.235"},  // half away from zero on 1.2345
        {Variant(dec("0.125")), "0.00", "0.13"},
        {Variant(dec("-1000000.5")), "#,##0;(#,##0)", "(1,000,001)"},
        {Variant(1e15 + 0.5), "0", "1000000000000000"},
        {Variant(9.995), "0.00", "10.00"},
        {Variant(1234.5), "", "1234.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::Format(c.v, c.fmt), c.out) << show(c.v) << " " << c.fmt;
}

// The meaning of m depends on its place: after an hour it is minutes, so "hh:mm:ss" shows 04, and
// otherwise it is the month, 09. An AM/PM marker switches h to the 12-hour clock and sets the case
// of the output. Quoted or backslashed characters are copied as they are, and y is the day of the
// year: 244 days through August plus 5 is 249.
TEST(Format, DateFormats) {
    Variant stamp(vb::Date::fromParts(2004, 9, 5, 15, 4, 7));
    struct Case {
        const char* fmt;
        const char* out;
    } cases[] = {
        {"mmm-dd-yyyy", "Sep-05-2004"},
        {"hh:mm:ss", "15:04:07"},
        {"mmm", "Sep"},
        {"dd", "05"},
        {"yyyy", "2004"},
        {"mm/dd/yyyy", "09/05/2004"},
        {"MM/DD/YYYY", "09/05/2004"},
        {"m/d/yyyy", "9/5/2004"},
        {"m/d/yy", "9/5/04"},
        {"h:mm AM/PM", "3:04 PM"},
        {"hh:nn:ss am/pm", "03:04:07 pm"},
        {"dddd, mmmm d", "Sunday, September 5"},
        {"ddd", "Sun"},
        {"yyyy-mm-dd hh:mm:ss", "2004-09-05 15:04:07"},
        {"q", "3"},
        {"y", "249"},
        {"\"at\" h\\h", "at 15h"},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::Format(stamp, c.fmt), c.out) << c.fmt;
    // Text that reads as a date is converted before formatting; other text passes through
    // untouched.
    EXPECT_EQ(vb::Format(Variant("9/5/2004"), "mmm-dd-yyyy"), "Sep-05-2004");
    EXPECT_EQ(vb::Format(Variant("not a date"), "mmm-dd-yyyy"), "not a date");
    EXPECT_EQ(vb::Format(Variant::Null(), "mmm-dd-yyyy"), "");
    // With a date format, a plain number is taken as a date serial.
    EXPECT_EQ(vb::Format(Variant(38235.0), "mm/dd/yyyy"), "09/05/2004");
}
