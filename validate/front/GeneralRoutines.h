#pragma once
// The library's module routines (modGeneralRoutines). The per-thread connection strings and
// message pump (StoreConnectionString, ReadConnectionString, ...) are com/ModuleState.h, the same
// for every component library; the check behind Validate is here.

#include <memory>
#include <string>

#include "com/ModuleState.h"
#include "interfaces/ParamCollection.h"

namespace ado {
class Recordset;
}

namespace validate {

// Runs the rule set that the upper-cased TableName selects and answers its error recordset; a
// name without a rule set answers null. Failures are thrown.
std::shared_ptr<ado::Recordset> ValidateTable(const std::string& TableName,
                                              const std::shared_ptr<ado::Recordset>& CurrentValues,
                                              const ParamCollectionPtr& Params);

}  // namespace validate
