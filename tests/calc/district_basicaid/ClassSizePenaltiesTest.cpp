// The four class size penalty worksheets of Larchmere Unified (98765), period 2. Common inputs:
// ADAFactorG48Penalty 0.9, state-district ratios 1.2 (grades four to eight and one to three).
// Figures derived by hand line by line; RV(x, 0) is RoundValue to a whole number.

#include <string>

#include "DistrictFixture.h"
#include "calc/district/Unclassified.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace districttest;

class ClassSizePenalties : public DistrictWorksheets {
  protected:
    // The year's parameters, the district's Preload row and its REVCALC row (none when `base` is
    // null), and one worksheet row of `table`.
    void inputs(const char* table, const char* figure1964, const char* statewide,
                const char* base) {
        execute({"DELETE FROM Param", "DELETE FROM Preload", "DELETE FROM REVCALC",
                 "DELETE FROM BRL_SD_CSP_NEW", std::string("DELETE FROM ") + table,
                 std::string("INSERT INTO Param (FISCAL_YEAR, StWideAvgG48Penalty, "
                             "ADAFactorG48Penalty) VALUES (2004, ") +
                     statewide + ", 0.9)",
                 std::string("INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                             "SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, LEA_TYPE, "
                             "CSPSPupilEnroll1964, CSPStateDistRatio, CSPStateDistRatio1to3) "
                             "VALUES (2004, 2, 98, 98765, 0, 0, 3, ") +
                     figure1964 + ", 1.2, 1.2)",
                 std::string("INSERT INTO ") + table + " (" + kKeyColumns + ") VALUES (" +
                     districtKey(98765) + ")"});
        if (base) {
            execute({std::string("INSERT INTO REVCALC (") + kKeyColumns +
                     ", TotBaseRevLt) VALUES (" + districtKey(98765) + ", " + base + ")"});
        }
    }
    // A class line of the district: grade, full period, A, N, F.
    void line(const std::string& values) {
        execute({"INSERT INTO BRL_SD_CSP_NEW (" + std::string(kKeyColumns) +
                 ", GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, "
                 "FRACTION_IN_SESSION) VALUES (" +
                 districtKey(98765) + ", " + values + ")"});
    }
};

struct G48Case {
    const char* name;
    const char* pupilsAndTeachers;  // the grade 'F' line: pupils, 0, teachers; nullptr: none
    const char* figure1964;
    const char* statewide;
    const char* base;  // REVCALC.TotBaseRevLt; nullptr: no row
    std::vector<Expected> expected;
};

const std::vector<Expected> kNoPenalty = {
    {"ClassHandleExcess", 0},  {"FullClassHandleExcess", 0},
    {"ADAFactor", 0},          {"FullClassHandleExcesstimesADAFactor", 0},
    {"StateDistrictRatio", 0}, {"StateDistrictRatiotimes", 0},
    {"BaseRevLt", 0},          {"Penalty", 0},
};

// 3100 pupils and 100 teachers: 31 per teacher, 1.1 above the greater of 25 and 29.9.
TEST_F(ClassSizePenalties, GradesFourToEightPenaltyAboveThePupilsPerTeacherFigures) {
    const G48Case cases[] = {
        // Total 1.1 * 100 = 110 >= 25: 110 / 25 = 4.4 classes, * 25 = 110, RV(110 * 0.9, 0) =
        // 99 ADA, * 1.2 = 118.8, RV(118.8 * 5000, 0) = 594000.
        {"ExcessAboveTheStatewideFigure",
         "3100, 0, 100",
         "25",
         "25",
         "5000",
         {{"PupEnroll", 100},
          {"PupEnroll1964", 25},
          {"AvgExcessEnroll", 1.1},
          {"TotExcesEnroll", 110},
          {"StwideAvgG48Penalty", 25},
          {"ClassHandleExcess", 4.4},
          {"FullClassHandleExcess", 110},
          {"ADAFactor", 0.9},
          {"FullClassHandleExcesstimesADAFactor", 99},
          {"StateDistrictRatio", 1.2},
          {"StateDistrictRatiotimes", 118.8},
          {"BaseRevLt", 5000},
          {"Penalty", 594000}}},
        // 30.2 - 29.9 = 0.3, * 100 = 30, equal to the statewide figure: 1 class, 30, 27 ADA,
        // 32.4, 162000. In binary doubles the total is 29.99999999999972 and no penalty.
        {"ExcessEqualToTheStatewideFigure",
         "3020, 0, 100",
         "25",
         "30",
         "5000",
         {{"AvgExcessEnroll", 0.3},
          {"TotExcesEnroll", 30},
          {"ClassHandleExcess", 1},
          {"FullClassHandleExcesstimesADAFactor", 27},
          {"StateDistrictRatiotimes", 32.4},
          {"Penalty", 162000}}},
        {"ExcessBelowTheStatewideFigure", "3100, 0, 100", "25", "111", "5000", kNoPenalty},
        // 31 - 32 = -1, * 100 = -100, not below -200: the lines are filled (-100 / -200 = 0.5,
        // -100, -90 ADA, -108), but 32 is above the ratio of 31, so no penalty.
        {"RatioBelowThe1964Figure",
         "3100, 0, 100",
         "32",
         "-200",
         "5000",
         {{"AvgExcessEnroll", -1},
          {"ClassHandleExcess", 0.5},
          {"FullClassHandleExcesstimesADAFactor", -90},
          {"StateDistrictRatiotimes", -108},
          {"Penalty", 0}}},
        {"NoGradeFourToEightLine",
         nullptr,
         "25",
         "25",
         "5000",
         {{"PupEnroll", 0}, {"AvgExcessEnroll", 0}, {"TotExcesEnroll", 0}, {"Penalty", 0}}},
        {"NoRevenueLimitRow",
         "3100, 0, 100",
         "25",
         "25",
         nullptr,
         {{"StateDistrictRatiotimes", 118.8}, {"BaseRevLt", 0}, {"Penalty", 0}}},
    };
    for (const G48Case& c : cases) {
        SCOPED_TRACE(c.name);
        inputs("G48CLSPENALTY", c.figure1964, c.statewide, c.base);
        if (c.pupilsAndTeachers) line(std::string("'F', 0, ") + c.pupilsAndTeachers);
        auto rs = worksheet("G48CLSPENALTY");
        ASSERT_TRUE(calc::DispatchCalculation("G48ClsPenalty", rs, nullptr).isTrue());
        expectRow(*rs, c.expected);
    }

    // Without the district's Preload row the 1964 figure cannot be read: line 1 stays.
    execute({"DELETE FROM Preload"});
    auto rs = worksheet("G48CLSPENALTY");
    EXPECT_FALSE(calc::CalcG48CLSPENALTY(rs, nullptr));
    expectRow(*rs, {{"PupEnroll", 100}, {"PupEnroll1964", kNull}});
}

