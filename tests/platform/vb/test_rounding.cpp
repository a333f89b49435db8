#include <gtest/gtest.h>

#include <string>

#include "VbTestUtil.h"
#include "vb/Rounding.h"

using vb::Variant;
using vbtest::dec;
using vbtest::errNumber;
using vbtest::show;

TEST(RoundValue, WorkedExamples) {
    struct Case {
        Variant value;
        int16_t places;
        const char* expected;
    } cases[] = {
        {Variant(0.125), 2, "Double:0.13"},
        {Variant(12.345), 2, "Double:12.35"},
        {Variant(2.5), 0, "Double:3"},
        {Variant(-2.5), 0, "Double:-2"},
        {Variant(-3.5), 0, "Double:-3"},
        {Variant(1000000.5), 0, "Double:1000000"},  // the constant is lost at this size
        {Variant(131072.5), 0, "Double:131072"},
        {Variant(2.675), 2, "Double:2.68"},
        {Variant(-0.125), 2, "Double:-0.12"},
        {Variant(1.005), 2, "Double:1.01"},
        {Variant::Null(), 2, "Null"},
        {Variant(), 0, "Double:0"},
        {Variant("2.5"), 0, "Double:3"},
        {Variant(int16_t{7}), 0, "Double:7"},
        {Variant(2.5f), 0, "Double:3"},
        // A Decimal rounds as its double does and stays a Decimal.
        {Variant(dec("1000000.5")), 0, "Decimal:1000000"},
        {Variant(dec("2.5")), 0, "Decimal:3"},
        {Variant(dec("-2.5")), 0, "Decimal:-2"},
        {Variant(dec("0.125")), 2, "Decimal:0.13"},
        {Variant(dec("12.345")), 2, "Decimal:12.35"},
        {Variant(dec("8.28")) / Variant(dec("10.35")), 2, "Decimal:0.8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(vb::RoundValue(c.value, c.places)), c.expected)
            << show(c.value) << " to " << c.places;
    EXPECT_EQ(errNumber([] { vb::RoundValue(Variant(1.5), -1); }), 5);
    EXPECT_EQ(errNumber([] { vb::RoundValue(Variant("abc"), 0); }), 13);
}

// Exact halves in each kind that holds them exactly. The added 1e-11 survives in the double
// below 131072 (half the spacing of doubles there is 7.3e-12), so the half goes up; from 131072
// on half the spacing is 1.46e-11 and more, the addend is lost and the half goes to the even
// neighbour, for a Decimal and a Currency as for a Double. At 2 places 131072.285 is a hair
// above the half as a double, but scaled by 100 it is exactly 13107228.5, which goes to even.
TEST(RoundValue, ExactHalvesInEveryKind) {
    struct Case {
        const char* amount;
        int16_t places;
        const char* expected;
    } cases[] = {
        {"2.5", 0, "3"},           {"-2.5", 0, "-2"},         {"-3.5", 0, "-3"},
        {"0.5", 0, "1"},           {"0.125", 2, "0.13"},      {"1310.125", 2, "1310.13"},
        {"131070.5", 0, "131071"}, {"131071.5", 0, "131072"}, {"131072.5", 0, "131072"},
        {"131073.5", 0, "131074"}, {"-131072.5", 0, "-131072"}, {"924796.5", 0, "924796"},
        {"1000000.5", 0, "1000000"}, {"131072.125", 2, "131072.12"},
        {"131072.285", 2, "131072.28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " to " + std::to_string(c.places));
        const vb::Decimal d = dec(c.amount);
        EXPECT_EQ(show(vb::RoundValue(Variant(d.toDouble()), c.places)),
                  std::string("Double:") + c.expected);
        EXPECT_EQ(show(vb::RoundValue(Variant(d), c.places)), std::string("Decimal:") + c.expected);
        if (d.scale() <= 4) {
            EXPECT_EQ(show(vb::RoundValue(Variant(vb::Currency{d.toScaled(4)}), c.places)),
                      std::string("Currency:") + c.expected);
        }
    }
    // The product as the worksheets form it, exact: 4,385 x 210.9 is 924,796.5.
    EXPECT_EQ(show(vb::RoundValue(Variant(dec("4385")) * Variant(dec("210.9")), 0)),
              "Decimal:924796");
}

TEST(Round, HalfToEvenOnTheExactValue) {
    EXPECT_EQ(vb::roundHalfEven(2.5, 0), 2);
    EXPECT_EQ(vb::roundHalfEven(0.125, 2), 0.12);  // exactly a half in binary
    EXPECT_EQ(vb::roundHalfEven(2.675, 2), 2.67);  // a hair below the half
    EXPECT_EQ(vb::roundHalfEven(-0.5, 0), 0);
    EXPECT_EQ(show(vb::Round(Variant(vb::Currency{25000}), 0)), "Currency:2");
    EXPECT_EQ(show(vb::Round(Variant(int16_t{3}), 2)), "Integer:3");
}

TEST(NullToZero, TypedZeros) {
    struct Case {
        int adoType;
        const char* expected;
    } cases[] = {
        {3, "Integer:0"}, {4, "Single:0"}, {5, "Double:0"}, {14, "Decimal:0"}, {131, "Decimal:0"},
        {2, "Null"},      {6, "Null"},     {202, "Null"},   {7, "Null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(vb::NullToZero(Variant::Null(), c.adoType)), c.expected) << c.adoType;
    EXPECT_EQ(show(vb::NullToZero(Variant(7), 5)), "Long:7");
}
