/*
 * Feeds the conversion functions literal inputs and compares the result with the expected text,
 * number or error. Most tests hold a local table of cases that one loop walks, and the loop
 * streams the value or a label so that a failure names its row. Calls that must raise go through
 * errNumber, which turns the error into a number: 6 for overflow, 13 for text of the wrong form,
 * 94 for Null. The tables pin where the functions differ: CLng refuses malformed text, Val reads
 * as far as it can, and Int passes Null through where Sgn raises.
 */
#include <gtest/gtest.h>

#include <functional>

#include "VbTestUtil.h"
#include "vb/Conversion.h"

using vb::Variant;
using vbtest::dec;
using vbtest::errNumber;
using vbtest::show;

// A Double is printed with at most 15 significant digits, so 0.1 + 0.2 loses its binary tail and
// reads 0.3; a Single gets 7, so 16777216 becomes 1.677722E+07. Fifteen whole digits still print
// plainly, while 1E+15 needs a sixteenth and switches to the exponent form. A Date at midnight
// drops its time, and one on day zero, 1899-12-30, drops its date.
TEST(Conversion, CStrTextForms) {
    struct Case {
        Variant v;
        const char* text;
    } cases[] = {
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(1.0 / 3), "0.333333333333333"},
        {Variant(2.0 / 3), "0.666666666666667"},
        {Variant(1e15), "1E+15"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(1.5e-5), "1.5E-05"},
        {Variant(0.0001), "0.0001"},
        {Variant(-0.0), "0"},
        {Variant(-12.5), "-12.5"},
        {Variant(0.1f), "0.1"},
        {Variant(1.0f / 3), "0.3333333"},
        {Variant(16777216.0f), "1.677722E+07"},
        {Variant(1234567.0f), "1234567"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(vb::Currency{123400}), "12.34"},
        {Variant(vb::Currency{-5}), "-0.0005"},
        {Variant(dec("1.50")), "1.5"},
        {Variant(vb::Date::fromParts(2004, 9, 30, 15, 5, 7)), "9/30/2004 3:05:07 PM"},
        {Variant(vb::Date::fromParts(2004, 9, 30)), "9/30/2004"},
        {Variant(vb::Date::fromParts(1899, 12, 30, 0, 30, 0)), "12:30:00 AM"},
        {Variant(vb::Date::fromParts(1899, 12, 30)), "12:00:00 AM"},
        {Variant(vb::Date::fromParts(2005, 1, 2, 12, 0, 0)), "1/2/2005 12:00:00 PM"},
        {Variant(), ""},
        {Variant(int16_t{-7}), "-7"},
        {Variant::Byte(255), "255"},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::CStr(c.v), c.text) << show(c.v);
    // Null has no text form and raises, unlike Empty, which gives an empty string in the table.
    EXPECT_EQ(errNumber([] { vb::CStr(Variant::Null()); }), 94);
}

