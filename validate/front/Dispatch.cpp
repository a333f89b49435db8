// The dispatch of Validate: upper-cased table name -> rule set. Each rule set, once built, takes
// its place in its row; until then its row fails the check and names it.

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSet.h"
#include "vb/Err.h"

namespace validate {

namespace {

struct Selector {
    std::string_view TableName;   // upper case
    std::string_view Name;        // the rule set, for the failure of one not built
    std::string_view ErrorLabel;  // FieldName of its unexpected-error row; empty: no handler
    RuleSet Run;                  // null: not built
};

// In the order of comparison.
constexpr std::array kSelectors = {
    Selector{"ATT_SD", "ValidateATT_SD", "ATT_SD", nullptr},
    Selector{"ATT_SD_BS", "ValidateATT_SD_BS", "ATT_SD_BS", nullptr},
    Selector{"ATT_SD_SUPP", "ValidateATT_SD_SUPP", "ATT_SD_SUPP", nullptr},
    Selector{"ATT_CS_RL", "ValidateATT_CS_RL", "ATT_CS_RL", nullptr},
    Selector{"ATT_CS_BG_U", "ValidateATT_CS_BG_U", "ATT_CS_BG_U", nullptr},
    Selector{"ATTCSBGCOE", "ValidateATTCSBGCOE", "ATT_CS_BG_COE", nullptr},
    Selector{"ATTCOE", "ValidateATTCOE", "", nullptr},
    Selector{"AECOE", "ValidateAECOE", "", nullptr},
    Selector{"SCICS", "ValidateSCICS", "Sci_Cs", nullptr},
    Selector{"ATTCOECHCCSE", "ValidateATTCOECHCCSE", "", nullptr},
    Selector{"HIGHRISKYOUTH", "ValidateHIGHRISKYOUTH", "HighRiskYouth", nullptr},
    Selector{"SE_SDCOE_ROCPH", "ValidateSE_SDCOE_ROCPH", "SeSdCoeRocpH", nullptr},
    Selector{"BRL_SD_NSCHS_ADA", "ValidateBRL_SD_NSCHS_ADA", "BRL_SD_NSCHS", nullptr},
    Selector{"BRL_SD_NSES_ADA", "ValidateBRL_SD_NSES_ADA", "BRL_SD_NSES", nullptr},
    Selector{"BRL_SD_NSHS_ADA", "ValidateBRL_SD_NSHS_ADA", "BRL_SD_NSHS", nullptr},
    Selector{"CS_BA", "ValidateCS_BA", "CS_BA", nullptr},
    Selector{"CHARTERREVENUELIMITK12", "ValidateCHARTERREVENUELIMITK12", "CharterRevenueLimitK12",
             nullptr},
    Selector{"DISTSCHLLIMITK12", "ValidateDISTSCHLLIMITK12", "DistSchlLimitK12", nullptr},
    Selector{"ROCPSCHOOL", "ValidateROCPSCHOOL", "RocpSchool", nullptr},
    Selector{"SECOSTPOOL", "ValidateSECOSTPOOL", "SeCostPool", nullptr},
    Selector{"INFANTFUNDING", "ValidateINFANTFUNDING", "InfantFunding", nullptr},
    Selector{"SPEDTAXALLOC", "ValidateSPEDTAXALLOC", "", nullptr},
    Selector{"SELPAADAALLOC", "ValidateSELPAADAALLOC", "", nullptr},
    Selector{"COUNTYREVENUELIMITFORMO", "ValidateCOUNTYREVENUELIMITFORMO",
             "COUNTYREVENUELIMITFORMO", nullptr},
};

// A custom error of the library (vbObjectError + 513).
constexpr long kRuleSetNotBuilt = -2147221504L + 513;

std::string upperCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

// A check whose rule set is missing must never pass: it fails and says which one.
[[noreturn]] void ruleSetNotBuilt(const Selector& selector) {
    throw vb::Err(kRuleSetNotBuilt,
                  std::string(selector.Name) + " is not built in OSBValidate2004P2",
                  "OSBValidate2004P2");
}

}  // namespace

std::shared_ptr<ado::Recordset> ValidateTable(const std::string& TableName,
                                              const std::shared_ptr<ado::Recordset>& CurrentValues,
                                              const ParamCollectionPtr& Params) {
    const std::string name = upperCase(TableName);
    for (const Selector& selector : kSelectors) {
        if (selector.TableName != name) continue;
        if (!selector.Run) ruleSetNotBuilt(selector);
        return selector.Run(CurrentValues, Params);
    }
    return nullptr;
}

}  // namespace validate
