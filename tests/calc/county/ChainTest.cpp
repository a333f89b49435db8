// The county office's worksheets in the county run's order (local revenue and revenue twice),
// each saved before the next reads it, for Larchmere County Office of Education at P-2. A second
// run over the stored rows gives the same rows. End figures (RV is RoundValue):
//   CTYBTS (flag bts): RV(30 * 0.05, 2) = 1.5 on 1000.5 and 200 ADA: 1501 + 300 = 1801
//   CTYCDS: other pupils' ADA 2 at 5000: TotCDSRevLtFund 10000
//   CTYPERSSFTY: (1000000 - 17500) * (0.1 - 0.09) * 0.5 = 4912.5 -> 4913
//   CTYLOCREV (first): tax 1000, 10 % special education: TotPropOtherSpEd 900; no revenue
//     worksheet stored yet: TotErafRevLt 0
//   CTYSPCLASS: juvenile court ADA 1 at RV(4000 * 1.05, 2) = 4200: TotSpSchlClass 4200
//   CTYREVLMT: 4200 + 5000 * 100 + 10000 + 1801 = 516001 = AdjrevLt; less PERS 4913: 511088;
//     less the local revenue 900: TotStateAid 510188 = GrandTotal (no other county income)
//   CTYLOCREV (second): AdjRevLt 516001 / (0.5 - 0.1) = 1290002.5 -> 1290002 (above 131072 the
//     added 0.00000000001 is lost in double precision, and the half goes to the even neighbour)
//   CTYREVLMT (second): the same figures, as the second local revenue leaves TotPropOtherSpEd

#include <string>

#include "CountyFixture.h"
#include "calc/front/Calculation.h"
#include "calc/front/GeneralRoutines.h"
#include "support/OwnConnection.h"
#include "vb/Conversion.h"

