// The district revenue worksheets in the order of the district run, each step as the batch step
// does it (the district's rows found or added, calculated, saved), over North Larchmere Union
// High (98722, a high school district without a migrant population), period 2, with its
// necessary small high school Granite Flat (9802002) and its continuation high school Millrace
// (9802003). The worksheets of other families that the summary reads are stored rows. The
// add-ons (meals, unemployment, PERS, beginning teachers), the community day school, funds
// transfer and basic aid guarantee steps run in their places with zero figures; the district
// has no basic aid choice, charter supplement or class size penalty rows, so those steps are not
// called (their figures are the basic aid chain's).
//   Param: COLA 0.5, revenue-calculation deficit factors 1 and 1, high school inflation 200,
//   district deficit factors 0.99 and 1, foundation factor 1000, cumulative COLA 1.1, add-on per
//   ADA 10.  Preload of the district: prior-year base 5000, equalization 0, prior-year ADA 200,
//   prior-year P-2 ADA 480, revenue-limit charter ADA 0, add-ons 1000, continuation ADA 30, misc
//   tax 20000; of Granite Flat: prior-year ADA 40 with 5 teachers.
//   DISTRICTLIMITK12: zeros and an adjustment amount of 500.  ATT_SD: grades 9-12 500,
//   continuation 30.  Granite Flat: 5 teachers, ADA 45.  Millrace: 2 teachers, ADA 30.
//   TAX: 400000 for the district.
// Derivation of the end of the run:
//   REVCALC (first pass): TotBaseRevLt = 5000 + 200 = 5200; TotRedADA = RV(200 x 0.5, 2) = 100;
//     TotRedADANSS = RV(40 x 0.5, 2) = 20
//   BRLSDNSHS: 5 teachers at ADA 45 and 40: 570100 both years; add-ons 45 x 20 = 900 and
//     RV(40 x 20, 0) = 800: SsHighAllow 571000, SsHighAllow1 570900
//   BRLSDNSCHS: 2 teachers, ADA 30: teacher amount 44480 below the ADA amount 134260;
//     44480 - 30000 = 14480; x 1.1 = 15928; + 1000 + 30 x 10 = 17228
//   BRLSDRLADA: PYTotRegP2ADA 480; P2ADA 530; current basis (570900 < 571000), HighAda 45;
//     RegularADA 485 > 480: ADAPerEC 485; RegChartADA 485
//   DISTLOREV: 400000 + 20000 = 420000; TaxPerADA = RV(400000 / (485 + 45), 2) = 754.72;
//     no charter ADA: TotLocRev 420000
//   REVLTADJ: 500
//   REVCALC (second pass): TotBaseRevLt1 = 5200 x 485 + 571000 = 3093000; TotADA = 485 + 45 =
//     530; TotAmtPerADA = RV(5835.849.., 2) = 5835.85; RevLtPerADA = 5735.85
//   DISTREVLT: TotBaseRevLt = 2522000; AllNSSS = 571000; RevLtSubtoDeficit = 3093000 + 500 =
//     3093500; RevLt = RV(3093500 x 0.99, 0) = 3062565; TotRevLt = 3062565 + 17228 = 3079793;
//     StPortRevLt = 3079793 - 420000 = 2659793; no excess tax

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "RevenueFixture.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "interfaces/ParamCollection.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"

