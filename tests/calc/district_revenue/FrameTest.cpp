// What the district revenue worksheets share through the worksheet frame: an empty input, the
// position of the caller's recordset, and the row whose keys select the look-ups.

#include <gtest/gtest.h>

#include <string>

#include "RevenueFixture.h"
#include "calc/district/Revenue.h"
#include "calc/front/GeneralRoutines.h"
#include "interfaces/ParamCollection.h"

namespace revenuetest {
namespace {

using calctest::expectRow;

const char* const kWorksheets[] = {"REVCALC",    "DISTREVLT", "BRLSDRLADA", "BRLSDNSHS",
                                   "BRLSDNSCHS", "DISTLOREV", "REVLTADJ"};

ParamCollectionPtr noTypedAmounts() {
    auto params = std::make_shared<ParamCollection>();
    params->Add(vb::Variant(0), "LocalPropertyTax");
    params->Add(vb::Variant(0), "MiscFund");
    return params;
}

class Frame : public RevenueWorksheet {};

// Without a connection string opening one fails, so an empty worksheet that answers True has
// opened none.
TEST_F(Frame, EmptyWorksheetsAnswerTrueWithoutAConnection) {
    com::StoreConnectionString("");
    for (const char* table : kWorksheets) {
        SCOPED_TRACE(table);
        auto empty = rows(std::string("SELECT * FROM ") + table + " WHERE 1 <> 1");
        EXPECT_TRUE(calc::DispatchCalculation(table, empty, noTypedAmounts()).isTrue());
        EXPECT_TRUE(empty->IsBOF() && empty->IsEOF());
        insert(table,
               key(2) + (std::string(table) == "BRLSDNSHS" ? Values{{"Type", "1"}} : Values{}));
        auto rs = rows(std::string("SELECT * FROM ") + table);
        EXPECT_TRUE(calc::DispatchCalculation(table, rs, noTypedAmounts()).isFalse());
        EXPECT_EQ(rs->AbsolutePosition(), 1);
    }
}

// The row current before the call is current after it, on success and on failure; a recordset
// before its first or after its last row comes back before its first row.
TEST_F(Frame, PositionComesBack) {
    for (int district : {98711, 98722, 98765}) insert("REVLTADJ", key(2, district));
    const std::string sql = "SELECT * FROM REVLTADJ ORDER BY SCHOOL_DISTRICT_ID";
    auto rs = rows(sql);
    rs->setAbsolutePosition(2);
    ASSERT_TRUE(calc::CalcREVLTADJ(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveLast();
    rs->MoveNext();
    ASSERT_TRUE(calc::CalcREVLTADJ(rs, nullptr));
    EXPECT_TRUE(rs->IsBOF());
    rs->MoveFirst();
    for (int row = 0; row < 3; ++row, rs->MoveNext()) expectRow(*rs, {{"Total", 0}});

    // No parameters for the year: REVCALC fails at its first step, on the row it stood on.
    for (int district : {98711, 98722, 98765}) insert("REVCALC", key(2, district));
    rs = rows("SELECT * FROM REVCALC ORDER BY SCHOOL_DISTRICT_ID");
    rs->setAbsolutePosition(3);
    EXPECT_FALSE(calc::CalcREVCALC(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 3);
}

// The summary reads with the keys of the row current on entry, the others with the first row's:
// standing on Brackenridge's row, both rows get Brackenridge's meals.
TEST_F(Frame, LookUpsUseTheKeysOfOneRow) {
    insert("Param", {{"FISCAL_YEAR", "2004"},
                     {"DistRevLtDeficitFactor1", "1"},
                     {"DistRevLtDeficitFactor2", "1"}});
    insert("DISTMEALS", key(2, 98711) + Values{{"MealsNedy", "300"}});
    insert("DISTMEALS", key(2, 98765) + Values{{"MealsNedy", "700"}});
    for (int district : {98711, 98765}) insert("DISTREVLT", key(2, district));
    auto rs = rows("SELECT * FROM DISTREVLT ORDER BY SCHOOL_DISTRICT_ID DESC");
    rs->MoveLast();
    ASSERT_TRUE(calc::CalcDISTREVLT(rs, nullptr));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->MoveFirst();
    expectRow(*rs, {{"Meals", 300}, {"RevLt", 300}});
    rs->MoveNext();
    expectRow(*rs, {{"Meals", 300}});
}

}  // namespace
}  // namespace revenuetest
