// CTYREVLMT of the county office (98/10980), P-2 unless the test says so. RV(x, d) is RoundValue.
// Param: CtyRevLtCola 1.02, deficit factors 0.9 and 0.99, StWideAvgBaseRevLt 4000. Preload:
// PYBaseRevLtADA11 5000.25, PYAnnADA 100.4, PYBaseRevLtADAOt 300, OtherPurposeP1P2 50.5, PYAmt 10,
// PYAmt1 1000, PYrevLt 7777.7, UnEmploymentIn197576 100, SpEdAdjFactorCtyRevLt 0.5,
// SmallSchoolPursuant 250. Stored: special classes 86128, PERS 4913, local revenue 1739, community
// day school 32500, beginning teacher salary 1801. AttCoe: tuition fund 10, specialized 2 + 1,
// Orv-SAFE 4. Form O: unemployment 350.6, receipts 1000, federal aid 500.25, bills 20, payments
// 30, balance 40.
//   BaseRevLtAADA RV(5100.255, 2) = 5100.26; PYAnnADA 100; DistSerrevLt 510026; OtBaseRevLTADA
//   306; OtPurpADA RV(50.5) = 51 (the half rounds up); MinTeachSal 10 + 2 + 1 = 13 (no Orv-SAFE);
//   EstAnnADA 3; OtMultresult 15606; MinAmtEst 130; AmtRep 1020;
//   before the deficit 86128 + 510026 + 15606 + 130 + 1020 + 32500 + 1801 = 647211;
//   RV(582489.9) = 582490; AdjrevLt RV(576665.1) = 576665; PYrevLt 0 (county 98);
//   AddlnCost RV(250.6) = 251; TotRevLt 576665 + 251 - 4913 = 572003;
//   TotSourrev 1739 + 1000 + 500.25 = 3239.25; TotStateAid 568763.75; StateWideBaserevLt 12000
// Transfers (residence rows in key order; every addition rounded at once):
//   office rows: 97/10970 SDC 0.5 (cross-county only: ADA 5.1, CommSchl 3000, ADA1 20);
//                98/98765 SDC 1.25, community 2, NPS/LCI 1 + 0.5, 56366 0.25 (fundstr
//                RevLtPerADA 10.1, BaseRevLt 4012.5; and cross-county ADA 2, CommSchl 1, ADA1 4)
//   charter row 98/98765: SDC 1, community 0.5, NPS/LCI 0.2, 56366 0.1
//   TransEdCalssRevLt: RV(0.5 * 5.1 = 2.55) = 3; RV(3 + 12.625) = 16; RV(16 + 2.5) = 19;
//                      RV(19 + 10.1) = 29; RV(29 + 2) = 31
//   TransCtyCommRevLt: 0; 8025; 8027; RV(8027 + 2006.25) = 10033; RV(10033.5) = 10034
//   NPSLCIRevLt: 0; RV(15.15) = 15; 18; RV(20.02) = 20; RV(20.4) = 20
//   NPSLCIRevLt1: 0; RV(2.525) = 3; 4; RV(5.01) = 5; RV(5.4) = 5
//   AdjFactortimesSpedClass 15.5; SmallSchoolPursuant 250 (preloaded); AdjAmtCty 10284;
//   TotOtheCtyInc 20 + 30 + 12000 + 40 + 15.5 + 5 + 20 + 10284 = 22414.5;
//   GrandTotal 568763.75 + 22414.5 = 591178.25

#include <string>

#include "CountyFixture.h"
#include "calc/county/County.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace countytest;

const char* const kResidenceColumns =
    "SpecialDayClassElementary, SpecialDayClassHigh, SpecialDayClassExtendedYearElementary, "
    "SpecialDayClassExtendedYearHigh, CountyCommunitySchoolsElemantary, "
    "CountyCommunitySchoolsHigh, "
    "NonPublicSchoolsLicensedChildrenInstitutionElementary, "
    "NonPublicSchoolsLicensedChildrenInstitutionHigh, "
    "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended, "
    "NonPublicSchoolsLicensedChildrenInstitutionHighExtended, SpEdNpNs56366Elem, "
    "SpEdNpNs56366High, SpEdExtYr56366Elem, SpEdExtYr56366High, TotalADAElementary, TotalADAHigh";
const char* const kCharterColumns =
    "GKinderADAE, GKinderADAH, GG1to3ADAE, GG1to3ADAH, GG4to6ADAE, GG4to6ADAH, GG7to8ADAE, "
    "GG7to8ADAH, GG9to12ADAE, GG9to12ADAH, GG7to8ADAE1, GG7to8ADAH1, GG9to12ADAE1, GG9to12ADAH1, "
    "GTot";

