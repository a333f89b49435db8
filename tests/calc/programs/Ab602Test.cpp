// AB602 of the Larchmere County SELPA (10980, 9809001), an open SELPA of the directory.

#include <string>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

const Values kSelpaKey = {{"FISCAL_YEAR", "2004"},
                          {"COUNTY_ID", "98"},
                          {"SCHOOL_DISTRICT_ID", "10980"},
                          {"SCHOOL_ID", "9809001"}};

class Ab602 : public ProgramWorksheets {
  protected:
    void SetUp() override {
        ProgramWorksheets::SetUp();
        add("Param", {{"FISCAL_YEAR", "2004"},
                      {"SelpaAB602NSSADAThreshold", "150"},
                      {"SelpaAB602LowIncidenceRate", "700"},
                      {"MentalHealthRate", "20"}});
        add("Param", {{"FISCAL_YEAR", "2005"}, {"MentalHealthRate", "99"}});
    }
    void selpa(const Values& values) {
        execute({"DELETE FROM LeaSelpaParams"});
        add("LeaSelpaParams", kSelpaKey + values);
    }
    void row(int period, const Values& inputs) { add("AB602", leaKey(10980, 9809001, period) + inputs); }
    std::shared_ptr<ado::Recordset> run(bool expected = true) {
        auto rs = worksheet("AB602");
        EXPECT_EQ(calc::DispatchCalculation("Ab602", rs, nullptr).isTrue(), expected);
        return rs;
    }
};

// A growing SELPA (A1 1250 over A5 1000), not a necessary small one. By hand:
// A4 1250, A5 1000; A8 5000 * 2.41 / 100 = 120.5, A9 5120.5; A18 1000000, A19 1000, A20 1000000;
// A24 900000, A25 100000, A28 = A85 = 0.5 * 100000; A29 1000 * 10; A31 900 * 120.5 = 108450,
// A32 12.05, A33 12050, A34 120500, A36 60250; A37 250, A38 1280125, A39 512.05, A40 128012.5,
// A41 1408137.5, A45 = A41 * 0.01 = 14081.375; A46 5632.55, A47 120.5 + 1000 + 12.05 - 100 =
// 1032.55, A48 = A46 - A9 = 512.05, A49 = 512.05 * 1000, A51 102410; A53 10 * 1.0241 = 10.241,
// A55 0, A59 1250 * 10.241 = 12801.25, A62 = A61 6400.625; A65 3 * 700; out of home 5000 * 0.8;
// current-year funding 900000 + 50000 + 60250 + 14081.375; mental health 20 * 900;
// A76 10000 + 60250 + 14081.375 + 50000 + 102410 = 236741.375;
// A84 236741.375 + 6400.625 + 2100 + 4000 + 18000 = 267242, at Annual + 1024331.375.
// The Annual row and a row with an empty A27 take the first row's sources.
TEST_F(Ab602, LinesOfAGrowingSelpaInEachPeriod) {
    selpa({{"TotalK12ADA", "900"},       {"TotalADA", "1000"},        {"Str", "5000"},
           {"SupplementtoBaseRate", "10"}, {"IncidenceMultiplier", "0.1"},
           {"AllFundsEntitlement", "900000"}, {"SuppBase", "50000"}, {"COLAperK12ADA", "40000"},
           {"DecGrowth", "10000"},       {"BaseRate0203", "0"},       {"BaseRate", "500"},
           {"SuppEq200102", "100"},      {"PSRSRate", "10"},          {"LowIncidence", "3"},
           {"PyFunding", "0"},           {"NPSECPEntitlement", "1000"}});
    add("SelpaOutOfHomeReport", leaKey(10980, 9809001) + Values{{"Total", "5000"}});
    add("SelpaOutOfHomeReport", leaKey(10980, 9809001, 3) + Values{{"Total", "999999"}});
    const Values inputs = {{"A1", "1250"}, {"A21", "500000"}, {"A22", "300000"}, {"A23", "100000"},
                           {"A27", "0.5"}, {"A35", "0.5"},    {"A44", "0.01"},   {"A50", "0.2"},
                           {"A57", "1"},   {"A60", "0.5"},    {"A70", "0.5"},
                           {"OutOfHomeProration", "0.8"}};
    row(2, inputs);
    row(3, inputs);
    Values emptyA27 = inputs;
    emptyA27[4].second = "NULL";
    add("AB602", leaKey(10980, 9809001, 1, 2005) + emptyA27);
    auto rs = run();
    expectRow(*rs, {{"A4", 1250},       {"A5", 1000},        {"A7", 2.41},       {"A8", 120.5},
                    {"A9", 5120.5},     {"A18", 1000000},    {"A19", 1000},      {"A20", 1000000},
                    {"A24", 900000},    {"A25", 100000},     {"A26", 0},         {"A28", 50000},
                    {"A85", 50000},     {"A29", 10000},      {"A31", 108450},    {"A34", 120500},
                    {"A36", 60250},     {"A37", 250},        {"A41", 1408137.5}, {"A42", 0},
                    {"A43", 0},         {"A45", 14081.375},  {"A46", 5632.55},   {"A47", 1032.55},
                    {"A48", 512.05},    {"A49", 512050},     {"A51", 102410},    {"A53", 10.241},
                    {"A54", 150},       {"A55", 0},          {"A59", 12801.25},  {"A62", 6400.625},
                    {"A65", 2100},      {"OutOfHomeEntitlement", 5000},
                    {"OutOfHomeApportionment", 4000},        {"PyFundingNssDeclining", 0},
                    {"CyFundingNssDeclining", 1024331.375},  {"AdjustmentNssDeclining", 0},
                    {"MentalHealthApportionment", 18000},    {"A71", 500},
                    {"A76", 236741.375}, {"A80", 0},         {"A84", 267242}});
    rs->MoveNext();
    expectRow(*rs, {{"OutOfHomeEntitlement", 5000}, {"A80", 1024331.375}, {"A84", 1291573.375}});
    rs->MoveNext();
    expectRow(*rs, {{"MentalHealthApportionment", 18000}, {"A28", kNull}, {"A85", kNull},
                    {"A76", kNull}, {"CyFundingNssDeclining", kNull},
                    {"AdjustmentNssDeclining", 0}, {"A84", kNull}});
}

