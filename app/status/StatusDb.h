#pragma once
// What the status routines share for their statements: a transaction on the shared connection
// that rolls back unless committed, statements with positional values (the record key through
// RecordKey), and the disconnected read through clsDataAccess.

#include <cstdint>
#include <string>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/Transaction.h"
#include "app/data/ParamQuery.h"
#include "vb/Date.h"
#include "vb/Variant.h"

namespace app::statusdb {

// The shared connection of the program-wide holder.
ado::ConnectionPtr conn();
// Its connection string.
std::string connectionString();

// Forms 110 to 112 keep the district's status row (SCHOOL_ID 0) whatever school is named.
inline bool perDistrictForm(int32_t formNo) {
    return formNo >= 110 && formNo <= 112;
}

// A number as the statements write it: decimal digits, "-" in front when negative.
using paramquery::num;

// Runs a statement without rows on the shared connection with `values` for its "?" marks, in
// order; returns the rows it changed.
using paramquery::execute;

// The rows of a query read through clsDataAccess on the shared connection: client-side, static,
// batch-optimistic, disconnected. Unopened when the read failed and the handler let it go.
inline ado::RecordsetPtr read(const std::string& sql) {
    return paramquery::readReported(sql);
}
inline ado::RecordsetPtr read(const Statement& s) {
    return paramquery::readReported(s);
}

// True when the recordset is missing, closed or holds no row.
inline bool isEmpty(const ado::RecordsetPtr& rs) {
    return !paramquery::hasRows(rs);
}

// The zero date is "never set": it goes into a date column as Null.
bool isZeroDate(const vb::Date& d);
vb::Variant dateValue(const vb::Date& d);

// One transaction on the shared connection (ado::Transaction's guard).
class Transaction : public ado::Transaction {
  public:
    Transaction() : ado::Transaction(conn()) {}
};

}  // namespace app::statusdb
