// CHARTERREVENUEADJ of Sycamore Ridge's district (98765), P-2, over its stored ADARLNR rows.
// Figures derived by hand: funded sum G 100 + 0.5 + 20 = 120.5, classroom-based sum
// B 20 + 0.5 = 20.5 (a row of another district and one of another period add nothing);
// TotNResADA 100, TotAdjAda x 0.7 = 70, TotADA 20.5 + 70 = 90.5, TotAdjADA1 90.5 - 50 = 40.5,
// TotrevLtAdj (5000 - 4800) x 40.5 = 8100.

#include <string>
#include <vector>

#include "CharterFixture.h"
#include "ado/Recordset.h"
#include "calc/charter/CharterAda.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace chartertest;

// The order is shared with the results lists below: expectBothRows pairs values[i] with
// kResults[i], so a column added or moved here must be added or moved in each list of expected
// figures too.
const char* const kResults[] = {"FundApproveByState", "EstStAvg",
                                "BaseYrRes",          "BaseYrNRes",
                                "TotalNonResidentADA", "NonResidentClassrommBasedADA",
                                "BaseRevLt",          "TotNResADA",
                                "TotAdjAda",          "TotADA",
                                "TotAdjADA1",         "TotrevLtAdj"};

// The strings are spliced unquoted into the SQL, which gives two kinds of absence: nullptr leaves
// the whole row out, while "NULL" stores the row with a Null column. The cases override members
// with designated initializers, so those must follow the declaration order here.
struct Inputs {
    const char* fundApprove = "0.7";  // nullptr: no Param row
    const char* statewideAverage = "4800";
    const char* baseYearNonResident = "50";  // nullptr: no Preload row
    const char* baseRevenueLimit = "5000";   // nullptr: no REVCALC row
    bool worksheets = true;
    const char* kinderG = "100";
};

class CharterRevenueAdj : public CharterWorksheets {
  protected:
    // `columns` and `values` are appended straight after the key lists, so each must begin with a
    // comma and name its entries in the same order.
    void nonResidentRow(int district, long school, int period, const std::string& columns,
                        const std::string& values) {
        execute({std::string("INSERT INTO ADARLNR (") + kKeyColumns + columns + ") VALUES (" +
                 schoolKey(district, school, period) + values + ")"});
    }
    // Puts in whichever input rows the case asks for. The Preload and REVCALC rows carry school 0,
    // the district's own key, while the ADARLNR rows carry the keys of single schools.
    void store(const Inputs& in) {
        if (in.fundApprove)
            execute({std::string("INSERT INTO Param (FISCAL_YEAR, FundApproState, "
                                 "StatewideAverageRevenueLimitGrowth) VALUES (2004, ") +
                     in.fundApprove + ", " + in.statewideAverage + ")"});
        // The literal 7 is the resident base-year figure that comes back as BaseYrRes; without
        // this row both base-year columns are expected as 0, not Null.
        if (in.baseYearNonResident)
            execute({std::string("INSERT INTO Preload (") + kKeyColumns +
                     ", LEA_TYPE, ROP, ADAResCHD, ADANResCHD) VALUES (" +
                     schoolKey(kSycamore, 0, 2) + ", 3, 0, 7, " + in.baseYearNonResident + ")"});
        if (in.baseRevenueLimit)
            execute({std::string("INSERT INTO REVCALC (") + kKeyColumns +
                     ", TotBaseRevLt) VALUES (" + schoolKey(kSycamore, 0, 2) + ", " +
                     in.baseRevenueLimit + ")"});
        if (in.worksheets) {
            // The funded sum is spread over two schools and several columns: this row gives G 100
            // + 0.5 and B 20, the next one G 20 and B 0.5. A total of 120.5 therefore needs both
            // rows.
            nonResidentRow(kSycamore, kSycamoreSchool, 2,
                           ", GKinderADA, GSpEdSDClassH, BKinderADA",
                           std::string(", ") + in.kinderG + ", 0.5, 20");
            nonResidentRow(kSycamore, 9801009, 2, ", GG9to12ADA, BExtSpEdNpNs56836H", ", 20, 0.5");
            // The 999 here and in the next row is far above the real figures, so a sum that
            // ignored district or period would be plainly off.
            nonResidentRow(kMeadowlark, kMeadowlarkSchool, 2, ", GKinderADA", ", 999");
            nonResidentRow(kSycamore, kSycamoreSchool, 1, ", GKinderADA", ", 999");
        }
    }
    // Two rows, standing on the second: the district's own (school 0), whose keys the run reads.
    std::shared_ptr<ado::Recordset> adjustmentRows() {
        // Only the keys are filled in, so every result column starts as Null and a value found
        // later was written by the run.
        for (long school : {0L, 1L})
            execute({std::string("INSERT INTO CHARTERREVENUEADJ (") + kKeyColumns +
                     ") VALUES (" + schoolKey(kSycamore, school, 2) + ")"});
        // Descending order puts school 1 first and school 0 second, which is why position 2 is the
        // district's row.
        auto rs = rows("SELECT * FROM CHARTERREVENUEADJ ORDER BY SCHOOL_ID DESC");
        rs->setAbsolutePosition(2);
        return rs;
    }
    // Both rows must hold the same figures, although the run is entered on one of them. This moves
    // the cursor, so a check of the position has to come before the call. `values` may hold at
    // most as many entries as kResults.
    void expectBothRows(ado::Recordset& rs, const std::vector<double>& values) {
        std::vector<Expected> expected;
        for (size_t i = 0; i < values.size(); ++i) expected.push_back({kResults[i], values[i]});
        rs.MoveFirst();
        for (int row = 0; row < 2; ++row, rs.MoveNext()) {
            SCOPED_TRACE(row);
            expectRow(rs, expected);
        }
    }
};

