/*
 * Creates the one state object on the first appState() call and tests its two owning pointers
 * before handing out references to what they hold.
 */
#include "app/data/AppState.h"

#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "vb/Err.h"

namespace app {

// Defaulted here, where the classes behind the unique_ptr members are complete, since deleting
// them needs the full types.
AppState::AppState() = default;
AppState::~AppState() = default;
AppState::AppState(AppState&&) noexcept = default;
AppState& AppState::operator=(AppState&&) noexcept = default;

AppState& appState() {
    static AppState state;
    return state;
}

clsGlobalParam& globalParam() {
    auto& p = appState().gGlobalParam;
    if (!p) throw vb::Err(vb::errnum::ObjectNotSet);
    return *p;
}

clsMyAdoUtils& adoUtils() {
    auto& p = appState().gAdoUtils;
    if (!p) throw vb::Err(vb::errnum::ObjectNotSet);
    return *p;
}

}  // namespace app
