// The wide-row writer (WideRowWriter.h).

#include "app/data/WideRowWriter.h"

#include <algorithm>

#include "ado/Field.h"
#include "ado/Transaction.h"
#include "app/data/ParamQuery.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace app {

namespace {

// `folded`: the key columns upper-cased.
bool isKey(const std::vector<std::string>& folded, const std::string& column) {
    // Only `column` is folded here, so a list that is not upper-cased beforehand would miss its
    // keys.
    return std::find(folded.begin(), folded.end(), vb::UCase(column)) != folded.end();
}

// Writes one row as a series of UPDATEs with the same key condition, each setting at most
// groupSize columns: 250 columns in groups of 100 take three statements, of 100, 100 and 50.
void writeRow(const ado::ConnectionPtr& conn, const std::string& table, ado::Recordset& rs,
              const std::vector<std::string>& keys, const std::vector<std::string>& columns,
              int groupSize) {
    std::string where;
    vb::VariantArray keyValues;
    for (const std::string& key : keys) {
        where += (where.empty() ? " WHERE " : " AND ") + key + " = ?";
        keyValues.push_back(rs.Value(key));
    }
    for (size_t first = 0; first < columns.size(); first += static_cast<size_t>(groupSize)) {
        const size_t last = std::min(columns.size(), first + static_cast<size_t>(groupSize));
        std::string set;
        vb::VariantArray values;
        for (size_t i = first; i < last; ++i) {
            set += (set.empty() ? "" : ", ") + columns[i] + " = ?";
            values.push_back(rs.Value(columns[i]));
        }
        // The WHERE marks follow the SET marks in the text, so the key values go in last.
        values.insert(values.end(), keyValues.begin(), keyValues.end());
        // Each statement must change exactly one row. Any other count raises, which leaves
        // writeWideRows before its commit.
        if (paramquery::execute(conn, "UPDATE " + table + " SET " + set + where, values) != 1)
            throw vb::Err(vb::errnum::InvalidProcedureCall,
                          "No row of " + table + " has the key of the row written",
                          "WideRowWriter");
    }
}

}  // namespace

const std::vector<std::string>& leaPeriodKey() {
    static const std::vector<std::string> key = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID",
                                                 "SCHOOL_DISTRICT_ID", "SCHOOL_ID"};
    return key;
}

WideRowWrite writeWideRows(const ado::ConnectionPtr& conn, const std::string& table,
                           ado::Recordset& rs, const std::vector<std::string>& keyColumns,
                           bool onlyCurrentRow, int groupSize) {
    WideRowWrite result;
    std::vector<std::string> folded, columns;
    for (const std::string& key : keyColumns) folded.push_back(vb::UCase(key));
    // Every field that is not a key gets written, so the recordset may hold only columns that the
    // table has under the same names.
    for (int i = 0; i < rs.Fields().Count(); ++i) {
        const std::string name = rs.Fields().Item(i).Name();
        if (!isKey(folded, name)) columns.push_back(name);
    }
    const bool empty = rs.IsBOF() && rs.IsEOF();
    // Taken before the loop moves the cursor. ADO counts positions from 1 and uses negative values
    // for BOF, EOF and unknown.
    const long position = empty ? 0 : rs.AbsolutePosition();
    try {
        ado::Transaction transaction(conn);
        if (onlyCurrentRow) {
            // A groupSize below 1 counts as 1; with 0 the loop in writeRow would never advance.
            writeRow(conn, table, rs, keyColumns, columns, std::max(groupSize, 1));
        } else if (!empty) {
            for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
                writeRow(conn, table, rs, keyColumns, columns, std::max(groupSize, 1));
        }
        transaction.commit();
        // Reached only once the commit has returned, so a failure in any row or in the commit
        // itself skips it.
        result.written = true;
    } catch (const vb::Err& e) {
        // Only vb::Err becomes a result; another exception goes on to the caller and skips the
        // repositioning below.
        result.failure = e.Description;
    }
    // Runs after success and failure alike. MoveFirst already restores position 1, a later one
    // such as 3 is set explicitly, and a cursor that stood on no row is not put back.
    if (!empty && !onlyCurrentRow && position > 0) {
        rs.MoveFirst();
        if (position > 1) rs.setAbsolutePosition(position);
    }
    return result;
}

}  // namespace app
