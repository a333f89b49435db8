#pragma once
// The fixture of the district worksheet tests: the demo database (Larchmere County, county 98,
// fiscal year 2004) as the calculations' connection, worksheet rows as the batch run hands them
// over, and the check of a row's figures.

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "calc/front/Fixtures.h"
#include "com/ModuleState.h"
#include "support/TestDatabase.h"

namespace districttest {

const double kNull = std::numeric_limits<double>::quiet_NaN();

struct Expected {
    const char* column;
    double value;  // kNull: the column is Null
};

inline void expectRow(ado::Recordset& rs, const std::vector<Expected>& expected) {
    for (const auto& e : expected) {
        SCOPED_TRACE(e.column);
        if (std::isnan(e.value)) {
            EXPECT_TRUE(rs.Value(e.column).isNull()) << calctest::number(rs, e.column);
        } else {
            EXPECT_EQ(calctest::number(rs, e.column), e.value)
                << std::setprecision(17) << calctest::number(rs, e.column);
        }
    }
}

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
        // The revenue limit worksheets these calculations read, with the columns read, where the
        // database has none yet.
        const std::string key =
            "FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, COUNTY_ID LONG NOT NULL, "
            "SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT NULL, ";
        const std::string pk =
            ", PRIMARY KEY (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID))";
        execute({
            "CREATE TABLE IF NOT EXISTS REVCALC (" + key +
                "TotBaseRevLt DOUBLE, AdjRevLtPerADA DOUBLE, AdjCtyRevLtPerADA DOUBLE" + pk,
            "CREATE TABLE IF NOT EXISTS DISTREVLT (" + key +
                "StPortRevLt DOUBLE, TotRevLt DOUBLE, TotChartBGFund DOUBLE" + pk,
            "CREATE TABLE IF NOT EXISTS DISTLOREV (" + key + "LoPropTax DOUBLE, Total DOUBLE" + pk,
            "CREATE TABLE IF NOT EXISTS BRLSDRLADA (" + key +
                "ElemAda1 DOUBLE, HighAda1 DOUBLE, RegChartADA DOUBLE, AnnNonPubADA DOUBLE, "
                "ExtAnnNonPubADA DOUBLE, AnnCommADA DOUBLE, P2CtySpEdADA DOUBLE, "
                "CountyOfficeSplClass DOUBLE, P2CtyCommADA DOUBLE, AnnCtyNpsLci DOUBLE, "
                "AnnCtyNpsLciExt DOUBLE, SpEdNpNs56366 DOUBLE, ExtSpEdNpNs56366 DOUBLE" +
                pk,
        });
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
