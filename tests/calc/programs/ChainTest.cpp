// The program worksheets of Larchmere Unified (98765) in the order of the district run at Annual,
// each step as the batch step does it (the district's row added, calculated, saved), ending in
// the apportionment summary, which reads what the steps stored. The district revenue limit is a
// stored row: StPortRevLt 1000.
//   GATE: 2000 prior-year P-2 ADA at 60 = 120000 over RV(50 * 2000) = 100000; times 0.9 = 108000.
//   Adult education: the worked example of the worksheet, total 299.
//   Apprenticeship: cap RV(1000.4) = 1000 of 1201 hours at 4.86 = 4860.
//   Summary: 1000 + 108000 + 299 + 4860 = 114159.

#include <string>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"
#include "interfaces/UserGroups.h"
#include "vb/Conversion.h"

namespace {

using namespace programstest;

// Checks that the worksheets fit together through the database: SetUp stores only inputs, each
// step saves its result, and the next step reads it from the tables rather than from memory.
class ProgramChain : public ProgramWorksheets {
  protected:
    void SetUp() override {
        ProgramWorksheets::SetUp();
        add("Param", {{"FISCAL_YEAR", "2004"},
                      {"GATEStateWidePerADAAmt", "60"},
                      {"GATEMinFundGuarantee", "0"},
                      {"GATEDeficitFactor", "0.9"},
                      {"MaxAdltRevLtFactor", "26"},
                      {"EstAddColaAmtPerAda", "0.5"},
                      {"AllowGthFactor", "0.1"},
                      {"OSBApproveGthADA", "1"},
                      {"AeSdStateProrationFactor", "0.9"},
                      {"HRiskAcaPerHrFT", "5"}});
        // Keyed with the default period of leaKey, unlike the rows below, which carry period 3
        // because the steps select on it.
        add("Preload", leaKey(98765) + Values{{"ROP", "0"},
                                              {"LEA_TYPE", "3"},
                                              {"GATE1999_00PerADA", "50"},
                                              {"GATE_PYP2ADA_District", "2000"},
                                              {"GATE_PYP2ADA_Charter", "0"},
                                              {"Allow1998_99", "0"},
                                              {"PYAdltBaseRevLt", "25"},
                                              {"StatutoryAdultCapAda", "10"},
                                              {"StatutoryAdultCapAda2", "0"},
                                              {"StatutoryAdultCapAda3", "0"}});
        const Values annual = leaKey(98765, 0, 3);
        // This row and the DISTRICTLIMITK12 row each serve two worksheets: the apprentice hours
        // 1201 and their cap 1000.4 stand beside adult education inputs.
        add("ATT_SD", annual + Values{{"HIGH_ADULT_EDU_CONCURR", "5"},
                                      {"HIGH_ADULT_EDU_NOT_CONCURR", "6"},
                                      {"HIGH_ADULT_STU_18TH_FULL_STUDY", "2.345"},
                                      {"HIGH_ADA_ORVWORK2", "0.6"},
                                      {"HIGH_APPRENTICE_HR", "1201"}});
        add("DISTRICTLIMITK12", annual + Values{{"AdltPgADA", "0.504"}, {"AppPgmCapHrs", "1000.4"}});
        add("HighRiskYouth", annual + Values{{"SuppAcademicHoursFT", "10"}});
        // No step calculates this row, and the summary of a district fails without it, so it has
        // to be stored here.
        add("DistRevLt", annual + Values{{"StPortRevLt", "1000"}});
    }
    // The name serves both as the table to select from and as the calculation to dispatch, so it
    // must be valid as both.
    void step(const std::string& table, const ParamCollectionPtr& params = nullptr) {
        SCOPED_TRACE(table);
        auto rs = rows("SELECT * FROM " + table +
                       " WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 3 AND COUNTY_ID = 98 AND "
                       "SCHOOL_DISTRICT_ID = 98765 AND SCHOOL_ID = 0");
        // The row has to exist before the calculation: AppSummary and ApprenticePgm succeed on an
        // empty recordset, so a missing row would pass unnoticed and store nothing.
        if (rs->IsBOF() && rs->IsEOF()) {
            rs->AddNew();
            for (const auto& [column, value] : leaKey(98765, 0, 3))
                rs->setValue(column, vb::Variant(vb::CLng(vb::Variant(value))));
            rs->Update();
        }
        // A failed assertion leaves only this function: UpdateBatch is skipped, but the test goes
        // on to its next step.
        ASSERT_TRUE(calc::DispatchCalculation(table, rs, params).isTrue());
        rs->UpdateBatch();
    }
};

TEST_F(ProgramChain, DistrictRunEndsInTheSummaryOfWhatItStored) {
    auto district = std::make_shared<ParamCollection>();
    district->Add(vb::Variant(std::string(usergroups::kSchoolDistrict)), usergroups::kKey);
    step("HighRiskYouthBP", district);
    step("GateProcess");
    step("AeSd");
    step("ApprenticePgm");
    // Has to come last. A worksheet not yet stored counts as 0 instead of failing: with AeSd run
    // after it, AdltEd would be 0 and TotalApp 114159 - 299 = 113860.
    step("AppSummary");
    // Read afresh from the table, so the expectations cover what was saved. CoreAcc and the block
    // grant are 0 since nothing here stores supplemental instruction or charter rows.
    auto summary = worksheet("APPSUMMARY");
    expectRow(*summary, {{"DistRevLt", 1000},
                         {"Gate", 108000},
                         {"AdltEd", 299},
                         {"ApprenticeAllowance", 4860},
                         {"CoreAcc", 0},
                         {"CharterBlkGrntGenPurp", 0},
                         {"TotalApp", 114159}});
}

}  // namespace
