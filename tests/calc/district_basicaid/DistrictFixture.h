#pragma once
// The fixture of the district worksheet tests: the demo database (Larchmere County, county 98,
// fiscal year 2004) as the calculations' connection, worksheet rows as the batch run hands them
// over, and the check of a row's figures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/front/Fixtures.h"
#include "com/ModuleState.h"
#include "support/TestDatabase.h"

namespace districttest {

using calctest::Expected;
using calctest::expectRow;
using calctest::kNull;

// The key columns of a district's worksheet row: "2004, <period>, 98, <district>, 0".
inline std::string districtKey(int district, int period = 2) {
    return "2004, " + std::to_string(period) + ", 98, " + std::to_string(district) + ", 0";
}
constexpr const char* kKeyColumns =
    "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";

class DistrictWorksheets : public ::testing::Test {
  protected:
    void SetUp() override {
        com::StoreConnectionString(db_.connectionString());
        calctest::clearDemoFigures(db_.connectionString());
    }
    void TearDown() override { com::StoreConnectionString(""); }

    void execute(const std::vector<std::string>& sqls) {
        calctest::execute(db_.connectionString(), sqls);
    }
    std::shared_ptr<ado::Recordset> rows(const std::string& sql) {
        return calctest::openRows(db_.connectionString(), sql);
    }
    // The worksheet's rows of the fiscal year in key order.
    std::shared_ptr<ado::Recordset> worksheet(const std::string& table) {
        return rows("SELECT * FROM " + table + " ORDER BY " + kKeyColumns);
    }

    rwtest::TestDatabase db_;
};

}  // namespace districttest