namespace revenuetest {
namespace {

using calctest::expectRow;

constexpr int kDistrict = 98722;
const char* const kTables[] = {"REVCALC",    "DISTMEALS", "BRLSDNSHS",       "BRLSDNSCHS",
                               "BRLSDRLADA", "DISTLOREV", "REVUNEMPLOYMENT", "PERSSFTY",
                               "DISTBTS",    "REVLTADJ",  "CDSSD",           "FUNDSTR",
                               "DISTREVLT",  "BAIDGADJ"};

class Chain : public RevenueWorksheet {
  protected:
    void SetUp() override {
        RevenueWorksheet::SetUp();
        calc::SetWorksheetClock([] { return vb::DateSerial(2004, 9, 30); });
        const Values district = key(2, kDistrict);
        insert("Param", {{"FISCAL_YEAR", "2004"},
                         {"RevLtCalcCOLA", "0.5"},
                         {"RevCalcDeficitFactor1", "1"},
                         {"RevCalcDeficitFactor2", "1"},
                         {"UnifInflation", "100"},
                         {"ElemInflation", "150"},
                         {"HighInflation", "200"},
                         {"DistRevLtDeficitFactor1", "0.99"},
                         {"DistRevLtDeficitFactor2", "1"},
                         {"FoundFactor", "1000"},
                         {"CumCOLA", "1.1"},
                         {"PriorYearAddOn", "10"}});
        insert("Preload", district + Values{{"LEA_TYPE", "3"},
                                            {"PYBaseRevLtADA", "5000"},
                                            {"EqualizationAdjustment", "0"},
                                            {"PYTotAda", "200"},
                                            {"PYP2ADAStudent", "480"},
                                            {"PYADARl", "0"},
                                            {"PriorYearAddOns", "1000"},
                                            {"P2ContADA", "30"},
                                            {"MiscTax", "20000"}});
        insert("Preload", key(2, kDistrict, 9802002) + Values{{"LEA_TYPE", "4"},
                                                              {"CHARTER_ID", "'N'"},
                                                              {"PYSsAnnADAh", "40"},
                                                              {"PYAnnSsHADA", "40"},
                                                              {"PYAnnCerTechH", "5"}});
        insert("DISTRICTLIMITK12",
               district + Values{{"SecondPrincipalADA", "0"},
                                 {"SecondPrincipalADAAddOn", "0"},
                                 {"SecondPrincipalADAAddOnNss", "0"},
                                 {"InterdistrictAttendanceAgreementsGainOrLoss", "0"},
                                 {"CommunityRedevelopmentFund", "0"},
                                 {"Amount", "500"}});
        insert("ATT_SD", district +
                             attendanceLines({{"HIGH_REGSCHL_GRADE9TO12", "500"},
                                              {"HIGH_REGSCHL_CONT", "30"}}) +
                             Values{{"ELEM_SP_EDU_NONPUB_56366", "0"},
                                    {"HIGH_SP_EDU_NONPUB_56366", "0"},
                                    {"ELEM_SP_EDU_NONPUB_56836", "0"},
                                    {"HIGH_SP_EDU_NONPUB_56836", "0"},
                                    {"ELEM_EXT_YEAR_NONPUB_56366", "0"},
                                    {"HIGH_EXT_YEAR_NONPUB_56366", "0"},
                                    {"ELEM_EXT_YEAR_NONPUB_56836", "0"},
                                    {"HIGH_EXT_YEAR_NONPUB_56836", "0"},
                                    {"ELEM_COMM_DAYSCHL", "0"},
                                    {"HIGH_COMM_DAYSCHL", "0"}});
        insert("BRL_SD_NSHS_ADA", key(2, kDistrict, 9802002) + Values{{"NumberOfTeacher", "5"},
                                                                      {"HIGH_ADA_GRADE9TO12", "45"},
                                                                      {"FundingModel", "0"}});
        insert("BRL_SD_NSCHS_ADA",
               key(2, kDistrict, 9802003) + Values{{"DATERAPPROVED", "'2003-08-15'"},
                                                   {"HIGH_ADA", "30"},
                                                   {"NumberOfTeacher", "2"}});
        insert("TAX", key(2, 10980) + Values{{"TaxType", "1"},
                                             {"RES_COUNTY_ID", "98"},
                                             {"RES_SCHOOL_DISTRICT_ID", std::to_string(kDistrict)},
                                             {"Total", "400000"}});
        // No add-on: no meals, PERS, safety or unemployment figures, no beginning teacher flags.
        execute(
            {"UPDATE Param SET MealsFactor = 1, PersRate = 0, PersCurrentRate = 0, "
             "RestorationFactor = 1, SftyRate = 0, FundRateADA = 0, BTSCola = 0, "
             "OptionOneRate = 0, BasicAidFactor = 0, StAidBfAdjFactor = 0, FundingRate1 = 0, "
             "FundingRate2 = 0, UnifCap = 0, HighCap = 0, ElemCap = 0, PercentIncrease = 0, "
             "DayOpFactor = 0, AppWaiverFactor = 0, IncentiveRate = 0, "
             "CdsStateProrationFactor = 0",
             "UPDATE DISTRICTLIMITK12 SET PupilParticipationMealsForNeedy = 0, "
             "TotalSalariesEmployeesPERS = 0, PositionsSupportedFederalFund = 0, "
             "PositionsSupportedFund = 0, PositionsSupportedExtenOfEmployer = 0, "
             "TotalSalariesSchoolSafetyPersonnel = 0, PositionsSupportedFederalFund1 = 0, "
             "PositionsSupportedFund1 = 0, PositionsSupportedExtenOfEmployer1 = 0, PERSssp = 0, "
             "UnemploymentInsurance = 0",
             "UPDATE Preload SET ROP = 0, PyAmtMeal = 0, UnEmploymentIn197576 = 0, PYADA = 0 "
             "WHERE LEA_TYPE = 3",
             "UPDATE QVN_LEAS SET BTS = 0, BTSOp1 = 0, BTSOp2 = 0 WHERE SCHOOL_DISTRICT_ID = " +
                 std::to_string(kDistrict)});
    }
    void TearDown() override {
        calc::SetWorksheetClock(nullptr);
        RevenueWorksheet::TearDown();
    }

