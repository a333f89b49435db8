#pragma once
// The bridge to the calculation and validation components: which component serves a fiscal year
// and period (ComponentStatus), the calculation of one table's rows (CalculateTable) and the edit
// check of one entry screen with its error log (Validate). Components are created anew for every
// call by the programmatic identifiers that the last ComponentStatus call kept in AppState; only
// identifiers registered in the component registry can be created.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "interfaces/ParamCollection.h"

namespace app {

class clsGlobalParam;

// Reads the component configuration of the year and period, keeps the two identifiers in
// gstrValidateProgID and gstrCalculateProgID and proves that both components can be created.
// False after showing its one message; when a component is not present, the message ends with
// how to register the components for this user from the program's folder.
bool ComponentStatus(int32_t year, int32_t period);

// Runs the calculation of TableName over the rows of rs in a new calculation object. The answer
// of the calculation: false when the object cannot be created ("Cannot create calculation
// object" is shown), when the calculation answers False or when it raised an error; then
// `failureNote` (when given) receives what the component said (the note of a calculation that is
// not built, or the raised error) and the note is logged.
bool CalculateTable(const std::string& TableName, ado::RecordsetPtr& rs,
                    const ParamCollectionPtr& Params, std::string* failureNote = nullptr);

// How an edit check ended.
enum class EditCheckOutcome {
    Passed,    // it ran and found no error (warnings may be there)
    Findings,  // it ran and found at least one error
    NotRun,    // no component, no rule set for the table, or the check itself failed
};

// The edit check of one screen: empties Error_Log, lets a new validation object check rs, shows
// the findings (or "The data has passed the edit check process") unless `quiet`, stores one
// Error_Log row per distinct key and counts errors and warnings into gp and the program-wide
// record. Findings with Null key fields are stored too (Null numbers as NULL, Null texts as ''),
// one row per distinct key as the others. True when it ran and counted no error. A check that did
// not run is never recorded as passed: gp's and the program-wide record's EditCheckDate become the
// zero date and the counts stay as they were.
bool Validate(const std::string& TableName, ado::RecordsetPtr& rs, clsGlobalParam& gp, bool quiet,
              const ParamCollectionPtr& Params, EditCheckOutcome* outcome = nullptr);

// Builds (does not run) the insert command of Error_Log on `connection`, its eighteen typed
// parameters stored in `params` in column order.
ado::CommandPtr SaveErrorLog(const ado::ConnectionPtr& connection,
                             std::array<ado::ParameterPtr, 18>& params);

// Shows the findings of an edit check (sorted, as the report lists them) for the caller's record
// and returns when the user closed them. The edit-check report installs itself here; until then
// a plain list window is shown.
using ErrorLogReportPresenter =
    std::function<void(const ado::RecordsetPtr& errors, clsGlobalParam& gp)>;
// Installs a presenter (an empty one restores the plain list) and returns the previous one.
ErrorLogReportPresenter setErrorLogReportPresenter(ErrorLogReportPresenter presenter);

}  // namespace app
