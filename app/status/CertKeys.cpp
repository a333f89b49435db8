#include "app/status/CertKeys.h"

#include <optional>

#include "app/data/AppState.h"
#include "app/data/RecordKey.h"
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
    Statement fill{"select * from qvn_leas", {}};
    RecordKey()
        .county(vb::CLng(rs.Value("COUNTY_ID")))
        .district(vb::CLng(rs.Value("SCHOOL_DISTRICT_ID")))
        .appendWhere(fill);
    fill.sql += " and lea_type = 4 and cs_ba_charter_fill_by_dist = -1";
    auto filled = paramquery::readReported(fill);
    if (statusdb::isEmpty(filled)) return certValueText(rs.Value("SCHOOL_DISTRICT_ID"));
    Statement officeRow = RecordKey::of(globalParam(), key::County).where("select * from qvn_leas");
    officeRow.sql += " and lea_type = 2 order by FISCAL_YEAR, SCHOOL_DISTRICT_ID, SCHOOL_ID";
    auto office = paramquery::readReported(officeRow);
    if (statusdb::isEmpty(office)) throw vb::Err(ado::adErrNoCurrentRecord);
    office->MoveFirst();
    return vb::CStr(vb::Variant(vb::CLng(office->Value("SCHOOL_DISTRICT_ID"))));
}

// The columns of a table's certification text as one recordset holds them, looked up once for
// all its rows. A column the recordset lacks keeps index -1 and is reported on every row, as a
// lookup by name reports it.
struct TextLayout {
    struct Column {
        std::string name;
        int index = -1;
        bool countyOffice = false;  // a charter's district id (charterDistrictText)
    };
    std::vector<Column> columns;  // in the table's order, CERT_KEY left out
    std::vector<int> indexes;     // of the columns, when direct
    int keyIndex = -1;
    // Every column found and none looked up elsewhere: a row's text needs no step per column
    // unless one of its values fails.
    bool direct = true;
};

// The field index of a column, -1 when the recordset has none of that name.
int indexOf(const ado::Recordset& rs, const std::string& name) {
    try {
        return rs.fieldIndex(name);
    } catch (const vb::Err&) {
        return -1;
    }
}

TextLayout layoutOf(const std::string& table, const std::vector<std::string>& names,
                    const ado::Recordset& rs) {
    const bool charter = vb::UCase(table) == "CS_BA";
    TextLayout layout;
    layout.keyIndex = indexOf(rs, kKeyColumn);
    for (const auto& name : names) {
        if (name == kKeyColumn) continue;
        TextLayout::Column c{name, indexOf(rs, name), charter && name == "SCHOOL_DISTRICT_ID"};
        layout.direct = layout.direct && c.index >= 0 && !c.countyOffice;
        layout.columns.push_back(std::move(c));
    }
    if (layout.direct)
        for (const auto& c : layout.columns) layout.indexes.push_back(c.index);
    return layout;
}

void appendValueText(std::string& text, const vb::Variant& value) {
    if (!value.isNull() && !value.isEmpty()) vb::appendCStr(text, value);
}

// The certification text of the current row into `text`. Each column is one step of `proc`, so
// a column that cannot be read is reported and, when ignored, left out.
void rowText(const TextLayout& layout, ado::Recordset& rs, vb::Procedure& proc,
             std::string& text) {
    text.clear();
    if (layout.direct) {
        try {
            rs.appendFieldTexts(layout.indexes, text);
            return;
        } catch (const std::exception&) {
            // The row again a column at a time, so that the handler hears of the failure.
            text.clear();
        }
    }
    for (const auto& c : layout.columns) {
        proc.step([&] {
            if (c.countyOffice) {
                text += charterDistrictText(rs);
            } else {
                appendValueText(text, c.index >= 0 ? rs.fieldValue(c.index) : rs.Value(c.name));
            }
        });
    }
}

// Stamps CERT_KEY of the current row. The text buffer is reused from row to row.
struct Stamper {
    ado::Recordset& rs;
    const TextLayout& layout;
    vb::Procedure& textProc;
    std::string text;
    clsMyCRC32 crc;

    void operator()() {
        rowText(layout, rs, textProc, text);
        const vb::Variant key = vb::Variant::Long(crc.GetCRC32(text));
        if (layout.keyIndex >= 0) {
            rs.setFieldValue(layout.keyIndex, key);
        } else {
            rs.setValue(kKeyColumn, key);  // reports the missing column
        }
    }
};

}  // namespace

std::string certValueText(const vb::Variant& value) {
    std::string text;
    appendValueText(text, value);
    return text;
}

std::string fcnGetStringForCertKey(const std::string& table_name, ado::Recordset& rs) {
    std::string text;
    vb::Procedure proc("modCOE", "fcnGetStringForCertKey");
    std::vector<std::string> columns;
    proc.step([&] { columns = columnsOf(table_name); });
    rowText(layoutOf(table_name, columns, rs), rs, proc, text);
    return text;
}

struct CertKeyStamper::State {
    ado::RecordsetPtr rs;
    vb::Procedure proc{"modCOE", "SetCertKeysInRs"};
    vb::Procedure textProc{"modCOE", "fcnGetStringForCertKey"};
    TextLayout layout;
    std::optional<Stamper> stamp;  // once the columns are read
};

CertKeyStamper::CertKeyStamper(const std::string& table_name, const ado::RecordsetPtr& rs)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.rs = rs;
    std::vector<std::string> columns;
    if (!s.proc.step([&] {
            if (!rs) throw vb::Err(vb::errnum::ObjectNotSet);
            columns = columnsOf(table_name);
        })) {
        return;
    }
    s.layout = layoutOf(table_name, columns, *rs);
    s.stamp.emplace(Stamper{*rs, s.layout, s.textProc, {}, {}});
}

CertKeyStamper::~CertKeyStamper() = default;

void CertKeyStamper::stampCurrentRow() {
    State& s = *state_;
    if (s.stamp) s.proc.step(std::ref(*s.stamp));
}

void CertKeyStamper::stampEveryRow() {
    State& s = *state_;
    if (!s.stamp || (s.rs->IsBOF() && s.rs->IsEOF())) return;
    s.proc.step([&] { s.rs->MoveFirst(); });
    while (!s.rs->IsEOF()) {
        s.proc.step(std::ref(*s.stamp));
        if (!s.proc.step([&] { s.rs->MoveNext(); })) break;
    }
}

void SetCertKeysInRs(const std::string& table_name, const ado::RecordsetPtr& rs,
                     bool currentRowOnly) {
    CertKeyStamper stamper(table_name, rs);
    if (currentRowOnly) {
        stamper.stampCurrentRow();
    } else {
        stamper.stampEveryRow();
    }
}

void genRecCertKey(clsGlobalParam& gp, const ado::RecordsetPtr& rs, const std::string& table_name) {
    vb::Procedure proc("modMain", "genRecCertKey");
    if (!rs || rs->State() != ado::adStateOpen || (rs->IsBOF() && rs->IsEOF())) return;
    const std::string table = table_name.empty() ? gp.formname : vb::UCase(table_name);
    std::vector<std::string> columns;
    if (!proc.step([&] { columns = columnsOf(table); })) return;
    const TextLayout layout = layoutOf(table, columns, *rs);
    Stamper stamp{*rs, layout, proc, {}, {}};
    proc.step([&] { rs->MoveFirst(); });
    while (!rs->IsEOF()) {
        proc.step([&] {
            stamp();
            rs->Update();
        });
        if (!proc.step([&] { rs->MoveNext(); })) break;
    }
}

}  // namespace app
