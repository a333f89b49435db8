#pragma once
// How the navigation and the look-ups run their statements. The record key goes in through
// RecordKey, bound; every other value (texts, bound values of combos, values from files) is a
// parameter as well: each '?' takes the next value of `values`.

#include <string>

#include "ado/Recordset.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "vb/Variant.h"

class QWidget;

namespace app::nav {

// Decimal digits, "-" in front when negative.
using paramquery::num;

// A new recordset of the holder's factory (client side, pessimistic, page size 1), opened on the
// shared connection: its rows stay updatable and its record count is exact.
using paramquery::openShared;

// The rows as a client-side, static, batch-optimistic recordset detached from the connection.
// Without values the read goes through clsDataAccess (which reports its own failures).
ado::RecordsetPtr readDetached(const std::string& sql, const vb::VariantArray& values = {});

// The same read for a statement with values, through clsDataAccess (which reports its own
// failures; answered with Ignore, the recordset comes back unopened).
using paramquery::readReported;

// Runs a statement without rows on the shared connection; returns the rows it changed.
using paramquery::execute;

// A table name that an opener hands over, checked to be a plain name (letters, digits, "_")
// before it goes into a statement; vb::Err 3078 otherwise.
const std::string& tableName(const std::string& name);

// True when the query has a row. While it reads, the pointer is the hourglass and `busy` (the
// dialog asking) is disabled; both come back however the read ends.
bool rowExistsWhileBusy(const Statement& query, QWidget* busy);

// True when the recordset is open and stands on a row or has rows to move to.
bool hasRows(const ado::RecordsetPtr& rs);

}  // namespace app::nav
