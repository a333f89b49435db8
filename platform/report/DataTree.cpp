/*
 * Reads a report's rows from ADO recordsets one top-level group at a time, builds the nodes the
 * group levels form, and looks up values and totals on them. Feeds copy rows out of a recordset,
 * chapters included; readTop cuts them into top-level groups, and build and childRows fill in the
 * levels below. The constructor keeps the first group, while walk asks the source for a new feed
 * and adds up the report's functions as groups pass. Nodes hold plain pointers into rows and
 * columns owned elsewhere, so they are valid only while those owners live.
 */
#include "report/DataTree.h"

#include <optional>

#include "ado/Enums.h"
#include "ado/Recordset.h"
#include "vb/Conversion.h"
#include "vb/Err.h"

namespace report::detail {
namespace {

constexpr long errItemNotFound = 3265;  // ADO: item not found in the collection
constexpr long errObjectClosed = 3704;

[[noreturn]] void notFound(const QString& what) {
    throw vb::Err(errItemNotFound, what.toStdString());
}

// Null equals only Null here, so neighbouring rows with a Null key form a group of their own.
bool sameGroupValue(const vb::Variant& a, const vb::Variant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // Groups compare texts as the database does, without regard to case.
    return vb::Variant::Compare(a, b, vb::CompareMode::Text) == 0;
}

// Gives nullptr for a plain value and for an object that is no recordset; currentRow then keeps it
// as an ordinary value.
std::shared_ptr<ado::Recordset> recordsetOf(const vb::Variant& v) {
    if (!v.isObject()) return nullptr;
    return std::dynamic_pointer_cast<ado::Recordset>(v.asObject());
}

void requireOpen(ado::Recordset& rs) {
    if (rs.State() != ado::adStateOpen)
        throw vb::Err(errObjectClosed, "Operation is not allowed when the object is closed.");
}

// The fields of the recordset a report keeps (all, or those `used` names, and the chapters).
struct Kept {
    std::shared_ptr<Columns> columns = std::make_shared<Columns>();
    // Kept column k is recordset field fields[k]. With fields Id, Name and a chapter Orders, and
    // `used` naming only "name", the kept columns are Name and Orders and this holds 1 and 2.
    std::vector<int> fields;  // the recordset's fields, in order
    Kept(ado::Recordset& rs, const QStringList* used) {
        const int count = int(rs.Fields().Count());
        for (int i = 0; i < count; ++i) {
            const ado::Field f = rs.Fields().Item(i);
            const QString name = QString::fromStdString(f.Name());
            const bool chapter = f.Type() == ado::adChapter;
            if (used && !chapter && !used->contains(name, Qt::CaseInsensitive)) continue;
            columns->names.push_back(name);
            columns->chapter.push_back(chapter);
            fields.push_back(i);
        }
    }
};

// Declared ahead because currentRow and wholeTable lead to each other: a chapter's rows may hold
// chapters too, and these are read down to the last level.
std::shared_ptr<const Table> wholeTable(ado::Recordset& rs, const QStringList* used);

// The recordset's current row, its chapters' rows read whole (a group's rows).
Row currentRow(ado::Recordset& rs, Kept& kept, const QStringList* used) {
    Row row;
    row.values.reserve(kept.fields.size());
    for (size_t k = 0; k < kept.fields.size(); ++k) {
        vb::Variant v = rs.Fields().Item(kept.fields[k]).Value();
        // A field whose value turns out to be a recordset is marked as a chapter even if its type
        // did not say so. The columns are shared, so rows handed out earlier get the mark as well.
        if (auto child = recordsetOf(v)) {
            kept.columns->chapter[k] = true;
            // Sized to all kept columns, so that a chapter's table has the same index as its
            // column.
            if (row.chapters.empty()) row.chapters.resize(kept.fields.size());
            row.chapters[k] = wholeTable(*child, used);
            v = vb::Variant::Null();
        }
        row.values.push_back(std::move(v));
    }
    return row;
}

// Reads by moving the recordset's own cursor. It holds the recordset by reference and `used` by
// pointer, so both must outlive the feed.
class RecordsetFeed : public RowFeed {
  public:
    // The open check sits in the initializer of the first member, so it runs before kept_ asks the
    // recordset for its fields.
    RecordsetFeed(ado::Recordset& rs, const QStringList* used)
        : rs_((requireOpen(rs), rs)), used_(used), kept_(rs, used) {
        // Set before the first move. As a member it is destroyed after the destructor's body, so
        // it still covers the move back to the bookmark.
        quiet_.emplace(rs_);
        hadRow_ = !rs_.IsBOF() && !rs_.IsEOF();
        if (hadRow_) bookmark_ = rs_.Bookmark();
        // In ADO, MoveFirst raises an error on an empty recordset, where BOF and EOF are both
        // true. A recordset that merely stands past its last row is rewound.
        if (!(rs_.IsBOF() && rs_.IsEOF())) rs_.MoveFirst();
    }
    ~RecordsetFeed() override {
        try {
            // An exception leaving a destructor would end the program, so a failed return to the
            // bookmark is swallowed.
            if (hadRow_) rs_.setBookmark(bookmark_);
        } catch (...) {
            // The feed's reading is over either way.
        }
    }
    bool next(Row& row, std::shared_ptr<const Columns>& columns) override {
        if (rs_.IsBOF() || rs_.IsEOF()) return false;
        row = currentRow(rs_, kept_, used_);
        columns = kept_.columns;
        rs_.MoveNext();
        return true;
    }
    std::shared_ptr<const Columns> columns() const { return kept_.columns; }

