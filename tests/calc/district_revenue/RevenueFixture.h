#pragma once
// The district revenue limit worksheets on a test database built from db/. Rows are written with
// the tests' own statements and handed to the calculations as the batch run hands them over
// (client-side, batch-optimistic). Most fixtures are Larchmere Unified (county 98, district
// 98765) in fiscal year 2004.

#include <gtest/gtest.h>

#include <map>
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

// The 18 revenue-limit attendance lines of ATT_SD and ATT_SD_SUPP, 0 unless given.
inline Values attendanceLines(const std::map<std::string, std::string>& given) {
    static const char* const lines[] = {"ELEM_REGSCHL_KINDER",
                                        "ELEM_REGSCHL_GRADE1TO3",
                                        "ELEM_REGSCHL_GRADE4TO6",
                                        "ELEM_REGSCHL_GRADE7TO8",
                                        "HIGH_REGSCHL_GRADE9TO12",
                                        "HIGH_REGSCHL_CONT",
                                        "ELEM_REGSCHL_OPP",
                                        "HIGH_REGSCHL_OPP",
                                        "ELEM_REGSCHL_HOME",
                                        "HIGH_REGSCHL_HOME",
                                        "ELEM_SP_EDU_SP_DAY_CLASS",
                                        "HIGH_SP_EDU_SP_DAY_CLASS",
                                        "SpEdSNF56836Elem",
                                        "SpEdSNF56836High",
                                        "ELEM_EXT_YEAR_SP_EDU_DAY_CLASS",
                                        "HIGH_EXT_YEAR_SP_EDU_DAY_CLASS",
                                        "ExtSpEdSNF56836Elem",
                                        "ExtSpEdSNF56836High"};
    Values v;
    for (const char* column : lines) {
        auto it = given.find(column);
        v.emplace_back(column, it == given.end() ? "0" : it->second);
    }
    return v;
}

class RevenueWorksheet : public ::testing::Test {
  protected:
    void SetUp() override {
        com::StoreConnectionString(db_.connectionString());
        calctest::clearDemoFigures(db_.connectionString());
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
