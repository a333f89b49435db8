// CTYLOCREV of the county office. Tax (TaxType 0, residence county 98): Secured 1000 + 500,
// Unsecured 200, HOX 10, Subventions 5, timber 1, prior year 2, impound release 3, supplemental 4,
// ERAF -100, prior-year restricted 7; a district's row (TaxType 1) and one of county 97 are not
// counted. Preload MiscTax 300; TaxMisc of the office's district 50 + 25.
//   P-2: MiscFunds 300 (TaxMisc ignored); TotPropTax 1632 + 300 = 1932; without ERAF 2032
//   Annual: MiscFunds 75 (Preload ignored); TotPropTax 1707
// Stored CtyRevLmt AdjrevLt 1000000; ProrationFactor - SpEdRatio is the ERAF factor:
//   0.5 - 0.1 = 0.4 divides: RV(2500000); 0.1 - 0.5 = -0.4 multiplies: -400000; 0.1 - 0.1: 0
//   TotAllowERAF = TotErafRevLt - 2032; TotSpEdPropTax RV(1932 * 0.1 = 193.2) = 193,
//   TotPropOtherSpEd 1739, TotCtyLocRev 1932 + 2500000 + 1739 = 2503671 (the tax counted twice)

#include <string>

#include "CountyFixture.h"
#include "calc/county/County.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace countytest;

// Checks the office's local revenue worksheet against a small set of source rows. inputs()
// rebuilds the source tables, run() calculates a fresh CTYLOCREV row from them, and the tests
// compare chosen columns. inputs() has to come first, because the calculation works from the
// tables as they stand when it runs.
class CountyLocalRevenue : public CountyWorksheets {
  protected:
    // proration and ratio are pasted into the SQL as text, so "NULL" stores a null. With revLmt
    // false CTYREVLMT stays empty. The Preload row is stored for period 2 whatever period is
    // passed, so the period 3 case has no Preload row of its own period and checks only figures
    // that come from the tax tables.
    void inputs(int period, const char* proration, const char* ratio, bool revLmt) {
        const std::string p = std::to_string(period);
        const std::string tax =
            "INSERT INTO TAX (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "TaxType, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Secured, Unsecured, HOX, Subventions, "
            "DistributionTimberYieldTax, DistributionPriorYearTax, ReleasePriorYearTaxImpound, "
            "SupplementalTax, EducationalRevenueAugmentationFund, PriorYearRestrictedMonie) "
            "VALUES ";
        param("ProrationFactor", proration);
        // The deletes keep one case's rows out of the next case's sums. The second tax row has
        // another residence district and NULL in every amount but Secured: it must still count
        // (1000 + 500 = 1500) without turning the other sums null. The amounts 99999 and 88888
        // make a row that slips through the filter obvious. The two TAXMISC rows differ in school
        // and residence district, yet both belong to the Annual 75.
        execute(
            {"DELETE FROM TAX", "DELETE FROM TAXMISC", "DELETE FROM CTYREVLMT",
             "DELETE FROM Preload",
             tax + "(2004, " + p +
                 ", 98, 10980, 0, 0, 98, 10980, 1000, 200, 10, 5, 1, 2, 3, 4, "
                 "-100, 7), (2004, " +
                 p +
                 ", 98, 10980, 0, 0, 98, 98765, 500, NULL, NULL, "
                 "NULL, NULL, NULL, NULL, NULL, NULL, NULL), (2004, " +
                 p + ", 98, 98765, 0, 1, 98, 98765, 99999, 0, 0, 0, 0, 0, 0, 0, 0, 0), (2004, " +
                 p + ", 97, 10970, 0, 0, 97, 10970, 88888, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
             "INSERT INTO TAXMISC (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
             "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Total) VALUES (2004, " +
                 p + ", 98, 10980, 0, 98, 10980, 50), (2004, " + p + ", 98, 10980, 5, 98, 1, 25)",
             std::string("INSERT INTO Preload (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                         "SCHOOL_DISTRICT_ID, SCHOOL_ID, ROP, LEA_TYPE, MiscTax, SpEdRatio) "
                         "VALUES (2004, 2, 98, 10980, 0, 0, 2, 300, ") +
                 ratio + ")"});
        if (revLmt)
            execute({std::string("INSERT INTO CTYREVLMT (") + kKeyColumns + ", AdjrevLt) VALUES (" +
                     officeKey(period) + ", 1000000)"});
    }
    // Suits only calculations that should succeed: a false answer is recorded as a test failure,
    // though the recordset is still returned for the column checks.
    std::shared_ptr<ado::Recordset> run(int period) {
        baseRows("CTYLOCREV", {officeKey(period)});
        auto rs = worksheet("CTYLOCREV");
        EXPECT_TRUE(calc::DispatchCalculation("CTYLOCREV", rs, nullptr).isTrue());
        return rs;
    }
};

