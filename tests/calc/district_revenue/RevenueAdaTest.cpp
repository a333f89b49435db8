// The revenue-limit ADA (BRLSDRLADA) of Larchmere Unified, period 2 unless a test says otherwise.
//   Preload: prior-year P-2 ADA 1005, prior-year revenue-limit charter ADA 100.
//   DISTRICTLIMITK12: prior-year ADA 1005 (non-charter) and 1000 (resident), small school
//   adjustment 2, county office NPS/LCI extended 0.4, audit adjustment 1, gain or loss 9, county
//   office special education 3.3, special class 0.5, school 1.1, NPS/LCI 0.6, unsubmitted block
//   grant charter ADA 5, SpEdNpNs56366 0.7, ExtSpEdNpNs56366 empty.
//   ATT_SD: the 18 revenue-limit lines add up to 1000.5; nonpublic 1.25 + 0.75, licensed
//   children's institutions 0.5 + 0.5, extended year 0.2 + 0.1 and 0.1 + 0.1, community day
//   school 3 + 4.
//   BRLSDNSHS: elementary (type 2) ADA 25, prior year 24, allowances 240000 now and 250000 prior;
//   high (type 1) ADA 40, prior year 38, allowances 400000 and 300000.
//   Charter schools of the district: ADARLR 20, ADARLNR 40, ADAEHS 10, ADABGUR 15, ADABGUNR 6,
//   and county office charters allocated to the district 4 (100 to another district).
// Derivation:
//   PYTotRegP2ADA = 1005 - 1005 + 1000 - 1 + 9 + 2 = 1010
//   P2ADA = 1000.5;  ExtAnnNonPubADA = 0.2 + 0.1 = 0.3 (0.30000000000000004 in binary doubles)
//   allowances 550000 prior < 640000 now: the current basis, ElemAda1 = 25, HighAda1 = 40
//   TotADAExl = 65;  RegularADA = 1000.5 - 65 = 935.5;  ADAPerEC = 1010 (greater)
//   TotP2CharterSchlADA = 10 + 15 + 6 + 4 + 5 = 40;  revenue-limit charter ADA: 20 is not above
//   100, so 100;  TotP2ADA = 100 + 40 = 140;  RegChartADA = 1010 + 100 + 40 + 15 = 1165

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>

#include "RevenueFixture.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"

