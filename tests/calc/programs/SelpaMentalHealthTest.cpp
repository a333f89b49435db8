// SELPAMENTALHEALTH: the Larchmere County SELPA (10980, 9809001) in 2004 and 2005 and Larchmere
// Unified (98765) in 2004; mental health rate 12.25 in 2004, 99 in 2005.

#include <string>

#include "ProgramsFixture.h"
#include "calc/front/CalculateComponent.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

class SelpaMentalHealth : public ProgramWorksheets {
  protected:
    void SetUp() override {
        ProgramWorksheets::SetUp();
        add("Param", {{"FISCAL_YEAR", "2004"}, {"MentalHealthRate", "12.25"}});
        add("Param", {{"FISCAL_YEAR", "2005"}, {"MentalHealthRate", "99"}});
        selpa(10980, 9809001, "1000.50");
        selpa(98765, 0, "NULL");
        selpa(10980, 9809001, "2000", 2005);
        add("SELPAMENTALHEALTH", leaKey(10980, 9809001));
        add("SELPAMENTALHEALTH", leaKey(98765));
        add("SELPAMENTALHEALTH", leaKey(10980, 9809001, 2, 2005));
        component_.setDoEvents([this] { ++pumped_; });
    }
    void TearDown() override {
        component_.setDoEvents({});
        ProgramWorksheets::TearDown();
    }
    void selpa(long district, long school, const std::string& ada, int year = 2004) {
        add("LeaSelpaParams", {{"FISCAL_YEAR", std::to_string(year)},
                               {"COUNTY_ID", "98"},
                               {"SCHOOL_DISTRICT_ID", std::to_string(district)},
                               {"SCHOOL_ID", std::to_string(school)},
                               {"TotalK12ADA", ada}});
    }
    calc::CalculateComponent component_;
    int pumped_ = 0;
};

// Every row at the rate of the year of the row current on entry (the second), its ADA by its own
// year: 1000.50 * 12.25 = 12256.125 unrounded, a Null ADA a Null amount, 2000 * 12.25 = 24500.
TEST_F(SelpaMentalHealth, EveryRowAtTheRateOfTheRowOnEntry) {
    auto rs = worksheet("SELPAMENTALHEALTH");
    rs->MoveNext();
    ASSERT_TRUE(component_.Calculate("SelpaMentalHealth", rs, nullptr).isTrue());
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_EQ(pumped_, 3);
    rs->MoveFirst();
    expectRow(*rs, {{"PriorYearSelpaTotalAda", 1000.5}, {"MentalHealthRate", 12.25},
                    {"MentalHealthApportionment", 12256.125}});
    rs->MoveNext();
    expectRow(*rs, {{"PriorYearSelpaTotalAda", kNull}, {"MentalHealthRate", 12.25},
                    {"MentalHealthApportionment", kNull}});
    rs->MoveNext();
    expectRow(*rs, {{"PriorYearSelpaTotalAda", 2000}, {"MentalHealthApportionment", 24500}});
}

// Off the rows nothing happens; a row without its SELPA parameters raises the error to the
// caller, the rows before it keep their results and the recordset stays on that row.
TEST_F(SelpaMentalHealth, OffTheRowsNothingAndAMissingRowRaises) {
    auto rs = worksheet("SELPAMENTALHEALTH");
    while (!rs->IsEOF()) rs->MoveNext();
    EXPECT_TRUE(component_.Calculate("SELPAMENTALHEALTH", rs, nullptr).isTrue());
    EXPECT_TRUE(component_.Calculate("SELPAMENTALHEALTH", worksheet("SELPAMENTALHEALTH WHERE 0"),
                                     nullptr).isTrue());
    rs->MoveFirst();
    EXPECT_TRUE(rs->Value("MentalHealthRate").isNull());

    execute({"DELETE FROM LeaSelpaParams WHERE SCHOOL_DISTRICT_ID = 98765"});
    rs = worksheet("SELPAMENTALHEALTH");
    EXPECT_TRUE(component_.Calculate("SELPAMENTALHEALTH", rs, nullptr).isRaised());
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveFirst();
    expectRow(*rs, {{"MentalHealthApportionment", 12256.125}});

    execute({"DELETE FROM Param"});
    EXPECT_TRUE(component_.Calculate("SELPAMENTALHEALTH", worksheet("SELPAMENTALHEALTH"), nullptr)
                    .isRaised());
}

}  // namespace
