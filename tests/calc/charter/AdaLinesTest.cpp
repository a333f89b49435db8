// The line engine of the charter ADA worksheets: line E as a table of cases, and the rounding of
// line F at halves, negative ones included.

#include <string>

#include "CharterFixture.h"
#include "calc/charter/AdaLines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"

namespace {

using namespace calc::charter;
using calc::DecimalOf;
using vb::Variant;

Variant dec(const char* text) {
    return text ? DecimalOf(text) : Variant::Null();
}

TEST(AdaLines, FundingFactorFollowsTotalShareApprovalAndPeriod) {
    struct Case {
        const char* name;
        const char* total;      // nullptr: Null
        const char* classroom;  // nullptr: Null
        bool approved;
        const char* sbeFact;
        bool roundFactor;
        int period;  // 0: Null
        double factor;
    } cases[] = {
        {"NoAdaAtAllEvenApprovedAtP1", "0", "0", true, "70", true, 1, 0},
        {"NullTotal", nullptr, "5", true, "70", true, 1, 0},
        // 8.28 / 10.35 is 0.8 in decimal; binary doubles make it 0.79999999999999993.
        {"ExactlyEightyPercent", "10.35", "8.28", false, "0", true, 2, 1},
        {"JustBelowEightyPercentNotApprovedAtP2", "10.35", "8.27", false, "0", true, 2, 0},
        {"AboveEightyPercentApprovedIgnoresTheFactor", "10", "9", true, "50", true, 3, 1},
        {"NegativeTotalGoesOnToTheShare", "-10", "-8", false, "0", true, 2, 1},
        {"NullClassroomTotalFailsTheShareThenApproved", "10", nullptr, true, "70", true, 2, 0.7},
        {"ApprovedFactorHalfRoundsUp", "10", "5", true, "85.5", true, 2, 0.86},
        {"ApprovedFactorQuarterHalf", "10", "5", true, "72.5", true, 3, 0.73},
        {"ApprovedFactorUnrounded", "10", "5", true, "85.5", false, 2, 0.855},
        {"ApprovedWithoutFactor", "10", "5", true, "0", true, 1, 0},
        {"NotApprovedFirstPeriod", "10", "5", false, "70", true, 1, 1},
        {"NotApprovedSecondPeriod", "10", "5", false, "70", true, 2, 0},
        {"NotApprovedAnnual", "10", "5", false, "70", true, 3, 0},
        {"NotApprovedNullPeriod", "10", "5", false, "70", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchoolFunding funding{c.approved, dec(c.sbeFact), c.roundFactor};
        const Variant period = c.period ? Variant::Long(c.period) : Variant::Null();
        const Variant e = fundingFactor(dec(c.total), dec(c.classroom), period, funding);
        ASSERT_FALSE(e.isNull());
        EXPECT_EQ(vb::CDbl(e), c.factor);
    }
}

// F = RoundValue(C x E, 2) rounds halves to even after adding 0.00000000001: 0.125 -> 0.13,
// -0.125 -> -0.12; D keeps every digit; a Null B makes C, D (with A > 0), F and G Null.
TEST(AdaLines, LinesRoundFAtHalvesAndCarryNull) {
    auto rs = calctest::fabricate({"AX", "BX", "CX", "DX", "EX", "FX", "GX", "AY", "BY", "CY",
                                   "DY", "EY", "FY", "GY", "AZ", "BZ", "CZ", "DZ", "EZ", "FZ",
                                   "GZ"},
                                  1);
    const auto columns = stemColumns({"X", "Y", "Z"});
    const ReportedLines stored = putReportedLines(
        *rs, columns, {{dec("0.75"), dec("1.25"), dec("3")}, {dec("0.5"), dec("1.5"), dec(nullptr)}});
    putFundedLines(*rs, columns, stored, dec("0.5"));
    calctest::expectRow(*rs, {{"CX", 0.25}, {"DX", 0.5 / 0.75}, {"FX", 0.13}, {"GX", 0.63},
                              {"CY", -0.25}, {"DY", 1.2}, {"FY", -0.12}, {"GY", 1.38},
                              {"CZ", calctest::kNull}, {"DZ", calctest::kNull},
                              {"EZ", 0.5}, {"FZ", calctest::kNull}, {"GZ", calctest::kNull}});
}

}  // namespace
