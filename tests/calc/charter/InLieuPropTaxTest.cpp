// Local revenue by district of residence: counted ADA per span = classroom-based +
// RV(factor x non-classroom-based, 2); TaxRate = RV(counted x TaxPerADA, 0); SuppTaxRate at the
// block grant rates (K-3 for kindergarten and grades 1-3), unrounded; DistTotal the lesser,
// SuppTaxRate when equal.

#include <string>

#include "BlockGrantFixture.h"

namespace {

using namespace chartertest;

class InLieuPropTax : public BlockGrantWorksheets {
  protected:
    void SetUp() override {
        BlockGrantWorksheets::SetUp();
        execute(
            {"INSERT INTO Param (FISCAL_YEAR, BGPADAKTO3, BGPADAG4TO6, BGPADA7TO8, "
             "BGPADA9TO12) VALUES (2004, 4000, 4100, 0, 0)"});
    }
    // The county office school's allocation to a district of residence in county 98: lines A-1
    // to A-6 (totals and classroom-based parts by span), the rest 0.
    void allocation(int period, int district, const std::string& a1to6) {
        execute({std::string("INSERT INTO AttCsBgCoeAda (") + kKeyColumns +
                 ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, KindergartenElementary, "
                 "KClassRoomADAElem, Grades1to3Elementary, G1to3ClassRoomADAElem, "
                 "Grades4to6Elementary, G4to6ClassRoomADAElem, Grades7to8Elementary, "
                 "G7to8ClassRoomADAElem, Grades9to12High, G9to12ClassRoomADAHigh) VALUES (" +
                 schoolKey(kCountyOffice, kCountySchool, period) + ", 98, " +
                 std::to_string(district) + ", " + a1to6 + ", 0, 0, 0, 0)"});
    }
    void taxPerAda(int district, const std::string& tax) {
        execute({std::string("INSERT INTO Preload (") + kKeyColumns +
                 ", LEA_TYPE, TaxPerADA) VALUES (2004, 2, 98, " + std::to_string(district) +
                 ", 0, 3, " + tax + ")"});
    }
    std::shared_ptr<ado::Recordset> residenceRows(int period,
                                                  std::initializer_list<int> districts) {
        for (int d : districts)
            execute({std::string("INSERT INTO InLieuPropTax (") + kKeyColumns +
                     ", School_Name, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) VALUES (" +
                     schoolKey(kCountyOffice, kCountySchool, period) + ", 'School', 98, " +
                     std::to_string(d) + ")"});
        return rows("SELECT * FROM InLieuPropTax ORDER BY RES_SCHOOL_DISTRICT_ID");
    }
};

// Share 46 / 70 is below 0.8: the factor decides what the non-classroom-based 4, 10, 10 count.
TEST_F(InLieuPropTax, CountedAdaByApprovalAndPeriod) {
    const struct {
        bool approved;
        const char* sbeFact;
        int period;
        double kinder, g1to3, g4to6;
    } cases[] = {
        {true, "85", 2, 9.4, 28.5, 28.5}, {true, "66.666", 2, 8.68, 26.7, 26.7},
        {false, "85", 1, 10, 30, 30},     {false, "85", 2, 6, 20, 20},
        {false, "85", 3, 6, 20, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + (c.approved ? " approved " : " ") + c.sbeFact);
        execute({"DELETE FROM InLieuPropTax", "DELETE FROM AttCsBgCoeAda", "DELETE FROM Preload",
                 std::string("UPDATE QVN_LEAS SET SBEApproved = ") + (c.approved ? "-1" : "0") +
                     " WHERE SCHOOL_ID = " + std::to_string(kCountySchool)});
        preload(kCountyOffice, kCountySchool, c.sbeFact, c.period);
        allocation(c.period, kMeadowlark, "10, 6, 30, 20, 30, 20");
        auto rs = residenceRows(c.period, {kMeadowlark});
        ASSERT_TRUE(calc::DispatchCalculation("INLIEUPROPTAX", rs, nullptr).isTrue());
        expectRow(*rs, {{"KinderADA", c.kinder},
                        {"G1to3ADA", c.g1to3},
                        {"G4to6ADA", c.g4to6},
                        {"G7to8ADA", 0},
                        {"G9to12ADA", 0}});
    }
}

// Per district: the tax at 1,500 (99,600) below the block grant (268,450) is the total; at 5,000
// (332,000) the block grant is; a district without Preload row gives 0; a district without an
// allocation row has every result 0.
TEST_F(InLieuPropTax, LesserOfTaxAndBlockGrantPerDistrict) {
    execute({"UPDATE QVN_LEAS SET SBEApproved = -1 WHERE SCHOOL_ID = " +
             std::to_string(kCountySchool)});
    preload(kCountyOffice, kCountySchool, "85");
    for (int d : {98701, 98702, 98703}) allocation(2, d, "10, 6, 30, 20, 30, 20");
    taxPerAda(98701, "1500");
    taxPerAda(98702, "5000");
    auto rs = residenceRows(2, {98701, 98702, 98703, 98704});
    ASSERT_TRUE(calc::DispatchCalculation("INLIEUPROPTAX", rs, nullptr).isTrue());
    expectRow(
        *rs,
        {{"TaxPerADA", 1500}, {"TaxRate", 99600}, {"SuppTaxRate", 268450}, {"DistTotal", 99600}});
    rs->MoveNext();
    expectRow(*rs, {{"TaxRate", 332000}, {"DistTotal", 268450}});
    rs->MoveNext();
    expectRow(*rs, {{"TaxPerADA", 0}, {"TaxRate", 0}, {"SuppTaxRate", 268450}, {"DistTotal", 0}});
    rs->MoveNext();
    expectRow(*rs, {{"KinderADA", 0}, {"TaxPerADA", 0}, {"SuppTaxRate", 0}, {"DistTotal", 0}});
}

}  // namespace
