// APPRENTICEPGM of Larchmere Unified (98765) and of the county office (10980), period 2:
// allowed hours the lesser of the rounded cap and hours, funding RV(allowed * 4.86), excess
// hours the hours above the cap. RV is RoundValue to 0 decimals.

#include <string>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

class ApprenticePgm : public ProgramWorksheets {
  protected:
    std::shared_ptr<ado::Recordset> run(long district) {
        execute({"DELETE FROM APPRENTICEPGM"});
        add("APPRENTICEPGM", leaKey(district));
        add("APPRENTICEPGM", leaKey(district, 1));
        auto rs = worksheet("APPRENTICEPGM");
        rs->MoveNext();
        EXPECT_TRUE(calc::DispatchCalculation("ApprenticePgm", rs, nullptr).isTrue());
        EXPECT_EQ(rs->AbsolutePosition(), 2);
        rs->MoveFirst();
        return rs;
    }
    void district(const std::string& cap, const std::string& hours) {
        execute({"DELETE FROM DISTRICTLIMITK12", "DELETE FROM ATT_SD"});
        if (cap != "none") add("DISTRICTLIMITK12", leaKey(98765) + Values{{"AppPgmCapHrs", cap}});
        if (hours != "none")
            add("ATT_SD", leaKey(98765) + Values{{"HIGH_APPRENTICE_HR", hours},
                                                 {"ELEM_APPRENTICE_HR", "500"}});
    }
};

TEST_F(ApprenticePgm, DistrictHoursAgainstTheCap) {
    struct Case {
        const char *name, *cap, *hours;
        double pgmCap, pgmHours, allowed, funding, excess;
    };
    const Case cases[] = {
        {"AboveTheCap", "1000.4", "1201", 1000, 1201, 1000, 4860, 201},
        {"BelowTheCap", "1000", "500", 1000, 500, 500, 2430, 0},
        {"AtTheCap", "800", "800", 800, 800, 800, 3888, 0},
        // RV(175 * 4.86 = 850.5) = 851.
        {"HalfGoesUp", "1000", "175", 1000, 175, 175, 851, 0},
        {"NoCapRecord", "none", "300", 0, 300, 0, 0, 300},
        {"EmptyCap", "NULL", "300", 0, 300, 0, 0, 300},
        {"NoHoursRecord", "1000", "none", 1000, 0, 0, 0, 0},
        // The elementary column (500) does not count.
        {"NoHighSchoolHours", "1000", "0", 1000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        district(c.cap, c.hours);
        auto rs = run(98765);
        const std::vector<calctest::Expected> expected = {
            {"PgmCapHr", c.pgmCap},  {"PgmActHr", c.pgmHours}, {"AllowedHr", c.allowed},
            {"FundRatePerHr", 4.86}, {"Funding", c.funding},   {"ExcessHr", c.excess}};
        expectRow(*rs, expected);
        rs->MoveNext();
        expectRow(*rs, expected);
    }
}

// A district id beginning with 10 reads the county office's form O and AttCoe, whose two
// apprentice columns are added; an empty one empties the hours and what follows.
TEST_F(ApprenticePgm, CountyOfficeSources) {
    district("5", "5");
    add("CountyRevenueLimitFormO", leaKey(10980) + Values{{"AppPgmCapHrs", "1000"}});
    add("AttCoe", leaKey(10980) + Values{{"ApprenticeHoursPursuantElementary", "700"},
                                         {"ApprenticeHoursPursuantHigh", "501"}});
    expectRow(*run(10980), {{"PgmCapHr", 1000}, {"PgmActHr", 1201}, {"Funding", 4860},
                            {"ExcessHr", 201}});
    execute({"UPDATE AttCoe SET ApprenticeHoursPursuantHigh = NULL"});
    expectRow(*run(10980), {{"PgmCapHr", 1000}, {"PgmActHr", kNull}, {"AllowedHr", kNull},
                            {"FundRatePerHr", 4.86}, {"Funding", kNull}, {"ExcessHr", kNull}});
    EXPECT_TRUE(calc::CalcAPPRENTICEPGM(worksheet("APPRENTICEPGM WHERE 0"), nullptr));
}

}  // namespace
