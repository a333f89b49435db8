#pragma once
// Base_Revenue: one step of a batch revenue-limit run. For one worksheet table and one LEA it
// prepares the rows of the run's year and period (rebuilt from an entry table, or found or added
// by key), has the calculation component compute them, saves them and stamps their
// certification keys. The step is one transaction on the given connection, committed before it
// returns (the next step's calculation reads these rows on a connection of its own): a statement
// the database refuses, a calculation that answers False or raises, or a component that cannot be
// created rolls the whole step back, so nothing of it is saved or stamped, and the step answers
// Failed with the reason. The step reads no widget and writes no program-wide record: the run
// options and the step's arguments are all it knows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "interfaces/ParamCollection.h"

namespace app::batch {

// The batch types, as the screen's list shows them.
inline constexpr const char* kCountyType = "County Revenue Limit";
inline constexpr const char* kDistrictType = "District Revenue Limit";
inline constexpr const char* kCharterType = "Charter Revenue Limit";

// What a run is for: its type, year, period and county, the logon group, and the district's tax
// figures of the screen's boxes (read by the local revenue step of a School District user).
struct RunOptions {
    std::string batchType;
    int32_t year = 0;
    int32_t period = 0;
    int32_t county = 0;
    int16_t logonUserGroup = 0;
    double localPropertyTax = 0;
    double miscFund = 0;
};

// The arguments of one step; what a step list does not set stays empty or 0.
struct StepArgs {
    std::string table;  // spelled as the step list spells it
    int32_t district = 0;
    int16_t formNo = 0;
    int32_t school = 0;
    int32_t rocp = 0;
    int32_t rocpDist = 0;
    std::string rocpName, rocpDistName, rocpSchoolName;
    int16_t logUserGroup = 0;
    int16_t feFhType = 0;
    int32_t denialCode = 0;
    // A placement's or cost pool claim's key (forms 6 and 100).
    int16_t npsNpaTypeId = 0;
    int32_t selpaLocation = 0;
    std::string code, name, lciName, selpaLicenseNumber;
};

enum class StepOutcome {
    Saved,   // calculated, saved and stamped
    NoRows,  // a rebuilt worksheet without source rows: nothing to calculate
    Failed,  // rolled back; `reason` says why
};
struct StepResult {
    StepOutcome outcome = StepOutcome::Failed;
    std::string reason;
    std::vector<std::string> notes;  // what the run's log should say besides (a missing row)
};

// The calculation of a table's rows: true when it ran; otherwise `note` says why (the component
// could not be created, the calculation answered False, is not built or raised an error).
using Calculator = std::function<bool(const std::string& table, ado::RecordsetPtr& rows,
                                      const ParamCollectionPtr& params, std::string* note)>;
// The program's: the calculation component of the year (app::CalculateTable).
Calculator componentCalculator();

StepResult BaseRevenue(const ado::ConnectionPtr& conn, const RunOptions& options,
                       const StepArgs& args, const Calculator& calculate);

}  // namespace app::batch
