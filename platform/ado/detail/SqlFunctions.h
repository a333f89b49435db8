#pragma once
// The VB functions that Jet SQL calls, registered on every connection under the names the
// rewriter gives them (vb_ucase, vb_mid, vb_hex, vb_concat, vb_add, vb_cmp, ...), with VB's
// semantics (internal). rw_unchanged(originals, c1, c2, ...) is the layer's own: the optimistic
// check of a batch update, 1 when each column still holds the value the row was read with.

#include <vector>

#include <sqlite3.h>

namespace ado::detail {

// False (with the database's message in SQLite's error state) when a function cannot be created.
bool registerSqlFunctions(sqlite3* db);

struct Row;
struct ColumnInfo;

// What the optimistic check of an update compares, bound to the statement as a pointer of type
// kUnchangedCheck: rw_unchanged(check, c1, c2, ...) is 1 when each column ci still holds the value
// of field fields[i] in the row's originals (the same stored form, or the same value read as the
// column's type).
struct UnchangedCheck {
    const Row* row = nullptr;  // a row with originals
    const std::vector<int>* fields = nullptr;
    const std::vector<ColumnInfo>* columns = nullptr;
};
inline constexpr const char* kUnchangedCheck = "rw_unchanged";

}  // namespace ado::detail
