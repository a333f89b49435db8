#pragma once
// Page value binding: the boxes of an entry page and the columns of the screen's current row,
// matched by name. A box named "txt" + column (case counts for "txt"; "txtDUMMY..." boxes are never
// bound) shows that column; its Tag says the kind: "Z" text or date box, "cbo" list, "chk" check
// box, anything else a numeric box. Numbers move as numbers, never as display text.

#include <string>

#include "ado/Recordset.h"
#include "forms/ControlCollection.h"

namespace app {

// Fills the page from the current row, or blanks it (`clear`, the recordset is then not read and
// may be empty). A numeric box over Null shows 0, a text box or list over Null is empty, a check
// box is ticked over any non-zero value, a date box over Null or "  /  /    " shows "__/__/____".
// Either way every text box takes at most what its column holds (limitToColumn).
void SetValuesFromRs(const ado::RecordsetPtr& rs, const forms::ControlCollection& controls,
                     bool clear);

// Writes the page into the current row (no AddNew, Update or move): a numeric box its number (0
// when empty), a text box or list its text (Null when empty), a check box -1/0 into a Yes/No
// column and 1/0 into any other, a date box its masked text (Null into a date column when empty).
void SetValuesInRs(const ado::RecordsetPtr& rs, const forms::ControlCollection& controls);

// school_id and school_name of the schools that have rows in `table` for the program-wide
// record's district, year and period, each school's directory row of that year (one row per
// matching pair; `table` is a program constant).
ado::RecordsetPtr getSchoolList(const std::string& table);

// The most characters the text column `column` of the recordset holds (its defined size); 0 for a
// column without a limit (a memo), one of another type, or one the recordset does not have.
long textColumnSize(const ado::Recordset& rs, const std::string& column);

// A text box bound to a text column takes at most what the column holds: its MaxLength becomes
// the column's size when that is smaller than the box's own limit (or the box has none).
void limitToColumn(forms::Control& box, const ado::Recordset& rs, const std::string& column);

// The infant funding check: True when the allocated and operated units of at least one of the
// four kinds of unit differ on the current row (a Null on either side is no difference).
bool bTab4CheckPassed(const ado::RecordsetPtr& rs);

}  // namespace app