namespace {

using namespace countytest;

// CtyLocRev and CtyRevLmt need each other's results: the revenue limit takes TotPropOtherSpEd from
// the local revenue, which takes AdjRevLt from the revenue limit. The first pass gives the one a
// start and the second completes the other. Moving a step ahead of one it reads from would change
// the figures.
const char* const kRun[] = {"CtyBTS",     "CtyCDS",    "CtyPersSfty", "CtyLocRev",
                            "CtySpClass", "CtyRevLmt", "CtyLocRev",   "CtyRevLmt"};

// The attendance columns the worksheets read, all 0 unless the run sets them.
const char* const kAttCoeColumns[] = {"CountySchoolTuitionFundElementary",
                                      "CountySchoolTuitionFundHigh",
                                      "JuvenileHallsHomesCampsElementary",
                                      "JuvenileHallsHomesCampsHigh",
                                      "CountyGroupHomeInstitutionPupilsElementary",
                                      "CountyGroupHomeInstitutionPupilsHigh",
                                      "CommunitySchoolsPupilsElementary1",
                                      "CommunitySchoolsPupilsHigh1",
                                      "CommunitySchoolsPupilsElementary2",
                                      "CommunitySchoolsPupilsHigh2",
                                      "CommunitySchoolsPupilsElementary3",
                                      "CommunitySchoolsPupilsHigh3",
                                      "OpportunitySchoolsElementary",
                                      "OpportunitySchoolsHigh",
                                      "SpecializedSchoolsElementary",
                                      "SpecializedSchoolsHigh",
                                      "TechAGNationalResourceElementary",
                                      "TechAGNationalResourceHigh",
                                      "ADAStudentsOrvSafeElementary",
                                      "ADAStudentsOrvSafeHigh",
                                      "MandatoryExpelledPupilsElementary",
                                      "MandatoryExpelledPupilsHigh",
                                      "AllOtherPupilsElementary",
                                      "AllOtherPupilsHigh",
                                      "ROCPElementary",
                                      "ROCPHigh",
                                      "AdultsCorrectionalFacilitiesElementary",
                                      "AdultsCorrectionalFacilitiesHigh",
                                      "HandicappedAdultsElementary",
                                      "HandicappedAdultsHigh",
                                      "AdultsElementary",
                                      "AdultsHigh",
                                      "Th5hourADAElementary1",
                                      "Th5hourADAHigh1",
                                      "Th6hourADAElementary1",
                                      "Th6hourADAHigh1",
                                      "Th7hourADAElementary",
                                      "Th7hourADAHigh",
                                      "Th8hourADAElementary",
                                      "Th8hourADAHigh",
                                      "Th5hourADAElementary2",
                                      "Th5hourADAHigh2",
                                      "Th6hourADAElementary2",
                                      "Th6hourADAHigh2"};

// SetUp stores the inputs of all six worksheets for one office. runStep() calculates and saves one
// worksheet, so the steps are linked through the database alone and not through objects in memory.
// expectStored() and stored() then look at what was saved.
class CountyRun : public CountyWorksheets {
  protected:
    void SetUp() override {
        CountyWorksheets::SetUp();
        // Names and values pair up by position, so a name added in the middle needs its value in
        // the same place. The zero rates keep their parts out of the result, and the factors of 1
        // leave amounts unchanged. CtySpClassCola 1.05 raises the preloaded 4000 to 4200.
        param(
            "PersRate, PersCurrentRate, RestorationFactor, BTSCola, FundRateADA, JuvStateAvg, "
            "ProrationFactor, CtySpClassCola, PYRate, FundRatePerElem, FundRateperElemADA, "
            "FundRateHigh, CtyRevLtCola, CtyRevLtCOLADeficitFactor, CtyRevLtCOLADeficitFactor1, "
            "StWideAvgBaseRevLt",
            "0.1, 0.09, 0.5, 0.05, 30, 5000, 0.5, 1.05, 0, 0, 0, 0, 1, 1, 1, 0");
        // The key text fills the five leading key columns of the inserts below; what follows it
        // must match the remaining column names in order.
        const std::string key = officeKey();
        // PYBaseRevLtADA11 5000 and PYAnnADA 100 give the 500000 that makes up most of the revenue
        // limit. SpEdRatio 0.1 takes 100 off the tax of 1000, leaving 900. The three supported
        // positions amounts, 10000 + 5000 + 2500, are the 17500 deducted from the salaries. Only
        // bts is set here, so TotBTS is the first total alone.
        execute({"DELETE FROM Preload",
                 "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, ROP, LEA_TYPE, PYADAP22, P2ROCPADA, MiscTax, SpEdRatio, "
                 "JuvPYBaseRevLtADA, PYBaseRevLtADA12, ActualAnnual199192ADA, PYBaseRevLimitADA, "
                 "PYBaseRevLtADA3, PYBaseRevLtADA11, PYAnnADA, PYBaseRevLtADAOt, OtherPurposeP1P2, "
                 "PYAmt, PYAmt1, PYrevLt, UnEmploymentIn197576, SpEdAdjFactorCtyRevLt, "
                 "SmallSchoolPursuant) VALUES (" +
                     key +
                     ", 0, 2, 1000.5, 200, 0, 0.1, 4000, 0, 0, 0, 0, 5000, 100, 0, 0, 0, 0, "
                     "0, 0, 0, 0)",
                 "UPDATE QVN_LEAS SET bts = -1 WHERE COUNTY_ID = 98 AND LEA_TYPE = 2",
                 std::string("INSERT INTO CountyRevenueLimitFormO (") + kKeyColumns +
                     ", TotalSalary, PositionsSupportedFederalFund, "
                     "PositionsSupportedFundReceived, PositionsSupportedExtentOfEmployer, "
                     "UnemploymentInsurance, ReceiptsCountyBoardSupervisors, "
                     "FederalCategoricalAidOtherThanSpecialEducation, Expenditure, "
                     "PaymentsRequired, EndingBalance) VALUES (" +
                     key + ", 1000000, 10000, 5000, 2500, 0, 0, 0, 0, 0, 0)",
                 "INSERT INTO TAX (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, TaxType, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Secured) VALUES (" +
                     key + ", 0, 98, 10980, 1000)",
                 std::string("INSERT INTO ATTCOE (") + kKeyColumns + ") VALUES (" + key + ")"});
        // The insert above names only the key columns, so the attendance is set to 0 here. CTYCDS
        // fails on a Null expelled ADA, which would stop the chain at its second step.
        for (const char* column : kAttCoeColumns)
            execute({std::string("UPDATE ATTCOE SET ") + column + " = 0"});
        // This must follow the loop, which would otherwise reset both columns to 0. The 2 other
        // pupils feed CtyCDS (2 * 5000 = 10000) and the 1 juvenile hall pupil feeds CtySpClass (1
        // * 4200).
        execute(
            {"UPDATE ATTCOE SET AllOtherPupilsElementary = 2, "
             "JuvenileHallsHomesCampsElementary = 1"});
    }