TEST_F(CountyLocalRevenue, TaxSumsMiscellaneousFundsAndTheEraf) {
    struct Case {
        const char* name;
        int period;
        const char *proration, *ratio;
        bool revLmt;
        std::vector<Expected> expected;
    };
    // A null ratio does not spread everywhere: the factor and the special education split become
    // null, and with them TotCtyLocRev, but TotErafRevLt falls back to 0, so TotAllowERAF is still
    // 0 - 2032. Without a revenue worksheet AdjRevLt counts as 0 and the total is 1932 + 0 + 1739
    // = 3671.
    const Case cases[] = {
        {"PositiveFactorDivides",
         2,
         "0.5",
         "0.1",
         true,
         {{"CtySecTax", 1500},
          {"CtyUnsecTax", 200},
          {"CtyHOX", 10},
          {"CtyOther", 5},
          {"CtyDistTimber", 1},
          {"CtyDistPY", 2},
          {"CtyReleasePYImp", 3},
          {"CtyPYMon", 7},
          {"CtySuppIncAss", 4},
          {"Eraf", -100},
          {"MiscFunds", 300},
          {"TotPropTax", 1932},
          {"AdjRevLt", 1000000},
          {"SpEdRatio", 0.1},
          {"ProFactor", 0.5},
          {"ErafAllowFac", 0.4},
          {"TotErafRevLt", 2500000},
          {"TotAllowERAF", 2500000 - 2032},
          {"TotSpEdPropTax", 193},
          {"TotPropOtherSpEd", 1739},
          {"TotCtyLocRev", 2503671}}},
        {"NegativeFactorMultiplies",
         2,
         "0.1",
         "0.5",
         true,
         {{"ErafAllowFac", -0.4}, {"TotErafRevLt", -400000}, {"TotAllowERAF", -402032}}},
        {"ZeroFactor",
         2,
         "0.1",
         "0.1",
         true,
         {{"ErafAllowFac", 0}, {"TotErafRevLt", 0}, {"TotAllowERAF", -2032}}},
        {"NullRatio",
         2,
         "0.5",
         "NULL",
         true,
         {{"ErafAllowFac", kNull},
          {"TotErafRevLt", 0},
          {"TotAllowERAF", -2032},
          {"TotSpEdPropTax", kNull},
          {"TotPropOtherSpEd", kNull},
          {"TotCtyLocRev", kNull}}},
        {"NoRevenueWorksheetYet",
         2,
         "0.5",
         "0.1",
         false,
         {{"AdjRevLt", 0}, {"TotErafRevLt", 0}, {"TotCtyLocRev", 1932 + 1739}}},
        {"AnnualTakesTaxMisc",
         3,
         "0.5",
         "0.1",
         true,
         {{"CtySecTax", 1500}, {"MiscFunds", 75}, {"TotPropTax", 1707}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inputs(c.period, c.proration, c.ratio, c.revLmt);
        auto rs = run(c.period);
        expectRow(*rs, c.expected);
    }
}

TEST_F(CountyLocalRevenue, NoTaxRowsGiveZerosAndAMissingProrationFactorFails) {
    inputs(2, "0.5", "0.1", true);
    // Sums over no rows must come out as 0, not null; TotPropTax is then just the 300 of Preload.
    execute({"DELETE FROM TAX"});
    auto rs = run(2);
    expectRow(*rs, {{"CtySecTax", 0}, {"Eraf", 0}, {"TotPropTax", 300}});

    param("ProrationFactor", "NULL");
    // A new base row is needed here, since the run above had a valid factor and the check below
    // expects ProFactor to be null.
    baseRows("CTYLOCREV", {officeKey(2)});
    rs = worksheet("CTYLOCREV");
    // Called directly because run() expects success. SpEdRatio is already filled in when the call
    // answers false, so a failed calculation leaves a partly filled row.
    EXPECT_FALSE(calc::CalcCTYLOCREV(rs, nullptr));
    expectRow(*rs, {{"SpEdRatio", 0.1}, {"ProFactor", kNull}});
}

}  // namespace
