#pragma once
// The shape of every calculation of the library, as the dispatch calls it, and the recordset
// handling that all of them share.

#include <array>
#include <functional>
#include <memory>

#include "interfaces/ParamCollection.h"

namespace ado {
class Recordset;
}

namespace calc {

// Fills the result columns of the rows of CurrentValues (the caller's recordset, changed in place
// and left on the row it stood on). Answers true when the calculation ran to its end and false
// when its own error handler ran. An error it does not handle is thrown (vb::Err) and reaches the
// program as the raised outcome of Calculate. Params may be null.
using Calculation = bool (*)(const std::shared_ptr<ado::Recordset>& CurrentValues,
                             const ParamCollectionPtr& Params);

// The caller's recordset; Err 91 when there is none.
ado::Recordset& requireRecordset(const std::shared_ptr<ado::Recordset>& CurrentValues);

// True when the recordset has no rows (at BOF and at EOF together).
bool hasNoRows(ado::Recordset& rs);

// Moves back to the row whose AbsolutePosition was noted: (position - 1) rows from the first.
void moveToNotedRow(ado::Recordset& rs, long position);

// Where a calculation reads what its walk needs (keys, input queries): on the row the recordset
// stands on, or on the first row after moving there. RowOnEntryAlone calculates the row the
// recordset stands on and no other, without moving: an empty recordset or one off its rows fails
// as its keys cannot be read.
enum class KeysFrom { CurrentRow, FirstRow, RowOnEntryAlone };
using RowStep = std::function<void()>;

// The frame of the calculations that fill every row: `prepare` reads what the rows need and
// answers the step for one row, which then runs on every row from the first. Afterwards, and after
// an error once the recordset was moved, the recordset goes back to the row it stood on (a failure
// of that move escapes to the caller). An empty recordset answers true without preparing; an error
// answers false.
bool walkRows(ado::Recordset& rs, KeysFrom keys, const std::function<RowStep()>& prepare);

// The variant of a calculation that serves several worksheet tables of one family: the index of
// the first of `tables` that the recordset's Source names, letter case ignored. A Source that
// names none raises Err 5 (the calculation then fails before writing anything).
size_t variantFromSource(ado::Recordset& rs, const std::array<const char*, 4>& tables);

// Settings of a walk that departs from the usual frame.
struct WalkSettings {
    // A recordset at BOF or at EOF (not only at both) answers true untouched.
    bool nothingOffTheRows = false;
    // An error is not handled: it reaches the caller, the recordset left on the row it stopped at.
    bool errorsEscape = false;
    // The program's pending messages are processed after each row (com::DoEvents).
    bool pumpAfterEachRow = false;
};
bool walkRows(ado::Recordset& rs, KeysFrom keys, const std::function<RowStep()>& prepare,
              const WalkSettings& settings);

}  // namespace calc
