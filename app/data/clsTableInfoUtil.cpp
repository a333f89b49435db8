/*
 * Turns a position text into the layout rows for that cell, and reads single values out of the
 * first row. Both readers go through getTableInfo, which splits the text and opens a recordset on
 * the object's own connection with the three parts bound as parameters. The work is cut into
 * vb::Procedure steps, so each result variable is declared before them and filled inside one.
 */
#include "app/data/clsTableInfoUtil.h"

#include "ado/Command.h"
#include "app/data/ParamQuery.h"
#include "app/data/Required.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {
constexpr const char* kModule = "clsTableInfoUtil";
}

clsTableInfoUtil::clsTableInfoUtil() {
    vb::Procedure proc(kModule, "Class_Initialize");
    proc.step([&] { ColumnInfo = "TABLE_INFO"; });
    proc.step([&] { AdoUtil = std::make_unique<clsMyAdoUtils>(); });
}

clsTableInfoUtil::~clsTableInfoUtil() = default;

ado::RecordsetPtr clsTableInfoUtil::getTableInfo(const std::string& plc) {
    ado::RecordsetPtr rs;
    std::vector<std::string> parts;
    vb::Procedure proc(kModule, "getTableInfo");
    // Upper-casing makes "2:14:c" and "2:14:C" the same position; the split then gives "2", "14"
    // and "C".
    proc.step([&] { parts = vb::Split(vb::UCase(plc), ":"); });
    proc.step([&] {
        // ColumnInfo is public and may have been blanked by a caller; the name becomes part of the
        // SQL text below, so it must not be empty.
        if (ColumnInfo.empty()) ColumnInfo = "TABLE_INFO";
    });
    proc.step([&] { rs = required(AdoUtil).getNewRecordSet(); });
    proc.step([&] {
        // Fewer than three parts fails here, before any part is read. Parts after the third are
        // ignored.
        if (parts.size() < 3) throw vb::Err(vb::errnum::SubscriptOutOfRange);
        // The position comes from the caller: it goes in as values, never as SQL.
        auto cmd = paramquery::command(
            required(AdoUtil).Conn(),
            "SELECT * FROM " + ColumnInfo + " WHERE Page_No = ? AND Line_No = ? AND Column_No = ?");
        cmd->Parameters().Append(cmd->CreateParameter("Page_No", ado::adDouble, ado::adParamInput,
                                                      0, vb::Variant(parts[0])));
        cmd->Parameters().Append(cmd->CreateParameter("Line_No", ado::adDouble, ado::adParamInput,
                                                      0, vb::Variant(parts[1])));
        cmd->Parameters().Append(cmd->CreateParameter("Column_No", ado::adVarWChar,
                                                      ado::adParamInput, 0, vb::Variant(parts[2])));
        required(rs).Open(cmd);
    });
    return rs;
}

void clsTableInfoUtil::getTableFieldName(const std::string& plc, std::string& TableName,
                                         std::string& FieldName) {
    ado::RecordsetPtr rs;
    vb::Procedure proc(kModule, "getTableFieldName");
    proc.step([&] { rs = getTableInfo(plc); });
    proc.step([&] { TableName = vb::CStr(required(rs).Value("table_name")); });
    proc.step([&] { FieldName = vb::CStr(required(rs).Value("field_name")); });
    proc.step([&] { rs.reset(); });
}

std::string clsTableInfoUtil::getCTFormula(const std::string& plc) {
    std::string result;
    ado::RecordsetPtr rs;
    vb::Procedure proc(kModule, "getCTFormula");
    proc.step([&] { rs = getTableInfo(plc); });
    proc.step([&] { result = vb::CStr(required(rs).Value("CT_Fields")); });
    proc.step([&] { rs.reset(); });
    return result;
}

}  // namespace app
