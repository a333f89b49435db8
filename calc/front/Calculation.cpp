/*
 * Holds the row handling that the calculations share. walkRows notes the caller's row, runs the
 * prepared step on the rows from the first to EOF and moves back; its enum and settings decide
 * when the keys are read and where an error goes. The small helpers check the recordset, restore
 * its position and pick a table variant from its Source.
 */
#include "calc/front/Calculation.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "ado/Recordset.h"
#include "com/ModuleState.h"
#include "vb/Err.h"

namespace calc {

ado::Recordset& requireRecordset(const std::shared_ptr<ado::Recordset>& CurrentValues) {
    if (!CurrentValues) throw vb::Err(vb::errnum::ObjectNotSet);
    return *CurrentValues;
}

bool hasNoRows(ado::Recordset& rs) {
    const bool eof = rs.IsEOF();
    return rs.IsBOF() && eof;
}

// AbsolutePosition counts from 1 while Move takes an offset from the bookmark, so noted position 3
// becomes a move of 2 rows from the first.
void moveToNotedRow(ado::Recordset& rs, long position) {
    rs.Move(position - 1, vb::Variant::Long(ado::adBookmarkFirst));
}

bool walkRows(ado::Recordset& rs, KeysFrom keys, const std::function<RowStep()>& prepare) {
    return walkRows(rs, keys, prepare, WalkSettings{});
}

bool walkRows(ado::Recordset& rs, KeysFrom keys, const std::function<RowStep()>& prepare,
              const WalkSettings& settings) {
    if (settings.nothingOffTheRows && (rs.IsBOF() || rs.IsEOF())) return true;
    if (keys == KeysFrom::RowOnEntryAlone) {
        try {
            // The first call prepares and the second runs the step once. The errorsEscape and
            // pumpAfterEachRow settings play no part in this branch.
            prepare()();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    if (hasNoRows(rs)) return true;
    long noted = 0;
    bool moved = false;
    // Keys read on the first row: any error after noting the row moves back. Keys read on the
    // current row: only once the move to the first row has happened.
    auto toFirstRow = [&] {
        noted = rs.AbsolutePosition();
        if (keys == KeysFrom::FirstRow) moved = true;
        rs.MoveFirst();
        moved = true;
    };
    try {
        if (keys == KeysFrom::FirstRow) toFirstRow();
        RowStep step = prepare();
        // The move comes after prepare here, so the keys are taken from the caller's row; moving
        // earlier would read them from the first row.
        if (keys == KeysFrom::CurrentRow) toFirstRow();
        while (!rs.IsEOF()) {
            step();
            rs.MoveNext();
            if (settings.pumpAfterEachRow) com::DoEvents();
        }
        moveToNotedRow(rs, noted);
        return true;
    } catch (const std::exception&) {
        // This test precedes the move back, which is how the recordset stays on the row where the
        // error arose.
        if (settings.errorsEscape) throw;
        if (moved) moveToNotedRow(rs, noted);
        return false;
    }
}

size_t variantFromSource(ado::Recordset& rs, const std::array<const char*, 4>& tables) {
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    const std::string source = lower(rs.Source());
    // This is a substring search and the first hit wins, so a name contained in another must stand
    // after the longer one in the list.
    for (size_t i = 0; i < tables.size(); ++i)
        if (source.find(lower(tables[i])) != std::string::npos) return i;
    throw vb::Err(vb::errnum::InvalidProcedureCall, "the rows name no table of the family");
}

}  // namespace calc
