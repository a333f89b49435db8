#pragma once
// The VB functions that Jet SQL calls, registered on every connection under the names the
// rewriter gives them (vb_ucase, vb_mid, vb_hex, vb_concat, vb_add, vb_cmp, ...), with VB's
// semantics (internal). rw_unchanged(originals, c1, c2, ...) is the layer's own: the optimistic
// check of a batch update, 1 when each column still holds the value the row was read with.

#include <cstddef>
#include <string>

#include <sqlite3.h>

namespace ado::detail {

// False (with the database's message in SQLite's error state) when a function cannot be created.
bool registerSqlFunctions(sqlite3* db);

struct Row;

// Adds the original of one column (the value at `column` of the row's originals), for a column
// of type `type` (scale for DECIMAL), to the `originals` blob of rw_unchanged: the columns'
// originals in the order the columns follow it. Err 13 for an object or array, as binding it
// would.
void appendOriginal(std::string& blob, const Row& original, size_t column, int type, int scale);

}  // namespace ado::detail
