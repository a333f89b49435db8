/*
 * Opens and tracks the queries of one worksheet calculation and carries values between its rows
 * and the arithmetic. Recordsets enter opened_ in query and leave it through close, lookUp or the
 * destructor. Column values come out through Dec, and Put sends a result into the row and reads it
 * back the same way. The statement builders take their keys from the current row, so the recordset
 * must stand on one. The clock is kept for the whole process, not per connection.
 */
#include "calc/front/Worksheet.h"

#include <algorithm>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "calc/front/GeneralRoutines.h"
#include "com/ModuleState.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Err.h"

namespace calc {

WorksheetConnection::WorksheetConnection() : connection_(std::make_shared<ado::Connection>()) {
    try {
        connection_->Open(com::ReadConnectionString(), "", "");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so a failed Open has
        // to close the connection here.
        CloseAdoConnection(connection_);
        throw;
    }
}

WorksheetConnection::~WorksheetConnection() {
    for (auto& rs : opened_) CloseAdoRecordset(rs);
    CloseAdoConnection(connection_);
}

std::shared_ptr<ado::Recordset> WorksheetConnection::query(const std::string& sql) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    // Listed before Open, so that the destructor also closes a recordset whose Open throws.
    opened_.push_back(rs);
    rs->Open(sql, connection_, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdText);
    return rs;
}

void WorksheetConnection::close(std::shared_ptr<ado::Recordset>& rs) {
    opened_.erase(std::remove(opened_.begin(), opened_.end(), rs), opened_.end());
    CloseAdoRecordset(rs);
}

vb::Variant WorksheetConnection::lookUp(const std::string& sql,
                                        const std::function<vb::Variant(ado::Recordset&)>& read) {
    std::shared_ptr<ado::Recordset> rs = query(sql);
    struct Closer {
        WorksheetConnection& db;
        std::shared_ptr<ado::Recordset>& rs;
        // Runs after the result of read has been built and before rs itself goes, on a normal
        // return and on an exception alike.
        ~Closer() { db.close(rs); }
    } closer{*this, rs};
    return read(*rs);
}

vb::Variant Dec(const vb::Variant& value) {
    if (value.isNull()) return value;
    return vb::Variant(vb::CDec(value));
}

vb::Variant DecOf(ado::Recordset& rs, std::string_view column) {
    return Dec(rs.Value(column));
}

vb::Variant Put(ado::Recordset& rs, std::string_view column, const vb::Variant& value) {
    rs.setValue(column, value);
    return DecOf(rs, column);
}

vb::Variant FirstOr(ado::Recordset& lookup, std::string_view column,
                    const vb::Variant& whenMissing) {
    // Only a missing row gives whenMissing; a row whose column is Null gives Null.
    return lookup.IsEOF() ? whenMissing : DecOf(lookup, column);
}

vb::Variant ZeroIfMissing(ado::Recordset& lookup, std::string_view column) {
    return lookup.IsEOF() ? Zero() : Dec(NullToZero(lookup.Fields().Item(column)));
}

vb::Variant ZeroIfMissing(ado::Recordset& lookup, int index) {
    return lookup.IsEOF() ? Zero() : Dec(NullToZero(lookup.Fields().Item(index)));
}

vb::Variant SumOf(ado::Recordset& rs, std::initializer_list<std::string_view> columns) {
    vb::Variant sum = Zero();
    for (std::string_view column : columns) sum = sum + DecOf(rs, column);
    return sum;
}

vb::Variant Required(const vb::Variant& value) {
    if (value.isNull()) throw vb::Err(vb::errnum::InvalidUseOfNull);
    return value;
}

vb::Variant NotNegative(const vb::Variant& value, const char* what) {
    // Null passes through unchanged, because the comparison with it does not hold.
    if (holds(vb::Variant::Lt(value, Zero())))
        throw vb::Err(vb::errnum::InvalidProcedureCall, std::string(what) + " is negative");
    return value;
}

std::string ParamOfYear(ado::Recordset& rs) {
    return "SELECT * FROM Param WHERE Fiscal_Year = " + KeyText(rs.Value("FISCAL_YEAR"));
}

std::string PreloadOfLea(ado::Recordset& rs, int leaType, const std::string& andWhere) {
    // With the current row in period 2, Preload rows of periods 1, 2 and 3 come out in the order
    // 2, 1, 3.
    return "SELECT * FROM Preload" + BuildWhereByLeaType(rs, leaType).asString() + andWhere +
           " ORDER BY " +
           rowsWithFirst("Period_ID", KeyText(rs.Value("PERIOD_ID"))) + ", Period_ID";
}

namespace {
std::function<vb::Date()>& worksheetClock() {
    static std::function<vb::Date()> clock;
    return clock;
}
}  // namespace

vb::Date WorksheetToday() {
    const auto& clock = worksheetClock();
    return clock ? clock() : vb::Today();
}

void SetWorksheetClock(std::function<vb::Date()> clock) {
    worksheetClock() = std::move(clock);
}

vb::Variant LesserOf(const vb::Variant& a, const vb::Variant& b) {
    // The order of arguments matters with Null: for (Null, 5) the answer is 5, for (5, Null) it is
    // Null, since b is the answer whenever the comparison fails.
    return holds(vb::Variant::Lt(a, b)) ? a : b;
}

vb::Variant GreaterOf(const vb::Variant& a, const vb::Variant& b) {
    return holds(vb::Variant::Gt(a, b)) ? a : b;
}

std::string rowsWithFirst(const std::string& column, const std::string& valueText) {
    return "CASE WHEN " + column + " = " + valueText + " THEN 0 ELSE 1 END";
}

bool IsZero(const vb::Variant& value) {
    return holds(vb::Variant::Eq(value, Zero()));
}

vb::Variant DecimalOf(const char* text) {
    vb::Decimal d;
    if (!vb::Decimal::parse(text, d)) throw vb::Err(vb::errnum::TypeMismatch);
    return vb::Variant(d);
}

}  // namespace calc