// Without a Preload row nothing is subtracted: 90.5 - 0 = 90.5 and 200 x 90.5 = 18100. A Null in
// one funded column makes the whole sum Null and passes on to what is derived from it, but the
// classroom-based 20.5 stands. With the base limit at 4000, below 4800, TotrevLtAdj is 0 even
// though the ADA it would multiply is Null.
TEST_F(CharterRevenueAdj, InputsMissingAndNull) {
    struct Case {
        const char* name;
        Inputs in;
        std::vector<double> results;  // the twelve columns in order
    } cases[] = {
        {"AllInputs", {}, {0.7, 4800, 7, 50, 120.5, 20.5, 5000, 100, 70, 90.5, 40.5, 8100}},
        // TotADA 0 less 50 is floored at 0.
        {"NoWorksheetRows", {.worksheets = false}, {0.7, 4800, 7, 50, 0, 0, 5000, 0, 0, 0, 0, 0}},
        {"NoPreloadRow",
         {.baseYearNonResident = nullptr},
         {0.7, 4800, 0, 0, 120.5, 20.5, 5000, 100, 70, 90.5, 90.5, 18100}},
        {"NoRevCalcRow",
         {.baseRevenueLimit = nullptr},
         {0.7, 4800, 7, 50, 120.5, 20.5, 0, 100, 70, 90.5, 40.5, 0}},
        {"BaseRevenueLimitAtTheAverage",
         {.baseRevenueLimit = "4800"},
         {0.7, 4800, 7, 50, 120.5, 20.5, 4800, 100, 70, 90.5, 40.5, 0}},
        {"BelowTheBaseYear",
         {.baseYearNonResident = "100"},
         {0.7, 4800, 7, 100, 120.5, 20.5, 5000, 100, 70, 90.5, 0, 0}},
        {"NullFundedColumn",
         {.kinderG = "NULL"},
         {0.7, 4800, 7, 50, kNull, 20.5, 5000, kNull, kNull, kNull, kNull, kNull}},
        {"NullFundedColumnBelowTheAverage",
         {.baseRevenueLimit = "4000", .kinderG = "NULL"},
         {0.7, 4800, 7, 50, kNull, 20.5, 4000, kNull, kNull, kNull, kNull, 0}},
        {"NullFundingApproval",
         {.fundApprove = "NULL"},
         {kNull, 4800, 7, 50, 120.5, 20.5, 5000, 100, kNull, kNull, kNull, kNull}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.in);
        auto rs = adjustmentRows();
        EXPECT_TRUE(calc::DispatchCalculation("CharterRevenueAdj", rs, nullptr).isTrue());
        EXPECT_EQ(rs->AbsolutePosition(), 2);
        expectBothRows(*rs, c.results);
        // Each case starts from empty tables; otherwise a case that leaves a row out would still
        // find the one stored by the case before.
        execute({"DELETE FROM Param", "DELETE FROM Preload", "DELETE FROM REVCALC",
                 "DELETE FROM ADARLNR", "DELETE FROM CHARTERREVENUEADJ"});
    }
}

