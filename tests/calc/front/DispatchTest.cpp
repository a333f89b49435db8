/*
 * Checks how a calculation is picked by name and how its outcome is reported, using in-memory rows
 * instead of a database. Two tests call the dispatcher directly and then inspect the total column
 * and the cursor; the last goes through the component, where an error must come back as a result.
 */
#include <gtest/gtest.h>

#include <string>

#include "Fixtures.h"
#include "calc/front/CalculateComponent.h"
#include "calc/front/GeneralRoutines.h"
#include "interfaces/ParamCollection.h"
#include "vb/Err.h"

namespace {

using vb::Variant;

// Two GATE rows (12 + 30 pupils, 1 + 2 pupils), standing on the second.
std::shared_ptr<ado::Recordset> gateRows() {
    auto rs = calctest::fabricate(
        {"NO_PUPILS_ONE_SEMESTER", "NO_PUPILS_TWO_SEMESTER", "TotalADAElementary"}, 2);
    const double pupils[2][2] = {{12, 30}, {1, 2}};
    for (const auto& row : pupils) {
        rs->setValue("NO_PUPILS_ONE_SEMESTER", Variant(row[0]));
        rs->setValue("NO_PUPILS_TWO_SEMESTER", Variant(row[1]));
        rs->MoveNext();
    }
    // The second MoveNext ran past the end, so step back onto row 2.
    rs->MoveLast();
    return rs;
}

TEST(Dispatch, SelectsByTheUpperCasedNameOnly) {
    auto params = std::make_shared<ParamCollection>();
    params->Add(Variant("SCHOOLDISTRICT"), "UserGroup");
    for (const std::string name : {"GATE_ALL", "gate_all", "Gate_All"}) {
        for (const ParamCollectionPtr& p : {ParamCollectionPtr(), params}) {
            SCOPED_TRACE(name);
            auto rs = gateRows();
            EXPECT_TRUE(calc::DispatchCalculation(name, rs, p).isTrue());
            // Both rows get totals, yet the cursor must end where it started: 1 + 2 = 3 here, 12 +
            // 30 = 42 on the first row.
            EXPECT_EQ(rs->AbsolutePosition(), 2);
            EXPECT_EQ(calctest::number(*rs, "TotalADAElementary"), 3);
            rs->MoveFirst();
            EXPECT_EQ(calctest::number(*rs, "TotalADAElementary"), 42);
        }
    }
}

TEST(Dispatch, NamesWithoutACalculationLeaveTheRowsUntouched) {
    for (const std::string name : {" GATE_ALL", "GATE_ALL ", "HighRiskYouth", "", "dbo.GATE_ALL"}) {
        SCOPED_TRACE("'" + name + "'");
        auto rs = gateRows();
        // An unmatched name also returns true, so only the still-Null total shows that nothing was
        // calculated.
        EXPECT_TRUE(calc::DispatchCalculation(name, rs, nullptr).isTrue());
        EXPECT_EQ(rs->AbsolutePosition(), 2);
        EXPECT_TRUE(rs->Value("TotalADAElementary").isNull());
    }
}

TEST(Dispatch, ErrorsOutsideAHandlerComeBackRaised) {
    calc::CalculateComponent component;
    const CalcResult raised = component.Calculate("ATT_SD", nullptr, nullptr);
    ASSERT_TRUE(raised.isRaised());
    EXPECT_EQ(raised.error().Number, vb::errnum::ObjectNotSet);
    // The same null recordset does no harm here, because no calculation is selected to use it.
    EXPECT_TRUE(component.Calculate("NoSuchTable", nullptr, nullptr).isTrue());
}

}  // namespace
