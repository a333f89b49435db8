#include "report/DataTree.h"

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

bool sameGroupValue(const vb::Variant& a, const vb::Variant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // Groups compare texts as the database does, without regard to case.
    return vb::Variant::Compare(a, b, vb::CompareMode::Text) == 0;
}

std::shared_ptr<ado::Recordset> recordsetOf(const vb::Variant& v) {
    if (!v.isObject()) return nullptr;
    return std::dynamic_pointer_cast<ado::Recordset>(v.asObject());
}

}  // namespace

int Columns::indexOf(const QString& name) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

std::shared_ptr<const Table> snapshot(ado::Recordset& rs, const QStringList* used) {
    if (rs.State() != ado::adStateOpen)
        throw vb::Err(errObjectClosed, "Operation is not allowed when the object is closed.");
    auto columns = std::make_shared<Columns>();
    std::vector<int> fields;  // the recordset's fields the table keeps, in order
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
    auto table = std::make_shared<Table>();

    ado::Recordset::SilenceEvents quiet(rs);
    const bool hadRow = !rs.IsBOF() && !rs.IsEOF();
    const vb::Variant bookmark = hadRow ? rs.Bookmark() : vb::Variant();
    if (!(rs.IsBOF() && rs.IsEOF())) {
        rs.MoveFirst();
        while (!rs.IsEOF()) {
            Row row;
            row.values.reserve(fields.size());
            for (size_t k = 0; k < fields.size(); ++k) {
                vb::Variant v = rs.Fields().Item(fields[k]).Value();
                if (auto child = recordsetOf(v)) {
                    columns->chapter[k] = true;
                    if (row.chapters.empty()) row.chapters.resize(fields.size());
                    row.chapters[k] = snapshot(*child, used);
                    v = vb::Variant::Null();
                }
                row.values.push_back(std::move(v));
            }
            table->rows.push_back(std::move(row));
            rs.MoveNext();
        }
    }
    if (hadRow) rs.setBookmark(bookmark);
    table->columns = columns;
    return table;
}

DataTree::DataTree(std::shared_ptr<const Table> source, std::vector<Level> levels)
    : source_(std::move(source)), levels_(std::move(levels)) {
    columnsAt_.assign(levels_.size() + 1, nullptr);
    std::vector<RowRef> input;
    if (source_) {
        note(1, source_->columns.get());
        for (const Row& r : source_->rows) input.push_back({&r, source_->columns.get()});
    } else {
        input.push_back({nullptr, nullptr});
    }
    build(root_, input);
}

void DataTree::note(int depth, const Columns* columns) {
    if (columns && !columnsAt_[depth]) columnsAt_[depth] = columns;
}

void DataTree::build(Node& parent, const std::vector<RowRef>& input) {
    const int depth = parent.depth + 1;
    const Level& level = levels_[depth - 1];
    const bool detail = depth == detailDepth();
    auto add = [&](const RowRef& r) -> Node& {
        auto node = std::make_unique<Node>();
        node->row = r.row;
        node->columns = r.columns;
        node->depth = depth;
        node->parent = &parent;
        parent.children.push_back(std::move(node));
        return *parent.children.back();
    };

    if (!detail && !level.groupBy.isEmpty()) {
        std::vector<int> keys;
        if (const Columns* cols = input.empty() ? nullptr : input.front().columns) {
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

std::vector<DataTree::RowRef> DataTree::childRows(const RowRef& r, int depth) {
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
    note(depth, child->columns.get());
    for (const Row& row : child->rows) rows.push_back({&row, child->columns.get()});
    return rows;
}

int DataTree::depthOf(const QString& member) const {
    for (size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].name.compare(member, Qt::CaseInsensitive) == 0) return int(i) + 1;
    return -1;
}

bool DataTree::known(int depth, const QString& field) const {
    if (depth > 0) return columnsAt_[depth] && columnsAt_[depth]->indexOf(field) >= 0;
    for (const Columns* c : columnsAt_)
        if (c && c->indexOf(field) >= 0) return true;
    return false;
}

void DataTree::missingField(const QString& member, const QString& field) const {
    notFound("DataField '" + (member.isEmpty() ? field : member + "." + field) + "' not found");
}

vb::Variant DataTree::value(const Node& at, const QString& member, const QString& field) const {
    if (!member.isEmpty()) {
        const int depth = depthOf(member);
        if (depth < 0) notFound("DataMember '" + member + "' not found");
        const Node* n = &at;
        while (n && n->depth > depth) n = n->parent;
        while (n && n->depth < depth) n = n->children.empty() ? nullptr : n->children[0].get();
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
    if (!known(0, field)) missingField(member, field);
    return vb::Variant::Null();
}

vb::Variant DataTree::aggregate(const Node& at, FunctionKind fn, const QString& member,
                                const QString& field) const {
    int depth = detailDepth();
    if (!member.isEmpty()) {
        depth = depthOf(member);
        if (depth < 0) notFound("DataMember '" + member + "' not found");
    }
    std::vector<const Node*> nodes;
    if (depth <= at.depth) {
        const Node* n = &at;
        while (n->depth > depth) n = n->parent;
        nodes.push_back(n);
    } else {
        std::vector<const Node*> stack{&at};
        while (!stack.empty()) {
            const Node* n = stack.back();
            stack.pop_back();
            if (n->depth == depth) {
                nodes.push_back(n);
                continue;
            }
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
                stack.push_back(it->get());
        }
    }

    vb::Variant result = fn == FunctionKind::Sum || fn == FunctionKind::Count ? vb::Variant::Long(0)
                                                                              : vb::Variant::Null();
    long count = 0;
    bool any = false;
    for (const Node* n : nodes) {
        if (!n->row) continue;
        any = true;
        vb::Variant v = value(*n, member, field);
        if (v.isNull() || v.isEmpty()) continue;
        switch (fn) {
            case FunctionKind::Sum:
                if (v.isString()) v = vb::Variant(vb::CDbl(v));
                result = result + v;
                break;
            case FunctionKind::Count:
                ++count;
                break;
            case FunctionKind::Min:
                if (result.isNull() || vb::Variant::Compare(v, result) < 0) result = v;
                break;
            case FunctionKind::Max:
                if (result.isNull() || vb::Variant::Compare(v, result) > 0) result = v;
                break;
        }
    }
    // No rows to test the binding on: the field must still exist in the level's columns.
    if (!any && (!source_ || (columnsAt_[depth] && !known(depth, field) && !known(0, field))))
        missingField(member, field);
    if (fn == FunctionKind::Count) return vb::Variant::Long(int32_t(count));
    return result;
}

}  // namespace report::detail
