#pragma once
// The fixture of the charter ADA worksheet tests: the demo database (Larchmere County, county 98,
// fiscal year 2004) as the calculations' connection, with the charter schools of the directory:
// Sycamore Ridge (district 98765, school 9801001, SBE-approved), Meadowlark (98711, 9801002, not
// approved) and the county office's Larchmere County Community Charter (10980, 9801003).

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "calc/front/Fixtures.h"
#include "calc/front/GeneralRoutines.h"
#include "com/ModuleState.h"
#include "support/TestDatabase.h"

namespace chartertest {

using calctest::Expected;
using calctest::expectRow;
using calctest::kNull;

constexpr const char* kKeyColumns =
    "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";

// "2004, <period>, 98, <district>, <school>"
inline std::string schoolKey(int district, long school, int period) {
    return "2004, " + std::to_string(period) + ", 98, " + std::to_string(district) + ", " +
           std::to_string(school);
}

constexpr int kSycamore = 98765;
constexpr long kSycamoreSchool = 9801001;
constexpr int kMeadowlark = 98711;
constexpr long kMeadowlarkSchool = 9801002;
constexpr int kCountyOffice = 10980;
constexpr long kCountySchool = 9801003;

class CharterWorksheets : public ::testing::Test {
  protected:
    void SetUp() override {
        com::StoreConnectionString(db_.connectionString());
        calctest::clearDemoFigures(db_.connectionString());
        // The entry tables of the charter screens that the demo database does not hold yet.
        std::string bgu =
            "CREATE TABLE IF NOT EXISTS ATT_CS_BG_U (FISCAL_YEAR LONG, PERIOD_ID LONG, "
            "COUNTY_ID LONG, SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, FORM_NO LONG, TYPE LONG, "
            "RES_COUNTY_ID LONG, RES_SCHOOL_DISTRICT_ID LONG";
        for (const char* span : {"Kinder", "G1to3", "G4to6", "G7to8", "G9to12"})
            for (int k = 1; k <= 4; ++k)
                bgu += std::string(", ") + span + std::to_string(k) + " DOUBLE, Class" + span +
                       std::to_string(k) + " DOUBLE";
        execute({bgu + ")",
                 "CREATE TABLE IF NOT EXISTS CS_BA (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID "
                 "LONG, SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, RES_COUNTY_ID LONG, "
                 "RES_SCHOOL_DISTRICT_ID LONG, ADA_TOT DOUBLE, ClassADA DOUBLE, SpEdRegADA "
                 "DOUBLE, ClassADASpEd DOUBLE, ExtyrADA DOUBLE, ClassADAExtYr DOUBLE)"});
    }
    void TearDown() override { com::StoreConnectionString(""); }

    void execute(const std::vector<std::string>& sqls) {
        calctest::execute(db_.connectionString(), sqls);
    }
    std::shared_ptr<ado::Recordset> rows(const std::string& sql) {
        return calctest::openRows(db_.connectionString(), sql);
    }
    // The school's SBEFact in Preload (lea_type 4, ROP 0) for the period.
    void preload(int district, long school, const std::string& sbeFact, int period = 2) {
        execute({std::string("INSERT INTO Preload (") + kKeyColumns +
                 ", ROP, LEA_TYPE, SBEFact) VALUES (" + schoolKey(district, school, period) +
                 ", 0, 4, " + sbeFact + ")"});
    }
    // Base rows of a worksheet as the batch run makes them: key and name, results as the schema
    // leaves them; `extra` columns and values follow the key.
    std::shared_ptr<ado::Recordset> baseRows(const std::string& table, int district, long school,
                                             int period, int count = 1,
                                             const std::string& extraColumns = "",
                                             const std::vector<std::string>& extraValues = {}) {
        for (int i = 0; i < count; ++i) {
            execute({"INSERT INTO " + table + " (" + kKeyColumns + ", School_Name" +
                     extraColumns + ") VALUES (" + schoolKey(district, school, period) +
                     ", 'School'" + (extraValues.empty() ? "" : ", " + extraValues[i]) + ")"});
        }
        return rows("SELECT * FROM " + table + " ORDER BY " + kKeyColumns +
                    (extraColumns.empty() ? "" : extraColumns));
    }

    // An entry row with every listed column 0 but those given.
    void entryRow(const std::string& table, const std::string& keyColumns,
                  const std::string& keyValues, const std::vector<std::string>& columns,
                  const std::map<std::string, std::string>& values) {
        std::string names = keyColumns, list = keyValues;
        for (const auto& c : columns) {
            names += ", " + c;
            auto it = values.find(c);
            list += ", " + (it == values.end() ? std::string("0") : it->second);
        }
        execute({"INSERT INTO " + table + " (" + names + ") VALUES (" + list + ")"});
    }

    rwtest::TestDatabase db_;
};

// The seven lines {A, B, C, D, E, F, G} of one stem ("KinderADA") as expected columns.
inline std::vector<Expected> spanLines(const std::string& stem, const std::vector<double>& v) {
    static std::deque<std::string> names;  // keeps the column names alive
    std::vector<Expected> e;
    const char* letters = "ABCDEFG";
    for (size_t i = 0; i < v.size(); ++i) {
        names.push_back(std::string(1, letters[i]) + stem);
        e.push_back({names.back().c_str(), v[i]});
    }
    return e;
}

}  // namespace chartertest