// Without the year's Param row the run fails before writing anything, back on its entry row.
TEST_F(CharterRevenueAdj, NoParamRowFailsBeforeWriting) {
    // All other inputs keep their defaults, so the failure can only come from the absent Param
    // row.
    store({.fundApprove = nullptr});
    auto rs = adjustmentRows();
    EXPECT_FALSE(calc::CalcCHARTERREVENUEADJ(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    // One Null per entry of kResults: the rows must still be as adjustmentRows inserted them.
    std::vector<double> nothing(12, kNull);
    expectBothRows(*rs, nothing);
}

// The batch run's chain: Sycamore's ADARLNR row calculated and stored, then the adjustment over
// it. Non-resident Kinder 10 / 6, the rest 0, not 80 % classroom-based, approved with SBEFact 50:
// E 0.5, G 6 + RV(4 x 0.5) = 8. TotNResADA 8 - 6 = 2, TotAdjAda 2 x 0.7 = 1.4, TotADA 7.4,
// TotAdjADA1 7.4 - 5 = 2.4, TotrevLtAdj 200 x 2.4 = 480.
TEST_F(CharterRevenueAdj, StoredNonResidentWorksheetFeedsTheAdjustment) {
    // The hand-made worksheet rows are left out so that the calculated ADARLNR row alone feeds the
    // adjustment. The district's Preload row holds the base year 5; the next call adds a separate
    // one under the school's key.
    store({.baseYearNonResident = "5", .worksheets = false});
    preload(kSycamore, kSycamoreSchool, "50");
    execute({std::string("INSERT INTO ATT_CS_RL (") + kKeyColumns +
             ", NRES_ELEM_KINDER, AdaNonResClassEK) VALUES (" +
             schoolKey(kSycamore, kSycamoreSchool, 2) + ", 10, 6)"});
    // Columns not named in the insert are Null, and a Null would carry through the sums. The loop
    // collects the names of those still Null and sets them to 0, leaving the keys and the 10 and 6
    // as they are.
    auto attendance = rows("SELECT * FROM ATT_CS_RL");
    std::string zeros;
    for (long i = 0; i < attendance->Fields().Count(); ++i) {
        const std::string& name = attendance->Fields().Item(i).Name();
        if (attendance->Value(name).isNull())
            zeros += (zeros.empty() ? "" : ", ") + name + " = 0";
    }
    execute({"UPDATE ATT_CS_RL SET " + zeros});

    auto worksheet = baseRows("ADARLNR", kSycamore, kSycamoreSchool, 2);
    ASSERT_TRUE(calc::DispatchCalculation("ADARLNR", worksheet, nullptr).isTrue());
    // The adjustment reads ADARLNR from the database, so the calculated figures must be written
    // back before it runs.
    worksheet->UpdateBatch();

    auto rs = adjustmentRows();
    EXPECT_TRUE(calc::DispatchCalculation("CHARTERREVENUEADJ", rs, nullptr).isTrue());
    expectBothRows(*rs, {0.7, 4800, 7, 5, 8, 6, 5000, 2, 1.4, 7.4, 2.4, 480});
}

}  // namespace
