#pragma once
// The library's module routines (modGeneralRoutines). The per-thread connection strings and
// message pump (StoreConnectionString, ReadConnectionString, ...) are com/ModuleState.h, the same
// for every component library; the dispatch of Calculate is here.

#include <memory>
#include <string>

#include "com/ModuleState.h"
#include "interfaces/ComponentResult.h"
#include "interfaces/ParamCollection.h"

namespace ado {
class Recordset;
}

namespace calc {

// Runs the calculation that the upper-cased TableName selects. A name without a selector
// answers True and leaves the recordset untouched; a selector whose calculation is not built
// answers False with a note that names it. Errors a calculation does not handle are thrown.
CalcResult DispatchCalculation(const std::string& TableName,
                               const std::shared_ptr<ado::Recordset>& CurrentValues,
                               const ParamCollectionPtr& Params);

}  // namespace calc
