#pragma once
// Running a SHAPE command (internal; the grammar is in ShapeParser.h). Each {select} is read once
// into a row store on the connection; APPEND indexes the child rows by their RELATE columns and
// gives every parent row a chapter over its related rows; COMPUTE makes one group row per distinct
// combination of the BY columns, in the order the rows first show it, with the SUMs and a chapter
// over the group's rows. Keys compare as Jet compares: texts without regard to case, numbers by
// value whatever their kind; a Null key relates to nothing (in grouping, Nulls form one group).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Variant.h"

namespace ado {
class Connection;
}

namespace ado::detail {

struct RowStore;
struct Row;

// What a chapter field holds in its row: the related rows, in the store that holds them. Reading
// the field gives a new read-only recordset over these rows, on its first row.
struct Chapter : vb::Object {
    std::shared_ptr<RowStore> store;
    std::shared_ptr<const std::vector<Row*>> rows;
    std::string source;  // the child command as written
};

struct ColumnInfo;
struct ShapeCompute;

// What COMPUTE makes of the rows of one level: its group rows' columns (the chapter, the sums,
// then the BY columns), the key the rows of a group share, and a group row from a group's rows.
// The one statement of a group row, for runShape and for the forward reader (ado/Reader.h).
class Grouping {
  public:
    // `input`: the rows' store, its names indexed; `level`: the level's name for messages.
    // Err 3265 for a BY or SUM column the rows lack.
    Grouping(const RowStore& input, const ShapeCompute& compute, const std::string& level);
    const std::vector<ColumnInfo>& columns() const { return columns_; }
    // The key of a row's group (texts without regard to case, numbers by value, Nulls a value
    // of their own).
    void key(const Row& row, std::string& out) const;
    // The group row of `rows` (in `store`, the rows' store) into `out`, a row of a store with
    // columns(): the chapter over them, their sums, the BY values of the first.
    void fill(Row& out, const std::shared_ptr<RowStore>& store,
              const std::shared_ptr<const std::vector<Row*>>& rows,
              const std::string& source) const;

  private:
    std::vector<int> by_, summed_;
    std::vector<std::string> names_;  // of the sums
    std::vector<ColumnInfo> columns_;
};

// The top level of the command's hierarchy. vb::Err for a text that cannot be read
// (adErrCommandSyntax), a column that RELATE, BY or SUM names and the rows lack (Err 3265), and
// whatever the database answers to a select.
std::shared_ptr<RowStore> runShape(const std::shared_ptr<Connection>& connection,
                                   std::string_view text);

}  // namespace ado::detail
