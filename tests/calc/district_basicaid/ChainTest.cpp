// The ten worksheets in the order of the district run, for Brackenridge Elementary (98711),
// period 2, each saved before the next one reads it; the revenue limit worksheets they read are
// stored rows. A second pass over the stored rows gives the same rows. End figures:
//   the charter supplement: residence 98711, own ADA 2.75 at 5000 * 0.7 * 0.9 = 3150: 8663;
//   residence 98765, only Larchmere Unified's (whose charter school names 98711 as its
//   DeniedLEA) 3 + 0.2 = 3.2 at 4000 * 0.63 = 2520: 8064; together 16727
//   the supplemental funding: (1050000 - 50000 - 1200000) against 500000 of in-lieu tax: 0.4,
//   RV(16727 * 0.4 = 6690.8, 0) = 6691
//   the guarantee: ADA 1000.4 at 120 = 120048, less the state aid 100000: 20048

#include <string>

#include "DistrictFixture.h"
#include "calc/front/Calculation.h"
#include "calc/front/GeneralRoutines.h"
#include "support/OwnConnection.h"
#include "vb/Conversion.h"

namespace {

using namespace districttest;

// One entry of the run. The three strings are pasted into SQL as they stand, so a table name, a
// VALUES list with its parentheses and an ORDER BY list must each be valid there.
struct Step {
    // Names both the SQL table and the calculation given to DispatchCalculation.
    const char* table;
    const char* rowsOfTheDistrict;  // VALUES of the rows the batch adds when none are stored
    // Also tells runStep the shape of the key: exactly "PERIOD_ID" means the plain key columns,
    // any other text means that the two residence columns follow them.
    const char* order;
};

// Year, period, county, district and school, in the order of kKeyColumns.
const char* const kDistrictRow = "(2004, 2, 98, 98711, 0)";

// The order matters: BasicAidSupplementFunding takes up the 16727 that the supplement rows add up
// to, so those must be saved first. The residence districts of the first two entries match the
// ones SetUp stores in ATT_SD_BS (98722, 98765) and in ADACSBA (98711, 98765).
const Step kRun[] = {
    {"BasicAidChoiceCalculation",
     "(2004, 2, 98, 98711, 0, 98, 98722), (2004, 2, 98, 98711, 0, 98, 98765)",
     "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID"},
    {"BasicAidSupplementCalculation",
     "(2004, 2, 98, 98711, 0, 98, 98711), (2004, 2, 98, 98711, 0, 98, 98765)",
     "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID"},
    {"G48ClsPenalty", kDistrictRow, "PERIOD_ID"},
    {"GKClsPenaltyO31", kDistrictRow, "PERIOD_ID"},
    {"GKPenalty", kDistrictRow, "PERIOD_ID"},
    {"G13Penalty", kDistrictRow, "PERIOD_ID"},
    {"CdsSd", kDistrictRow, "PERIOD_ID"},
    {"FundsTr", kDistrictRow, "PERIOD_ID"},
    {"BasicAidSupplementFunding", kDistrictRow, "PERIOD_ID"},
    {"BAidGAdj", kDistrictRow, "PERIOD_ID"},
};

// Holds the inputs of the whole run in one database, so that the steps pass figures on only
// through stored rows.
class DistrictRun : public DistrictWorksheets {
  protected:
    void SetUp() override {
        // This override hides the base SetUp, which would not run without the call.
        DistrictWorksheets::SetUp();
        // The five key values without parentheses, so that a row can go on with its own columns.
        const std::string key = districtKey(98711);
        const std::string preload =
            "INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, ROP, LEA_TYPE, PYBaseRevLtADA, CSPSPupilEnroll1964, CSPStateDistRatio, "
            "CSPStateDistRatio1to3, PYADA) VALUES ";
        // In the 'F' line these columns carry other things: 3100 pupils in the average and 100
        // teachers in the fraction, with 0 classes.
        const std::string csp =
            std::string("INSERT INTO BRL_SD_CSP_NEW (") + kKeyColumns +
            ", GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, FRACTION_IN_SESSION) "
            "VALUES ";
        // The end figures hang on these rows, so a change here moves them. The ADA columns of
        // BRLSDRLADA add up to 1000.4: 600 + 300.2 regular and 100.2 in the eleven others. ADACSBA
        // gives 2.5 + 0.25 = 2.75 and 3 + 0.2 = 3.2, and PYBaseRevLtADA in Preload gives the 5000
        // and 4000 they are priced from.
        execute({
            "INSERT INTO Param (FISCAL_YEAR, BasicAidFactor, StAidBfAdjFactor, UnifInflation, "
            "ElemInflation, HighInflation, CourtOrderDefictFactor1, CourtOrderDefictFactor2, "
            "StWideAvgG48Penalty, ADAFactorG48Penalty, FundingRate1, FundingRate2, UnifCap, "
            "HighCap, ElemCap, PercentIncrease, DayOpFactor, AppWaiverFactor, "
            "AeSdDeficitFactor1, AeSdDeficitFactor2, IncentiveRate, CdsStateProrationFactor) "
            "VALUES (2004, 120, 2400, 100, 150, 200, 0.9, 1, 25, 0.9, 4000, 3000, 0.0025, "
            "0.002, 0.001, 0.1, 1000, 1, 0.98, 0.99, 3.5, 0.9)",
            preload + "(" + key + ", 0, 3, 5000, 25, 1.2, 1.2, 1000), " +
                "(2004, 2, 98, 98765, 0, 0, 3, 4000, NULL, NULL, NULL, NULL), " +
                "(2004, 2, 98, 98722, 0, 0, 3, 4500, NULL, NULL, NULL, NULL)",
            "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ELEM_ADA_TOT, HIGH_ADA_TOT) "
            "VALUES (" +
                key + ", 98, 98765, 10, 0.25), (" + key + ", 98, 98722, 0, 3)",
            "INSERT INTO ADACSBA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, FADA, FSpEdADA, FExtYrADA) VALUES "
            "(2004, 2, 98, 98711, 9801002, 98, 98711, 2.5, 0.25, 0), "
            "(2004, 2, 98, 98765, 9801001, 98, 98765, 3, 0, 0.2)",
            csp + "(" + key + ", 'K', 0, 35, 2, 1), (" + key + ", 'K', 0, 30, 2, 1), (" + key +
                ", 'O', 0, 31, 2, 1), (" + key + ", 'O', 0, 30, 3, 1), (" + key +
                ", 'F', 0, 3100, 0, 100)",
            std::string("INSERT INTO ATT_SD (") + kKeyColumns +
                ", ELEM_COMM_MAND_5TH_HR_ADA, ELEM_COMM_ALL_OTHR_5TH_HR_ADA, "
                "ELEM_COMM_AFTER_7TH_HR, ELEM_COMM_DAYSCHL, HIGH_COMM_MAND_5TH_HR_ADA, "
                "HIGH_COMM_ALL_OTHR_5TH_HR_ADA, HIGH_COMM_AFTER_7TH_HR, HIGH_COMM_DAYSCHL, "
                "ELEM_COMM_MAND_6TH_HR_ADA, HIGH_COMM_MAND_6TH_HR_ADA, "
                "ELEM_COMM_ALL_OTHR_6TH_HR_ADA, HIGH_COMM_ALL_OTHR_6TH_HR_ADA, "
                "ELEM_COMM_AFTER_8TH_HR, HIGH_COMM_AFTER_8TH_HR) VALUES (" +
                key + ", 2.5, 10, 100, 20, 0, 0, 0, 0, 1, 0, 5, 0, 50, 0)",
            std::string("INSERT INTO DISTRICTLIMITK12 (") + kKeyColumns +
                ", ApprovedWaiverAmount, SumOfDaysOfOperation) VALUES (" + key + ", 200000, 180)",
            std::string("INSERT INTO REVCALC (") + kKeyColumns +
                ", TotBaseRevLt, AdjRevLtPerADA, AdjCtyRevLtPerADA) VALUES (" + key +
                ", 5000, 5123.45, 4012.5)",
            std::string("INSERT INTO BRLSDRLADA (") + kKeyColumns +
                ", ElemAda1, HighAda1, RegChartADA, AnnNonPubADA, ExtAnnNonPubADA, AnnCommADA, "
                "P2CtySpEdADA, CountyOfficeSplClass, P2CtyCommADA, AnnCtyNpsLci, "
                "AnnCtyNpsLciExt, SpEdNpNs56366, ExtSpEdNpNs56366) VALUES (" +
                key + ", 600, 300.2, 50, 10, 5, 4, 3, 2, 1.2, 10, 5, 4, 6)",
            std::string("INSERT INTO DISTREVLT (") + kKeyColumns +
                ", StPortRevLt, TotRevLt, TotChartBGFund) VALUES (" + key +
                ", 100000, 1050000, 50000)",
            std::string("INSERT INTO DISTLOREV (") + kKeyColumns + ", LoPropTax, Total) VALUES (" +
                key + ", 1200000, 500000)",
        });
    }

