// CTYCDS of the county office. Param: JuvStateAvg 5000, DayOpFactor 100, AppWaiverFactor 1,
// AddFudnRate 4000, CommDaySchlFact 3000, IncentiveRate 2, CdsStateProrationFactor 0.9.
// AttCoe: expelled 1 + 1, all other 2 + 1, expelled 5th hour 0.5 + 0.5, 6th 0.5 + 0.5, 7th-hour
// pupil hours 100 + 50, 8th 20 + 30, other pupils' 5th hour 1 + 0, 6th 0.5 + 0.5.
// scicsADA: line 21 0.5, line 23 1, line 30 0.25, line 40 9 (not a community day school line).
// SciCs: 7th hour 10, 8th 5 + 5. Form O: waiver 40000, 400 days. CdsSd: a district with cap 10
// over ADA 8 counts, one with cap 5 = ADA 5 does not.
//   ManExpCDS 2.5, AllOthCDS 4, TotCDSADA 6.5, TotCDSRevLtFund 32500
//   P-2: AppWai 40000, WaiFund 0, CDSRevLtFund 40000 - 32500 = 7500
//   Annual: WaiFundDayOfOp 400 * 100 = 40000 = AppWai, WaiFund 40000, CDSRevLtFund 7500
//   CtyADAFundCap 10 - 8 = 2, MaxAddlnFund 8000; MultTotMandExpADA (1 + 1) * 3000 = 6000;
//   TotAllOtADA 1.25 + 1 = 2.25, MultTotAllOthADAByFact 6750; AddlnFund 12750, capped 8000;
//   7th/8th hours 160 + 60 = 220, incentive 440; CDSAddlnFund 7500 + 8000 + 440 = 15940
//   MandNotDeficit: pass 2 RV(8000 / 12750, 7) = 0.627451 * 6000 = 3764.706, replaced by pass 3:
//   RV(6000 + 7500 / 6.5 * 2.5 = 8884.615..., 0) = 8885
//   CDSSubToDeficit 7055, AdjCDSFunding RV(6349.5) = 6350, total RV(15235) = 15235
// Without the waiver (no form O): CDSRevLtFund 0, pass 3 does not apply: MandNotDeficit 3764.706;
//   CDSAddlnFund 8440, CDSSubToDeficit 4675.294, AdjCDSFunding RV(4207.7646) = 4208, total 7973.

#include <string>

#include "CountyFixture.h"
#include "calc/county/County.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace countytest;