  private:
    ado::Recordset& rs_;
    const QStringList* used_;
    Kept kept_;
    std::optional<ado::Recordset::SilenceEvents> quiet_;
    bool hadRow_ = false;
    vb::Variant bookmark_;
};

// Reads just the current row of each recordset that next_ gives, without moving it. Field
// positions are worked out from the first recordset and applied to the later ones, so the order of
// the fields must be the same too.
class RowByRowFeed : public RowFeed {
  public:
    RowByRowFeed(std::function<std::shared_ptr<ado::Recordset>()> next, const QStringList* used)
        : next_(std::move(next)), used_(used) {}
    bool next(Row& row, std::shared_ptr<const Columns>& columns) override {
        const std::shared_ptr<ado::Recordset> rs = next_();
        if (!rs) return false;
        requireOpen(*rs);
        if (!kept_) kept_.emplace(*rs, used_);  // every row has the same fields
        row = currentRow(*rs, *kept_, used_);
        columns = kept_->columns;
        return true;
    }

  private:
    std::function<std::shared_ptr<ado::Recordset>()> next_;
    const QStringList* used_;
    std::optional<Kept> kept_;
};

std::shared_ptr<const Table> wholeTable(ado::Recordset& rs, const QStringList* used) {
    auto table = std::make_shared<Table>();
    RecordsetFeed feed(rs, used);
    Row row;
    std::shared_ptr<const Columns> columns;
    while (feed.next(row, columns)) table->rows.push_back(std::move(row));
    // Taken from the feed and not from next(), so that an empty recordset still gives its column
    // names.
    table->columns = feed.columns();
    return table;
}

}  // namespace

// The first match wins: of two columns whose names differ only in case, the second is not
// reachable by name.
int Columns::indexOf(const QString& name) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

std::unique_ptr<RowFeed> recordsetFeed(ado::Recordset& rs, const QStringList* used) {
    return std::make_unique<RecordsetFeed>(rs, used);
}

std::unique_ptr<RowFeed> rowByRowFeed(std::function<std::shared_ptr<ado::Recordset>()> next,
                                      const QStringList* used) {
    return std::make_unique<RowByRowFeed>(std::move(next), used);
}

// A report function as the rows of a pass come: the running state of aggregate()'s loop.
struct DataTree::Running {
    ReportFunction f;
    int depth = 0;
    vb::Variant result;
    long count = 0;
    // Set by a node with a row even if its value is Null, since the lookup on that row already
    // tests that the field exists.
    bool any = false;
};

// Reads only up to the row that follows the first top-level group. The members and fields of
// `functions` are not checked here but when a pass or aggregate() starts on them.
DataTree::DataTree(FeedSource source, std::vector<Level> levels,
                   std::vector<ReportFunction> functions)
    : source_(std::move(source)), levels_(std::move(levels)), functions_(std::move(functions)) {
    columnsAt_.assign(levels_.size() + 1, nullptr);
    if (!source_) {
        // One null row stands for the missing data. childRows passes it down, so the tree becomes
        // a single chain with one node at each level.
        build(root_, {{nullptr, nullptr}});
        return;
    }
    // The first top-level group, kept: report and page bands show its first record.
    std::unique_ptr<RowFeed> feed = source_();
    readTop(feed.get(), [&](std::unique_ptr<Node>& node, std::vector<Row>& rows,
                            const std::shared_ptr<const Columns>& columns) {
        // Moving the vector hands over its buffer, so the addresses in the nodes stay valid. A
        // copy would leave them pointing at rows that are freed when readTop returns.
        firstRows_ = std::move(rows);  // the rows stay where the node points at them
        columnsHeld_.push_back(columns);
        root_.children.push_back(std::move(node));
        return false;
    });
}

DataTree::~DataTree() = default;

// The first columns seen at a depth stay for the tree's life, and columnsHeld_ keeps them alive
// behind the plain pointers. Later ones at that depth are ignored.
void DataTree::note(int depth, const std::shared_ptr<const Columns>& columns) const {
    if (!columns || columnsAt_[depth]) return;
    columnsAt_[depth] = columns.get();
    columnsHeld_.push_back(columns);
}

// Reads one row ahead: the first row that does not belong ends the group and is kept for the next.
// GroupBy values A, a, B, A give the groups {A, a}, {B} and {A}, since only neighbouring rows are
// joined.
void DataTree::readTop(RowFeed* feed, const TopGroup& each) const {
    const Level& level = levels_[0];
    const bool detail = detailDepth() == 1;
    // With a single level the top rows are the detail itself, and its GroupBy columns are not
    // used.
    const bool grouped = !detail && !level.groupBy.isEmpty();
    std::vector<int> keys;
    Row ahead;  // read ahead: the first row of the next group
    std::shared_ptr<const Columns> columns, next;
    bool more = feed->next(ahead, columns);
    if (more) {
        note(1, columns);
        if (grouped) {
            for (const QString& c : level.groupBy) {
                const int k = columns->indexOf(c);
                if (k < 0) notFound("GroupBy column '" + c + "' of " + level.name + " not found");
                keys.push_back(k);
            }
            // The level below a column level takes the same rows, so its columns are known
            // already.
            note(2, columns);
        }
    }
    while (more) {
        // The rows of one top-level group: one row, or the run of rows of equal GroupBy values.
        std::vector<Row> rows;
        rows.push_back(std::move(ahead));
        ahead = Row();
        // The read comes first in the condition so that it happens for an ungrouped level too,
        // where the loop then ends at once with a group of one row. When the data runs out, the
        // group gathered so far is still handed on below.
        while ((more = feed->next(ahead, next)) && grouped) {
            bool same = true;
            for (int k : keys)
                same = same && sameGroupValue(rows.front().values[k], ahead.values[k]);
            if (!same) break;
            rows.push_back(std::move(ahead));
            ahead = Row();
        }
        auto node = std::make_unique<Node>();
        // Addresses are taken only now that the run is complete, because push_back may move the
        // rows.
        node->row = &rows.front();
        node->columns = columns.get();
        node->depth = 1;
        node->parent = &root_;
        if (grouped) {
            std::vector<RowRef> refs;
            for (const Row& r : rows) refs.push_back({&r, columns});
            build(*node, refs);
        } else if (!detail) {
            build(*node, childRows({&rows.front(), columns}, 2));
        }
        // Node and rows are destroyed after this call unless `each` moves them out; whoever keeps
        // the node must keep the rows as well.
        if (!each(node, rows, columns)) return;
    }
}

// An unknown member of a function throws before the source is read. Results are stored only after
// the last group, so if something throws on the way, those of an earlier pass stay.
void DataTree::walk(const std::function<void(const Node&)>& each) const {
    std::vector<Running> running;
    for (const ReportFunction& f : functions_) running.push_back(start(f));
    auto pass = [&](const Node& top) {
        for (Running& r : running) addTo(r, top);
        each(top);
    };
    if (!source_) {
        for (const auto& child : root_.children) pass(*child);
    } else {
        // Each group read again, the first too: the tree's own first group is what bands show.
        std::unique_ptr<RowFeed> feed = source_();
        readTop(feed.get(), [&](std::unique_ptr<Node>& node, std::vector<Row>&,
                                const std::shared_ptr<const Columns>&) {
            pass(*node);
            return true;
        });
    }
    for (const Running& r : running) results_[r.f] = result(r);
}

DataTree::Running DataTree::start(const ReportFunction& f) const {
    Running r;
    r.f = f;
    r.depth = functionDepth(f.member);
    // These are also the answers when no value comes: 0 for Sum and Count, Null for Min and Max.
    r.result = f.fn == FunctionKind::Sum || f.fn == FunctionKind::Count ? vb::Variant::Long(0)
                                                                        : vb::Variant::Null();
    return r;
}

// Works down to the detail by recursion. A column level cuts its input into runs and hands each
// run down whole; at other levels each row becomes a node and childRows supplies the rows below
// it. Nodes keep the addresses of the rows, so these must not move afterwards.
void DataTree::build(Node& parent, const std::vector<RowRef>& input) const {
    const int depth = parent.depth + 1;
    const Level& level = levels_[depth - 1];
    const bool detail = depth == detailDepth();
    auto add = [&](const RowRef& r) -> Node& {
        auto node = std::make_unique<Node>();
        node->row = r.row;
        node->columns = r.columns.get();
        node->depth = depth;
        node->parent = &parent;
        parent.children.push_back(std::move(node));
        return *parent.children.back();
    };

    if (!detail && !level.groupBy.isEmpty()) {
        std::vector<int> keys;
        // The rows of one input share their columns, so positions found for the first row serve
        // for the rest.
        if (const Columns* cols = input.empty() ? nullptr : input.front().columns.get()) {
            for (const QString& c : level.groupBy) {
                const int k = cols->indexOf(c);
                if (k < 0) notFound("GroupBy column '" + c + "' of " + level.name + " not found");
                keys.push_back(k);
            }
        }
        if (!input.empty()) note(depth + 1, input[0].columns);
        size_t i = 0;
        while (i < input.size()) {
            size_t j = i + 1;
            // Each row is compared with the first of the run, not with its neighbour. A null row
            // joins no run but still gives a group, which keeps the chain for a report without
            // data.
            while (j < input.size() && input[i].row && input[j].row) {
                bool same = true;
                for (int k : keys)
                    same = same && sameGroupValue(input[i].row->values[k], input[j].row->values[k]);
                if (!same) break;
                ++j;
            }
            Node& group = add(input[i]);
            const std::vector<RowRef> run(input.begin() + long(i), input.begin() + long(j));
            build(group, run);
            i = j;
        }
        return;
    }
    for (const RowRef& r : input) {
        Node& node = add(r);
        if (!detail) build(node, childRows(r, depth + 1));
    }
}

// `depth` is that of the rows wanted, one below `r`. Without a DataMember the columns of `r` must
// have exactly one chapter field; none or two is an error.
std::vector<DataTree::RowRef> DataTree::childRows(const RowRef& r, int depth) const {
    std::vector<RowRef> rows;
    if (!r.row) {  // no data source: one empty row at every level
        rows.push_back({nullptr, nullptr});
        return rows;
    }
    const Level& level = levels_[depth - 1];
    const Columns& cols = *r.columns;
    int field = -1;
    if (!level.dataMember.isEmpty()) {
        field = cols.indexOf(level.dataMember);
        if (field < 0 || !cols.chapter[field])
            notFound("DataMember '" + level.dataMember + "' of " + level.name +
                     " is no chapter field of the level above");
    } else {
        for (size_t i = 0; i < cols.chapter.size(); ++i) {
            if (!cols.chapter[i]) continue;
            if (field >= 0)
                notFound(level.name + " needs a DataMember naming one of the chapter fields above");
            field = int(i);
        }
        if (field < 0)
            notFound("the group above " + level.name +
                     " has neither GroupBy columns nor a chapter field");
    }
    if (size_t(field) >= r.row->chapters.size()) return rows;  // a row without chapters
    const std::shared_ptr<const Table>& child = r.row->chapters[size_t(field)];
    if (!child) return rows;
    // Noted even if the child table is empty, so that a later lookup can tell an unknown field
    // from one without rows.
    note(depth, child->columns);
    for (const Row& row : child->rows) rows.push_back({&row, child->columns});
    return rows;
}

// Counts from 1, as 0 is the whole report: levels_[0] is depth 1. If two levels share a name, the
// outer one is found.
int DataTree::depthOf(const QString& member) const {
    for (size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].name.compare(member, Qt::CaseInsensitive) == 0) return int(i) + 1;
    return -1;
}

