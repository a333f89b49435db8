#pragma once
// The rows of a client-side recordset (internal). Clones share one store; each recordset keeps
// its own view (filter, sort, position) over it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ado/detail/TypeSpec.h"
#include "vb/Variant.h"

namespace ado::detail {

struct ColumnInfo {
    std::string name;  // as Jet names the result column ("ATT_SD.FISCAL_YEAR" for duplicates)
    TypeSpec spec;
    long attributes = 0;
    bool typeKnown = true;  // false for an expression column typed by its first value
    std::string baseTable;  // the table the column is read from; empty for expressions
    std::string baseColumn;
    int table = -1;    // index into RowStore::tables
    bool key = false;  // part of its table's primary key
    bool autoIncrement = false;
    bool nullable = true;
    bool hidden = false;     // the rowid fetched for row identity; not a field
    bool checkWidth = true;  // texts longer than the column raise
};

// A base table that changed rows are written back to.
struct BaseTable {
    std::string name;
    std::vector<int> keyColumns;  // result columns of the primary key, in key order
    bool keyComplete = false;     // every key column is in the result
    int rowidColumn = -1;         // the hidden rowid column, for tables without a usable key
};

enum class RowState : uint8_t { Unmodified, Modified, Added, Deleted };

struct Row {
    std::vector<vb::Variant> values;
    // The values as last read from (or written to) the database, kept from the first change.
    std::unique_ptr<std::vector<vb::Variant>> original;
    uint32_t id = 0;  // the bookmark: index in RowStore::rows
    RowState state = RowState::Unmodified;
    bool addedDeleted = false;  // an added row deleted again before it was written
    bool removed = false;       // gone from the recordset (written delete, cancelled add)
    bool affected = false;      // touched by the last batch
    bool conflict = false;      // refused by the last batch
};

struct RowStore {
    std::vector<ColumnInfo> columns;  // visible fields first, hidden columns last
    size_t fieldCount = 0;            // visible fields
    std::vector<BaseTable> tables;
    std::vector<std::unique_ptr<Row>> rows;       // never shrinks: row ids stay valid
    uint64_t generation = 0;                      // bumped when rows leave or come back
    std::unordered_map<std::string, int> byName;  // lower-case name -> first field

    void indexNames();
    int find(std::string_view name) const;  // -1 when no field has the name
    Row& addRow();                          // a new row with Empty values
};

}  // namespace ado::detail