struct KinderCase {
    const char* name;
    std::vector<std::string> lines;  // FULL_PERIOD, A, N, F
    const char* base;
    std::vector<Expected> average;  // GKCLSPENALTYO31
    std::vector<Expected> penalty;  // GKPENALTY
};

TEST_F(ClassSizePenalties, KindergartenClassSizeAverageAndPenalty) {
    const KinderCase cases[] = {
        // (35 * 2 + 30 * 2) / 4 = 32.5, 2 classes above 33: 1.5 * 2 = 3, RV(2.7, 0) = 3,
        // * 5000 = 15000. Excess 2 * 2 = 4: RV(3.6, 0) = 4, * 5000 = 20000.
        {"AverageAbove31",
         {"0, 35, 2, 1", "0, 30, 2, 1"},
         "5000",
         {{"AvgClassEnroll", 32.5},
          {"EnrollmentSize31", 31},
          {"A1minusA2", 1.5},
          {"NoKClassHExEnroll", 2},
          {"A3timesA4", 3},
          {"ADAFactor", 0.9},
          {"A5timesA6", 3},
          {"BaseRevLt", 5000},
          {"Penalty", 15000}},
         {{"EnrollmentSize33", 4},
          {"ADAFactor", 0.9},
          {"A1timesA2", 4},
          {"BaseRevLt", 5000},
          {"Penalty", 20000}}},
        // Average 30: -1 * 2 = -2, RV(-1.8, 0) = -2 kept; the penalty is 0.
        {"AverageBelow31",
         {"0, 35, 2, 1", "0, 25, 2, 1"},
         "5000",
         {{"A1minusA2", -1}, {"A3timesA4", -2}, {"A5timesA6", -2}, {"Penalty", 0}},
         {{"Penalty", 20000}}},
        {"AverageOf31",
         {"0, 31, 3, 1"},
         "5000",
         {{"A1minusA2", 0}, {"Penalty", 0}},
         {{"EnrollmentSize33", 0}, {"Penalty", 0}}},
        {"AverageAbove31WithoutClassesAbove33",
         {"0, 32, 2, 1"},
         "5000",
         {{"A1minusA2", 1}, {"NoKClassHExEnroll", 0}, {"Penalty", 0}},
         {{"Penalty", 0}}},
        // A part-period class of 34 counts among the classes above 33: (70 + 60 + 34) / 5 =
        // 32.8, 1.8 * 3 = 5.4, RV(4.86, 0) = 5, 25000; excess 4 + 0.5 = RV(4.5, 0) = 5,
        // RV(4.5, 0) = 5, 25000.
        {"PartPeriodClassesCount",
         {"0, 35, 2, 1", "0, 30, 2, 1", "1, 34, 1, 0.5"},
         "5000",
         {{"AvgClassEnroll", 32.8}, {"NoKClassHExEnroll", 3}, {"A5timesA6", 5}, {"Penalty", 25000}},
         {{"EnrollmentSize33", 5}, {"A1timesA2", 5}, {"Penalty", 25000}}},
        {"NoRevenueLimitRow",
         {"0, 35, 2, 1", "0, 30, 2, 1"},
         nullptr,
         {{"A5timesA6", 3}, {"BaseRevLt", 0}, {"Penalty", 0}},
         {{"A1timesA2", 4}, {"BaseRevLt", 0}, {"Penalty", 0}}},
    };
    for (const KinderCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"GKCLSPENALTYO31", "GKPENALTY"}) {
            inputs(table, "25", "25", c.base);
            for (const std::string& l : c.lines) line("'K', " + l);
            auto rs = worksheet(table);
            ASSERT_TRUE(calc::DispatchCalculation(table, rs, nullptr).isTrue()) << table;
            expectRow(*rs, std::string(table) == "GKPENALTY" ? c.penalty : c.average);
        }
    }

    // Without the year's parameters the factor cannot be read: the lines before it stay.
    execute({"DELETE FROM Param"});
    auto rs = worksheet("GKPENALTY");
    EXPECT_FALSE(calc::CalcGKPENALTY(rs, nullptr));
    expectRow(*rs, {{"EnrollmentSize33", 4}, {"ADAFactor", kNull}});
}