    // One step: the district's rows of the table (of one school, and type), or a new row with
    // the key; calculated and saved.
    void step(const std::string& table, long school = 0, int type = 0,
              const ParamCollectionPtr& params = nullptr) {
        SCOPED_TRACE(table);
        std::string where =
            " WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND "
            "SCHOOL_DISTRICT_ID = " +
            std::to_string(kDistrict) + " AND SCHOOL_ID = " + std::to_string(school);
        if (type) where += " AND Type = " + std::to_string(type);
        auto rs = rows("SELECT * FROM " + table + where);
        if (rs->IsBOF() && rs->IsEOF()) {
            rs->AddNew();
            for (const auto& [column, value] : key(2, kDistrict, school))
                rs->setValue(column, vb::Variant(vb::CLng(vb::Variant(value))));
            if (type) rs->setValue("Type", vb::Variant(static_cast<int16_t>(type)));
            rs->Update();
        }
        ASSERT_TRUE(calc::DispatchCalculation(table, rs, params).isTrue());
        rs->UpdateBatch();
    }

    // Whether the district has rows in the table (the condition of a step that is called only
    // then).
    bool hasRows(const std::string& table, const std::string& condition = "") {
        auto rs = rows("SELECT * FROM " + table + " WHERE " + condition +
                       "school_district_id = " + std::to_string(kDistrict) +
                       " and county_id = 98 and fiscal_year = 2004 and period_id = 2");
        return !(rs->IsBOF() && rs->IsEOF());
    }

