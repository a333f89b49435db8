#pragma once
// clsCalculate: the calculation component as the program calls it. The program creates a new
// object for every calculation ("OSBCalculate2004P2.clsCalculate", through com::createCalculate),
// puts the connection string of its open database, calls Calculate once and lets the object go.
// The component fills the result columns of the recordset's rows and never saves them.

#include <functional>
#include <memory>
#include <string>

#include "interfaces/ComponentResult.h"
#include "interfaces/ParamCollection.h"
#include "vb/Variant.h"

namespace ado {
class Recordset;
}

class clsCalculate : public vb::Object {
  public:
    static constexpr const char* kInterfaceID = "{5836A944-6C35-49E2-926B-879A1A4BACAC}";

    // The connection string the calculations open their own connections with. The component
    // keeps it per thread, so an object created later on the same thread sees the string put
    // through an earlier one.
    virtual std::string ConnectionString() const noexcept = 0;
    virtual void setConnectionString(const std::string& value) noexcept = 0;

    // The prior-year connection string: kept like ConnectionString, read by no calculation.
    virtual std::string PYConnectionString() const noexcept = 0;
    virtual void setPYConnectionString(const std::string& value) noexcept = 0;

    // Runs the calculation chosen by the upper-cased TableName over the rows of CurrentValues,
    // which stays the same recordset, positioned on the row it stood on. Params may be null (no
    // collection). A name without a calculation answers True and leaves the rows untouched.
    virtual CalcResult Calculate(const std::string& TableName,
                                 const std::shared_ptr<ado::Recordset>& CurrentValues,
                                 const ParamCollectionPtr& Params) noexcept = 0;

    // The component never processes window messages itself: where a calculation lets pending
    // events run, it calls this callback, which the program hands in. Empty: nothing runs.
    virtual void setDoEvents(std::function<void()> doEvents) noexcept = 0;
};
