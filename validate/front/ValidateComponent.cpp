/*
 * Passes property calls on to the com functions and runs ValidateTable, turning whatever it throws
 * into part of the result. The class adds no data members, so the connection strings and the
 * DoEvents callback are kept by those functions, not in the instance.
 */
#include "validate/front/ValidateComponent.h"

#include <utility>

#include "com/ModuleState.h"
#include "validate/front/GeneralRoutines.h"

namespace validate {

namespace {
constexpr const char* kSource = "OSBValidate2004P2";
}

std::shared_ptr<vb::Object> ValidateComponent::create() {
    return std::make_shared<ValidateComponent>();
}

std::string ValidateComponent::ConnectionString() const noexcept {
    return com::ReadConnectionString();
}

void ValidateComponent::setConnectionString(const std::string& value) noexcept {
    com::StoreConnectionString(value);
}

std::string ValidateComponent::PYConnectionString() const noexcept {
    return com::ReadPYConnectionString();
}

void ValidateComponent::setPYConnectionString(const std::string& value) noexcept {
    com::StorePYConnectionString(value);
}

ValidateResult ValidateComponent::Validate(const std::string& TableName,
                                           const std::shared_ptr<ado::Recordset>& CurrentValues,
                                           const ParamCollectionPtr& Params) noexcept {
    ValidateResult result;
    try {
        result.Errors = ValidateTable(TableName, CurrentValues, Params);
    } catch (...) {
        // A failed call answers no recordset, so findings gathered before the exception are not
        // returned through Errors.
        result.Errors = nullptr;
        // Must run inside the handler, where the exception is still current; kSource is passed
        // along as its source.
        result.Raised = RaisedError::fromCurrentException(kSource);
    }
    return result;
}

void ValidateComponent::setDoEvents(std::function<void()> doEvents) noexcept {
    com::StoreDoEvents(std::move(doEvents));
}

}  // namespace validate