// Ties go to the even neighbour whatever the source type: 2.5 as Double, as text or as Currency
// (scaled 25000) gives 2, and 3.5 gives 4. Four hex digits are read as a signed 16-bit number, so
// &HFFFF is 65535 - 65536 = -1, while &HFF stays 255.
TEST(Conversion, IntegerConversionsRoundHalfToEven) {
    struct Case {
        Variant v;
        long expected;  // CLng
    } cases[] = {
        {Variant(2.5), 2},
        {Variant(3.5), 4},
        {Variant(-2.5), -2},
        {Variant(-3.5), -4},
        {Variant(2.4999), 2},
        {Variant("2.5"), 2},
        {Variant(" 1,234.5 "), 1234},
        {Variant("(3)"), -3},
        {Variant("&HFF"), 255},
        {Variant("&HFFFF"), -1},
        {Variant(true), -1},
        {Variant(), 0},
        {Variant(vb::Currency{25000}), 2},
        {Variant(vb::Currency{35000}), 4},
        {Variant(dec("-0.5")), 0},
        {Variant(dec("1.5")), 2},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::CLng(c.v), c.expected) << show(c.v);
    // The range is checked after rounding: 32767.4 becomes 32767 and fits, while 32767.5 in the
    // table below ties to the even 32768 and overflows.
    EXPECT_EQ(vb::CInt(Variant(32767.4)), 32767);
    EXPECT_EQ(vb::CByte(Variant(254.5)), 254);

    // Each call is wrapped in a function so that it runs inside errNumber and not while the table
    // is built. An empty string is a type mismatch here, although an Empty Variant converts to 0
    // above.
    struct Err {
        const char* what;
        std::function<void()> f;
        long err;
    } errors[] = {
        {"CInt(32767.5)", [] { vb::CInt(Variant(32767.5)); }, 6},
        {"CInt(-32768.6)", [] { vb::CInt(Variant(-32768.6)); }, 6},
        {"CLng(2^31)", [] { vb::CLng(Variant(2147483648.0)); }, 6},
        {"CByte(-1)", [] { vb::CByte(Variant(-1)); }, 6},
        {"CInt(\"abc\")", [] { vb::CInt(Variant("abc")); }, 13},
        {"CInt(\"\")", [] { vb::CInt(Variant("")); }, 13},
        {"CInt(Null)", [] { vb::CInt(Variant::Null()); }, 94},
        {"CDbl(Null)", [] { vb::CDbl(Variant::Null()); }, 94},
        {"CDbl(\"1e999\")", [] { vb::CDbl(Variant("1e999")); }, 6},
        {"CSng(1e39)", [] { vb::CSng(Variant(1e39)); }, 6},
        {"CCur(1e16)", [] { vb::CCur(Variant(1e16)); }, 6},
        {"CDate(\"abc\")", [] { vb::CDate(Variant("abc")); }, 13},
        {"CBool(\"maybe\")", [] { vb::CBool(Variant("maybe")); }, 13},
    };
    for (const Err& e : errors) EXPECT_EQ(errNumber(e.f), e.err) << e.what;
}

TEST(Conversion, OtherConversions) {
    EXPECT_EQ(vb::CDbl(Variant("1,234.5")), 1234.5);
    EXPECT_EQ(vb::CDbl(Variant("$12")), 12);
    EXPECT_EQ(vb::CDbl(Variant("12-")), -12);
    EXPECT_EQ(vb::CDbl(Variant("1D2")), 100);
    EXPECT_EQ(vb::CCur(Variant("1.23455")).scaled, 12346);  // exact text, half to even
    // This is 12344.5 ten-thousandths and ties down to 12344; the line before is 12345.5 and ties
    // up to 12346.
    EXPECT_EQ(vb::CCur(Variant("1.23445")).scaled, 12344);
    EXPECT_EQ(vb::CDec(Variant("8.28")).toString(), "8.28");
    EXPECT_EQ(vb::CDec(Variant(vb::Currency{12345})).toString(), "1.2345");
    EXPECT_TRUE(vb::CBool(Variant(" TRUE ")));
    EXPECT_FALSE(vb::CBool(Variant("0")));
    // A fraction is not rounded to a whole number first, which would turn -0.1 into 0 and so into
    // False.
    EXPECT_TRUE(vb::CBool(Variant(-0.1)));
    EXPECT_EQ(vb::CDate(Variant("9/30/2004")).toIso(), "2004-09-30 00:00:00");
    // The whole part of the number counts days from 1899-12-30 and the fraction is the time, so .5
    // is noon.
    EXPECT_EQ(vb::CDate(Variant(38260.5)).toIso(), "2004-09-30 12:00:00");
    EXPECT_EQ(vb::TypeName(vb::Int(Variant(int16_t{3}))), "Integer");
}