    // One batch step: the district's stored rows, or new ones; calculated, then saved.
    void runStep(const Step& step) {
        // Kept as text because it runs a second time when rows have to be added.
        const std::string select = std::string("SELECT * FROM ") + step.table +
                                   " WHERE SCHOOL_DISTRICT_ID = 98711 ORDER BY " + step.order;
        auto rs = rows(select);
        // True in the first pass only. In the second pass the saved rows are found and calculated
        // again, so no duplicates are inserted.
        if (calc::hasNoRows(*rs)) {
            const bool byResidence = std::string(step.order) != "PERIOD_ID";
            // Only key columns are filled; the figures are left to the calculation.
            execute({std::string("INSERT INTO ") + step.table + " (" + kKeyColumns +
                     (byResidence ? ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID" : "") + ") VALUES " +
                     step.rowsOfTheDistrict});
            // The recordset above was opened before the insert, so the rows are read again.
            rs = rows(select);
        }
        // A failed assertion returns from this function only: UpdateBatch is skipped for this
        // table, the test is marked failed, and the loop in the test goes on with the next step.
        ASSERT_TRUE(calc::DispatchCalculation(step.table, rs, nullptr).isTrue()) << step.table;
        // Writes the calculated figures back to the table. Without it the later steps, stored()
        // and value() would still find the old column values.
        rs->UpdateBatch();
    }