class CountyRevenue : public CountyWorksheets {
  protected:
    void SetUp() override {
        CountyWorksheets::SetUp();
        param(
            "CtyRevLtCola, CtyRevLtCOLADeficitFactor, CtyRevLtCOLADeficitFactor1, "
            "StWideAvgBaseRevLt",
            "1.02, 0.9, 0.99, 4000");
        execute({"DELETE FROM Preload",
                 "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, ROP, LEA_TYPE, PYBaseRevLtADA11, PYAnnADA, PYBaseRevLtADAOt, "
                 "OtherPurposeP1P2, PYAmt, PYAmt1, PYrevLt, UnEmploymentIn197576, "
                 "SpEdAdjFactorCtyRevLt, SmallSchoolPursuant) VALUES (2004, 2, 98, 10980, 0, 0, 2, "
                 "5000.25, 100.4, 300, 50.5, 10, 1000, 7777.7, 100, 0.5, 250)"});
    }
    void stored(int period) {
        const std::string key = officeKey(period);
        auto insert = [&](const char* table, const char* column, const char* value) {
            return std::string("INSERT INTO ") + table + " (" + kKeyColumns + ", " + column +
                   ") VALUES (" + key + ", " + value + ")";
        };
        execute({insert("CTYSPCLASS", "TotSpSchlClass", "86128"),
                 insert("CTYPERSSFTY", "PersTotPersAdj", "4913"),
                 insert("CTYLOCREV", "TotPropOtherSpEd", "1739"),
                 insert("CTYCDS", "TotCDSRevLtFund", "32500"), insert("CTYBTS", "TotBTS", "1801")});
    }
    void formO(int period, const char* receipts = "1000", const char* bills = "20") {
        execute({"DELETE FROM CountyRevenueLimitFormO",
                 std::string("INSERT INTO CountyRevenueLimitFormO (") + kKeyColumns +
                     ", UnemploymentInsurance, ReceiptsCountyBoardSupervisors, "
                     "FederalCategoricalAidOtherThanSpecialEducation, Expenditure, "
                     "PaymentsRequired, EndingBalance) VALUES (" +
                     officeKey(period) + ", 350.6, " + receipts + ", 500.25, " + bills +
                     ", 30, 40)"});
    }
    void residence(int period, int county, int district, const std::string& values) {
        execute({std::string("INSERT INTO ATTCOECCSE (") + kKeyColumns +
                 ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, " + kResidenceColumns + ") VALUES (" +
                 officeKey(period) + ", " + std::to_string(county) + ", " +
                 std::to_string(district) + ", " + values + ")"});
    }
    void charter(int period, int county, int district, const std::string& values) {
        execute({"INSERT INTO ADAATTCOECHCSSE (" + std::string(kKeyColumns) +
                 ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, " + kCharterColumns +
                 ") VALUES (2004, " + std::to_string(period) + ", 98, 98765, 9801001, " +
                 std::to_string(county) + ", " + std::to_string(district) + ", " + values + ")"});
    }
    void rates(int period) {
        const std::string p = std::to_string(period);
        execute({"INSERT INTO FUNDSTR (" + std::string(kKeyColumns) +
                     ", RevLtPerADA, BaseRevLt) VALUES (2004, " + p +
                     ", 98, 98765, 0, 10.1, 4012.5)",
                 "INSERT INTO CrossCtyRevLt VALUES (2004, " + p +
                     ", 97, 10970, 5.1, 20, 3000), "
                     "(2004, " +
                     p + ", 98, 98765, 2, 4, 1)"});
    }
    void p2Office() {
        stored(2);
        formO(2);
        execute({std::string("INSERT INTO ATTCOE (") + kKeyColumns +
                 ", CountySchoolTuitionFundElementary, SpecializedSchoolsElementary, "
                 "SpecializedSchoolsHigh, ADAStudentsOrvSafeElementary) VALUES (" +
                 officeKey(2) + ", 10, 2, 1, 4)"});
        residence(2, 97, 10970, "0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
        residence(2, 98, 98765, "1.25, 0, 0, 0, 2, 0, 1, 0.5, 0, 0, 0.25, 0, 0, 0, 0, 0");
        charter(2, 98, 98765, "0.5, 0, 1, 0, 0, 0, 0.2, 0, 0, 0, 0.1, 0, 0, 0, 12.5");
        rates(2);
    }
    std::shared_ptr<ado::Recordset> run(int period) {
        baseRows("CTYREVLMT", {officeKey(period)});
        auto rs = worksheet("CTYREVLMT");
        EXPECT_TRUE(calc::DispatchCalculation("CTYREVLMT", rs, nullptr).isTrue());
        return rs;
    }
};

TEST_F(CountyRevenue, RevenueLimitStateAidAndTransfersAtP2) {
    p2Office();
    auto rs = run(2);
    expectRow(*rs, {{"TotSpSchlClass", 86128},
                    {"BaseRevLtAADA", 5100.26},
                    {"PYAnnADA", 100},
                    {"DistSerrevLt", 510026},
                    {"OtBaseRevLTADA", 306},
                    {"OtPurpADA", 51},
                    {"MinTeachSal", 13},
                    {"EstAnnADA", 3},
                    {"OtMultresult", 15606},
                    {"PYAmt", 10},
                    {"UnEmpIns", 350.6},
                    {"Bills", 20},
                    {"CommSchlAccc", 40},
                    {"MinAmtEst", 130},
                    {"ColaFact", 1.02},
                    {"AmtRep", 1020},
                    {"RevLtFund", 32500},
                    {"IncFundTot", 1801},
                    {"AdjrevLtBeforeDeficitFactor", 647211},
                    {"AdjrevLtafterDeficitFactor", 582490},
                    {"AdjrevLt", 576665},
                    {"PYrevLt", 0},
                    {"UnEmpIns7576", 100},
                    {"AddlnCost", 251},
                    {"AmtsRep", 4913},
                    {"TotRevLt", 572003},
                    {"StateAidPort", 1739},
                    {"TotSourrev", 3239.25},
                    {"TotStateAid", 568763.75},
                    {"StateWideBaserevLt", 12000},
                    {"TransEdCalssRevLt", 31},
                    {"TransCtyCommRevLt", 10034},
                    {"NPSLCIRevLt", 20},
                    {"NPSLCIRevLt1", 5},
                    {"CountyFundsTransferSdcAda", kNull},
                    {"AdjFactorCtyRevLt", 0.5},
                    {"AdjFactortimesSpedClass", 15.5},
                    {"SmallSchoolPursuant", 250},
                    {"AdjAmtCty", 10284},
                    {"TotOtheCtyInc", 22414.5},
                    {"GrandTotal", 591178.25}});
}

// Receipts of 600000 turn the state aid negative (-30236.25); bills of -30000 turn the other
// income negative (-7605.5). Both negative leave the total as the row had it.
TEST_F(CountyRevenue, GrandTotalAddsThePartsThatAreNotNegative) {
    struct Case {
        const char *name, *receipts, *bills;
        double grandTotal;
    };
    const Case cases[] = {{"Both", "1000", "20", 591178.25},
                          {"NegativeStateAid", "600000", "20", 22414.5},
                          {"NegativeOtherIncome", "1000", "-30000", 568763.75},
                          {"BothNegative", "600000", "-30000", kNull}};
    p2Office();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formO(2, c.receipts, c.bills);
        auto rs = run(2);
        expectRow(*rs, {{"GrandTotal", c.grandTotal}});
    }
}