namespace revenuetest {
namespace {

using calctest::expectRow;
using calctest::kNull;

const char* const kRevenueLimitCharterColumns[] = {
    "GKinderADA",        "GG1to3ADA",          "GG4to6ADA",          "GG7to8ADA",
    "GG9to12ADA",        "GSpEdSDClassE",      "GSpEdNpNs56366E",    "GSpEdNpNs56836E",
    "GExtSpEdSDClassE",  "GExtSpEdNpNs56366E", "GExtSpEdNpNs56836E", "GSpEdSDClassH",
    "GSpEdNpNs56366H",   "GSpEdNpNs56836H",    "GExtSpEdSDClassH",   "GExtSpEdNpNs56366H",
    "GExtSpEdNpNs56836H"};

class RevenueAda : public RevenueWorksheet {
  protected:
    void SetUp() override {
        RevenueWorksheet::SetUp();
        insert("Preload",
               key(2) + Values{{"LEA_TYPE", "3"}, {"PYP2ADAStudent", "1005"}, {"PYADARl", "100"}});
        insert("DISTRICTLIMITK12",
               key(2) + Values{{"PriorYearADANonCharterSchlool", "1005"},
                               {"PriorYearADAResidentPupilNonCharterSchlool", "1000"},
                               {"AdjustmentsOfADANecessarySmallSchool", "2"},
                               {"CountyOfficeNPSLCIExt", "0.4"},
                               {"ADAAdjustment", "1"},
                               {"AverageDailyAttendanceADA", "9"},
                               {"SecondPrincipalCountyOfficeSpecialEd", "3.3"},
                               {"CountyOfficeSplClass", "0.5"},
                               {"SecondPrincipalCountyOfficeSchool", "1.1"},
                               {"CountyOfficeNPSLCI", "0.6"},
                               {"P2CharterADAfundedthruBGnotSubmitted", "5"},
                               {"SpEdNpNs56366", "0.7"}});
        insert("ATT_SD", key(2) +
                             attendanceLines({{"ELEM_REGSCHL_KINDER", "100.5"},
                                              {"ELEM_REGSCHL_GRADE1TO3", "300"},
                                              {"ELEM_REGSCHL_GRADE4TO6", "250"},
                                              {"ELEM_REGSCHL_GRADE7TO8", "150"},
                                              {"HIGH_REGSCHL_GRADE9TO12", "180"},
                                              {"HIGH_REGSCHL_CONT", "10"},
                                              {"ELEM_REGSCHL_HOME", "1"},
                                              {"HIGH_REGSCHL_HOME", "1"},
                                              {"ELEM_SP_EDU_SP_DAY_CLASS", "2"},
                                              {"HIGH_SP_EDU_SP_DAY_CLASS", "3"},
                                              {"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", "1"},
                                              {"HIGH_EXT_YEAR_SP_EDU_DAY_CLASS", "1"},
                                              {"ExtSpEdSNF56836Elem", "0.5"},
                                              {"ExtSpEdSNF56836High", "0.5"}}) +
                             Values{{"ELEM_SP_EDU_NONPUB_56366", "1.25"},
                                    {"HIGH_SP_EDU_NONPUB_56366", "0.75"},
                                    {"ELEM_SP_EDU_NONPUB_56836", "0.5"},
                                    {"HIGH_SP_EDU_NONPUB_56836", "0.5"},
                                    {"ELEM_EXT_YEAR_NONPUB_56366", "0.2"},
                                    {"HIGH_EXT_YEAR_NONPUB_56366", "0.1"},
                                    {"ELEM_EXT_YEAR_NONPUB_56836", "0.1"},
                                    {"HIGH_EXT_YEAR_NONPUB_56836", "0.1"},
                                    {"ELEM_COMM_DAYSCHL", "3"},
                                    {"HIGH_COMM_DAYSCHL", "4"}});
        smallSchool(9802005, 2, "25", "24", "240000", "250000");
        smallSchool(9802004, 1, "40", "38", "400000", "300000");
        charter("ADARLR", 98765, 9801001, "20");
        charter("ADARLNR", 98765, 9801001, "40");
        charter("ADAEHS", 98765, 9801001, "10");
        charter("ADABGUR", 98765, 9801001, "15");
        charter("ADABGUNR", 98765, 9801001, "6");
        insert("ADABGCOEALLOCATION",
               key(2, 10980, 9801003) + Values{{"RES_COUNTY_ID", "98"},
                                               {"RES_SCHOOL_DISTRICT_ID", "98765"},
                                               {"GKinderADA", "4"},
                                               {"GG1to3ADA", "0"},
                                               {"GG4to6ADA", "0"},
                                               {"GG7to8ADA", "0"},
                                               {"GG9to12ADA", "0"}});
        insert("ADABGCOEALLOCATION",
               key(2, 10980, 9801003) + Values{{"RES_COUNTY_ID", "98"},
                                               {"RES_SCHOOL_DISTRICT_ID", "98711"},
                                               {"GKinderADA", "100"},
                                               {"GG1to3ADA", "0"},
                                               {"GG4to6ADA", "0"},
                                               {"GG7to8ADA", "0"},
                                               {"GG9to12ADA", "0"}});
        insert("BRLSDRLADA", key(2) + Values{{"School_Name", "'Larchmere Unified'"}});
    }

    void smallSchool(long school, int type, const char* ada, const char* pyAda,
                     const char* allowance, const char* pyAllowance) {
        insert("BRLSDNSHS", key(2, 98765, school) + Values{{"Type", std::to_string(type)},
                                                           {"SsADA", ada},
                                                           {"PYAnnSsHADA", pyAda},
                                                           {"SsHighAllow", allowance},
                                                           {"SsHighAllow1", pyAllowance}});
    }

    // A charter school's row of a charter ADA worksheet: kindergarten ADA, every other line 0.
    void charter(const std::string& table, int district, long school, const char* kinder,
                 int period = 2) {
        const bool revenueLimit = table == "ADARLR" || table == "ADARLNR";
        Values v = key(period, district, school);
        for (size_t i = 0; i < (revenueLimit ? std::size(kRevenueLimitCharterColumns) : 5); ++i)
            v.emplace_back(kRevenueLimitCharterColumns[i], i == 0 ? kinder : "0");
        insert(table, v);
    }

