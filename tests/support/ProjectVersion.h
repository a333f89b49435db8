#pragma once
// The version this build was configured with (project() in CMakeLists.txt), for the checks of
// what the program shows of its own version; in rwtestsupport.

#include <string>

namespace rwtest {

// major.minor.revision ("4.0.5").
std::string projectVersion();
// The windows' form: major, ".", then minor and revision side by side ("4.05" for 4.0.5).
std::string windowsVersion();
// The certified export file name's form: major, "_", then minor and revision ("4_05").
std::string exportNameVersion();

}  // namespace rwtest
