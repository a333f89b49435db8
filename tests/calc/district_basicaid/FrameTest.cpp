// What the ten worksheets share through the frame: an empty worksheet answers True at once,
// without the connection that a worksheet with rows cannot do without.

#include <string>

#include "DistrictFixture.h"
#include "calc/front/GeneralRoutines.h"

namespace {

using namespace districttest;

TEST_F(DistrictWorksheets, EmptyWorksheetsOpenNoConnection) {
    com::StoreConnectionString("");
    for (const char* table :
         {"BAIDGADJ", "BASICAIDCHOICECALCULATION", "BASICAIDSUPPLEMENTCALCULATION",
          "BASICAIDSUPPLEMENTFUNDING", "G48CLSPENALTY", "GKCLSPENALTYO31", "GKPENALTY",
          "G13PENALTY", "CDSSD", "FUNDSTR"}) {
        SCOPED_TRACE(table);
        auto empty = calctest::fabricate({"FISCAL_YEAR"}, 0);
        EXPECT_TRUE(calc::DispatchCalculation(table, empty, nullptr).isTrue());
        auto rs = worksheet(table);
        rs->AddNew();
        for (const char* key : {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID",
                                "SCHOOL_ID", "RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID"}) {
            if (rs->Fields().Contains(key)) rs->setValue(key, vb::Variant::Long(1));
        }
        rs->Update();
        EXPECT_TRUE(calc::DispatchCalculation(table, rs, nullptr).isFalse());
        EXPECT_EQ(rs->AbsolutePosition(), 1);
    }
}

}  // namespace
