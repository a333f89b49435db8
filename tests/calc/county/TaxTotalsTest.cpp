// The row totals of the property tax and miscellaneous tax records: the plain sum of the row's
// amounts, a Null amount making the Total Null.

#include <gtest/gtest.h>

#include "ado/Recordset.h"
#include "calc/front/Fixtures.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using calctest::kNull;

// Checks the Total that DispatchCalculation writes into tax records built by fabricate(), with no
// worksheet tables filled. fill() sets the amounts of the current row, so a test moves through the
// rows to load them, runs the calculation by name, and moves through them again to compare. The
// order of this list matters, because fill() pairs names and values by position.
const std::vector<std::string> kTaxAmounts = {"Secured",
                                              "Unsecured",
                                              "HOX",
                                              "Subventions",
                                              "DistributionTimberYieldTax",
                                              "DistributionPriorYearTax",
                                              "ReleasePriorYearTaxImpound",
                                              "SupplementalTax",
                                              "EducationalRevenueAugmentationFund",
                                              "PriorYearRestrictedMonie"};

// Writes the current row only and leaves the recordset there. values must hold at least as many
// entries as columns. A NaN stands for Null and is found with isnan, since NaN never equals
// itself.
void fill(ado::Recordset& rs, const std::vector<std::string>& columns,
          const std::vector<double>& values) {
    for (size_t i = 0; i < columns.size(); ++i)
        rs.setValue(columns[i],
                    std::isnan(values[i]) ? vb::Variant::Null() : vb::Variant(values[i]));
}

TEST(TaxTotals, EachRowIsTotalledFromItsOwnAmountsAndTheRecordStaysOnItsRow) {
    std::vector<std::string> columns = kTaxAmounts;
    columns.push_back("Total");
    auto rs = calctest::fabricate(columns, 3);
    // The ERAF amount -50 is added as stored: 100 + 200 - 50 + 5 = 255.
    fill(*rs, kTaxAmounts, {100, 200, 0, 0, 0, 0, 0, 0, -50, 5});
    rs->MoveNext();
    // The same amounts as the first row except for a Null HOX, so treating Null as 0 would give
    // 255 here.
    fill(*rs, kTaxAmounts, {100, 200, kNull, 0, 0, 0, 0, 0, -50, 5});
    rs->MoveNext();
    // 0.1 + 0.2 as stored doubles: the plain sum, no rounding.
    fill(*rs, kTaxAmounts, {0.1, 0.2, 0, 0, 0, 0, 0, 0, 0, 0});
    rs->MoveFirst();
    // Row 2 is neither first nor last, so a calculation that loops over the rows without returning
    // to its starting row would be noticed below.
    rs->MoveNext();

    ASSERT_TRUE(calc::DispatchCalculation("tax", rs, nullptr).isTrue());

    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveFirst();
    calctest::expectRow(*rs, {{"Total", 255}});
    rs->MoveNext();
    calctest::expectRow(*rs, {{"Total", kNull}});
    rs->MoveNext();
    // The expected value is the same double sum, slightly above 0.3, and not the literal 0.3.
    calctest::expectRow(*rs, {{"Total", 0.1 + 0.2}});
}

TEST(TaxTotals, MiscellaneousTaxAndItsFailures) {
    auto rs = calctest::fabricate({"RoyaltiesBonuses", "FederalStateCountyLieuofTaxe", "Total"}, 1);
    fill(*rs, {"RoyaltiesBonuses", "FederalStateCountyLieuofTaxe"}, {10, 2.5});
    ASSERT_TRUE(calc::DispatchCalculation("TAXMISC", rs, nullptr).isTrue());
    calctest::expectRow(*rs, {{"Total", 12.5}});

    auto empty =
        calctest::fabricate({"RoyaltiesBonuses", "FederalStateCountyLieuofTaxe", "Total"}, 0);
    // With no rows there is nothing to total, and that counts as success.
    EXPECT_TRUE(calc::DispatchCalculation("TAXMISC", empty, nullptr).isTrue());

    // A record without one of the amounts fails, and is not totalled.
    auto missing = calctest::fabricate({"RoyaltiesBonuses", "Total"}, 1);
    missing->setValue("RoyaltiesBonuses", vb::Variant(1.0));
    EXPECT_FALSE(calc::DispatchCalculation("TAXMISC", missing, nullptr).isTrue());
    // Total was never set, so it is still Null; a partial sum would have left 1 here.
    calctest::expectRow(*missing, {{"Total", kNull}});
}

}  // namespace
