#pragma once
// The navigation tests' fixture: the shell's program state on a fresh demo database (errors
// trapped by the central handler fail the test), the program-wide record put on an LEA, and
// short reads of the database.

#include <set>
#include <string>
#include <vector>

#include "WindowsFixture.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/navigation/NavigationState.h"
#include "vb/Conversion.h"

namespace navtest {

class NavTest : public shelltest::WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        app::resetNavigationState();
        // The small-school rule reads these columns of the district attendance table.
        exec(
            "CREATE TABLE IF NOT EXISTS ATT_SD (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
            "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, elem_ext_year_sp_edu_day_class DOUBLE, "
            "ExtSpEdSnf56836Elem DOUBLE, high_ext_year_sp_edu_day_class DOUBLE, "
            "ExtSpEdSnf56836High DOUBLE)");
    }
    void TearDown() override {
        WindowsTest::TearDown();
        app::resetNavigationState();
    }

    app::clsGlobalParam& g() { return app::globalParam(); }

    // The program-wide record on an LEA of the demo set (county 98), fiscal year 2004, P-1.
    app::clsGlobalParam& atLea(int logon, int working, int district, int school = 0) {
        app::clsGlobalParam& p = g();
        p.LogonUserGroup = logon;
        p.UserGroup = working;
        p.CountyID = 98;
        p.DistrictID = district;
        p.SchoolId = school;
        p.ReportYear = 2004;
        p.ReportPeriod = 1;
        p.PeriodText = "P-1";
        return p;
    }

    // The values of one column over every row, as texts (Null as "<null>").
    static std::vector<std::string> column(const ado::RecordsetPtr& rs, const char* field) {
        std::vector<std::string> out;
        if (!rs || rs->State() != ado::adStateOpen || rs->RecordCount() == 0) return out;
        ado::RecordsetPtr walk = rs->Clone();
        for (walk->MoveFirst(); !walk->IsEOF(); walk->MoveNext()) {
            const vb::Variant v = walk->Value(field);
            out.push_back(v.isNull() ? "<null>" : vb::CStr(v));
        }
        return out;
    }
    static std::set<std::string> columnSet(const ado::RecordsetPtr& rs, const char* field) {
        const std::vector<std::string> values = column(rs, field);
        return {values.begin(), values.end()};
    }
};

}  // namespace navtest
