// The program's version texts (Version.h).

#include "app/shell/Version.h"

namespace app {

std::string VersionNumber() {
    return build::kVersion;
}

std::string VersionText() {
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) +
           std::to_string(kVersionRevision);
}

}  // namespace app