// SetUp stores the rates, inputs() the reported figures of one period, and run() adds a base row.
// Unlike the run() of the CTYBTS tests, this one does not calculate, so each test can check
// success or failure itself.
class CountyCommunityDaySchool : public CountyWorksheets {
  protected:
    void SetUp() override {
        CountyWorksheets::SetUp();
        // Names and values pair up by position. DayOpFactor 100 turns the 400 days of form O into
        // 40000, equal to the approved waiver amount.
        param(
            "JuvStateAvg, DayOpFactor, AppWaiverFactor, AddFudnRate, CommDaySchlFact, "
            "IncentiveRate, CdsStateProrationFactor",
            "5000, 100, 1, 4000, 3000, 2, 0.9");
    }
    // Only inserts, so calling it again for the same period needs the tables emptied first.
    // expelledElementary is pasted in as SQL text, which lets a test pass "NULL".
    void inputs(int period, bool formO = true, const char* expelledElementary = "1") {
        const std::string key = officeKey(period);
        // The period is needed by itself for rows that do not belong to the office's own key:
        // those of schools 9801 and 9802 and of the two districts.
        const std::string p = std::to_string(period);
        execute({std::string("INSERT INTO ATTCOE (") + kKeyColumns +
                     ", MandatoryExpelledPupilsElementary, MandatoryExpelledPupilsHigh, "
                     "AllOtherPupilsElementary, AllOtherPupilsHigh, Th5hourADAElementary1, "
                     "Th5hourADAHigh1, Th6hourADAElementary1, Th6hourADAHigh1, "
                     "Th7hourADAElementary, Th7hourADAHigh, Th8hourADAElementary, Th8hourADAHigh, "
                     "Th5hourADAElementary2, Th5hourADAHigh2, Th6hourADAElementary2, "
                     "Th6hourADAHigh2) VALUES (" +
                     key + ", " + expelledElementary +
                     ", 1, 2, 1, 0.5, 0.5, 0.5, 0.5, 100, 50, 20, 30, 1, 0, 0.5, 0.5)",
                 "INSERT INTO SCICSADA (" + std::string(kKeyColumns) +
                     ", SNO, ADAADJUSTMENTKEY, TOTALADJUSTADA) VALUES (2004, " + p +
                     ", 98, 10980, 9801, 21, 'A-21', 0.5), (2004, " + p +
                     ", 98, 10980, 9801, 23, 'A-23', 1), (2004, " + p +
                     ", 98, 10980, 9802, 30, 'A-30', 0.25), (2004, " + p +
                     ", 98, 10980, 9801, 40, 'A-40', 9)",
                 "INSERT INTO SCICS (" + std::string(kKeyColumns) +
                     ", Th7hourADAElementary, Th7hourADAHigh, Th8hourADAElementary, "
                     "Th8hourADAHigh) VALUES (2004, " +
                     p + ", 98, 10980, 9801, 10, 0, 5, 5)",
                 "INSERT INTO CDSSD (" + std::string(kKeyColumns) +
                     ", CommDaySchCap, ADA5thHour, ADA6thHour) VALUES (2004, " + p +
                     ", 98, 98765, 0, 10, 8, 1), (2004, " + p + ", 98, 98733, 0, 5, 5, 1)"});
        // Without form O there is no row at all, rather than a row with a zero amount.
        if (formO)
            execute({std::string("INSERT INTO CountyRevenueLimitFormO (") + kKeyColumns +
                     ", ApprovedWaiverAmount, DaysofOperation) VALUES (" + key + ", 40000, 400)"});
    }
    std::shared_ptr<ado::Recordset> run(int period) {
        baseRows("CTYCDS", {officeKey(period)});
        return worksheet("CTYCDS");
    }
};

// Figures that depend on neither the waiver nor the period. The hours come from two tables: 100 +
// 50 + 10 = 160 for the 7th and 20 + 30 + 5 + 5 = 60 for the 8th. TotAddlnFund5th6th is the
// smaller of AddlnFund 12750 and MaxAddlnFund 8000; the reduction matters later, as it sets the
// share applied to the expelled pupils' 6000.
const std::vector<Expected> kCommon = {{"ManExpCDS", 2.5},
                                       {"AllOthCDS", 4},
                                       {"MandExp5thHr", 1},
                                       {"MandExp6thHr", 1},
                                       {"NumPup7thHr", 160},
                                       {"NumPup8thHr", 60},
                                       {"TotCDSADA", 6.5},
                                       {"JuvStateAvg", 5000},
                                       {"TotCDSRevLtFund", 32500},
                                       {"DayOfOp", 100},
                                       {"RevLtFund", 32500},
                                       {"TotElemHighUnif", 10},
                                       {"CDSADAGenDist", 8},
                                       {"CtyADAFundCap", 2},
                                       {"AddFudnRate", 4000},
                                       {"MaxAddlnFund", 8000},
                                       {"TotMandExpADA", 2},
                                       {"CommDaySchlFact", 3000},
                                       {"MultTotMandExpADA", 6000},
                                       {"AllADA5thHr", 1.25},
                                       {"AllADA6thHr", 1},
                                       {"TotAllOtADA", 2.25},
                                       {"CommDaySchlAddlnFund", 4000},
                                       {"MultTotAllOthADAByFact", 6750},
                                       {"AddlnFund", 12750},
                                       {"TotAddlnFund5th6th", 8000},
                                       {"Tot6thHrInstDay", 220},
                                       {"AftFull6thHrFundFact", 2},
                                       {"TotAftFull6thHourInstDay", 440},
                                       {"StateProrationFactor", 0.9}};

