// ValidateTable: the check behind Validate, and its dispatch from the upper-cased table name to
// the rule set. A rule set that is not built yet answers its unexpected-error row naming itself,
// so that the check never passes.

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string_view>

#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "validate/front/GeneralRoutines.h"
#include "validate/front/RuleSet.h"
#include "validate/front/RuleSetFrame.h"
#include "validate/front/RuleSets.h"
#include "validate/rules/ValidateATTCOECHCCSE.h"
#include "validate/rules/ValidateATTCSBGCOE.h"
#include "validate/rules/ValidateATT_CS_BG_U.h"
#include "vb/Conversion.h"
#include "vb/Err.h"

namespace validate {

namespace {

struct Selector {
    std::string_view TableName;          // upper case
    std::string_view Name;               // the rule set, for the row of one not built
    std::string_view ErrorLabel;         // FieldName of its unexpected-error row; empty: no handler
    RuleSet Run;                         // null: not built
    std::string_view ErrorLine = "A-1";  // section and line of that row
};

// In the order of comparison.
constexpr std::array kSelectors = {
    Selector{"ATT_SD", "ValidateATT_SD", "ATT_SD", &ValidateATT_SD},
    Selector{"ATT_SD_BS", "ValidateATT_SD_BS", "ATT_SD_BS", &ValidateATT_SD_BS},
    Selector{"ATT_SD_SUPP", "ValidateATT_SD_SUPP", "ATT_SD_SUPP", &ValidateATT_SD_SUPP},
    Selector{"ATT_CS_RL", "ValidateATT_CS_RL", "ATT_CS_RL", &ValidateATT_CS_RL},
    Selector{"ATT_CS_BG_U", "ValidateATT_CS_BG_U", "ATT_CS_BG_U", &ValidateATT_CS_BG_U},
    Selector{"ATTCSBGCOE", "ValidateATTCSBGCOE", "ATT_CS_BG_COE", &ValidateATTCSBGCOE},
    Selector{"ATTCOE", "ValidateATTCOE", "", &ValidateATTCOE},
    Selector{"AECOE", "ValidateAECOE", "", &ValidateAECOE},
    Selector{"SCICS", "ValidateSCICS", "Sci_Cs", &ValidateSCICS},
    Selector{"ATTCOECHCCSE", "ValidateATTCOECHCCSE", "", &ValidateATTCOECHCCSE},
    Selector{"HIGHRISKYOUTH", "ValidateHIGHRISKYOUTH", "HighRiskYouth", &ValidateHIGHRISKYOUTH},
    Selector{"SE_SDCOE_ROCPH", "ValidateSE_SDCOE_ROCPH", "SeSdCoeRocpH", &ValidateSE_SDCOE_ROCPH},
    Selector{"BRL_SD_NSCHS_ADA", "ValidateBRL_SD_NSCHS_ADA", "BRL_SD_NSCHS",
             &ValidateBRL_SD_NSCHS_ADA},
    Selector{"BRL_SD_NSES_ADA", "ValidateBRL_SD_NSES_ADA", "BRL_SD_NSES", &ValidateBRL_SD_NSES_ADA},
    Selector{"BRL_SD_NSHS_ADA", "ValidateBRL_SD_NSHS_ADA", "BRL_SD_NSHS", &ValidateBRL_SD_NSHS_ADA},
    Selector{"CS_BA", "ValidateCS_BA", "CS_BA", &ValidateCS_BA},
    Selector{"CHARTERREVENUELIMITK12", "ValidateCHARTERREVENUELIMITK12", "CharterRevenueLimitK12",
             &ValidateCHARTERREVENUELIMITK12},
    Selector{"DISTSCHLLIMITK12", "ValidateDISTSCHLLIMITK12", "DistSchlLimitK12",
             &ValidateDISTSCHLLIMITK12},
    Selector{"ROCPSCHOOL", "ValidateROCPSCHOOL", "RocpSchool", &ValidateROCPSCHOOL},
    Selector{"SECOSTPOOL", "ValidateSECOSTPOOL", "SeCostPool", &ValidateSECOSTPOOL},
    Selector{"INFANTFUNDING", "ValidateINFANTFUNDING", "InfantFunding", &ValidateINFANTFUNDING},
    Selector{"SPEDTAXALLOC", "ValidateSPEDTAXALLOC", "", &ValidateSPEDTAXALLOC},
    Selector{"SELPAADAALLOC", "ValidateSELPAADAALLOC", "", &ValidateSELPAADAALLOC},
    Selector{"COUNTYREVENUELIMITFORMO", "ValidateCOUNTYREVENUELIMITFORMO",
             "COUNTYREVENUELIMITFORMO", &ValidateCOUNTYREVENUELIMITFORMO, "C-6"},
};

// What comes before each key value in the where clause.
constexpr const char* kWhereParts[] = {"Fiscal_Year = ", " AND Period_ID = ", " AND County_ID = ",
                                       " AND School_District_ID = ", " AND School_ID = "};

std::string upperCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

const Selector* selectorOf(const std::string& TableName) {
    const std::string name = upperCase(TableName);
    for (const Selector& selector : kSelectors) {
        if (selector.TableName == name) return &selector;
    }
    return nullptr;
}

// The form number of the table in the catalogue, 0 without a row.
int32_t formNumberOf(const std::shared_ptr<ado::Connection>& connection,
                     const std::string& TableName) {
    auto command = std::make_shared<ado::Command>();
    command->setActiveConnection(connection);
    command->setCommandText(
        "SELECT DISTINCT Form_No FROM OSB_VEMO_Forms WHERE Form_Name=? ORDER BY Form_No");
    const vb::VariantArray name = {vb::Variant(TableName)};
    const auto rows = command->Execute(nullptr, &name);
    if (IsEmpty(*rows)) return 0;
    return vb::CLng(rows->Value("Form_No"));
}

// The where clause of the first row, or the name of its key column that is Null.
std::string whereClauseOf(ado::Recordset& rows, std::string& nullKey) {
    std::string clause;
    for (size_t i = 0; i < std::size(kKeyColumns); ++i) {
        const vb::Variant value = rows.Value(kKeyColumns[i]);
        if (value.isNull()) {
            nullKey = kKeyColumns[i];
            return {};
        }
        clause += kWhereParts[i] + vb::CStr(value);
    }
    return clause;
}

// The error recordset of a check that cannot run its rules, holding one unexpected-error row.
std::shared_ptr<ado::Recordset> unexpectedError(const Selector& selector,
                                                const std::string& description) {
    auto errors = CreateErrorRecordset();
    const std::string_view label =
        selector.ErrorLabel.empty() ? selector.TableName : selector.ErrorLabel;
    AddUnexpectedErrorRecord(*errors, label, description, selector.ErrorLine);
    errors->Update();
    return errors;
}

}  // namespace

std::shared_ptr<ado::Recordset> ValidateTable(const std::string& TableName,
                                              const std::shared_ptr<ado::Recordset>& CurrentValues,
                                              const ParamCollectionPtr& Params) {
    // Nothing of an earlier check carries over.
    CheckState& check = CurrentCheck();
    check = CheckState{};

    const auto connection = OpenOwnConnection();
    check.FormNo = formNumberOf(connection, TableName);
    check.TableName = TableName;

    if (!CurrentValues) throw vb::Err(vb::errnum::ObjectNotSet);
    RowPosition position(*CurrentValues);

    const Selector* selector = selectorOf(TableName);
    std::string nullKey;
    if (!IsEmpty(*CurrentValues)) check.WhereClause = whereClauseOf(*CurrentValues, nullKey);

    std::shared_ptr<ado::Recordset> result;
    if (!selector) {
        // No rule set for this table: no recordset.
    } else if (!nullKey.empty()) {
        result = unexpectedError(*selector, "Invalid use of Null in " + nullKey);
    } else if (!selector->Run) {
        result = unexpectedError(*selector, std::string(selector->Name) + " is not built");
    } else {
        result = selector->Run(CurrentValues, Params);
    }
    position.Restore();
    return result;
}

}  // namespace validate
