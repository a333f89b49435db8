/*
 * Finds the first two dots of the configured version and joins the pieces around them anew.
 */
#include "support/ProjectVersion.h"

namespace rwtest {

std::string projectVersion() {
    return RW_PROJECT_VERSION;
}

std::string windowsVersion() {
    const std::string v = projectVersion();
    const size_t first = v.find('.');
    const size_t second = v.find('.', first + 1);
    // "4.0.5": dots at 1 and 3, so "4." + "0" + "5".
    return v.substr(0, first + 1) + v.substr(first + 1, second - first - 1) + v.substr(second + 1);
}

std::string exportNameVersion() {
    std::string v = windowsVersion();
    v[v.find('.')] = '_';
    return v;
}

}  // namespace rwtest