struct GradeOneToThreeCase {
    const char* name;
    std::vector<std::string> lines;  // FULL_PERIOD, A, N, F
    const char* base;
    std::vector<Expected> expected;
};

TEST_F(ClassSizePenalties, GradesOneToThreePenaltyWhenTheClassesAreLarge) {
    const GradeOneToThreeCase cases[] = {
        // (31 * 2 + 30 * 3) / 5 = 30.4 > 30: excess 2, RV(1.8, 0) = 2, RV(2.4, 0) = 2, 8000.
        {"AverageAbove30",
         {"0, 31, 2, 1", "0, 30, 3, 1"},
         "4000",
         {{"EnrollmentSize30", 2},
          {"ADAFactor", 0.9},
          {"A1timesA2", 2},
          {"StateDistRatio", 1.2},
          {"A3timesA4", 2},
          {"BaseRevLt", 4000},
          {"Penalty", 8000}}},
        // Average (33 + 29 * 4) / 5 = 29.8, but a class of 33: excess 3, RV(2.7, 0) = 3,
        // RV(3.6, 0) = 4, 16000.
        {"ClassAbove32WithAnAverageBelow30",
         {"0, 33, 1, 1", "0, 29, 4, 1"},
         "4000",
         {{"EnrollmentSize30", 3}, {"A3timesA4", 4}, {"Penalty", 16000}}},
        // (31 + 30 * 24) / 25 = 30.04 is 30.0: lines 1 to 6 filled, no penalty.
        {"AverageOf30",
         {"0, 31, 1, 1", "0, 30, 24, 1"},
         "4000",
         {{"EnrollmentSize30", 1}, {"A1timesA2", 1}, {"A3timesA4", 1}, {"Penalty", 0}}},
        {"ClassOf32IsNotLarge",
         {"0, 32, 1, 1", "0, 29, 9, 1"},
         "4000",
         {{"EnrollmentSize30", 2}, {"A3timesA4", 2}, {"Penalty", 0}}},
        // 32.5 is large: excess RV(2.5, 0) = 3, 3, 4, 16000.
        {"ClassOf32AndAHalfIsLarge",
         {"0, 32.5, 1, 1", "0, 29, 9, 1"},
         "4000",
         {{"EnrollmentSize30", 3}, {"A3timesA4", 4}, {"Penalty", 16000}}},
        // Excess 10: 9, RV(10.8, 0) = 11, 44000.
        {"TenPupilsAbove30",
         {"0, 35, 2, 1"},
         "4000",
         {{"A1timesA2", 9}, {"A3timesA4", 11}, {"Penalty", 44000}}},
        {"NoRevenueLimitRow", {"0, 35, 2, 1"}, nullptr, {{"BaseRevLt", 0}, {"Penalty", 0}}},
    };
    for (const GradeOneToThreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        inputs("G13PENALTY", "25", "25", c.base);
        for (const std::string& l : c.lines) line("'O', " + l);
        auto rs = worksheet("G13PENALTY");
        ASSERT_TRUE(calc::DispatchCalculation("g13penalty", rs, nullptr).isTrue());
        expectRow(*rs, c.expected);
    }

    // Two rows, the call standing on the second: both get the figures of its district
    // (98765; Brackenridge, 98711, has no lines).
    execute({std::string("INSERT INTO G13PENALTY (") + kKeyColumns + ") VALUES (" +
             districtKey(98711) + ")"});
    auto rs = worksheet("G13PENALTY");
    rs->MoveLast();
    ASSERT_TRUE(calc::CalcG13PENALTY(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
        expectRow(*rs, {{"EnrollmentSize30", 10}, {"A3timesA4", 11}, {"Penalty", 0}});

    // Without the district's Preload row the ratio cannot be read: lines 1 to 3 of the first row
    // stay, the second row is not reached.
    execute({"DELETE FROM Preload"});
    rs = worksheet("G13PENALTY");
    rs->MoveLast();
    EXPECT_FALSE(calc::CalcG13PENALTY(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    expectRow(*rs, {{"EnrollmentSize30", kNull}});
    rs->MoveFirst();
    expectRow(*rs, {{"A1timesA2", 9}, {"StateDistRatio", kNull}});
}

}  // namespace
