#pragma once
// The fixture of the program worksheet tests: the demo database (Larchmere County, county 98,
// fiscal year 2004) as the calculations' connection, rows inserted by column and value, and the
// worksheet's rows as the batch run hands them over.

#include <gtest/gtest.h>

#include <sstream>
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

// The entry tables read (key columns, then the Double columns read).
inline const std::vector<std::pair<std::string, std::string>> kInputTables = {
    {"ATT_CS_BG_U",
     "ELEM_SUMMERSCHL_GRADEK12_CORE HIGH_SUMMERSCHL_GRADEK12_CORE ELEM_SUMMERSCHL_GRADE7TO12 "
     "HIGH_SUMMERSCHL_GRADE7TO12 ELEM_SUMMERSCHL_RET_7TO9 HIGH_SUMMERSCHL_RET_7TO9 "
     "ELEM_SUMMERSCHL_RET_2TO6 ELEM_SUMMERSCHL_PLOM_2TO6 ELEM_SUMMERSCHL_7TO8_INT_PGM"},
    {"ATT_CS_RL",
     "ELEM_SUMMERSCHL_GRADEK12_CORE HIGH_SUMMERSCHL_GRADEK12_CORE ELEM_SUMMERSCHL_GRADE7TO12 "
     "HIGH_SUMMERSCHL_GRADE7TO12 ELEM_SUMMERSCHL_RET_7TO9 HIGH_SUMMERSCHL_RET_7TO9 "
     "ELEM_SUMMERSCHL_RET_2TO6 ELEM_SUMMERSCHL_PLOM_2TO6 ELEM_SUMMERSCHL_7TO8_INT_PGM "
     "ELEM_SUMMERSCHL_INT_K4"},
    {"SciCs",
     "GradesKto12CoreInstructionElementary GradesKto12CoreInstructionHigh "
     "Grades712RemedialInstructionElementary Grades712RemedialInstructionHigh "
     "ELEM_SUMMERSCHL_RET_7TO9 HIGH_SUMMERSCHL_RET_7TO9 ELEM_SUMMERSCHL_RET_2TO6 "
     "ELEM_SUMMERSCHL_PLOM_2TO6 ELEM_SUMMERSCHL_7TO8_INT_PGM "
     "GradesK4IntensiveReadingElementary"},
    {"AttCsBgCoe",
     "GradesK12CoreInstructionElementary GradesK12CoreInstructionHigh "
     "Grades7to12RemedialInstructionElementary Grades7to12RemedialInstructionHigh "
     "Grades7to9PupilsRetainedElementary Grades7to9PupilsRetainedHigh ELEM_SUMMERSCHL_RET_2TO6 "
     "ELEM_SUMMERSCHL_PLOM_2TO6"},
    {"AttCoe",
     "GradesKto12CoreInstructionElementary GradesKto12CoreInstructionHigh "
     "Grades7to12CoreInstructionElementaryLaCourt Grades7to12CoreInstructionHighLaCourt "
     "GradesK4ElemIntensiveElementary GradesK4ElemIntensiveHigh "
     "Grades712RemedialInstructionElementary Grades712RemedialInstructionHigh "
     "ADAIncludedAdultsHigh ApprenticeHoursPursuantElementary ApprenticeHoursPursuantHigh"},
    {"AeCoe", "ADA"},
    // Worksheets of other families the summary reads.
    {"BlkFund", "STTotStAid"},
    {"CtyRevLmt", "GrandTotal"},
    {"CtyCDS", "CDSAddlnFund"},
    {"HighRiskYouth",
     "NumberOfSchDaysFT SuppAcademicHoursFT NonAcademicHoursInsDaysFT "
     "NonAcademicHoursNonInsDaysFT DaysOfEnrollmentFT NumberOfSchDaysTY SuppAcademicHoursTY "
     "NonAcademicHoursInsDaysTY NonAcademicHoursNonInsDaysTY DaysOfEnrollmentTY"},
    {"SE_SDCOE_ROCPH",
     "ADA_HADICAPPED_PERSONS ADA_DEAF_PERSONS ADA_ORTHO_HANDICAP EXP_HADICAPPED_PERSONS "
     "EXP_DEAF_PERSONS EXP_ORTHO_HANDICAP"},
};

class ProgramWorksheets : public ::testing::Test {
  protected:
    void SetUp() override {
        com::StoreConnectionString(db_.connectionString());
        calctest::clearDemoFigures(db_.connectionString());
        // The entry tables these worksheets read, which their screens create: here with the
        // columns read, where the database has none yet.
        for (const auto& [table, columns] : kInputTables) {
            std::string ddl = "CREATE TABLE IF NOT EXISTS " + table +
                              " (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
                              "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG";
            std::istringstream names(columns);
            for (std::string column; names >> column;) ddl += ", " + column + " DOUBLE";
            execute({ddl + ")"});
        }
    }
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
