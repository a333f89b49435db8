/*
 * Looks up one field in the first row that meets a condition, by two routes. A table other than
 * currentTable_ is answered from cache_, or its matching rows are fetched, disconnected and kept
 * there; the current table is queried anew by DlookupNz, while Dlookup reads it from
 * currentRecordset_. Kept rows do not follow later changes in the database until setCurrentTable
 * empties the cache. DlookupNz passes what it finds through nzType, which writes it as an SQL
 * literal.
 */
#include "app/data/clsDlookup.h"

#include "app/data/AppState.h"
#include "app/data/clsMyAdoUtils.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

// BOF and EOF hold together only when there is no row at all.
bool hasRows(const ado::Recordset& rs) {
    return !(rs.IsBOF() && rs.IsEOF());
}

}  // namespace

clsDlookup::clsDlookup() : currentRecordset_(std::make_shared<ado::Recordset>()) {}
clsDlookup::~clsDlookup() = default;

// This also replaces the current recordset, so setCurrentRecordset has to be called after it, not
// before.
void clsDlookup::setCurrentTable(const std::string& vData) {
    currentTable_ = vData;
    cache_.clear();
    currentRecordset_ = std::make_shared<ado::Recordset>();
}

void clsDlookup::setCurrentRecordset(ado::RecordsetPtr vData) {
    currentRecordset_ = std::move(vData);
}

std::string clsDlookup::cacheKey(const std::string& Tname, const std::string& WhereClause) {
    // Keys match without regard to letter case.
    return vb::UCase(Tname + WhereClause);
}

ado::RecordsetPtr clsDlookup::cachedRows(const std::string& key) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : it->second;
}

ado::RecordsetPtr clsDlookup::fetch(const std::string& Tname, const std::string& WhereClause) {
    auto rs = std::make_shared<ado::Recordset>();
    // A client-side cursor holds the rows in memory, which lets them be read after the connection
    // is taken away below.
    rs->setCursorLocation(ado::adUseClient);
    // All fields are fetched, not just the one asked for, because the cache key leaves the field
    // out: a later question about another field of the same row is answered from these rows.
    rs->Open("Select * from " + Tname + " where " + WhereClause, adoUtils().Conn(),
             ado::adOpenStatic, ado::adLockUnspecified, ado::adCmdText);
    rs->setActiveConnection(nullptr);
    return rs;
}

vb::Variant clsDlookup::DlookupNz(const std::string& fld, const std::string& Tname,
                                  const std::string& WhereClause) {
    if (Tname != currentTable_) {
        const std::string key = cacheKey(Tname, WhereClause);
        if (const ado::RecordsetPtr rs = cachedRows(key)) {
            // An empty answer is cached as well, so a condition without rows is not sent to the
            // database twice.
            if (!hasRows(*rs)) return {};
            // A cached answer: a field that is not there gives Empty.
            try {
                // The kept recordset is shared by the questions with this key, so its position is
                // set anew.
                rs->MoveFirst();
                return nzType(rs->Fields().Item(fld));
            } catch (const vb::Err&) {
                return {};
            }
        }
        // Kept only once the field has been read: a question that failed is asked again.
        const ado::RecordsetPtr rs = fetch(Tname, WhereClause);
        vb::Variant result;
        if (hasRows(*rs)) result = nzType(rs->Fields().Item(fld));
        cache_[key] = rs;
        return result;
    }
    std::string sql = "Select " + fld + " from " + Tname;
    // On this route a blank condition is allowed and leaves out the where part.
    if (!vb::Trim(WhereClause).empty()) sql += " where " + WhereClause;
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(sql, adoUtils().Conn(), ado::adOpenStatic, ado::adLockUnspecified, ado::adCmdText);
    if (!hasRows(*rs)) return {};
    return nzType(rs->Fields().Item(fld));
}

std::optional<ado::Field> clsDlookup::Dlookup(const std::string& fld, const std::string& Tname,
                                              const std::string& WhereClause) {
    if (Tname != currentTable_) {
        const std::string key = cacheKey(Tname, WhereClause);
        if (const ado::RecordsetPtr rs = cachedRows(key)) {
            if (!hasRows(*rs)) return std::nullopt;
            try {
                rs->MoveFirst();
                return rs->Fields().Item(fld);
            } catch (const vb::Err&) {
                return std::nullopt;
            }
        }
        const ado::RecordsetPtr rs = fetch(Tname, WhereClause);
        std::optional<ado::Field> result;
        if (hasRows(*rs)) result.emplace(rs->Fields().Item(fld));
        cache_[key] = rs;
        return result;
    }
    if (!hasRows(*currentRecordset_)) return std::nullopt;
    return currentRecordset_->Fields().Item(fld);
}

vb::Variant clsDlookup::nzType(const ado::Field& field) {
    const vb::Variant value = field.Value();
    // Stands as the answer, unconverted, if the step below fails and the error is passed over.
    vb::Variant result = value;
    vb::Procedure proc("clsDlookup", "nzType");
    proc.step([&] {
        const std::string kind = dataTypeClass(field.Type());
        if (kind == "NUMBER") {
            result = value.isNull() ? vb::Variant::Integer(0) : value;
        } else if (kind == "DATE") {
            result = vb::Variant(value.isNull() ? std::string("##") : "#" + vb::CStr(value) + "#");
        } else if (kind == "STRING") {
            // Quotes inside the text are doubled, so it's becomes 'it''s' and the literal does not
            // end early.
            result =
                vb::Variant(value.isNull() ? std::string("''")
                                           : "'" + vb::Replace(vb::CStr(value), "'", "''") + "'");
        } else {
            // Other types have no literal for Null, so Null is raised as an error; a value goes
            // out as plain text without marks.
            if (value.isNull()) throw vb::Err(vb::errnum::InvalidUseOfNull);
            result = vb::Variant(vb::CStr(value));
        }
    });
    return result;
}

}  // namespace app