// Annual (period 3). Att_Sd: kindergarten 100.25, grades 9-12 50; Att_Sd_SUPP none (0); the
// office's GTot 3; AttCoe: specialized 2 + 1, community pupils 10, every other column empty, so
// its part of the other-purpose ADA drops out; charter lines 1 = 1, 19 = 2 (Orv-SAFE), 25 = 5
// (neither); ADARlR kindergarten 1, ADABguR 2, ADACoe 0.5, charter GTot 12.5 and empty.
//   OtPurpADA RV(150.25 + 3 + 1 + 2 + 1 + 2 + 0.5 + 12.5 = 172.25) = 172
//   MinTeachSal 2 + 1 + 10 + line 1 = 14
// Transfers: P-2 row of 98/98765 SDC 10 + 5, extended 1 + 0, community 2 + 1; its Annual row
// extended 2 + 1, community 5 + 5; fundstr (Annual) 100 and 50, cross-county ADA 100, CommSchl 10.
//   CountyFundsTransferSdcAda 2 + 1 + 5 + 10 = 18: 1800, then cross-county 16 * 100: 3400
//   CountyFundsTransferCcsAda 3: 150, cross-county 30: 180
//   small school: 5 + 5 + 10 = 20 (at the limit): (JuvResult 9000 - BaseRevLt 5000) * 10 = 40000
TEST_F(CountyRevenue, AnnualCountsTheAttendanceAndTheResidenceRowsOfP2) {
    stored(3);
    formO(3);
    execute({"UPDATE Preload SET PERIOD_ID = 3",
             std::string("INSERT INTO ATTCOE (") + kKeyColumns +
                 ", SpecializedSchoolsElementary, SpecializedSchoolsHigh, "
                 "CommunitySchoolsPupilsElementary1, CommunitySchoolsPupilsHigh1, "
                 "CommunitySchoolsPupilsElementary2, CommunitySchoolsPupilsHigh2) VALUES (" +
                 officeKey(3) + ", 2, 1, 10, 0, 0, 0)",
             "INSERT INTO ATT_SD (" + std::string(kKeyColumns) +
                 ", ELEM_REGSCHL_KINDER, HIGH_REGSCHL_GRADE9TO12) VALUES (2004, 3, 98, 98765, 0, "
                 "100.25, 50)",
             "INSERT INTO ADARLR (" + std::string(kKeyColumns) +
                 ", GKinderADA) VALUES (2004, 3, 98, 98765, 9801001, 1)",
             "INSERT INTO ADABGUR (" + std::string(kKeyColumns) +
                 ", GG1to3ADA) VALUES (2004, 3, 98, 98765, 9801002, 2)",
             "INSERT INTO ADACOE (" + std::string(kKeyColumns) +
                 ", GKinderADA) VALUES (2004, 3, 98, 10980, 9801003, 0.5)",
             "INSERT INTO FUNDSTR (" + std::string(kKeyColumns) +
                 ", RevLtPerADA, BaseRevLt) VALUES (2004, 3, 98, 98765, 0, 100, 50)",
             "INSERT INTO CrossCtyRevLt VALUES (2004, 3, 98, 98765, 100, 0, 10)",
             "INSERT INTO DISTREVLT (" + std::string(kKeyColumns) +
                 ", BaseRevLt) VALUES (2004, 3, 98, 98765, 0, 5000)",
             "UPDATE CTYSPCLASS SET JuvResult = 9000"});
    for (int n = 1; n <= 44; ++n)
        execute({"INSERT INTO SCICSADA VALUES (2004, 3, 98, 10980, 9801, " + std::to_string(n) +
                 ", 'A-" + std::to_string(n) + "', " +
                 (n == 1    ? "1"
                  : n == 19 ? "2"
                  : n == 25 ? "5"
                            : "0") +
                 ")"});
    residence(2, 98, 98765, "10, 5, 1, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
    residence(3, 98, 98765, "0, 0, 2, 1, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0");
    // Charter rows of districts without rates: they count in the ADA total only.
    charter(3, 97, 1, "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12.5");
    charter(3, 97, 2, "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL");

    auto rs = run(3);
    expectRow(*rs, {{"OtPurpADA", 172},
                    {"MinTeachSal", 14},
                    {"EstAnnADA", 3},
                    {"CountyFundsTransferSdcAda", 18},
                    {"CountyFundsTransferCcsAda", 3},
                    {"TransEdCalssRevLt", 3400},
                    {"TransCtyCommRevLt", 180},
                    {"NPSLCIRevLt", 0},
                    {"SmallSchoolPursuant", 40000},
                    {"AdjAmtCty", 40180}});

    // 6 + 5 + 10 = 21 is above the limit.
    execute({"UPDATE ATTCOECCSE SET CountyCommunitySchoolsElemantary = 6 WHERE PERIOD_ID = 3"});
    rs = run(3);
    expectRow(*rs, {{"SmallSchoolPursuant", 0}});
}

// The keys are the row the call stands on: standing on the Annual row, both rows take the
// Annual stored worksheets (there are none at P-2) and the call ends on that row again.
TEST_F(CountyRevenue, TheInputsAreTheEntryRowsAndThePositionComesBack) {
    stored(3);
    baseRows("CTYREVLMT", {officeKey(2), officeKey(3)});
    auto rs = worksheet("CTYREVLMT");
    rs->MoveLast();
    ASSERT_TRUE(calc::CalcCTYREVLMT(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
        expectRow(*rs, {{"TotSpSchlClass", 86128}, {"IncFundTot", 1801}});
}

TEST_F(CountyRevenue, WithoutChargesOrLinesAndWithAPartialLineSet) {
    // Nothing stored, no attendance, no residence rows: the transfers stay 0.
    auto rs = run(2);
    expectRow(*rs, {{"TotSpSchlClass", 0},
                    {"MinTeachSal", 0},
                    {"EstAnnADA", 0},
                    {"UnEmpIns", 0},
                    {"AmtsRep", 0},
                    {"StateAidPort", 0},
                    {"TransEdCalssRevLt", 0},
                    {"NPSLCIRevLt1", 0},
                    {"StateWideBaserevLt", 0}});

    for (int n = 1; n <= 43; ++n)
        execute({"INSERT INTO SCICSADA VALUES (2004, 2, 98, 10980, 9801, " + std::to_string(n) +
                 ", 'A-" + std::to_string(n) + "', 0)"});
    baseRows("CTYREVLMT", {officeKey(2)});
    rs = worksheet("CTYREVLMT");
    EXPECT_FALSE(calc::CalcCTYREVLMT(rs, nullptr));
}

}  // namespace
