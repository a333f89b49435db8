#pragma once
// The VB functions that Jet SQL calls, registered on every connection under the names the
// rewriter gives them (vb_ucase, vb_mid, vb_hex, vb_concat, vb_add, vb_cmp, ...), with VB's
// semantics (internal). rw_same(stored, original, type, scale) is the layer's own: the optimistic
// check of a batch update compares a stored value with the value it was read as.

#include <sqlite3.h>

namespace ado::detail {

// False (with the database's message in SQLite's error state) when a function cannot be created.
bool registerSqlFunctions(sqlite3* db);

}  // namespace ado::detail