    // One batch step: the office's stored rows, or a new base row; calculated, then saved.
    void runStep(const char* table) {
        // The same name serves as table name and as calculation code, so it has to be valid as
        // both.
        const std::string select =
            std::string("SELECT * FROM ") + table + " WHERE SCHOOL_DISTRICT_ID = 10980";
        auto rs = rows(select);
        // A row is added only when the office has none. Later passes therefore recalculate the
        // stored row, old figures included, instead of adding a second one.
        if (calc::hasNoRows(*rs)) {
            execute({std::string("INSERT INTO ") + table + " (" + kKeyColumns + ") VALUES (" +
                     officeKey() + ")"});
            // The recordset was opened before the insert, so the query is run again to get the new
            // row.
            rs = rows(select);
        }
        // A failed ASSERT leaves only this function: UpdateBatch is skipped, so the step's figures
        // are not saved, but the caller's loop goes on to the next table.
        ASSERT_TRUE(calc::DispatchCalculation(table, rs, nullptr).isTrue()) << table;
        // Later steps read the stored tables. Without this save CtyRevLmt, for one, would not find
        // the 1801 of CtyBTS.
        rs->UpdateBatch();
    }

    // Turns the saved rows of the six worksheets into one text, a line per row with the table name
    // first, so that two runs can be compared in a single step.
    std::string stored() {
        std::string text;
        for (const char* table :
             {"CtyBTS", "CtyCDS", "CtyPersSfty", "CtyLocRev", "CtySpClass", "CtyRevLmt"}) {
            // The rows are read through the connection string and not from the recordsets of the
            // run, so the text reflects what was saved.
            auto rs =
                rwtest::readRows(db_.connectionString(), std::string("SELECT * FROM ") + table);
            // All rows are taken, so a run that added a row would change the text even if its
            // figures were the same.
            for (; !rs->IsEOF(); rs->MoveNext()) {
                text += table;
                for (long i = 0; i < rs->Fields().Count(); ++i)
                    text += "|" + vb::TextOf(rs->Fields().Item(static_cast<int>(i)).Value());
                text += "\n";
            }
        }
        return text;
    }
    void expectStored(const char* table, const std::vector<Expected>& expected) {
        auto rs = worksheet(table);
        // An empty table ends the helper here, before expectRow would look at a row that does not
        // exist.
        ASSERT_FALSE(rs->IsEOF()) << table;
        SCOPED_TRACE(table);
        expectRow(*rs, expected);
    }
};

TEST_F(CountyRun, TheRunEndsInTheRevenueLimitAndStateAidAndRepeatsItself) {
    for (const char* table : kRun) runStep(table);
    expectStored("CtyBTS", {{"TotBTS", 1801}});
    expectStored("CtyCDS", {{"TotCDSRevLtFund", 10000}});
    expectStored("CtyPersSfty", {{"PersTotPersAdj", 4913}});
    expectStored("CtySpClass", {{"JuvResult", 4200}, {"TotSpSchlClass", 4200}});
    // These are second pass figures. After the first pass TotErafRevLt was 0, as no revenue limit
    // had been stored yet.
    expectStored("CtyLocRev",
                 {{"TotPropOtherSpEd", 900}, {"AdjRevLt", 516001}, {"TotErafRevLt", 1290002}});
    // StateAidPort is the local revenue's TotPropOtherSpEd: 511088 - 900 = 510188.
    expectStored("CtyRevLmt", {{"AdjrevLt", 516001},
                               {"TotRevLt", 511088},
                               {"StateAidPort", 900},
                               {"TotStateAid", 510188},
                               {"GrandTotal", 510188}});
    // Taken before the second run, which overwrites the same rows.
    const std::string first = stored();
    // This time the first CtyLocRev already finds a stored revenue limit, so its starting point
    // differs from the first run's. The end figures must still agree.
    for (const char* table : kRun) runStep(table);
    // Covers the columns that no expectation above names.
    EXPECT_EQ(stored(), first);
}

}  // namespace
