#pragma once
// Statements with positional values, on the shared connection (clsMyAdoUtils::Conn) or on a
// connection the caller names. The record key goes in through RecordKey (RecordKey.h), bound;
// every other value (texts, bound values of combos, values from files) is a parameter as well:
// each '?' takes the next value of `values`, as it is. num is for numbers that are no values:
// a column name made from the year, the numbers of a SET list. A caller that wants a typed
// parameter (a width or a type the value must fit) appends it to command()'s result itself.
//
// These calls raise vb::Err when the database refuses a statement; readReported is the one that
// hands a failure to the central error handler instead (through clsDataAccess).

#include <cstdint>
#include <string>

#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "vb/Variant.h"

namespace app {

// A statement with the values of its '?' marks, in order.
struct Statement {
    std::string sql;
    vb::VariantArray values;
    // Appends text and the values of the marks it has.
    Statement& append(const std::string& text, const vb::VariantArray& more = {});
};

}  // namespace app

namespace app::paramquery {

// Decimal digits, "-" in front when negative.
inline std::string num(int64_t v) {
    return std::to_string(v);
}

// A text command on `conn`, each of `values` an untyped input parameter in order.
ado::CommandPtr command(const ado::ConnectionPtr& conn, const std::string& sql,
                        const vb::VariantArray& values = {});
ado::CommandPtr command(const std::string& sql, const vb::VariantArray& values = {});

// Runs a statement without rows; returns the rows it changed.
long execute(const ado::ConnectionPtr& conn, const std::string& sql,
             const vb::VariantArray& values = {});
long execute(const std::string& sql, const vb::VariantArray& values = {});

// The rows of a query as the command gives them: static and read-only.
ado::RecordsetPtr query(const ado::ConnectionPtr& conn, const std::string& sql,
                        const vb::VariantArray& values = {});
ado::RecordsetPtr query(const std::string& sql, const vb::VariantArray& values = {});

// The rows as a client-side, static, batch-optimistic recordset detached from the connection.
ado::RecordsetPtr readDetached(const ado::ConnectionPtr& conn, const std::string& sql,
                               const vb::VariantArray& values = {});
ado::RecordsetPtr readDetached(const std::string& sql, const vb::VariantArray& values = {});

// A new recordset of the holder's factory (client side, pessimistic, page size 1), opened on the
// shared connection: its rows stay updatable and its record count is exact.
ado::RecordsetPtr openShared(const std::string& sql, const vb::VariantArray& values = {});

// The rows of a query read through clsDataAccess on the shared connection: client-side, static,
// batch-optimistic, disconnected. A failure goes to the central handler; answered with Ignore,
// the recordset comes back unopened.
ado::RecordsetPtr readReported(const std::string& sql, const vb::VariantArray& values = {});

// The same calls for a statement with its values.
long execute(const Statement& s);
ado::RecordsetPtr query(const Statement& s);
ado::RecordsetPtr readDetached(const Statement& s);
ado::RecordsetPtr openShared(const Statement& s);
ado::RecordsetPtr readReported(const Statement& s);

// True when the recordset is open and holds a row.
bool hasRows(const ado::RecordsetPtr& rs);

}  // namespace app::paramquery