// A named function, because the cases pass plain brace lists, which can initialise a parameter but
// cannot be an operand of +. The first list is copied, so kCommon stays unchanged across the
// cases.
std::vector<Expected> with(std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(CountyCommunityDaySchool, FundingWithAndWithoutTheWaiver) {
    struct Case {
        const char* name;
        int period;
        bool formO;
        std::vector<Expected> expected;
    };
    // Shared by both periods, as each starts from 40000. The steps build on each other: 7500 +
    // 8000 + 440 = 15940, less 8885 leaves 7055, of which 0.9 is 6349.5, rounded to 6350, and 8885
    // + 6350 = 15235. Only the part beyond MandNotDeficit is prorated.
    const std::vector<Expected> waived = {{"CDSRevLtFund", 7500},   {"CDSAddlnFund", 15940},
                                          {"MandNotDeficit", 8885}, {"CDSSubToDeficit", 7055},
                                          {"AdjCDSFunding", 6350},  {"TotCommDaySchlAddln", 15235}};
    // Form O has 400 days in the P2 case too, yet the day figures stay 0 there, so the period
    // decides whether they are used. In NoFormO the share 8000 / 12750 is rounded to seven places
    // before it multiplies 6000, which gives 3764.706 and not 3764.70588. The total is rounded
    // last: 3764.706 + 4208 = 7972.706, so 7973.
    const Case cases[] = {
        {"P2", 2, true,
         with(with(kCommon, waived),
              {{"AppWai", 40000}, {"SumofDayofOp", 0}, {"WaiFundDayOfOp", 0}, {"WaiFund", 0}})},
        {"Annual", 3, true,
         with(with(kCommon, waived), {{"AppWai", 40000},
                                      {"SumofDayofOp", 400},
                                      {"WaiFundDayOfOp", 40000},
                                      {"WaiFund", 40000}})},
        {"NoFormO", 2, false,
         with(kCommon, {{"AppWai", 0},
                        {"WaiFund", 0},
                        {"CDSRevLtFund", 0},
                        {"CDSAddlnFund", 8440},
                        {"MandNotDeficit", 3764.706},
                        {"CDSSubToDeficit", 4675.294},
                        {"AdjCDSFunding", 4208},
                        {"TotCommDaySchlAddln", 7973}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // P2 and NoFormO use the same period, so a form O row left from the first case would give
        // the last one a waiver, and leftover attendance would add to its sums.
        for (const char* table :
             {"ATTCOE", "SCICSADA", "SCICS", "CDSSD", "CountyRevenueLimitFormO"})
            execute({std::string("DELETE FROM ") + table});
        inputs(c.period, c.formO);
        auto rs = run(c.period);
        // An ASSERT here ends the whole test, so the cases after a failed calculation are not
        // tried.
        ASSERT_TRUE(calc::DispatchCalculation("CTYCDS", rs, nullptr).isTrue());
        expectRow(*rs, c.expected);
    }
}

// inputs() is not called, so no report exists, and that counts as 0 rather than as a failure.
// TotCDSADA and AddlnFund are divisors in the MandNotDeficit passes; with both at 0 the result has
// to be 0 and not an error.
TEST_F(CountyCommunityDaySchool, NothingReportedGivesZeros) {
    auto rs = run(2);
    ASSERT_TRUE(calc::CalcCTYCDS(rs, nullptr));
    expectRow(*rs, {{"ManExpCDS", 0},
                    {"NumPup7thHr", 0},
                    {"TotCDSADA", 0},
                    {"TotCDSRevLtFund", 0},
                    {"CDSRevLtFund", 0},
                    {"CtyADAFundCap", 0},
                    {"MaxAddlnFund", 0},
                    {"AddlnFund", 0},
                    {"TotAddlnFund5th6th", 0},
                    {"CDSAddlnFund", 0},
                    {"MandNotDeficit", 0},
                    {"TotCommDaySchlAddln", 0}});
}

// An expelled pupils' ADA left empty cannot be summed exactly: the worksheet fails.
TEST_F(CountyCommunityDaySchool, AnEmptyExpelledAdaFails) {
    // The row exists but one value is Null, unlike the test above where the row itself is absent.
    // CTYBTS treats a Null expelled ADA differently and reads it as 0.
    inputs(2, true, "NULL");
    auto rs = run(2);
    EXPECT_FALSE(calc::CalcCTYCDS(rs, nullptr));
}

}  // namespace
