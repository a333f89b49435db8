#include "app/status/CertKeys.h"

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsTableCols.h"
#include "app/status/StatusDb.h"
#include "app/status/clsMyCRC32.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

constexpr const char* kKeyColumn = "CERT_KEY";  // compared with its case

std::vector<std::string> columnsOf(const std::string& table) {
    auto cols = clsTableCols().getCols(table);
    return cols ? cols->texts() : std::vector<std::string>();
}

// A charter school's block grant row digests the county office's district id in place of its
// own when its district lets the district fill the charter's figures.
std::string charterDistrictText(ado::Recordset& rs) {
    const std::string county = vb::CStr(rs.Value("COUNTY_ID"));
    const std::string district = vb::CStr(rs.Value("SCHOOL_DISTRICT_ID"));
    auto filled = statusdb::read("select * from qvn_leas where county_id = " + county +
                                 " and school_district_id = " + district +
                                 " and lea_type = 4 and cs_ba_charter_fill_by_dist = -1");
    if (statusdb::isEmpty(filled)) return certValueText(rs.Value("SCHOOL_DISTRICT_ID"));
    auto office = statusdb::read(
        "select * from qvn_leas where county_id = " + statusdb::num(globalParam().CountyID) +
        " and lea_type = 2 order by FISCAL_YEAR, SCHOOL_DISTRICT_ID, SCHOOL_ID");
    if (statusdb::isEmpty(office)) throw vb::Err(ado::adErrNoCurrentRecord);
    office->MoveFirst();
    return vb::CStr(vb::Variant(vb::CLng(office->Value("SCHOOL_DISTRICT_ID"))));
}

// The certification text over the given column list; each column is one step of `proc`, so a
// column that cannot be read is reported and, when ignored, left out.
std::string rowText(const std::string& table, const std::vector<std::string>& columns,
                    ado::Recordset& rs, vb::Procedure& proc) {
    const bool charter = vb::UCase(table) == "CS_BA";
    std::string text;
    for (const auto& name : columns) {
        if (name == kKeyColumn) continue;
        proc.step([&] {
            if (charter && name == "SCHOOL_DISTRICT_ID") {
                text += charterDistrictText(rs);
            } else {
                text += certValueText(rs.Value(name));
            }
        });
    }
    return text;
}

void stamp(ado::Recordset& rs, clsMyCRC32& crc, const std::string& table,
           const std::vector<std::string>& columns, vb::Procedure& proc) {
    const int32_t key = crc.GetCRC32(rowText(table, columns, rs, proc));
    rs.setValue(kKeyColumn, vb::Variant::Long(key));
}

}  // namespace

std::string certValueText(const vb::Variant& value) {
    if (value.isNull() || value.isEmpty()) return {};
    return vb::CStr(value);
}

std::string fcnGetStringForCertKey(const std::string& table_name, ado::Recordset& rs) {
    std::string text;
    vb::Procedure proc("modCOE", "fcnGetStringForCertKey");
    std::vector<std::string> columns;
    proc.step([&] { columns = columnsOf(table_name); });
    text = rowText(table_name, columns, rs, proc);
    return text;
}

void SetCertKeysInRs(const std::string& table_name, const ado::RecordsetPtr& rs,
                     bool currentRowOnly) {
    vb::Procedure proc("modCOE", "SetCertKeysInRs");
    clsMyCRC32 crc;
    std::vector<std::string> columns;
    if (!proc.step([&] {
            if (!rs) throw vb::Err(vb::errnum::ObjectNotSet);
            columns = columnsOf(table_name);
        })) {
        return;
    }
    vb::Procedure textProc("modCOE", "fcnGetStringForCertKey");
    if (currentRowOnly) {
        proc.step([&] { stamp(*rs, crc, table_name, columns, textProc); });
        return;
    }
    if (rs->IsBOF() && rs->IsEOF()) return;
    proc.step([&] { rs->MoveFirst(); });
    while (!rs->IsEOF()) {
        proc.step([&] { stamp(*rs, crc, table_name, columns, textProc); });
        if (!proc.step([&] { rs->MoveNext(); })) break;
    }
}

void genRecCertKey(clsGlobalParam& gp, const ado::RecordsetPtr& rs, const std::string& table_name) {
    vb::Procedure proc("modMain", "genRecCertKey");
    if (!rs || rs->State() != ado::adStateOpen || (rs->IsBOF() && rs->IsEOF())) return;
    const std::string table = table_name.empty() ? gp.formname : vb::UCase(table_name);
    clsMyCRC32 crc;
    std::vector<std::string> columns;
    if (!proc.step([&] { columns = columnsOf(table); })) return;
    proc.step([&] { rs->MoveFirst(); });
    while (!rs->IsEOF()) {
        proc.step([&] {
            stamp(*rs, crc, table, columns, proc);
            rs->Update();
        });
        if (!proc.step([&] { rs->MoveNext(); })) break;
    }
}

}  // namespace app