    // Every stored row of the ten worksheets, as text.
    std::string stored() {
        std::string text;
        for (const Step& step : kRun) {
            // Reads from the connection string, not through the recordset that was calculated, so
            // only saved figures count. There is no district filter: a stray row of another
            // district would show up too. The full key in the ORDER BY keeps the rows in the same
            // order for both passes, which a comparison of plain text needs.
            auto rs = rwtest::readRows(db_.connectionString(), std::string("SELECT * FROM ") +
                                                                   step.table + " ORDER BY " +
                                                                   kKeyColumns + ", " + step.order);
            for (; !rs->IsEOF(); rs->MoveNext()) {
                text += step.table;
                // Takes the columns by position, so a column added to a table is compared without
                // a change here.
                for (long i = 0; i < rs->Fields().Count(); ++i)
                    text += "|" + vb::TextOf(rs->Fields().Item(static_cast<int>(i)).Value());
                text += "\n";
            }
        }
        return text;
    }

    // First column of the first row; the query must return a row holding a number.
    double value(const std::string& sql) {
        auto rs = rwtest::readRows(db_.connectionString(), sql);
        return vb::CDbl(rs->Fields().Item(0).Value());
    }
};

TEST_F(DistrictRun, TwoPassesInRunOrderGiveTheSameRows) {
    for (const Step& step : kRun) runStep(step);
    // Taken before the second pass overwrites the tables.
    const std::string first = stored();
    // The figures compared are whole numbers, which a double holds exactly, so EXPECT_EQ needs no
    // tolerance.
    EXPECT_EQ(value("SELECT sum(BasicAidChoiceRevenue) FROM BASICAIDSUPPLEMENTCALCULATION"), 16727);
    // Equal to the sum above only if the funding step found the supplement rows already saved.
    EXPECT_EQ(value("SELECT BasicAidCalcAmt FROM BASICAIDSUPPLEMENTFUNDING"), 16727);
    EXPECT_EQ(value("SELECT AdjCalc FROM BASICAIDSUPPLEMENTFUNDING"), 6691);
    EXPECT_EQ(value("SELECT TotBAGAdj FROM BAIDGADJ"), 20048);

    // Now each step starts from filled rows, and the early ones run while the later worksheets
    // already hold figures. A calculation that added to its own old value, or read a later
    // worksheet, could give different text here.
    for (const Step& step : kRun) runStep(step);
    EXPECT_EQ(stored(), first);
}

}  // namespace
