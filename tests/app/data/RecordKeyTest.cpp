// The record key builder: which columns a clause names, in which order, with which bound values,
// and that a statement built with it selects the key's rows.
#include "DataFixture.h"
#include "app/data/RecordKey.h"
#include "app/data/clsDataAccess.h"

namespace {

using app::RecordKey;
using apptest::DataTest;
namespace key = app::key;

// The eight values all differ, so a clause that binds a value to the wrong column cannot pass by
// chance.
app::clsGlobalParam record() {
    app::clsGlobalParam gp;
    gp.ReportYear = 2004;
    gp.ReportPeriod = 2;
    gp.CountyID = 98;
    gp.DistrictID = 98765;
    gp.SchoolId = 7;
    gp.FormNo = 21;
    gp.RescountyId = 19;
    gp.ReschdistId = 19642;
    return gp;
}

// Brings the bound values to one type, so that a list can be compared with plain numbers.
std::vector<long> longs(const vb::VariantArray& values) {
    std::vector<long> out;
    for (const vb::Variant& v : values) out.push_back(vb::CLng(v));
    return out;
}

TEST(RecordKey, NamesItsColumnsInKeyOrderWithTheRecordsValuesBound) {
    struct Case {
        const char* what;
        RecordKey key;
        const char* text;
        std::vector<long> values;
    };
    const app::clsGlobalParam gp = record();
    // The columns follow the key's own order, not the order in which the parts are given: Period |
    // Year still puts the year first. Lea stands for county, district and school, an alias goes
    // before each column, and school(0) replaces the record's 7. A column taken out with without
    // takes its value along.
    const Case cases[] = {
        {"year", RecordKey::of(gp, key::Year), "FISCAL_YEAR = ?", {2004}},
        {"year and period",
         RecordKey::of(gp, key::Period | key::Year),
         "FISCAL_YEAR = ? and PERIOD_ID = ?",
         {2004, 2}},
        {"year and LEA, aliased",
         RecordKey::of(gp, key::Year | key::Lea, "d"),
         "d.FISCAL_YEAR = ? and d.COUNTY_ID = ? and d.SCHOOL_DISTRICT_ID = ? and d.SCHOOL_ID = ?",
         {2004, 98, 98765, 7}},
        {"status row of the district",
         RecordKey::of(gp, key::Record | key::Form).school(0),
         "FISCAL_YEAR = ? and PERIOD_ID = ? and COUNTY_ID = ? and SCHOOL_DISTRICT_ID = ? and "
         "SCHOOL_ID = ? and FORM_NO = ?",
         {2004, 2, 98, 98765, 0, 21}},
        {"residence",
         RecordKey::of(gp, key::ResCounty | key::ResDistrict),
         "RES_COUNTY_ID = ? and RES_SCHOOL_DISTRICT_ID = ?",
         {19, 19642}},
        {"set and left out",
         RecordKey().district(5).county(4).without(key::County),
         "SCHOOL_DISTRICT_ID = ?",
         {5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key.conditions(), c.text) << c.what;
        EXPECT_EQ(longs(c.key.values()), c.values) << c.what;
    }

    // Appended to a statement, around marks of the statement's own.
    app::Statement s{"select * from T", {}};
    // Text and values are appended together, so the marks and the values stay in step: 2004 for
    // the year, x for the name, 98 for the county. If a value were added out of turn, the
    // statement would still run but compare the wrong columns.
    RecordKey::of(gp, key::Year).appendWhere(s).append(" and NAME = ?", {vb::Variant("x")});
    RecordKey::of(gp, key::County).appendAnd(s);
    EXPECT_EQ(s.sql, "select * from T where FISCAL_YEAR = ? and NAME = ? and COUNTY_ID = ?");
    ASSERT_EQ(s.values.size(), 3u);
    EXPECT_EQ(s.values[1].asString(), "x");
    // A key without columns adds no where at all, so such a statement reads the whole table.
    EXPECT_EQ(RecordKey().where("select 1").sql, "select 1");
}

TEST_F(DataTest, AKeyedStatementReadsTheKeysRowsOnly) {
    // The second row differs from the first by its form, the third by its period and the fourth by
    // its year, so each part of the key has a row that it must shut out.
    execute(
        "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FORM_NO, PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES "
        "(2004, 2, 98, 98765, 0, 21, 0, 'No'), (2004, 2, 98, 98765, 0, 22, 0, 'No'), "
        "(2004, 3, 98, 98765, 0, 21, 0, 'No'), (2005, 2, 98, 98765, 0, 21, 0, 'No')");
    app::clsGlobalParam gp = record();
    // The rows are the district's own, stored under school 0; with the record's school 7 neither
    // key would find one.
    gp.SchoolId = 0;
    const auto one =
        RecordKey::of(gp, key::Record | key::Form).where("select * from LEA_FORMS_STATUS");
    EXPECT_EQ(app::paramquery::readReported(one)->RecordCount(), 1);
    const auto year =
        RecordKey::of(gp, key::Year | key::Lea).where("select * from LEA_FORMS_STATUS");
    // Without period and form the key matches the three rows of 2004 and leaves out the one of
    // 2005.
    EXPECT_EQ(app::clsDataAccess().GetRecordset(year, app::adoUtils().Conn())->RecordCount(), 3);
    EXPECT_TRUE(reports_.empty());
}

}  // namespace
