// The form groups' facts shared by the certified export and import (FormGroups.h).

#include "app/exchange/FormGroups.h"

#include <algorithm>
#include <map>

#include "vb/Strings.h"

namespace exchange {

// Answers two questions about a form group code from fixed tables: whether it is on the
// district-wide list, and which companion tables it has.
bool isDistrictWideGroup(const std::string& code) {
    static const char* const kGroups[] = {
        "BRL_SD_CSP_NEW", "BRL_SD_NSCHS_ADA", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA", "GATE_ALL",
        "ROCPSCHOOL",     "SELPAADAALLOC",    "SPEDTAXALLOC",    "COUNTYMODEL"};
    const std::string upper = vb::UCase(code);
    return std::any_of(std::begin(kGroups), std::end(kGroups),
                       [&](const char* g) { return upper == g; });
}

const std::vector<std::string>& companionTables(const std::string& code) {
    // Keys must be written in upper case, because only the argument is converted before the
    // lookup.
    static const std::map<std::string, std::vector<std::string>> kTables = {
        {"INFANTFUNDING", {"INFANTFUNDINGALLOCATION", "INFANTFUNDINGTRANSFER"}},
        {"ATTCSBGCOE", {"ATTCSBGCOEADA"}},
        {"ATTCOE", {"AECOE"}},
        {"SCICS", {"SCICSTRACK"}},
    };
    // Static like the map, so the returned reference stays valid for callers that keep it.
    static const std::vector<std::string> none;
    const auto it = kTables.find(vb::UCase(code));
    return it == kTables.end() ? none : it->second;
}

}  // namespace exchange
