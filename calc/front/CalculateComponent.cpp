/*
 * Puts a thin layer between callers and the calculations. The object has no data of its own: both
 * connection strings and the event callback pass straight to com functions that take no instance.
 * Calculate hands its arguments unchanged to the dispatch, so the connection strings a calculation
 * needs must be stored before it is called.
 */
#include "calc/front/CalculateComponent.h"

#include <utility>

#include "calc/front/GeneralRoutines.h"
#include "com/ModuleState.h"

namespace calc {

namespace {
constexpr const char* kSource = "OSBCalculate2004P2";
}

std::shared_ptr<vb::Object> CalculateComponent::create() {
    return std::make_shared<CalculateComponent>();
}

std::string CalculateComponent::ConnectionString() const noexcept {
    return com::ReadConnectionString();
}

void CalculateComponent::setConnectionString(const std::string& value) noexcept {
    com::StoreConnectionString(value);
}

std::string CalculateComponent::PYConnectionString() const noexcept {
    return com::ReadPYConnectionString();
}

void CalculateComponent::setPYConnectionString(const std::string& value) noexcept {
    com::StorePYConnectionString(value);
}

// The catch-all is what lets this function be noexcept: a null CurrentValues, for example, makes
// requireRecordset throw, and the caller receives a raised result instead of the process ending in
// std::terminate.
CalcResult CalculateComponent::Calculate(const std::string& TableName,
                                         const std::shared_ptr<ado::Recordset>& CurrentValues,
                                         const ParamCollectionPtr& Params) noexcept {
    try {
        return DispatchCalculation(TableName, CurrentValues, Params);
    } catch (...) {
        return CalcResult::raised(RaisedError::fromCurrentException(kSource));
    }
}

void CalculateComponent::setDoEvents(std::function<void()> doEvents) noexcept {
    com::StoreDoEvents(std::move(doEvents));
}

}  // namespace calc
