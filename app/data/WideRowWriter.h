#pragma once
// The writer of wide rows: rows of a recordset written to their table by column name, each row
// addressed by its key columns, its other columns in groups of a few dozen (one UPDATE per group,
// as the widest tables exceed what one statement should carry). Every row and group is written
// inside one transaction on the given connection: a group the database refuses, or one that
// finds no row under the key, fails the whole write and leaves the table as it was.
// Values go in as parameters. Screens, the batch step and the imports share it.

#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"

namespace app {

struct WideRowWrite {
    bool written = false;
    std::string failure;  // why not: the refused statement's error, or the key not found
};

// Writes every row of `rs` (from the first; the position is restored) into `table`, the columns
// of `rs` that are not key columns in groups of `groupSize`. `onlyCurrentRow` writes the current
// row alone.
WideRowWrite writeWideRows(const ado::ConnectionPtr& conn, const std::string& table,
                           ado::Recordset& rs, const std::vector<std::string>& keyColumns,
                           bool onlyCurrentRow = false, int groupSize = 50);

// The key columns of a worksheet row of one LEA and period.
const std::vector<std::string>& leaPeriodKey();

}  // namespace app
