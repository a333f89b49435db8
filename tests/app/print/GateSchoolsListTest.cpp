// A county office's GATE report lists the county's open charter schools with GATE rows of the
// year and period, in name order; other users' reports keep the list as designed.

#include "PrintFixture.h"
#include "app/print/DataReports.h"
#include "app/print/EntryPrint.h"

namespace printtest {
namespace {

using GateSchoolsList = PrintTest;

// Each case refills a cut-down Gate table, sets the logon group, runs the fill on a fresh report
// and compares the label's text and visibility.
TEST_F(GateSchoolsList, CountyOfficesSeeTheirChartersWithGateRows) {
    sql("DROP TABLE Gate");
    sql("CREATE TABLE Gate (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
        "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG)");
    writeFrameLayout("rptGATE", R"({"type": "label", "name": "SchoolsList", "caption": "design",
                                    "width": 9000, "height": 240})");
    const QString heading = "Charter Schools Funded Through Revenue Limits\r\n\r\n";
    struct Case {
        int32_t logonGroup;
        std::vector<int32_t> gateSchools;  // of P-2 2004
        // nullptr expects the design caption untouched; "" expects the heading with no school
        // lines.
        const char* caption;
        bool visible;
    };
    // 9801005 comes before 9801001 because Quillon sorts before Sycamore, and 9802001 is left out
    // despite its row. With no rows for the period, group 2's label is hidden, yet its caption
    // still becomes the heading.
    const std::vector<Case> cases = {
        {2,
         {9801001, 9801005, 9802001},
         "98733    9801005    Quillon Charter Elementary\r\n"
         "98765    9801001    Sycamore Ridge Charter Academy\r\n",
         true},
        {2, {}, "", false},
        {3, {9801001}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logonGroup);
        sql("DELETE FROM Gate");
        // The district is stored as 0, so the expected 98733 and 98765 cannot come from these
        // rows.
        for (int32_t school : c.gateSchools)
            sql("INSERT INTO Gate VALUES (2004, 2, 98, 0, " + std::to_string(school) + ")");
        sql("INSERT INTO Gate VALUES (2004, 1, 98, 0, 9801002)");  // another period
        app::globalParam().LogonUserGroup = c.logonGroup;
        app::globalParam().UserGroup = c.logonGroup;
        auto report = report::New<app::rptGATE>();
        app::FillGateSchoolsList(*report);
        const report::Control& list = report->Sections("Section3").Controls("SchoolsList");
        EXPECT_EQ(list.Caption(), c.caption ? heading + c.caption : QString("design"));
        EXPECT_EQ(list.Visible(), c.visible);
    }
    // front() is evaluated only on failure, when errors has an element.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace printtest
