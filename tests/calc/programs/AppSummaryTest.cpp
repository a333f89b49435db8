// APPSUMMARY of Larchmere Unified (98765), of its directly funded charter school Sycamore Ridge
// (9801001) and of the county office (10980, county-wide), period 2. The district's other
// charter schools 9802004 and 9802005 are taken as not directly funded. Stored worksheet amounts:
//   DistRevLt 1000 (and 500 of Brackenridge 98711); BlkFund 500 (9801001), 300, 200;
//   BlkFundEhs 100 (9801001), 50 (9802004); CatBlkFund 99 (9801001), 40 (9802004);
//   CatBlkFundEhs 7 (9801001); SuppIns district row 100/10/20/30/40, the charter's own row
//   1/2/3/4/5 (core, remedial, promotion, reading, algebra); ApprenticePgm 60, CdsSd 70,
//   GateProcess 80, SchA 90, AeSD 110, AB602 120, InfantFundingBP 617.25 + 617.25,
//   HandicappedRocpProcess 130, fundstr 25, basic aid choice 140, supplemental funding 1500
//   against the supplemental charter amount 900; the county office's CtyRevLmt 10000,
//   CTYSUPPINS 1000/200 LaCourt/400 reading/300 remedial, ApprenticePgm 5, CtyCDS 7,
//   RocpAllSmall 11, RocpAll 22, COUNTYADULTED 33.

#include <string>
#include <tuple>

#include "ProgramsFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/programs/Programs.h"