    // The district's worksheets in the run's order; the steps of worksheets not built here yet
    // are left out, and a step called only for rows the district does not have is skipped.
    void districtRun() {
        auto amounts = std::make_shared<ParamCollection>();
        amounts->Add(vb::Variant(0), "LocalPropertyTax");
        amounts->Add(vb::Variant(0), "MiscFund");
        step("RevCalc");
        step("DistMeals");
        for (const auto& [entry, type] :
             {std::pair{"brl_sd_nshs_ada", 1}, std::pair{"brl_sd_nses_ada", 2}}) {
            auto schools =
                rows(std::string("Select school_id from ") + entry +
                     " where fundingmodel = 0 and period_id = 2 and school_district_id = " +
                     std::to_string(kDistrict) + " order by school_id");
            for (; !schools->IsEOF(); schools->MoveNext())
                step("BrlSdNshs", schools->Value("school_id").asLong(), type);
        }
        auto continuation =
            rows("Select school_id from qvn_leas where school_district_id = " +
                 std::to_string(kDistrict) + " and schl_type = 'CONTINUATION' order by school_id");
        for (; !continuation->IsEOF(); continuation->MoveNext())
            step("BrlSdNschs", continuation->Value("school_id").asLong());
        step("BrlSdRlada");
        step("DistLoRev", 0, 0, amounts);
        step("RevUnemployment");
        step("PersSfty");
        step("DistBTS");
        EXPECT_FALSE(hasRows("ATT_SD_BS")) << "basic aid choice";
        EXPECT_FALSE(hasRows("ADACsBa")) << "basic aid supplement";
        step("RevLtAdj");
        step("RevCalc");
        for (const auto& [table, grade] :
             {std::pair{"G48ClsPenalty", "F"}, std::pair{"GKClsPenaltyO31", "K"},
              std::pair{"GKPenalty", "K"}, std::pair{"G13Penalty", "O"}})
            if (hasRows("brl_sd_csp_new", std::string("grade = '") + grade + "' and ")) step(table);
        step("RevCalc");
        step("CdsSd");
        step("FundsTr");
        step("DistRevLt");
        step("BAidGAdj");
        step("DistRevLt");
    }

    // Every stored row of the worksheets, as text.
    std::vector<std::string> stored() {
        std::vector<std::string> result;
        for (const char* table : kTables) {
            auto rs = rows(std::string("SELECT * FROM ") + table +
                           " ORDER BY SCHOOL_DISTRICT_ID, SCHOOL_ID");
            for (; !rs->IsEOF(); rs->MoveNext()) {
                std::string row = table;
                for (int i = 0; i < rs->Fields().Count(); ++i) {
                    const vb::Variant v = rs->Fields().Item(i).Value();
                    row += "|" + (v.isNull() ? std::string("Null") : vb::CStr(v));
                }
                result.push_back(row);
            }
        }
        return result;
    }

    std::shared_ptr<ado::Recordset> storedRow(const std::string& table, long school = 0) {
        auto rs = rows("SELECT * FROM " + table + " WHERE SCHOOL_ID = " + std::to_string(school));
        EXPECT_EQ(rs->RecordCount(), 1) << table;
        return rs;
    }
};

TEST_F(Chain, DistrictRunTwiceGivesTheSameRows) {
    districtRun();
    const std::vector<std::string> first = stored();
    EXPECT_EQ(first.size(), std::size(kTables));
    expectRow(*storedRow("BRLSDNSHS", 9802002),
              {{"SsHighAllow", 571000}, {"SsHighAllow1", 570900}});
    expectRow(*storedRow("BRLSDNSCHS", 9802003), {{"NSCHSRev", 17228}});
    expectRow(*storedRow("BRLSDRLADA"), {{"ADAPerEC", 485}, {"RegChartADA", 485}, {"HighAda", 45}});
    expectRow(*storedRow("DISTLOREV"), {{"TaxPerADA", 754.72}, {"TotLocRev", 420000}});
    expectRow(*storedRow("REVLTADJ"), {{"Total", 500}});
    expectRow(*storedRow("REVCALC"), {{"TotBaseRevLt", 5200},
                                      {"TotRedADA", 100},
                                      {"TotRedADANSS", 20},
                                      {"TotBaseRevLt1", 3093000},
                                      {"TotADA", 530},
                                      {"TotAmtPerADA", 5835.85},
                                      {"RevLtPerADA", 5735.85}});
    expectRow(*storedRow("DISTREVLT"), {{"TotBaseRevLt", 2522000},
                                        {"AllNSSS", 571000},
                                        {"NSCHSRev", 17228},
                                        {"RevLtSubtoDeficit", 3093500},
                                        {"RevLt", 3062565},
                                        {"TotRevLt", 3079793},
                                        {"LocRev", 420000},
                                        {"StPortRevLt", 2659793},
                                        {"ExcessTaxAmount", 0}});

    // The second run's first base revenue limit reads this run's rows; the run ends the same.
    districtRun();
    EXPECT_EQ(stored(), first);
}

}  // namespace
}  // namespace revenuetest