    std::shared_ptr<ado::Recordset> calculated(
        const std::string& sql = "SELECT * FROM BRLSDRLADA") {
        auto rs = rows(sql);
        EXPECT_TRUE(calc::DispatchCalculation("BrlSdRlada", rs, nullptr).isTrue());
        return rs;
    }
};

TEST_F(RevenueAda, RevenueLimitAdaOfADistrict) {
    auto rs = calculated();
    expectRow(*rs, {{"PYP2ADA", 1005},
                    {"PYADARl", 100},
                    {"PYP2ADAStudent", 1005},
                    {"PYP2ADAAtt", 1000},
                    {"AdjADA", 2},
                    {"AnnCtyNpsLciExt", 0.4},
                    {"ADAAdjAudit", 1},
                    {"GainLoss", 9},
                    {"P2CtySpEdADA", 3.3},
                    {"CountyOfficeSplClass", 0.5},
                    {"P2CtyCommADA", 1.1},
                    {"AnnCtyNpsLci", 0.6},
                    {"P2CharterADAfundedthruBGnotSubmitted", 5},
                    {"SpEdNpNs56366", 0.7},
                    {"ExtSpEdNpNs56366", 0},
                    {"PYTotRegP2ADA", 1010},
                    {"P2ADA", 1000.5},
                    {"AnnNonPubADA", 2},
                    {"NpsLciAda", 1},
                    {"ExtAnnNonPubADA", 0.3},
                    {"NpsLciExYrAda", 0.2},
                    {"AnnCommADA", 7},
                    {"ElemAda", 25},
                    {"ElemAda1", 25},
                    {"HighAda", 40},
                    {"HighAda1", 40},
                    {"TotADAExl", 65},
                    {"RegularADA", 935.5},
                    {"ADAPerEC", 1010},
                    {"ADARl", 20},
                    {"ADANRl", 40},
                    {"ADABgEhs", 10},
                    {"ADABgURes", 15},
                    {"ADABgUNRes", 6},
                    {"ADABgCounty", 4},
                    {"TotP2CharterSchlADA", 40},
                    {"TotP2ADA", 140},
                    {"RegChartADA", 1165}});
}

// Each case changes the fixture and names the columns it moves.
//   supplemental rows of two districts of residence with kindergarten 10 and 5: 1015.5
//   an empty attendance line: P2ADA, RegularADA, ADAPerEC and RegChartADA empty
//   no attendance row: P2ADA and the five nonpublic and community lines 0
//   no district limit row: the 13 lines 0, PYTotRegP2ADA = PYP2ADA = 1005, then 1005 > 935.5
//   gain or loss -65.5: PYTotRegP2ADA 935.5 = RegularADA; -80.5: 920.5 < 935.5
//   prior-year allowances above the current ones: ElemAda1 24, HighAda1 38; equal: 25 and 40
//   no necessary small schools: all four 0, RegularADA = P2ADA = 1000.5
//   revenue-limit charter ADA 120 above 100: TotP2ADA 160, RegChartADA 1185; equal 100: the
//   prior year's
TEST_F(RevenueAda, EdgesOfTheInputs) {
    struct Case {
        const char* name;
        std::vector<std::string> change;
        std::vector<std::string> undo;
        std::vector<calctest::Expected> expected;
    } cases[] = {
        {"supplemental rows",
         {insertSql("ATT_SD_SUPP",
                    key(2) + Values{{"RES_COUNTY_ID", "98"}, {"RES_SCHOOL_DISTRICT_ID", "98711"}} +
                        attendanceLines({{"ELEM_REGSCHL_KINDER", "10"}})),
          insertSql("ATT_SD_SUPP",
                    key(2) + Values{{"RES_COUNTY_ID", "98"}, {"RES_SCHOOL_DISTRICT_ID", "98733"}} +
                        attendanceLines({{"ELEM_REGSCHL_KINDER", "5"}}))},
         {"DELETE FROM ATT_SD_SUPP"},
         {{"P2ADA", 1015.5}, {"RegularADA", 950.5}}},
        {"an empty attendance line",
         {"UPDATE ATT_SD SET HIGH_REGSCHL_CONT = NULL"},
         {"UPDATE ATT_SD SET HIGH_REGSCHL_CONT = 10"},
         {{"P2ADA", kNull},
          {"RegularADA", kNull},
          {"ADAPerEC", kNull},
          {"RegChartADA", kNull},
          {"TotP2ADA", 140}}},
        {"no attendance row",
         {"UPDATE ATT_SD SET PERIOD_ID = 1"},
         {"UPDATE ATT_SD SET PERIOD_ID = 2"},
         {{"P2ADA", 0},
          {"AnnNonPubADA", 0},
          {"ExtAnnNonPubADA", 0},
          {"NpsLciAda", 0},
          {"NpsLciExYrAda", 0},
          {"AnnCommADA", 0}}},
        {"no district limit row",
         {"UPDATE DISTRICTLIMITK12 SET PERIOD_ID = 1"},
         {"UPDATE DISTRICTLIMITK12 SET PERIOD_ID = 2"},
         {{"PYP2ADAStudent", 0},
          {"PYP2ADAAtt", 0},
          {"GainLoss", 0},
          {"P2CharterADAfundedthruBGnotSubmitted", 0},
          {"PYTotRegP2ADA", 1005},
          {"ADAPerEC", 1005},
          {"TotP2CharterSchlADA", 35}}},
        {"prior year equal to the current regular ADA",
         {"UPDATE DISTRICTLIMITK12 SET AverageDailyAttendanceADA = -65.5"},
         {"UPDATE DISTRICTLIMITK12 SET AverageDailyAttendanceADA = 9"},
         {{"PYTotRegP2ADA", 935.5}, {"ADAPerEC", 935.5}}},
        {"prior year below the current regular ADA",
         {"UPDATE DISTRICTLIMITK12 SET AverageDailyAttendanceADA = -80.5"},
         {"UPDATE DISTRICTLIMITK12 SET AverageDailyAttendanceADA = 9"},
         {{"PYTotRegP2ADA", 920.5}, {"ADAPerEC", 935.5}}},
        {"prior-year allowances greater",
         {"UPDATE BRLSDNSHS SET SsHighAllow1 = 250000, SsHighAllow = 120000"},
         {"UPDATE BRLSDNSHS SET SsHighAllow1 = 250000, SsHighAllow = 240000 WHERE Type = 2",
          "UPDATE BRLSDNSHS SET SsHighAllow1 = 300000, SsHighAllow = 400000 WHERE Type = 1"},
         {{"ElemAda", 25}, {"ElemAda1", 24}, {"HighAda", 40}, {"HighAda1", 38}}},
        {"equal allowances",
         {"UPDATE BRLSDNSHS SET SsHighAllow1 = 250000, SsHighAllow = 250000"},
         {"UPDATE BRLSDNSHS SET SsHighAllow1 = 250000, SsHighAllow = 240000 WHERE Type = 2",
          "UPDATE BRLSDNSHS SET SsHighAllow1 = 300000, SsHighAllow = 400000 WHERE Type = 1"},
         {{"ElemAda1", 25}, {"HighAda1", 40}}},
        {"no necessary small schools",
         {"UPDATE BRLSDNSHS SET PERIOD_ID = 1"},
         {"UPDATE BRLSDNSHS SET PERIOD_ID = 2"},
         {{"ElemAda", 0},
          {"ElemAda1", 0},
          {"HighAda", 0},
          {"HighAda1", 0},
          {"TotADAExl", 0},
          {"RegularADA", 1000.5}}},
        {"current revenue-limit charter ADA greater",
         {"UPDATE ADARLR SET GKinderADA = 120"},
         {"UPDATE ADARLR SET GKinderADA = 20"},
         {{"ADARl", 120}, {"TotP2ADA", 160}, {"RegChartADA", 1185}}},
        {"current revenue-limit charter ADA equal",
         {"UPDATE ADARLR SET GKinderADA = 100"},
         {"UPDATE ADARLR SET GKinderADA = 20"},
         {{"ADARl", 100}, {"TotP2ADA", 140}, {"RegChartADA", 1165}}},
        {"an empty charter line adds nothing of its row",
         {"UPDATE ADABGUR SET GG9to12ADA = NULL"},
         {"UPDATE ADABGUR SET GG9to12ADA = 0"},
         {{"ADABgURes", 0}, {"TotP2CharterSchlADA", 25}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        execute(c.change);
        auto rs = calculated();
        expectRow(*rs, c.expected);
        execute(c.undo);
    }
}

// Period 3: a district without a migrant population is paid on its second-period regular lines
// (950) with the Annual extended-year lines (12): 962; a migrant district on the Annual lines,
// 990 + 12 = 1002. The second-period row's extended-year 7 is never read.
TEST_F(RevenueAda, AnnualPeriodTakesTheSecondPeriodRegularLines) {
    execute({"DELETE FROM ATT_SD"});
    insert("ATT_SD", key(2) + attendanceLines({{"ELEM_REGSCHL_KINDER", "950"},
                                               {"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", "7"}}));
    insert("ATT_SD", key(3) + attendanceLines({{"ELEM_REGSCHL_KINDER", "990"},
                                               {"ELEM_EXT_YEAR_SP_EDU_DAY_CLASS", "12"}}));
    insert("BRLSDRLADA", key(3));
    const std::string annual = "SELECT * FROM BRLSDRLADA WHERE PERIOD_ID = 3";
    expectRow(*calculated(annual), {{"P2ADA", 1002}});  // Larchmere Unified is migrant
    execute({"UPDATE QVN_LEAS SET MigrantPopulation = 0"});
    expectRow(*calculated(annual), {{"P2ADA", 962}});

    // Supplemental rows of the second period but none of the Annual period: the extended-year
    // sums of the Annual period are empty.
    insert("ATT_SD_SUPP", key(2) +
                              Values{{"RES_COUNTY_ID", "98"}, {"RES_SCHOOL_DISTRICT_ID", "98711"}} +
                              attendanceLines({{"ELEM_REGSCHL_KINDER", "10"}}));
    expectRow(*calculated(annual), {{"P2ADA", kNull}});

    // Without the Annual row the extended-year lines cannot be read.
    execute({"DELETE FROM ATT_SD WHERE PERIOD_ID = 3"});
    auto rs = rows(annual);
    EXPECT_FALSE(calc::CalcBRLSDRLADA(rs, nullptr));
}

// District 61259 counts the charter ADA of district 75622 of its county with its own: 40 + 10
// non-resident, 20 + 5 resident, and so for the block grant worksheets; the county office
// allocation is its own only. Any other district: its own sums alone.
TEST_F(RevenueAda, SecondDistrictsCharterAdaCounts) {
    insert("Preload",
           key(2, 61259) + Values{{"LEA_TYPE", "3"}, {"PYP2ADAStudent", "0"}, {"PYADARl", "0"}});
    for (const auto& [district, nonResident, resident] :
         {std::tuple{61259, "40", "20"}, std::tuple{75622, "10", "5"}}) {
        charter("ADARLNR", district, 9890001, nonResident);
        charter("ADARLR", district, 9890001, resident);
        charter("ADAEHS", district, 9890001, resident);
    }
    insert("BRLSDRLADA", key(2, 61259));
    auto rs = calculated("SELECT * FROM BRLSDRLADA WHERE SCHOOL_DISTRICT_ID = 61259");
    expectRow(*rs, {{"ADANRl", 50}, {"ADARl", 25}, {"ADABgEhs", 25}, {"ADABgURes", 0}});

    execute({"UPDATE ADARLNR SET SCHOOL_DISTRICT_ID = 61260 WHERE SCHOOL_DISTRICT_ID = 61259",
             "UPDATE ADARLNR SET SCHOOL_DISTRICT_ID = 61261 WHERE SCHOOL_DISTRICT_ID = 75622"});
    insert("Preload",
           key(2, 61260) + Values{{"LEA_TYPE", "3"}, {"PYP2ADAStudent", "0"}, {"PYADARl", "0"}});
    insert("BRLSDRLADA", key(2, 61260));
    rs = calculated("SELECT * FROM BRLSDRLADA WHERE SCHOOL_DISTRICT_ID = 61260");
    expectRow(*rs, {{"ADANRl", 40}, {"ADARl", 0}});
}

// Two rows of different districts get the first row's figures; only the county office
// allocation follows each row's own district. Without the district's Preload row, or with an
// empty prior-year charter ADA, it fails.
TEST_F(RevenueAda, RowsShareTheFirstRowsFiguresAndMissingPriorYearFails) {
    insert("BRLSDRLADA", key(2, 98711));
    auto rs = calculated("SELECT * FROM BRLSDRLADA ORDER BY SCHOOL_DISTRICT_ID DESC");
    expectRow(*rs, {{"P2ADA", 1000.5}, {"ADARl", 20}, {"ADABgCounty", 4}});
    rs->MoveNext();
    expectRow(*rs, {{"P2ADA", 1000.5}, {"ADARl", 20}, {"ADABgCounty", 100}});

    execute({"UPDATE Preload SET PYADARl = NULL"});
    rs = rows("SELECT * FROM BRLSDRLADA WHERE SCHOOL_DISTRICT_ID = 98765");
    EXPECT_FALSE(calc::CalcBRLSDRLADA(rs, nullptr));
    expectRow(*rs, {{"TotP2CharterSchlADA", 40}, {"TotP2ADA", kNull}});
    execute({"DELETE FROM Preload"});
    EXPECT_FALSE(calc::CalcBRLSDRLADA(rows("SELECT * FROM BRLSDRLADA"), nullptr));
}

}  // namespace
}  // namespace revenuetest
