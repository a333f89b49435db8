#pragma once
// The shape of every rule set of the library, as the dispatch calls it.

#include <memory>

#include "interfaces/ParamCollection.h"

namespace ado {
class Recordset;
}

namespace validate {

// Checks the rows of CurrentValues and answers a new error recordset, one row per finding, or
// null (no recordset) where the rule set gives none. A failure the rule set does not turn into
// its unexpected-error row is thrown (vb::Err) and ends the check. Params may be null.
using RuleSet = std::shared_ptr<ado::Recordset> (*)(
    const std::shared_ptr<ado::Recordset>& CurrentValues, const ParamCollectionPtr& Params);

}  // namespace validate
