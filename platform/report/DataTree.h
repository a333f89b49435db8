#pragma once
// The data of one run of a report: the rows of its data source read once, and the tree of group
// instances they form. Depth 0 is the whole report, depths 1..n the group levels (outermost
// first), depth n+1 the detail rows.
//
// A group level is either a chapter level (each row of its input is one group; the level below
// takes its rows from a chapter field of that row, named by the level below's DataMember) or a
// column level (consecutive rows of its input with equal GroupBy values form one group, and the
// level below takes that run of rows). The outermost level's input is the data source.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "report/Control.h"
#include "vb/Variant.h"

namespace ado {
class Recordset;
}

namespace report::detail {

struct Columns {
    std::vector<QString> names;
    std::vector<bool> chapter;
    int indexOf(const QString& name) const;  // without regard to case; -1 when absent
};

struct Table;

struct Row {
    std::vector<vb::Variant> values;
    // The child rows of chapter fields, by column; empty for a row whose fields hold none.
    std::vector<std::shared_ptr<const Table>> chapters;
};

struct Table {
    std::shared_ptr<const Columns> columns;
    std::vector<Row> rows;
};

// Reads every row the recordset lets through (its Filter and Sort apply), with the rows of the
// recordsets its chapter fields hold. With `used`, only the fields it names (without regard to
// case) and the chapter fields are kept: a report holds the columns it prints, not every column
// of its rows. The current row is kept; no notification is sent. vb::Err 3704 for a closed
// recordset.
std::shared_ptr<const Table> snapshot(ado::Recordset& rs, const QStringList* used = nullptr);

struct Level {
    QString name;  // what a control's DataMember calls it
    QString dataMember;
    QStringList groupBy;
};

struct Node {
    const Row* row = nullptr;  // a group's first row; nullptr for the report and for no data
    const Columns* columns = nullptr;
    int depth = 0;
    const Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
};

class DataTree {
  public:
    // `levels`: the group levels outermost first, then the detail. Without a source the detail
    // prints once, with no row. vb::Err 3265 for a DataMember or GroupBy column that is not there.
    DataTree(std::shared_ptr<const Table> source, std::vector<Level> levels);
    DataTree(const DataTree&) = delete;  // nodes point at their parents
    DataTree& operator=(const DataTree&) = delete;

    const Node& root() const { return root_; }
    int detailDepth() const { return int(levels_.size()); }

    // The value of `field` for a control of the section at `at`: from the level `member` names,
    // or else from the nearest row around it that has the field. vb::Err 3265 when no level has
    // the field.
    vb::Variant value(const Node& at, const QString& member, const QString& field) const;
    // The function over the rows of the level `member` names (the detail when empty) below `at`.
    vb::Variant aggregate(const Node& at, FunctionKind fn, const QString& member,
                          const QString& field) const;

  private:
    struct RowRef {
        const Row* row;
        const Columns* columns;
    };
    void build(Node& parent, const std::vector<RowRef>& input);
    std::vector<RowRef> childRows(const RowRef& r, int depth);
    int depthOf(const QString& member) const;
    void note(int depth, const Columns* columns);
    bool known(int depth, const QString& field) const;
    [[noreturn]] void missingField(const QString& member, const QString& field) const;

    std::shared_ptr<const Table> source_;
    std::vector<Level> levels_;
    std::vector<const Columns*> columnsAt_;  // by depth: the columns first seen there
    Node root_;
};

}  // namespace report::detail
