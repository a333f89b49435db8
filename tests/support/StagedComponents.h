#pragma once
// The calculation and validation components as the build stages them (RW_STAGE_DIR, which every
// test target is given).

#include <filesystem>
#include <string>

#include "com/Registry.h"

namespace rwtest {

// The staged library of a component: <stage>/<name>.so.
inline std::filesystem::path stagedLibrary(const std::string& name) {
    return std::filesystem::weakly_canonical(std::filesystem::path(RW_STAGE_DIR) / (name + ".so"));
}

// Registers both staged components under the demo configuration's identifiers, in the component
// registry in use.
inline void registerStagedComponents() {
    com::Registry::add("OSBCalculate2004P2.clsCalculate", stagedLibrary("OSBCalculate2004P2"));
    com::Registry::add("OSBValidate2004P2.clsValidate", stagedLibrary("OSBValidate2004P2"));
}

}  // namespace rwtest
