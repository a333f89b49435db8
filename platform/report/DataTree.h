#pragma once
// The data of one run of a report: its rows read as they come, and the tree of group instances
// they form, one top-level group at a time. Depth 0 is the whole report, depths 1..n the group
// levels (outermost first), depth n+1 the detail rows.
//
// A group level is either a chapter level (each row of its input is one group; the level below
// takes its rows from a chapter field of that row, named by the level below's DataMember) or a
// column level (consecutive rows of its input with equal GroupBy values form one group, and the
// level below takes that run of rows). The outermost level's input is the data source.
//
// The source is read once per pass (walk), forward: a pass holds the top-level group it is in,
// with its rows, and lets it go before the next one is read; besides it the tree keeps only the
// first top-level group (what report and page bands show of the first record) and the report's
// own functions.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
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

// The top-level rows of a report's data for one pass, one at a time, each with the rows of the
// recordsets its chapter fields hold. With `used`, only the fields it names (without regard to
// case) and the chapter fields are kept: a report holds the columns it prints, not every column
// of its rows.
class RowFeed {
  public:
    virtual ~RowFeed() = default;
    // The next row into `row` and its columns into `columns`; false after the last.
    virtual bool next(Row& row, std::shared_ptr<const Columns>& columns) = 0;
};
// A new feed for each pass; nullptr for a report without a data source.
using FeedSource = std::function<std::unique_ptr<RowFeed>()>;

// Every row the recordset lets through (its Filter and Sort apply), from its first; its current
// row is back where it was when the feed goes, and no notification is sent. vb::Err 3704 for a
// closed recordset.
std::unique_ptr<RowFeed> recordsetFeed(ado::Recordset& rs, const QStringList* used);
// The rows of a recordset of one row each (ado::Reader::row()), `next` giving the next one or
// nullptr after the last.
std::unique_ptr<RowFeed> rowByRowFeed(std::function<std::shared_ptr<ado::Recordset>()> next,
                                      const QStringList* used);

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

// A function of the report's own bands (report and page header and footer), over all its rows.
struct ReportFunction {
    FunctionKind fn;
    QString member, field;
    bool operator==(const ReportFunction&) const = default;
    bool operator<(const ReportFunction& o) const {
        return std::tie(fn, member, field) < std::tie(o.fn, o.member, o.field);
    }
};

class DataTree {
  public:
    // `levels`: the group levels outermost first, then the detail. Without a source (a null
    // FeedSource) the detail prints once, with no row. `functions`: those of the report's own
    // bands, each worked out as the rows pass. vb::Err 3265 for a DataMember or GroupBy column
    // that is not there.
    DataTree(FeedSource source, std::vector<Level> levels,
             std::vector<ReportFunction> functions = {});
    DataTree(const DataTree&) = delete;  // nodes point at their parents
    DataTree& operator=(const DataTree&) = delete;
    ~DataTree();

    const Node& root() const { return root_; }
    int detailDepth() const { return int(levels_.size()); }

    // One pass over the data: each top-level group (depth 1) with all that lies below it, in
    // order, handed to `each` and let go. The report's functions are worked out over the pass
    // and hold its rows once it is over.
    void walk(const std::function<void(const Node&)>& each) const;

    // The value of `field` for a control of the section at `at`: from the level `member` names,
    // or else from the nearest row around it that has the field. vb::Err 3265 when no level has
    // the field.
    vb::Variant value(const Node& at, const QString& member, const QString& field) const;
    // The function over the rows of the level `member` names (the detail when empty) below `at`.
    // At the report (depth 0) a report function gives what the last pass worked out (a pass of
    // its own when it was not named to the tree, or no pass has ended yet).
    vb::Variant aggregate(const Node& at, FunctionKind fn, const QString& member,
                          const QString& field) const;

  private:
    struct RowRef {
        const Row* row;
        std::shared_ptr<const Columns> columns;
    };
    struct Running;
    // The top-level groups of one feed, each built and handed on with the rows its nodes point
    // at (which the callee may keep) until it answers false.
    using TopGroup = std::function<bool(std::unique_ptr<Node>& node, std::vector<Row>& rows,
                                        const std::shared_ptr<const Columns>& columns)>;
    void readTop(RowFeed* feed, const TopGroup& each) const;
    void build(Node& parent, const std::vector<RowRef>& input) const;
    std::vector<RowRef> childRows(const RowRef& r, int depth) const;
    int depthOf(const QString& member) const;
    void note(int depth, const std::shared_ptr<const Columns>& columns) const;
    bool known(int depth, const QString& field) const;
    [[noreturn]] void missingField(const QString& member, const QString& field) const;
    int functionDepth(const QString& member) const;
    Running start(const ReportFunction& f) const;
    void addTo(Running& r, const Node& top) const;
    vb::Variant result(const Running& r) const;

    FeedSource source_;
    std::vector<Level> levels_;
    std::vector<ReportFunction> functions_;
    mutable std::vector<const Columns*> columnsAt_;  // by depth: the columns first seen there
    // What nodes point at beside a pass's own rows: the columns first seen at each depth and the
    // first top-level group's, and that group's rows.
    mutable std::vector<std::shared_ptr<const Columns>> columnsHeld_;
    mutable std::vector<Row> firstRows_;
    Node root_;
    mutable std::map<ReportFunction, vb::Variant> results_;
};

}  // namespace report::detail
