#pragma once
// The fixture of the county office worksheet tests: the demo database (Larchmere County Office of
// Education, county 98, district 10980, fiscal year 2004) as the calculations' connection, and
// worksheet rows as the county run hands them over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/front/Fixtures.h"
#include "com/ModuleState.h"
#include "support/TestDatabase.h"

namespace countytest {

using calctest::Expected;
using calctest::expectRow;
using calctest::kNull;

constexpr const char* kKeyColumns =
    "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";

// The key of a county office row: "2004, <period>, <county>, <district>, 0".
inline std::string officeKey(int period = 2, int county = 98, int district = 10980) {
    return "2004, " + std::to_string(period) + ", " + std::to_string(county) + ", " +
           std::to_string(district) + ", 0";
}

class CountyWorksheets : public ::testing::Test {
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
    // The worksheet's rows in key order.
    std::shared_ptr<ado::Recordset> worksheet(const std::string& table) {
        return rows("SELECT * FROM " + table + " ORDER BY " + kKeyColumns);
    }
    // Base rows of a worksheet, as the county run inserts them.
    void baseRows(const std::string& table, const std::vector<std::string>& keys) {
        execute({"DELETE FROM " + table});
        for (const std::string& key : keys)
            execute({"INSERT INTO " + table + " (" + kKeyColumns + ") VALUES (" + key + ")"});
    }
    // The Param row of 2004 with the given columns (the other columns empty).
    void param(const std::string& columns, const std::string& values) {
        execute({"DELETE FROM Param",
                 "INSERT INTO Param (FISCAL_YEAR, " + columns + ") VALUES (2004, " + values + ")"});
    }

    rwtest::TestDatabase db_;
};

}  // namespace countytest
