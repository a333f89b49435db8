#pragma once
// The fixture of the program worksheet tests: the demo database (Larchmere County, county 98,
// fiscal year 2004) as the calculations' connection, rows inserted by column and value, and the
// worksheet's rows as the batch run hands them over.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calc/front/Fixtures.h"
#include "com/ModuleState.h"
#include "support/TestDatabase.h"

namespace programstest {

using calctest::Expected;
using calctest::expectRow;
using calctest::kNull;

// Columns and their SQL values of one row.
using Values = std::vector<std::pair<std::string, std::string>>;

// The key columns of an LEA's row: fiscal year 2004, county 98.
inline Values leaKey(long district, long school = 0, int period = 2, int year = 2004) {
    return {{"FISCAL_YEAR", std::to_string(year)},
            {"PERIOD_ID", std::to_string(period)},
            {"COUNTY_ID", "98"},
            {"SCHOOL_DISTRICT_ID", std::to_string(district)},
            {"SCHOOL_ID", std::to_string(school)}};
}

inline Values operator+(Values a, const Values& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string insert(const std::string& table, const Values& values) {
    std::string columns, list;
    for (const auto& [column, value] : values) {
        columns += (columns.empty() ? "" : ", ") + column;
        list += (list.empty() ? "" : ", ") + value;
    }
    return "INSERT INTO " + table + " (" + columns + ") VALUES (" + list + ")";
}

class ProgramWorksheets : public ::testing::Test {
  protected:
    void SetUp() override { com::StoreConnectionString(db_.connectionString()); }
    void TearDown() override { com::StoreConnectionString(""); }

    void execute(const std::vector<std::string>& sqls) {
        calctest::execute(db_.connectionString(), sqls);
    }
    void add(const std::string& table, const Values& values) { execute({insert(table, values)}); }
    std::shared_ptr<ado::Recordset> rows(const std::string& sql) {
        return calctest::openRows(db_.connectionString(), sql);
    }
    // The worksheet's rows in key order.
    std::shared_ptr<ado::Recordset> worksheet(const std::string& table) {
        return rows("SELECT * FROM " + table +
                    " ORDER BY FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID");
    }

    rwtest::TestDatabase db_;
};

}  // namespace programstest
