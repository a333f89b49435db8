#pragma once
// clsValidate: the validation component as the program calls it. The program creates a new
// object for every edit check ("OSBValidate2004P2.clsValidate", through com::createValidate),
// puts the connection string of its open database, calls Validate once and lets the object go.

#include <functional>
#include <memory>
#include <string>

#include "interfaces/ComponentResult.h"
#include "interfaces/ParamCollection.h"
#include "vb/Variant.h"

namespace ado {
class Recordset;
}

class clsValidate : public vb::Object {
  public:
    static constexpr const char* kInterfaceID = "{F55E51C0-C503-4BF9-8523-3F6434EEAC09}";

    // The connection string the check opens its own connections with; kept per thread, so an
    // object created later on the same thread sees the string put through an earlier one.
    virtual std::string ConnectionString() const noexcept = 0;
    virtual void setConnectionString(const std::string& value) noexcept = 0;

    // The prior-year connection string: kept like ConnectionString, read by no rule set.
    virtual std::string PYConnectionString() const noexcept = 0;
    virtual void setPYConnectionString(const std::string& value) noexcept = 0;

    // Checks the rows of CurrentValues with the rule set chosen by the upper-cased TableName and
    // answers the error recordset, one row per finding (an empty one when the data passed).
    // CurrentValues stays the same recordset, positioned where it was, and its data is not
    // changed. Params may be null (no collection). A name without a rule set answers no
    // recordset (ValidateResult::Errors null).
    virtual ValidateResult Validate(const std::string& TableName,
                                    const std::shared_ptr<ado::Recordset>& CurrentValues,
                                    const ParamCollectionPtr& Params) noexcept = 0;

    // The component never processes window messages itself: where a check lets pending events
    // run, it calls this callback, which the program hands in. Empty: nothing runs.
    virtual void setDoEvents(std::function<void()> doEvents) noexcept = 0;
};
