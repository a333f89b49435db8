/*
 * Supplies the helpers the calculations use around their queries: closing ADO objects, turning a
 * row's key columns into WHERE clauses and replacing Null. The builders read the keys from the row
 * the recordset stands on, so that row must be the intended one when they are called. They put
 * each value through KeyText, which lets numeric text into the SQL and rejects other strings.
 */
#include "calc/front/GeneralRoutines.h"

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "calc/front/Calculation.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Procedure.h"
#include "vb/Rounding.h"

namespace calc {

namespace {

// Each clause starts with this character, which separates it from the text before it. That is why
// callers can append the result directly to "SELECT * FROM RevCalc" without a space.
constexpr char CR = '\r';

// CR, the clause's literal part and the text of the key column's value.
std::string clause(ado::Recordset& rs, const char* literal, const char* column) {
    return std::string(1, CR) + literal + KeyText(rs.Value(column));
}

}  // namespace

// Takes the pointer by reference and leaves it null, so a second call returns at once. Other
// holders of the same recordset keep their pointer, but find it closed.
void CloseAdoRecordset(std::shared_ptr<ado::Recordset>& rs) noexcept {
    vb::Procedure proc("modGeneralRoutines", "CloseAdoRecordset", vb::Procedure::ResumeNext);
    if (!rs) return;
    proc.step([&] {
        // ADO raises an error when a closed object is closed again, hence the look at the state
        // first.
        if (rs->State() == ado::adStateOpen) rs->Close();
    });
    rs.reset();
}

// Same pattern as for the recordset: the caller's pointer ends up null whether or not the
// connection was still open.
void CloseAdoConnection(std::shared_ptr<ado::Connection>& cn) noexcept {
    vb::Procedure proc("modGeneralRoutines", "CloseAdoConnection", vb::Procedure::ResumeNext);
    if (!cn) return;
    proc.step([&] {
        if (cn->State() == ado::adStateOpen) cn->Close();
    });
    cn.reset();
}

// Gives the text of a key as it goes, unquoted, into the SQL. Null is refused first, as no
// comparison with it could match a row.
std::string KeyText(const vb::Variant& value) {
    if (value.isNull()) throw vb::Err(vb::errnum::InvalidUseOfNull);
    if (value.isNumeric() || value.isEmpty() || value.type() == vb::VarType::Boolean)
        return vb::CStr(value);
    // The detour through a decimal normalizes numeric text: "007" is compared as 7. Text that is
    // not a number falls through to the type mismatch.
    if (value.isString() && vb::IsNumeric(value)) return vb::CStr(vb::Variant(vb::CDec(value)));
    throw vb::Err(vb::errnum::TypeMismatch);
}

// For year 2004 and period 2 the text begins with CR, "WHERE Fiscal_Year = 2004", CR, "AND
// Period_ID = 2". An empty recordset yields an empty string, which leaves a query without any
// filter; walkRows avoids that by returning before it prepares when there are no rows.
std::string BuildWhereFyPeriodLea(ado::Recordset& rs) {
    if (hasNoRows(rs)) return {};
    return clause(rs, "WHERE Fiscal_Year = ", "Fiscal_Year") +
           clause(rs, "AND Period_ID = ", "Period_ID") +
           clause(rs, "AND County_ID = ", "County_ID") +
           clause(rs, "AND School_District_ID = ", "School_District_ID") +
           clause(rs, "AND School_ID = ", "School_ID");
}

std::string BuildWhereFyLea(ado::Recordset& rs) {
    if (hasNoRows(rs)) return {};
    return clause(rs, "WHERE Fiscal_Year = ", "Fiscal_Year") +
           clause(rs, "AND County_ID = ", "County_ID") +
           clause(rs, "AND School_District_ID = ", "School_District_ID") +
           clause(rs, "AND School_ID = ", "School_ID");
}

// The period is the constant 2 whatever the row's own Period_ID says, so a row of another period
// still selects the data of period 2.
std::string BuildWhereFyP2Lea(ado::Recordset& rs) {
    if (hasNoRows(rs)) return {};
    return clause(rs, "WHERE Fiscal_Year = ", "Fiscal_Year") + CR + "AND Period_ID = 2 " +
           clause(rs, "AND County_ID = ", "County_ID") +
           clause(rs, "AND School_District_ID = ", "School_District_ID") +
           clause(rs, "AND School_ID = ", "School_ID");
}

std::string BuildWhereFyP2District(ado::Recordset& rs) {
    if (hasNoRows(rs)) return {};
    return clause(rs, "WHERE Fiscal_Year = ", "Fiscal_Year") + CR + "AND Period_ID = 2 " +
           clause(rs, "AND County_ID = ", "County_ID") +
           clause(rs, "AND School_District_ID = ", "School_District_ID");
}

std::string BuildWhereFyPeriodDistrict(ado::Recordset& rs) {
    if (hasNoRows(rs)) return {};
    return clause(rs, "WHERE Fiscal_Year = ", "Fiscal_Year") +
           clause(rs, "AND Period_ID = ", "Period_ID") +
           clause(rs, "AND County_ID = ", "County_ID") +
           clause(rs, "AND School_District_ID = ", "School_District_ID");
}

std::string BuildWhereFyPeriod(ado::Recordset& rs) {
    if (hasNoRows(rs)) return {};
    return clause(rs, "WHERE Fiscal_Year = ", "Fiscal_Year") +
           clause(rs, "AND Period_ID = ", "Period_ID");
}

std::string BuildWhereFyCountyPeriod(ado::Recordset& rs) {
    if (hasNoRows(rs)) return {};
    return clause(rs, "WHERE Fiscal_Year = ", "Fiscal_Year") +
           clause(rs, "AND County_ID = ", "County_ID") +
           clause(rs, "AND Period_ID = ", "Period_ID");
}

std::string BuildWhereFy(ado::Recordset& rs) {
    if (hasNoRows(rs)) return {};
    return clause(rs, "WHERE Fiscal_Year = ", "Fiscal_Year");
}

// Extends the five-key clause, so the row must carry those keys as well as the two SelpaAu
// columns.
std::string BuildWhereSelpaAu(ado::Recordset& rs) {
    if (hasNoRows(rs)) return {};
    return BuildWhereFyPeriodLea(rs) + clause(rs, "AND SelpaAuDist = ", "SelpaAuDist") +
           clause(rs, "AND SelpaAuDistSchoolId = ", "SelpaAuDistSchoolId");
}

// The queried columns and the row's columns differ here: the row's County_ID is matched against
// Au_County, and SelpaAuDist against School_District_ID.
std::string BuildWhereSelpaAuLea(ado::Recordset& rs) {
    if (hasNoRows(rs)) return {};
    return clause(rs, "WHERE Fiscal_Year = ", "Fiscal_Year") +
           clause(rs, "AND Au_County = ", "County_ID") +
           clause(rs, "AND School_District_ID = ", "SelpaAuDist") +
           clause(rs, "AND School_ID = ", "SelpaAuDistSchoolId");
}

// Year and county are always part of the filter, and LeaType decides how far it narrows from
// there. Types 2 and 3 add the district, type 4 the district and the school.
vb::Variant BuildWhereByLeaType(ado::Recordset& rs, int32_t LeaType) {
    if (hasNoRows(rs)) return vb::Variant(std::string());
    std::string text = clause(rs, "WHERE Fiscal_Year = ", "Fiscal_Year") +
                       clause(rs, " AND County_ID = ", "County_ID");
    switch (LeaType) {
        case 2:
            text += clause(rs,
                           " and rop = 0 and school_id = 0 and lea_type = 2 AND "
                           "School_District_ID = ",
                           "School_District_ID");
            break;
        case 3:
            text += clause(rs, " and lea_type = 3 AND School_District_ID = ", "School_District_ID");
            break;
        case 4:
            text +=
                clause(rs, " and lea_type = 4 AND School_District_ID = ", "School_District_ID") +
                clause(rs, "AND School_ID = ", "School_ID");
            break;
        // Any other type keeps the filter on year and county alone, so it selects the rows of the
        // whole county.
        default:
            break;
    }
    return vb::Variant(std::move(text));
}

vb::Variant NullToZero(const ado::Field& field) {
    // The field's type is handed over too, because a Null value does not tell what type its column
    // has.
    return vb::NullToZero(field.Value(), field.Type());
}

}  // namespace calc
