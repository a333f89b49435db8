#pragma once
// The program's version: CMake's project version (project() in CMakeLists.txt), handed to the
// program at build time (cmake/Version.cmake). --version, the windows' version text, the instance
// lock's name, the export file's name and the package all take it from there, so a release raises
// it in one place. Needs nothing but the standard library.

#include <string>

#include "BuildVersion.h"

namespace app {

inline constexpr int kVersionMajor = build::kVersionMajor;
inline constexpr int kVersionMinor = build::kVersionMinor;
inline constexpr int kVersionRevision = build::kVersionRevision;

// major.minor.revision, as --version and the package give it ("4.0.5").
std::string VersionNumber();
// The windows' form: major, ".", then minor and revision side by side ("4.05").
std::string VersionText();

}  // namespace app
