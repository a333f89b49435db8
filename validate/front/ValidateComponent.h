/*
 * Declares the class behind the clsValidate interface, with a factory and overrides that are all
 * noexcept. An exception leaving one of them would end the process through std::terminate.
 */
#pragma once
// clsValidate of the library OSBValidate2004P2: the one creatable class.

#include <memory>

#include "interfaces/clsValidate.h"

namespace validate {

class ValidateComponent final : public clsValidate {
  public:
    static constexpr const char* kProgID = "OSBValidate2004P2.clsValidate";
    static constexpr const char* kClassID = "{CA1F4CEE-9F12-4879-81A5-97CFC30232E8}";

    static std::shared_ptr<vb::Object> create();

    std::string ConnectionString() const noexcept override;
    void setConnectionString(const std::string& value) noexcept override;
    std::string PYConnectionString() const noexcept override;
    void setPYConnectionString(const std::string& value) noexcept override;
    // Failures of the rule sets come back in the result's Raised with Errors null, so callers
    // check Raised before taking a null recordset as an answer.
    ValidateResult Validate(const std::string& TableName,
                            const std::shared_ptr<ado::Recordset>& CurrentValues,
                            const ParamCollectionPtr& Params) noexcept override;
    void setDoEvents(std::function<void()> doEvents) noexcept override;
};

}  // namespace validate