int DataTree::functionDepth(const QString& member) const {
    if (member.isEmpty()) return detailDepth();
    const int depth = depthOf(member);
    if (depth < 0) notFound("DataMember '" + member + "' not found");
    return depth;
}

// Depth 0 asks whether any level has the field. False can also mean that no columns have been seen
// yet.
bool DataTree::known(int depth, const QString& field) const {
    if (depth > 0) return columnsAt_[depth] && columnsAt_[depth]->indexOf(field) >= 0;
    for (const Columns* c : columnsAt_)
        if (c && c->indexOf(field) >= 0) return true;
    return false;
}

void DataTree::missingField(const QString& member, const QString& field) const {
    notFound("DataField '" + (member.isEmpty() ? field : member + "." + field) + "' not found");
}

// With a member, only the node at that level is asked: from depth 3 a member at depth 1 is two
// parents up, and from the report it is the first child. Without one, the node and its parents are
// tried, nearest first, then the chain of first children.
vb::Variant DataTree::value(const Node& at, const QString& member, const QString& field) const {
    if (!member.isEmpty()) {
        const int depth = depthOf(member);
        if (depth < 0) notFound("DataMember '" + member + "' not found");
        const Node* n = &at;
        while (n && n->depth > depth) n = n->parent;
        while (n && n->depth < depth) n = n->children.empty() ? nullptr : n->children[0].get();
        // While no columns have been seen at that level the name cannot be checked, and the answer
        // is Null as well. Without a source a lookup by member throws.
        if (!n || !n->row) {
            // A group without rows: blank, if the field exists at all.
            if (!source_ || (columnsAt_[depth] && !known(depth, field)))
                missingField(member, field);
            return vb::Variant::Null();
        }
        const int i = n->columns->indexOf(field);
        if (i < 0) missingField(member, field);
        return n->row->values[i];
    }
    for (const Node* n = &at; n; n = n->parent) {
        if (!n->row) continue;
        const int i = n->columns->indexOf(field);
        if (i >= 0) return n->row->values[i];
    }
    // Sections above the rows (report and page bands, a group header asking for a field of
    // its first detail row) take the first row below them.
    for (const Node* n = at.children.empty() ? nullptr : at.children[0].get(); n;
         n = n->children.empty() ? nullptr : n->children[0].get()) {
        if (!n->row) continue;
        const int i = n->columns->indexOf(field);
        if (i >= 0) return n->row->values[i];
    }
    // No row in reach has the field. That is an error only if no level seen so far has it;
    // otherwise the value is blank.
    if (!known(0, field)) missingField(member, field);
    return vb::Variant::Null();
}

