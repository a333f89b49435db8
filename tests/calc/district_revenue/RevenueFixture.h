#pragma once
// The district revenue limit worksheets on a test database built from db/. Rows are written with
// the tests' own statements and handed to the calculations as the batch run hands them over
// (client-side, batch-optimistic). Most fixtures are Larchmere Unified (county 98, district
// 98765) in fiscal year 2004.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/front/Fixtures.h"
#include "com/ModuleState.h"
#include "support/TestDatabase.h"

namespace revenuetest {

// Column values of a row, as SQL literals.
using Values = std::vector<std::pair<std::string, std::string>>;

inline Values operator+(Values a, const Values& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The LEA-period key of a row.
inline Values key(int period, int district = 98765, long school = 0, int county = 98,
                  int year = 2004) {
    return {{"FISCAL_YEAR", std::to_string(year)},
            {"PERIOD_ID", std::to_string(period)},
            {"COUNTY_ID", std::to_string(county)},
            {"SCHOOL_DISTRICT_ID", std::to_string(district)},
            {"SCHOOL_ID", std::to_string(school)}};
}

inline std::string insertSql(const std::string& table, const Values& values) {
    std::string columns, literals;
    for (const auto& [column, literal] : values) {
        columns += (columns.empty() ? "" : ", ") + column;
        literals += (literals.empty() ? "" : ", ") + literal;
    }
    return "INSERT INTO " + table + " (" + columns + ") VALUES (" + literals + ")";
}

class RevenueWorksheet : public ::testing::Test {
  protected:
    void SetUp() override {
        com::StoreConnectionString(db_.connectionString());
        // The class size penalty worksheets are built beside these; the summary reads only
        // their Penalty, so the fixture makes the tables where the schema does not have them.
        for (const char* table : {"G13PENALTY", "G48CLSPENALTY", "GKCLSPENALTYO31", "GKPENALTY"}) {
            execute({std::string("CREATE TABLE IF NOT EXISTS ") + table +
                     " (FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, COUNTY_ID LONG NOT "
                     "NULL, SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL, "
                     "School_Name TEXT(100) COLLATE NOCASE, Penalty DOUBLE, CERT_KEY LONG, "
                     "PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                     "SCHOOL_ID))"});
        }
    }
    void TearDown() override { com::StoreConnectionString(""); }

    void execute(const std::vector<std::string>& sqls) {
        calctest::execute(db_.connectionString(), sqls);
    }
    void insert(const std::string& table, const Values& values) {
        execute({insertSql(table, values)});
    }
    std::shared_ptr<ado::Recordset> rows(const std::string& sql) {
        return calctest::openRows(db_.connectionString(), sql);
    }

    rwtest::TestDatabase db_;
};

}  // namespace revenuetest
