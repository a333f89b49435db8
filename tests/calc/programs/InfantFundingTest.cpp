// INFANTFUNDING on the screen's own rows: the operated special day class units and the operated
// total, as plain sums of the row's columns (a Null makes its sum Null).

#include <vector>

#include "ado/Recordset.h"
#include "calc/front/Fixtures.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using calctest::expectRow;
using calctest::kNull;

const std::vector<std::string> kColumns = {"InSeSDC1", "InNSeSDC1", "InSeSDC2", "InNSeSDC2",
                                           "InOpRs",   "InOpDIS",   "InOpSDC1", "InOpSDC2",
                                           "InOpTotal"};

void fill(ado::Recordset& rs, const std::vector<vb::Variant>& inputs) {
    for (size_t i = 0; i < inputs.size(); ++i) rs.setValue(kColumns[i], inputs[i]);
}

// Row 1: 2 + 1.5 = 3.5, 1 + 0.5 = 1.5, total 4 + 0.25 + 2 + 1 + 1.5 + 0.5 = 9.25 whatever
// the stale totals stored before. Row 2: a Null DIS empties the total only; row 3: a Null
// severe unit empties its class total and the total.
TEST(InfantFunding, TotalsEveryRowFromTheUnitColumnsAndReturnsToTheCurrentRow) {
    auto rs = calctest::fabricate(kColumns, 3);
    const vb::Variant null = vb::Variant::Null();
    fill(*rs, {2.0, 1.5, 1.0, 0.5, 4.0, 0.25, 99.0, 99.0, 99.0});
    rs->MoveNext();
    fill(*rs, {2.0, 1.5, 1.0, 0.5, 4.0, null});
    rs->MoveNext();
    fill(*rs, {null, 1.5, 1.0, 0.5, 4.0, 0.25});
    rs->MoveFirst();
    rs->MoveNext();
    ASSERT_TRUE(calc::DispatchCalculation("InfantFunding", rs, nullptr).isTrue());
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveFirst();
    expectRow(*rs, {{"InOpSDC1", 3.5}, {"InOpSDC2", 1.5}, {"InOpTotal", 9.25}});
    rs->MoveNext();
    expectRow(*rs, {{"InOpSDC1", 3.5}, {"InOpSDC2", 1.5}, {"InOpTotal", kNull}});
    rs->MoveNext();
    expectRow(*rs, {{"InOpSDC1", kNull}, {"InOpSDC2", 1.5}, {"InOpTotal", kNull}});

    auto empty = calctest::fabricate(kColumns, 0);
    EXPECT_TRUE(calc::DispatchCalculation("INFANTFUNDING", empty, nullptr).isTrue());
}

}  // namespace
