/*
 * Declares the component that callers create by identifier and then use through the clsCalculate
 * interface. Its methods are noexcept, so a failed calculation has to travel inside the
 * CalcResult.
 */
#pragma once
// clsCalculate of the library OSBCalculate2004P2: the one creatable class.

#include <memory>

#include "interfaces/clsCalculate.h"

namespace calc {

class CalculateComponent final : public clsCalculate {
  public:
    static constexpr const char* kProgID = "OSBCalculate2004P2.clsCalculate";
    static constexpr const char* kClassID = "{ACFAF822-77D8-4E52-B3EE-91D3BE1BBC5E}";

    // The class table of the exports stores this function's address beside the two identifiers, so
    // its signature must keep fitting that table.
    static std::shared_ptr<vb::Object> create();

    std::string ConnectionString() const noexcept override;
    void setConnectionString(const std::string& value) noexcept override;
    std::string PYConnectionString() const noexcept override;
    void setPYConnectionString(const std::string& value) noexcept override;
    CalcResult Calculate(const std::string& TableName,
                         const std::shared_ptr<ado::Recordset>& CurrentValues,
                         const ParamCollectionPtr& Params) noexcept override;
    void setDoEvents(std::function<void()> doEvents) noexcept override;
};

}  // namespace calc