// Adds the nodes of the function's level found at or below `top`. The search only goes down, so
// `top` must not lie deeper than that level; aggregate() climbs first.
void DataTree::addTo(Running& r, const Node& top) const {
    std::vector<const Node*> nodes;
    std::vector<const Node*> stack{&top};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->depth == r.depth) {
            nodes.push_back(n);
            continue;
        }
        // Pushed in reverse, so that the first child comes off the stack first and nodes are
        // gathered in the order of the data.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.push_back(it->get());
    }
    for (const Node* n : nodes) {
        if (!n->row) continue;
        r.any = true;
        vb::Variant v = value(*n, r.f.member, r.f.field);
        // Null and Empty are passed over: 5, Null and 7 give Sum 12, Count 2 and Min 5.
        if (v.isNull() || v.isEmpty()) continue;
        switch (r.f.fn) {
            case FunctionKind::Sum:
                // Numbers held as text are added as Double: "2.5" and 3 give 0 + 2.5 + 3 = 5.5.
                if (v.isString()) v = vb::Variant(vb::CDbl(v));
                r.result = r.result + v;
                break;
            case FunctionKind::Count:
                ++r.count;
                break;
            case FunctionKind::Min:
                if (r.result.isNull() || vb::Variant::Compare(v, r.result) < 0) r.result = v;
                break;
            case FunctionKind::Max:
                if (r.result.isNull() || vb::Variant::Compare(v, r.result) > 0) r.result = v;
                break;
        }
    }
}

