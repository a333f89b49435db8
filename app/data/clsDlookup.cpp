#include "app/data/clsDlookup.h"

#include "app/data/AppState.h"
#include "app/data/clsMyAdoUtils.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

bool hasRows(const ado::Recordset& rs) {
    return !(rs.IsBOF() && rs.IsEOF());
}

}  // namespace

clsDlookup::clsDlookup() : currentRecordset_(std::make_shared<ado::Recordset>()) {}
clsDlookup::~clsDlookup() = default;

void clsDlookup::setCurrentTable(const std::string& vData) {
    currentTable_ = vData;
    cache_.clear();
    currentRecordset_ = std::make_shared<ado::Recordset>();
}

void clsDlookup::setCurrentRecordset(ado::RecordsetPtr vData) {
    currentRecordset_ = std::move(vData);
}

ado::RecordsetPtr clsDlookup::cached(const std::string& Tname, const std::string& WhereClause) {
    const std::string key = vb::UCase(Tname + WhereClause);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open("Select * from " + Tname + " where " + WhereClause, adoUtils().Conn(),
             ado::adOpenStatic, ado::adLockUnspecified, ado::adCmdText);
    rs->setActiveConnection(nullptr);
    cache_[key] = rs;
    return rs;
}

vb::Variant clsDlookup::DlookupNz(const std::string& fld, const std::string& Tname,
                                  const std::string& WhereClause) {
    if (Tname != currentTable_) {
        const bool known = cache_.count(vb::UCase(Tname + WhereClause)) > 0;
        const ado::RecordsetPtr rs = cached(Tname, WhereClause);
        if (!hasRows(*rs)) return {};
        if (!known) return nzType(rs->Fields().Item(fld));
        // A cached answer: a field that is not there gives Empty.
        try {
            rs->MoveFirst();
            return nzType(rs->Fields().Item(fld));
        } catch (const vb::Err&) {
            return {};
        }
    }
    std::string sql = "Select " + fld + " from " + Tname;
    if (!vb::Trim(WhereClause).empty()) sql += " where " + WhereClause;
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(sql, adoUtils().Conn(), ado::adOpenStatic, ado::adLockUnspecified, ado::adCmdText);
    if (!hasRows(*rs)) return {};
    return nzType(rs->Fields().Item(fld));
}

std::optional<ado::Field> clsDlookup::Dlookup(const std::string& fld, const std::string& Tname,
                                              const std::string& WhereClause) {
    if (Tname != currentTable_) {
        const bool known = cache_.count(vb::UCase(Tname + WhereClause)) > 0;
        const ado::RecordsetPtr rs = cached(Tname, WhereClause);
        if (!hasRows(*rs)) return std::nullopt;
        if (!known) return rs->Fields().Item(fld);
        try {
            rs->MoveFirst();
            return rs->Fields().Item(fld);
        } catch (const vb::Err&) {
            return std::nullopt;
        }
    }
    if (!hasRows(*currentRecordset_)) return std::nullopt;
    return currentRecordset_->Fields().Item(fld);
}

vb::Variant clsDlookup::nzType(const ado::Field& field) {
    const vb::Variant value = field.Value();
    vb::Variant result = value;
    vb::Procedure proc("clsDlookup", "nzType");
    proc.step([&] {
        const std::string kind = dataTypeClass(field.Type());
        if (kind == "NUMBER") {
            result = value.isNull() ? vb::Variant::Integer(0) : value;
        } else if (kind == "DATE") {
            result = vb::Variant(value.isNull() ? std::string("##") : "#" + vb::CStr(value) + "#");
        } else if (kind == "STRING") {
            result =
                vb::Variant(value.isNull() ? std::string("''")
                                           : "'" + vb::Replace(vb::CStr(value), "'", "''") + "'");
        } else {
            if (value.isNull()) throw vb::Err(vb::errnum::InvalidUseOfNull);
            result = vb::Variant(vb::CStr(value));
        }
    });
    return result;
}

}  // namespace app