namespace {

using namespace programstest;

class AppSummary : public ProgramWorksheets {
  protected:
    void SetUp() override {
        ProgramWorksheets::SetUp();
        execute({"UPDATE QVN_LEAS SET CharterFundingType = 'N' WHERE SCHOOL_ID IN (9802004, 9802005)"});
        const auto amount = [&](const char* table, long district, long school, const char* column,
                                const char* value) {
            add(table, leaKey(district, school) + Values{{column, value}});
        };
        amount("DistRevLt", 98765, 0, "StPortRevLt", "1000");
        amount("DistRevLt", 98711, 0, "StPortRevLt", "500");
        amount("BlkFund", 98765, 9801001, "STTotStAid", "500");
        amount("BlkFund", 98765, 9802004, "STTotStAid", "300");
        amount("BlkFund", 98765, 9802005, "STTotStAid", "200");
        amount("BlkFundEhs", 98765, 9801001, "STTotStAid", "100");
        amount("BlkFundEhs", 98765, 9802004, "STTotStAid", "50");
        amount("CatBlkFund", 98765, 9801001, "STTotCatBlkFund", "99");
        amount("CatBlkFund", 98765, 9802004, "STTotCatBlkFund", "40");
        amount("CatBlkFundEhs", 98765, 9801001, "STTotCatBlkFund", "7");
        add("SUPPINS", leaKey(98765) + Values{{"TotCoreFundAdj", "100"},
                                              {"TotalRemedialFund", "10"},
                                              {"TotE", "20"},
                                              {"TotCoreFundAdjC3", "30"},
                                              {"TotCoreFundAdjD", "40"}});
        add("SUPPINS", leaKey(98765, 9801001) + Values{{"TotCoreFundAdj", "1"},
                                                       {"TotalRemedialFund", "2"},
                                                       {"TotE", "3"},
                                                       {"TotCoreFundAdjC3", "4"},
                                                       {"TotCoreFundAdjD", "5"}});
        amount("APPRENTICEPGM", 98765, 0, "Funding", "60");
        amount("APPRENTICEPGM", 10980, 0, "Funding", "5");
        amount("CdsSd", 98765, 0, "TotCommDayAdlFund", "70");
        amount("GATEPROCESS", 98765, 0, "AdjustDistFunding", "80");
        add("SchA", leaKey(98765) + Values{{"ROP", "1"}, {"ROP_DISTRICT", "98765"}, {"RevLt", "90"}});
        amount("AESD", 98765, 0, "TotalAdEdBlkEntit", "110");
        amount("AB602", 98765, 0, "A84", "120");
        for (const char* member : {"98711", "98722"})
            add("INFANTFUNDINGBP", leaKey(98765) + Values{{"SelpaAuDist", member},
                                                          {"SelpaAuDistSchoolId", "0"},
                                                          {"C17", "617.25"}});
        amount("HANDICAPPEDROCPPROCESS", 98765, 0, "HRocpTot", "130");
        amount("fundstr", 98765, 0, "TotCoeTrans", "25");
        // Basic aid choice and supplemental charter amounts by residence: 70 + 70, 400 + 500.
        for (const auto& [residence, choice, supplement] :
             {std::tuple{"98711", "70", "400"}, std::tuple{"98722", "70", "500"}}) {
            const Values res = {{"RES_COUNTY_ID", "98"}, {"RES_SCHOOL_DISTRICT_ID", residence}};
            add("BasicAidChoiceCalculation",
                leaKey(98765) + res + Values{{"BasicAidChoiceRevenue", choice}});
            add("BasicAidSupplementCalculation",
                leaKey(98765) + res + Values{{"BasicAidChoiceRevenue", supplement}});
        }
        amount("BasicAidSupplementFunding", 98765, 0, "AdjCalc", "1500");
        amount("CtyRevLmt", 10980, 0, "GrandTotal", "10000");
        add("CTYSUPPINS", leaKey(10980) + Values{{"TotCoreFundAdj", "1000"},
                                                 {"TotCoreFundAdjLaCourt", "200"},
                                                 {"TotCoreFundAdjC", "400"},
                                                 {"TotRetnFund", "300"}});
        amount("CtyCDS", 10980, 0, "CDSAddlnFund", "7");
        add("RocpAllSmall", leaKey(10980) + Values{{"ROP", "1"}, {"ROCPRevenueLimit", "11"}});
        add("RocpAll", leaKey(10980) + Values{{"ROP", "1"}, {"ROCPRevenueLimit", "22"}});
        amount("COUNTYADULTED", 10980, 0, "AdultEdRevAdjusted", "33");
    }
    std::shared_ptr<ado::Recordset> run(long district, long school, bool expected = true) {
        execute({"DELETE FROM APPSUMMARY"});
        add("APPSUMMARY", leaKey(district, school));
        auto rs = worksheet("APPSUMMARY");
        EXPECT_EQ(calc::DispatchCalculation("AppSummary", rs, nullptr).isTrue(), expected);
        return rs;
    }
};

// Block grants: the district counts its charter schools that are not directly funded, and every
// one in BlkFundEhs: 200 + 300 + 100 + 50 = 650, categorical 40; the county office its county's
// rows: 1000 + 150, 146; the charter school its own rows: 500 + 100, 99 + 7. The district's
// supplemental instruction sums its rows, the charter school's own among them; the county office
// adds the county office's CTYSUPPINS. InfantFundingBP 1234.5 rounds to 1235. Each total adds
// the columns and subtracts the transfer of 25.
TEST_F(AppSummary, EachKindOfRow) {
    struct Case {
        const char* name;
        long district, school;
        std::vector<calctest::Expected> expected;
    };
    const Case cases[] = {
        {"District", 98765, 0,
         {{"CtyRevLt", 0},           {"DistRevLt", 1000},        {"CharterBlkGrntGenPurp", 650},
          {"CharterBlkGrntCat", 40}, {"CoreAcc", 101},           {"RemedialPgm", 12},
          {"PupilPromtion", 23},     {"IntensiveReading", 34},   {"IntensiveAlgebra", 45},
          {"ApprenticeAllowance", 60}, {"CommDaySchlAddlnFund", 70}, {"Gate", 80},
          {"Rocp", 90},              {"AdltEd", 110},            {"SpEdAB602", 120},
          {"SpEdInfants02", 1235},   {"SpEdNpsLci", 0},          {"SpEdRocpHandicapped", 130},
          {"CountyOfficeFundsTransfer", 25}, {"BasicAidChoiceRevenue", 140},
          {"BasicAidSupplementAdj", 1500}, {"TotalApp", 5415}}},
        {"Charter", 98765, 9801001,
         {{"CtyRevLt", 0},           {"DistRevLt", 0},           {"CharterBlkGrntGenPurp", 600},
          {"CharterBlkGrntCat", 106}, {"CoreAcc", 1},            {"RemedialPgm", 2},
          {"PupilPromtion", 3},      {"IntensiveReading", 4},    {"IntensiveAlgebra", 5},
          {"ApprenticeAllowance", 0}, {"Gate", 0},               {"Rocp", 0},
          {"SpEdInfants02", 0},      {"CountyOfficeFundsTransfer", 0},
          {"BasicAidChoiceRevenue", 0}, {"BasicAidSupplementAdj", 0}, {"TotalApp", 721}}},
        {"CountyOffice", 10980, 0,
         {{"CtyRevLt", 10000},       {"DistRevLt", 1500},        {"CharterBlkGrntGenPurp", 1150},
          {"CharterBlkGrntCat", 146}, {"CoreAcc", 1301},         {"RemedialPgm", 312},
          {"PupilPromtion", 23},     {"IntensiveReading", 434},  {"IntensiveAlgebra", 45},
          {"ApprenticeAllowance", 65}, {"CommDaySchlAddlnFund", 77}, {"Gate", 80},
          {"Rocp", 123},             {"AdltEd", 143},            {"SpEdAB602", 120},
          {"SpEdInfants02", 1235},   {"SpEdRocpHandicapped", 130},
          {"CountyOfficeFundsTransfer", 25}, {"BasicAidChoiceRevenue", 140},
          {"BasicAidSupplementAdj", 1500}, {"TotalApp", 18499}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRow(*run(c.district, c.school), c.expected);
    }
}

// A supplemental funding of 0 or below gives the supplemental charter amount; a district without
// its other worksheets has 0 for them; without its DistRevLt row it fails when it comes to that
// column, after CtyRevLt. An empty recordset succeeds.
TEST_F(AppSummary, MissingAmountsAndTheRequiredRevenueLimit) {
    for (const char* adjusted : {"0", "-200"}) {
        SCOPED_TRACE(adjusted);
        execute({std::string("UPDATE BasicAidSupplementFunding SET AdjCalc = ") + adjusted});
        expectRow(*run(98765, 0), {{"BasicAidSupplementAdj", 900}});
    }
    execute({"DELETE FROM SchA", "DELETE FROM CdsSd", "DELETE FROM AESD", "DELETE FROM fundstr",
             "DELETE FROM BasicAidSupplementFunding"});
    expectRow(*run(98765, 0), {{"Rocp", 0}, {"CommDaySchlAddlnFund", 0}, {"AdltEd", 0},
                               {"CountyOfficeFundsTransfer", 0}, {"BasicAidSupplementAdj", 900}});
    // Without the DistRevLt row the district's second column fails: the first stays assigned.
    execute({"DELETE FROM DistRevLt WHERE SCHOOL_DISTRICT_ID = 98765"});
    expectRow(*run(98765, 0, false), {{"CtyRevLt", 0},
                                      {"DistRevLt", calctest::kNull},
                                      {"CharterBlkGrntGenPurp", calctest::kNull},
                                      {"TotalApp", calctest::kNull}});
    EXPECT_TRUE(calc::CalcAPPSUMMARY(worksheet("APPSUMMARY WHERE 0"), nullptr));
}

}  // namespace
