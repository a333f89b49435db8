#pragma once
// The batch tests: the program context over the demo database (Larchmere County, county 98,
// 2004, P-2), the calculation library's connection on the same file, and a calculator that runs
// the library's calculations in-process as the component would.

#include <string>

#include "app/batch/BaseRevenue.h"
#include "app/status/StatusFixture.h"
#include "calc/front/GeneralRoutines.h"
#include "com/ModuleState.h"

namespace batchtest {

inline bool inProcess(const std::string& table, ado::RecordsetPtr& rows,
                      const ParamCollectionPtr& params, std::string* note) {
    const CalcResult r = calc::DispatchCalculation(table, rows, params);
    if (!r.isTrue() && note) *note = r.error().Description;
    return r.isTrue();
}

class BatchTest : public rwtest::StatusTest {
  protected:
    void SetUp() override {
        StatusTest::SetUp();
        com::StoreConnectionString(db.connectionString());
    }
    void TearDown() override {
        com::StoreConnectionString("");
        StatusTest::TearDown();
    }

    // A county office's district run.
    static app::batch::RunOptions districtRun(int16_t group = 2) {
        app::batch::RunOptions o;
        o.batchType = app::batch::kDistrictType;
        o.year = 2004;
        o.period = 2;
        o.county = 98;
        o.logonUserGroup = group;
        return o;
    }
    // The inputs of the unemployment insurance worksheet of a district: its insurance amount
    // less an expense of 1000 (the district's preloaded figure).
    void unemploymentInputs(int district, int insurance) {
        const std::string key = "2004, 2, 98, " + std::to_string(district) + ", 0";
        exec("UPDATE Preload SET UnEmploymentIn197576 = 1000 WHERE LEA_TYPE = 3 AND "
             "SCHOOL_DISTRICT_ID = " +
             std::to_string(district));
        exec(
            "INSERT INTO DISTRICTLIMITK12 (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, UnemploymentInsurance) VALUES (" +
            key + ", " + std::to_string(insurance) + ")");
    }
};

}  // namespace batchtest
