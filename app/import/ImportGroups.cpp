// Group facts and group certificate numbers of the certified import (ImportGroups.h).

#include "app/import/ImportGroups.h"

#include <algorithm>

#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/status/CertificateNumber.h"
#include "app/status/clsMyCRC32.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace app::importing {

namespace {

// Answers what the import asks about a form group, from fixed lists of codes, from the form
// catalogue and from the group's rows. The list questions compare the upper-cased code through one
// helper. The catalogue is either loaded whole into a map or read for one display name at a time.
// A group's certificate number is built from the main table's number and those of its companions,
// each taken in a sort order that SortOrders keeps, so one SortOrders object should serve a whole
// run.
bool among(const std::string& code, std::initializer_list<const char*> names) {
    const std::string upper = vb::UCase(code);
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return upper == n; });
}

// The key text of a table's number: nothing for 0, else its decimal digits.
std::string keyText(int32_t number) {
    return number == 0 ? std::string() : std::to_string(number);
}

int32_t tableNumber(const std::string& table, const ado::RecordsetPtr& rows, SortOrders& orders) {
    if (!paramquery::hasRows(rows)) return 0;
    return GetGroupCertKey(rows, orders.of(table));
}

long rowCount(const ado::RecordsetPtr& rows) {
    return paramquery::hasRows(rows) ? rows->RecordCount() : 0;
}

// The catalogue's names compare as the database's NOCASE does: ASCII letters only.
std::string asciiUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

bool isSafeName(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        // The ranges are spelled out so that the locale cannot admit further letters. The names
        // that pass can stand in a statement's text, where a table name cannot be bound.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

bool isWideRowGroup(const std::string& code) {
    return among(code, {"ATT_CS_BG_U", "ATT_CS_RL", "ATTCSBGCOE", "SCICS"});
}

int GetFormECtype(const std::string& formName) {
    if (among(formName, {"ATT_SD_BS", "BRL_SD_NSCHS_ADA", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA",
                         "CS_BA", "ATT_CS_BG_U", "ROCPSCHOOL", "ATTCSBGCOE", "INFANTFUNDING",
                         "SECOSTPOOL", "SPEDTAXALLOC", "SELPAADAALLOC", "ATTCOECHCCSE", "ATTCOE",
                         "SENPSLCI"}))
        return 2;
    if (among(formName, {"ATT_SD", "ATT_SD_SUPP", "ATT_CS_RL", "SCICS", "CHARTERREVENUELIMITK12",
                         "HIGHRISKYOUTH", "SE_SDCOE_ROCPH"}))
        return 3;
    // A code in neither list, an unknown one included, is of kind 1.
    return 1;
}

FormCatalogue::FormCatalogue(const ado::ConnectionPtr& conn) {
    for (auto rs = paramquery::query(conn, "select FORM_NO, FORM_NAME from OSB_VEMO_FORMS");
         !rs->IsEOF(); rs->MoveNext()) {
        const vb::Variant name = rs->Value("FORM_NAME");
        const vb::Variant number = rs->Value("FORM_NO");
        if (name.isNull() || number.isNull()) continue;
        // The set drops repeated numbers and sorts the rest: rows 45 and 43 of one code read back
        // as 43, 45.
        forms_[asciiUpper(vb::CStr(name))].insert(vb::CLng(number));
    }
}

const std::set<int32_t>& FormCatalogue::forms(const std::string& code) const {
    // The function answers a reference, so the empty answer has to outlive the call.
    static const std::set<int32_t> none;
    const auto it = forms_.find(asciiUpper(code));
    return it == forms_.end() ? none : it->second;
}

std::string getFormDetails(const std::string& formName) {
    auto rs = paramquery::readReported(
        "select FORM_DISPLAY_NAME from OSB_VEMO_FORMS where FORM_NAME = ? order by FORM_NO",
        {vb::Variant(formName)});
    if (!paramquery::hasRows(rs)) return {};
    rs->MoveFirst();
    const vb::Variant name = rs->Value("FORM_DISPLAY_NAME");
    return name.isNull() ? std::string() : vb::CStr(name);
}

std::string getFormDetails(const std::string& formName, int32_t formNo) {
    auto rs = paramquery::readReported(
        "select FORM_DISPLAY_NAME from OSB_VEMO_FORMS where FORM_NAME = ? and FORM_NO = ?",
        {vb::Variant(formName), vb::Variant::Long(formNo)});
    if (!paramquery::hasRows(rs)) return {};
    rs->MoveFirst();
    const vb::Variant name = rs->Value("FORM_DISPLAY_NAME");
    return name.isNull() ? std::string() : vb::CStr(name);
}

const std::string& SortOrders::of(const std::string& table) {
    auto it = orders_.find(vb::UCase(table));
    if (it == orders_.end())
        it = orders_.emplace(vb::UCase(table), GetSortOrder(clsGlobalParam(), table)).first;
    // Map nodes do not move, so a reference handed out earlier stays valid when further tables are
    // added.
    return it->second;
}

GroupNumber groupNumber(const std::string& code, const ado::RecordsetPtr& mainRows,
                        const ado::ConnectionPtr& conn, SortOrders& orders) {
    GroupNumber result;
    // Without main rows the number and the count stay 0, and the companions are not read.
    if (!paramquery::hasRows(mainRows)) return result;
    const std::string upper = vb::UCase(code);
    const std::vector<std::string>& companions = companionTables(upper);
    const long mainCount = rowCount(mainRows);
    if (companions.empty()) {
        result.number = tableNumber(upper, mainRows, orders);
        result.records = mainCount;
        return result;
    }
    // The first main row alone supplies the key for the companions, so the caller must pass rows
    // of a single LEA and period.
    mainRows->MoveFirst();
    Statement scope;
    RecordKey()
        .county(vb::CLng(mainRows->Value("COUNTY_ID")))
        .district(vb::CLng(mainRows->Value("SCHOOL_DISTRICT_ID")))
        .year(vb::CLng(mainRows->Value("FISCAL_YEAR")))
        .period(vb::CLng(mainRows->Value("PERIOD_ID")))
        .school(vb::CLng(mainRows->Value("SCHOOL_ID")))
        .appendWhere(scope);
    // The numbers are joined as digits in the order of the companion list: a main number of 12
    // with companions of 0 and 345 gives "12345". Reordering the list would change the certificate
    // number.
    std::string fold = keyText(tableNumber(upper, mainRows, orders));
    long companionCount = 0;
    for (const std::string& table : companions) {
        Statement read{"select * from " + table + scope.sql, scope.values};
        auto rows = paramquery::readDetached(conn, read.sql, read.values);
        companionCount += rowCount(rows);
        fold += keyText(tableNumber(table, rows, orders));
    }
    result.number = clsMyCRC32().GetCRC32(fold);
    if (upper == "INFANTFUNDING") {
        // The main table counts as one record here whatever its rows: four companion rows give 5.
        result.records = companionCount + 1;
    } else if (upper == "SCICS") {
        result.records = mainCount;
    } else {
        result.records = mainCount + companionCount;
    }
    return result;
}

}  // namespace app::importing
