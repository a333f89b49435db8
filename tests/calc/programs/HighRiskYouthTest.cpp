// HIGHRISKYOUTHBP of Larchmere Unified (98765), period 2. Rates: first-time offenders 5 an
// academic hour, 2 a non-academic hour, 250 a student year; transitioning youth 4, 1 and 100.
// First-time offenders: 100 academic hours -> 500; 10 + 20 non-academic -> 60; A-8 560;
// 1000 days -> RV2(2.7397) = 2.74 student years -> 685; the least with the grant award cap.
// Transitioning youth: 10 hours -> 40, 5 + 5 -> 10, B-8 50; 182.5 days -> 0.5 -> 50: the tie
// takes B-8. RV2 is RoundValue to 2 decimals.

#include <string>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

std::shared_ptr<ParamCollection> userGroup(const char* group) {
    auto params = std::make_shared<ParamCollection>();
    params->Add(vb::Variant(std::string(group)), "UserGroup");
    return params;
}

class HighRiskYouth : public ProgramWorksheets {
  protected:
    void SetUp() override {
        ProgramWorksheets::SetUp();
        add("Param", {{"FISCAL_YEAR", "2004"},
                      {"HRiskAcaPerHrFT", "5"},
                      {"HRiskNonAcaPerHrFT", "2"},
                      {"HRiskEnrCapFT", "250"},
                      {"HRiskAcaPerHrTY", "4"},
                      {"HRiskNonAcaPerHrTY", "1"},
                      {"HRiskEnrCapTY", "100"}});
        add("HighRiskYouth", leaKey(98765) + Values{{"NumberOfSchDaysFT", "180"},
                                                    {"SuppAcademicHoursFT", "100"},
                                                    {"NonAcademicHoursInsDaysFT", "10"},
                                                    {"NonAcademicHoursNonInsDaysFT", "20"},
                                                    {"DaysOfEnrollmentFT", "1000"},
                                                    {"NumberOfSchDaysTY", "175"},
                                                    {"SuppAcademicHoursTY", "10"},
                                                    {"NonAcademicHoursInsDaysTY", "5"},
                                                    {"NonAcademicHoursNonInsDaysTY", "5"},
                                                    {"DaysOfEnrollmentTY", "182.5"}});
        // The district's Preload row, and one of LEA type 2 that a county run reads.
        preload(3, "1000", "1234.5");
        preload(2, "400", "0");
    }
    void preload(int leaType, const std::string& ft, const std::string& ty) {
        add("Preload", leaKey(98765) + Values{{"ROP", "0"},
                                              {"LEA_TYPE", std::to_string(leaType)},
                                              {"GrantAwardCapFT", ft},
                                              {"GrantAwardCapTY", ty}});
    }
    std::shared_ptr<ado::Recordset> run(const ParamCollectionPtr& params, bool expected = true) {
        execute({"DELETE FROM HIGHRISKYOUTHBP"});
        add("HIGHRISKYOUTHBP", leaKey(98765));
        auto rs = worksheet("HIGHRISKYOUTHBP");
        EXPECT_EQ(calc::DispatchCalculation("HighRiskYouthBP", rs, params).isTrue(), expected);
        return rs;
    }
};

TEST_F(HighRiskYouth, BothGroupsOfADistrictRun) {
    expectRow(*run(userGroup("SchoolDistrict")),
              {{"NumberOfSchDaysFT", 180},         {"FundingSuppAcademicHoursFT", 500},
               {"TotNonAcademicSuppHoursFT", 30},  {"FundingNonAcademicSuppHoursFT", 60},
               {"TotalFundingonHoursFT", 560},     {"DaysOfEnrollmentFT", 1000},
               {"GrantAwardCapFT", 1000},          {"StudentYearsFT", 2.74},
               {"ProgramCapFT", 685},              {"TotalFundingFT", 560},
               {"FundingSuppAcademicHoursTY", 40}, {"TotalFundingonHoursTY", 50},
               {"GrantAwardCapTY", 1234},          {"StudentYearsTY", 0.5},
               {"ProgramCapTY", 50},               {"TotalFundingTY", 50}});
}

// Only "SchoolDistrict" in any case reads the district's Preload row (grant award cap 1000,
// funding 560); anything else, or no entry, the county office's (400, funding 400).
TEST_F(HighRiskYouth, UserGroupChoosesThePreloadRow) {
    struct Case {
        const char* name;
        ParamCollectionPtr params;
        double cap, funding;
    };
    const Case cases[] = {
        {"SchoolDistrict", userGroup("SchoolDistrict"), 1000, 560},
        {"UpperCase", userGroup("SCHOOLDISTRICT"), 1000, 560},
        {"LowerCase", userGroup("schooldistrict"), 1000, 560},
        {"County", userGroup("County"), 400, 400},
        {"WithABlank", userGroup("School District"), 400, 400},
        {"NoEntry", std::make_shared<ParamCollection>(), 400, 400},
        {"NoParams", nullptr, 400, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRow(*run(c.params), {{"GrantAwardCapFT", c.cap}, {"TotalFundingFT", c.funding}});
    }
}

// The enrolment cap below the others (730 days: 2 years, 500); a cap of 1235.5 rounds to 1236;
// without a Preload row both caps are 0. A row without its HighRiskYouth record fails.
TEST_F(HighRiskYouth, CapsAndMissingRecords) {
    execute({"UPDATE HighRiskYouth SET DaysOfEnrollmentFT = 730",
             "UPDATE Preload SET GrantAwardCapTY = 1235.5"});
    expectRow(*run(userGroup("SchoolDistrict")),
              {{"StudentYearsFT", 2}, {"ProgramCapFT", 500}, {"TotalFundingFT", 500},
               {"GrantAwardCapTY", 1236}});
    execute({"DELETE FROM Preload"});
    expectRow(*run(nullptr), {{"GrantAwardCapFT", 0}, {"TotalFundingFT", 0},
                              {"GrantAwardCapTY", 0}, {"TotalFundingTY", 0}});
    EXPECT_TRUE(calc::CalcHIGHRISKYOUTHBP(worksheet("HIGHRISKYOUTHBP WHERE 0"), nullptr));
    execute({"DELETE FROM HighRiskYouth"});
    run(nullptr, false);
}

}  // namespace