// The field may also belong to another level, since value() without a member looks beyond its own.
// While the level's columns are unknown, nothing is tested.
vb::Variant DataTree::result(const Running& r) const {
    // No rows to test the binding on: the field must still exist in the level's columns.
    if (!r.any &&
        (!source_ || (columnsAt_[r.depth] && !known(r.depth, r.f.field) && !known(0, r.f.field))))
        missingField(r.f.member, r.f.field);
    if (r.f.fn == FunctionKind::Count) return vb::Variant::Long(int32_t(r.count));
    return r.result;
}

vb::Variant DataTree::aggregate(const Node& at, FunctionKind fn, const QString& member,
                                const QString& field) const {
    if (at.depth == 0) {
        const ReportFunction f{fn, member, field};
        auto found = results_.find(f);
        // The result of the extra pass is kept, so the same question does not read the source
        // again. A later walk replaces it if the function is one of functions_.
        if (found == results_.end()) {
            // Asked before a pass ended, or not named to the tree: a pass of its own.
            Running r = start(f);
            if (!source_) {
                for (const auto& child : root_.children) addTo(r, *child);
            } else {
                std::unique_ptr<RowFeed> feed = source_();
                readTop(feed.get(), [&](std::unique_ptr<Node>& node, std::vector<Row>&,
                                        const std::shared_ptr<const Columns>&) {
                    addTo(r, *node);
                    return true;
                });
            }
            found = results_.emplace(f, result(r)).first;
        }
        return found->second;
    }
    Running r = start({fn, member, field});
    // The level asked for is the node's own or one around it, and only that one node is added. An
    // amount of 100 in a group above three detail rows thus gives a Sum of 100, not 300.
    if (r.depth <= at.depth) {
        // The group the node is in, as one node of its level.
        const Node* n = &at;
        while (n->depth > r.depth) n = n->parent;
        addTo(r, *n);
        return result(r);
    }
    addTo(r, at);
    return result(r);
}

}  // namespace report::detail