// Val skips blanks, reads the longest leading number and ignores the rest: "1.2.3" gives 1.2, and
// "1e" gives 1 because the exponent has no digits. A comma ends the number, so "1,234" is 1 here
// but 1234 to CDbl. Hex text of four or eight digits wraps to a signed value; the five digits of
// &HFFFFF do not.
TEST(Conversion, Val) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12.5abc", 12.5}, {"  1 2 3", 123},     {"-3.5", -3.5},
        {"+4", 4},         {"abc", 0},           {"", 0},
        {".5", 0.5},       {"1.2.3", 1.2},       {"1e3", 1000},
        {"1e", 1},         {"2D2", 200},         {"&H1F", 31},
        {"&HFFFF", -1},    {"&HFFFFF", 1048575}, {"&O17", 15},
        {"1,234", 1},      {"12-", 12},          {"(3)", 0},
        {"-", 0},          {"\t7\n", 7},         {"&HFFFFFFFF", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::Val(std::string_view(c.text)), c.value) << c.text;
    EXPECT_EQ(vb::Val(Variant(2.5)), 2.5);
    // True gives 0 although CLng makes it -1: the text "True" does not begin with a number.
    EXPECT_EQ(vb::Val(Variant(true)), 0);
    EXPECT_EQ(errNumber([] { vb::Val(Variant::Null()); }), 94);
}

// The whole text must form a number, so "12abc" fails although Val gets 12 from it. Empty counts
// as numeric; Null and a Date do not.
TEST(Conversion, IsNumericIsDateIsNull) {
    struct Case {
        Variant v;
        bool numeric;
    } cases[] = {
        {Variant("1,234.5"), true},
        {Variant(" 12 "), true},
        {Variant("(3)"), true},
        {Variant("-1.5e3"), true},
        {Variant("12-"), true},
        {Variant("&H1F"), true},
        {Variant("$12"), true},
        {Variant(""), false},
        {Variant(" "), false},
        {Variant("."), false},
        {Variant("1.2.3"), false},
        {Variant("12abc"), false},
        {Variant("1e"), false},
        {Variant("(3"), false},
        {Variant("--1"), false},
        {Variant("9/30/2004"), false},
        {Variant(5), true},
        {Variant(true), true},
        {Variant(), true},
        {Variant::Null(), false},
        {Variant(vb::Date::fromParts(2004, 1, 1)), false},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::IsNumeric(c.v), c.numeric) << show(c.v);
    EXPECT_TRUE(vb::IsNull(Variant::Null()));
    EXPECT_TRUE(vb::IsEmpty(Variant()));
    EXPECT_FALSE(vb::IsEmpty(Variant("")));
    EXPECT_TRUE(vb::IsDate(Variant("9/30/2004")));
    EXPECT_FALSE(vb::IsDate(Variant("__/__/____")));
    // A plain number is not a date to IsDate, even though CDate accepts one as a serial.
    EXPECT_FALSE(vb::IsDate(Variant(38260)));
}

// The results are compared through show, so the subtype is checked along with the value. Int goes
// down and Fix goes toward zero: -2.5 gives -3 and -2. Abs of the Integer -32768 has to widen to
// Long, since 32768 does not fit in 16 bits.
TEST(Conversion, IntFixAbsSgn) {
    struct Case {
        const char* what;
        Variant result;
        const char* expected;
    } cases[] = {
        {"Int(-2.5)", vb::Int(Variant(-2.5)), "Double:-3"},
        {"Fix(-2.5)", vb::Fix(Variant(-2.5)), "Double:-2"},
        {"Int(2.7)", vb::Int(Variant(2.7)), "Double:2"},
        {"Int(Currency -1.5)", vb::Int(Variant(vb::Currency{-15000})), "Currency:-2"},
        {"Fix(Decimal -1.5)", vb::Fix(Variant(dec("-1.5"))), "Decimal:-1"},
        {"Int(\"3.7\")", vb::Int(Variant("3.7")), "Double:3"},
        {"Int(Null)", vb::Int(Variant::Null()), "Null"},
        {"Abs(-3)", vb::Abs(Variant(int16_t{-3})), "Integer:3"},
        {"Abs(-32768)", vb::Abs(Variant(int16_t{-32768})), "Long:32768"},
        {"Abs(Null)", vb::Abs(Variant::Null()), "Null"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(c.result), c.expected) << c.what;
    EXPECT_EQ(vb::Sgn(Variant(-0.5)), -1);
    EXPECT_EQ(vb::Sgn(Variant()), 0);
    EXPECT_EQ(vb::Sgn(Variant(dec("0.0001"))), 1);
    EXPECT_EQ(errNumber([] { vb::Sgn(Variant::Null()); }), 94);
}
