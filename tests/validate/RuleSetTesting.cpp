/*
 * Builds recordsets in memory for the rule sets and turns their error recordsets back into plain
 * texts that a test can compare. Rows start from shared default keys and zero amounts, which a
 * test overrides by name. Expected and actual findings use the same layout with "|" between the
 * parts, so a change to one formatter has to be made in the others.
 */
#include "validate/RuleSetTesting.h"

#include "validate/front/GeneralRoutines.h"
#include "vb/Conversion.h"

namespace vtest {

namespace {

const std::pair<const char*, int> kKeys[] = {
    {"Fiscal_Year", 2004},         {"Period_ID", 2}, {"County_ID", 19},
    {"School_District_ID", 64733}, {"School_ID", 0},
};

// Null gets a text of its own, so a comparison can tell it from an empty string.
std::string textOf(const vb::Variant& v) {
    return v.isNull() ? "<Null>" : vb::CStr(v);
}

}  // namespace

const std::vector<std::string> kHighRiskYouthColumns = {
    "NumberOfSchDaysFT",
    "SuppAcademicHoursFT",
    "NonAcademicHoursInsDaysFT",
    "NonAcademicHoursNonInsDaysFT",
    "DaysOfEnrollmentFT",
    "NumberOfSchDaysTY",
    "SuppAcademicHoursTY",
    "NonAcademicHoursInsDaysTY",
    "NonAcademicHoursNonInsDaysTY",
    "DaysOfEnrollmentTY",
};

std::shared_ptr<ado::Recordset> makeRows(const std::vector<std::string>& columns,
                                         const std::vector<Values>& rows) {
    auto rs = std::make_shared<ado::Recordset>();
    // The fields are appended before Open, because an open recordset accepts no new ones.
    for (const auto& [key, _] : kKeys)
        rs->Fields().Append(key, ado::adInteger, 0, ado::adFldIsNullable);
    for (const std::string& c : columns)
        rs->Fields().Append(c, ado::adDouble, 0, ado::adFldIsNullable);
    rs->Open();
    for (const Values& row : rows) {
        rs->AddNew();
        for (const auto& [key, value] : kKeys) rs->setValue(key, vb::Variant::Long(value));
        for (const std::string& c : columns) rs->setValue(c, vb::Variant(0.0));
        // The row's own values are written last, so they replace the default keys and zeros set
        // just before.
        for (const auto& [name, value] : row) rs->setValue(name, value);
        rs->Update();
    }
    // Adding leaves the last row current. MoveFirst fails on a recordset without rows, hence the
    // condition.
    if (!rows.empty()) rs->MoveFirst();
    return rs;
}

std::string text(const Expected& e) {
    return std::string(e.Line) + "|" + e.Column + "|" + e.Type + "|" + e.FieldName + "|" +
           e.Caption + "|" + e.Message;
}

std::vector<std::string> findings(ado::Recordset& errors, bool withCaption) {
    std::vector<std::string> out;
    // MoveFirst would fail on an empty recordset, so no rows gives an empty list.
    if (errors.RecordCount() == 0) return out;
    for (errors.MoveFirst(); !errors.IsEOF(); errors.MoveNext()) {
        const std::string caption = withCaption ? textOf(errors.Value("Caption")) : "";
        out.push_back(textOf(errors.Value("Line_Name")) + "|" + textOf(errors.Value("Column_No")) +
                      "|" + textOf(errors.Value("Error_Type")) + "|" +
                      textOf(errors.Value("FieldName")) + "|" + caption + "|" +
                      textOf(errors.Value("Error_Msg")));
    }
    return out;
}

std::vector<std::string> column(ado::Recordset& errors, const char* field) {
    std::vector<std::string> out;
    if (errors.RecordCount() == 0) return out;
    for (errors.MoveFirst(); !errors.IsEOF(); errors.MoveNext())
        out.push_back(textOf(errors.Value(field)));
    return out;
}

std::string unexpectedRow(const char* label) {
    // The label stands in the FieldName place, and the two bars after it enclose an empty caption.
    return std::string("A-1|A|E|") + label + "||" + std::string(validate::kUnexpectedError);
}

void setCheck(const std::string& table, int formNo, const std::string& where) {
    // This replaces the whole state, so nothing of an earlier check remains.
    validate::CurrentCheck() = {table, formNo, where};
}

}  // namespace vtest