// A necessary small SELPA in decline: A4 120 below A5 130, A42 -10, A43 -10 * 100 = -1000 = A45;
// A55 150 - 120 = 30; the current-year funding -1000 below the prior year's 5000: the
// adjustment RV(0.4 * -1000, 2) = -400; prior-year funding not above it: 0. Without the flag
// A55 and the prior-year line are 0. No out-of-home row: 0. A BaseRate0203 replaces A19.
TEST_F(Ab602, NecessarySmallSelpaInDecline) {
    struct Case {
        const char* name;
        const char* flag;
        const char* pyFunding;
        double a55, py, adjustment;
    };
    const Case cases[] = {
        {"Declining", "-1", "5000", 30, 5000, -400},
        {"PriorYearNotAbove", "-1", "-1000", 30, -1000, 0},
        // Without the flag the prior-year line is 0, still above -1000.
        {"NotNecessarySmall", "0", "5000", 0, 0, -400},
        {"NoFlag", "NULL", "5000", 0, 0, -400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute({std::string("UPDATE QVN_LEAS SET NSSELPA = ") + c.flag +
                     " WHERE SCHOOL_ID = 9809001",
                 "DELETE FROM AB602"});
        selpa({{"TotalK12ADA", "100"}, {"TotalADA", "130"}, {"Str", "0"},
               {"SupplementtoBaseRate", "0"}, {"IncidenceMultiplier", "0"},
               {"AllFundsEntitlement", "0"}, {"SuppBase", "0"}, {"COLAperK12ADA", "0"},
               {"DecGrowth", "0"}, {"BaseRate0203", "7"}, {"BaseRate", "100"},
               {"SuppEq200102", "0"}, {"PSRSRate", "0"}, {"LowIncidence", "0"},
               {"PyFunding", c.pyFunding}, {"NPSECPEntitlement", "0"}});
        row(2, {{"A1", "120"}, {"A21", "0"}, {"A22", "0"}, {"A23", "0"}, {"A27", "0"},
                {"A35", "0"}, {"A44", "0"}, {"A50", "0"}, {"A57", "0"}, {"A60", "0"},
                {"A70", "0"}, {"OutOfHomeProration", "0.5"}});
        auto rs = run();
        expectRow(*rs, {{"A19", 7},
                        {"A42", -10},
                        {"A43", -1000},
                        {"A45", -1000},
                        {"A55", c.a55},
                        {"OutOfHomeEntitlement", 0},
                        {"OutOfHomeApportionment", 0},
                        {"PyFundingNssDeclining", c.py},
                        {"AdjustmentNssDeclining", c.adjustment},
                        {"A83", c.adjustment}});
    }
}

TEST_F(Ab602, MissingSourcesFailAndAnEmptyRecordsetSucceeds) {
    EXPECT_TRUE(calc::CalcAB602(worksheet("AB602"), nullptr));
    row(2, {{"A1", "100"}});
    // No SELPA parameters: nothing is written.
    expectRow(*run(false), {{"A2", kNull}});
    // No Param row: the lines up to A53 are written.
    selpa({{"TotalK12ADA", "100"}, {"PSRSRate", "10"}});
    execute({"DELETE FROM Param WHERE FISCAL_YEAR = 2004"});
    expectRow(*run(false), {{"A2", 100}, {"A53", 10.241}, {"A54", kNull}});
}

}  // namespace
