/*
 * Turns a parsed SHAPE command into row stores, bottom up. Runner::run obtains the rows of a
 * level, from a query or from a nested command by recursion, then passes them through append and
 * then group when the command asks for them. Both stages build a new store and leave their input's
 * rows where they are, because chapters hold plain pointers to those rows together with shared
 * ownership of their store. Matching in both rests on the text keys that keyOf builds. Grouping is
 * separate from Runner so that a caller can form group rows without running a whole command.
 */
#include "ado/detail/Shape.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "ado/Connection.h"
#include "ado/Enums.h"
#include "ado/Recordset.h"
#include "ado/detail/Database.h"
#include "ado/detail/FieldType.h"
#include "ado/detail/RowStore.h"
#include "ado/detail/SelectShape.h"
#include "ado/detail/ShapeParser.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace ado::detail {

long fieldAttributes(const ColumnInfo& c);

namespace {

using vb::Variant;
using RowList = std::vector<Row*>;

// Appends the canonical form of `v` to `key`: texts without regard to case, numbers by value
// whatever their kind (1 and 1.0 are one key), dates by their serial. False for Null and
// anything else that equals nothing.
bool keyPart(const Variant& v, std::string& key) {
    // The longest output is a %.17g number of about 24 characters plus its one-letter prefix, so
    // 40 bytes are enough.
    char buf[40];
    auto number = [&](double d) {
        // Whole numbers below 9e15 are printed without exponent or fraction, so 1 and 1.0 both
        // give n1, while 2.5 gives n2.5. The 17 digits of the other branch keep distinct doubles
        // distinct.
        if (std::nearbyint(d) == d && std::fabs(d) < 9e15)
            std::snprintf(buf, sizeof buf, "n%.0f", d);
        else
            std::snprintf(buf, sizeof buf, "n%.17g", d);
        key += buf;
    };
    switch (v.type()) {
        case vb::VarType::String:
            // The prefixes s, d and n keep kinds apart: the text '1' gives s1 and never meets the
            // number 1, which gives n1.
            key += 's';
            key += vb::LCase(v.asString());
            break;
        case vb::VarType::Date:
            std::snprintf(buf, sizeof buf, "d%.17g", vb::CDbl(v));
            key += buf;
            break;
        case vb::VarType::Byte:
        case vb::VarType::Integer:
        case vb::VarType::Long:
        case vb::VarType::Boolean:
        case vb::VarType::Single:
        case vb::VarType::Double:
        case vb::VarType::Currency:
        case vb::VarType::Decimal:
            number(vb::CDbl(v));
            break;
        default:
            return false;
    }
    // The separator ends each part, so the text pairs (ab, c) and (a, bc) give different keys.
    key += '\x1f';
    return true;
}

// The key of `row` over `columns`; false when a part relates to nothing. With `nullsGroup`
// Null is a value of its own, as GROUP BY treats it.
bool keyOf(const Row& row, const std::vector<int>& columns, bool nullsGroup, std::string& key) {
    // The buffer is reused from row to row, so it is emptied first. After a false return it may
    // hold the parts built so far and must not be used for a lookup.
    key.clear();
    for (int c : columns) {
        const size_t i = static_cast<size_t>(c);
        if (row.isNull(i)) {
            if (!nullsGroup) return false;
            // This marker starts with none of the prefixes of keyPart, so a Null does not fall
            // together with an empty text, whose part is s and the separator.
            key += "\x01\x1f";
        } else if (!keyPart(row.get(i), key)) {
            return false;
        }
    }
    return true;
}

// A column of a shaped level: read only, of no base table.
ColumnInfo shapedColumn(ColumnInfo c) {
    c.baseTable.clear();
    c.baseColumn.clear();
    c.table = -1;
    c.key = false;
    c.autoIncrement = false;
    c.hidden = false;
    c.checkWidth = false;
    // Computed last, so that the attributes are derived from the flags as reset above and not from
    // those of the source column.
    c.attributes = fieldAttributes(c);
    return c;
}

ColumnInfo chapterColumn(const std::string& name) {
    ColumnInfo c;
    c.name = name;
    c.spec.type = adChapter;
    c.nullable = false;
    c.checkWidth = false;
    c.attributes = fieldAttributes(c);
    return c;
}

// Wraps a list of rows as a field value. The entries of `rows` point into `store`, so the chapter
// shares ownership of both; the pointers hold only while the store keeps its rows in place.
Variant chapterValue(const std::shared_ptr<RowStore>& store,
                     const std::shared_ptr<const RowList>& rows, const std::string& source) {
    auto chapter = std::make_shared<Chapter>();
    chapter->store = store;
    chapter->rows = rows;
    chapter->source = source;
    return Variant(vb::ObjectPtr(std::move(chapter)));
}

// SUM over the rows' values of one column, exact in Decimal (10.1 + 20.2 is 30.3) and typed as
// the database types SUM over that column; Null when every value is Null.
Variant sum(const RowList& rows, int column, const TypeSpec& type, const std::string& name) {
    vb::Decimal total = vb::Decimal::fromInt(0);
    bool any = false;
    for (const Row* r : rows) {
        const size_t i = static_cast<size_t>(column);
        // Nulls are left out instead of counting as zero: 5, Null and 7 give 12, and only a column
        // without any value gives Null.
        if (r->isNull(i)) continue;
        total = total + vb::CDec(r->get(i));
        any = true;
    }
    if (!any) return Variant::Null();
    return coerceValue(type, false, name, Variant(total));
}

// The column of `store` that a clause names; Err 3265 when the rows lack it.
int column(const RowStore& store, const std::string& name, const std::string& clause,
           const std::string& level) {
    const int i = store.find(name);
    if (i < 0)
        throw vb::Err(adErrItemNotFound,
                      "SHAPE command: " + clause + " names the column '" + name +
                          "', which the rows of '" + level + "' do not have.",
                      "ado");
    return i;
}

// Evaluates one command tree over a single connection. Run and level call each other, one round
// per nested SHAPE.
class Runner {
  public:
    explicit Runner(const std::shared_ptr<Connection>& connection) : connection_(connection) {}

    std::shared_ptr<RowStore> run(const ShapeCommand& cmd) {
        std::shared_ptr<RowStore> rows = level(cmd.table);
        const std::string& name = cmd.alias.empty() ? cmd.table.text : cmd.alias;
        // APPEND comes before COMPUTE, so the grouped rows already carry their chapter fields and
        // the chapter of a group row leads to them.
        if (!cmd.appends.empty()) rows = append(rows, cmd.appends, name);
        if (cmd.compute) rows = group(rows, *cmd.compute, cmd.table.text, name);
        return rows;
    }

  private:
    std::shared_ptr<RowStore> level(const ShapeTable& t) {
        if (t.shape) return run(*t.shape);
        // Only queries: a statement that changes data is refused before it runs.
        if (isShapeCommand(t.sql) || !connection_->database().plan(t.sql)->rows)
            throw vb::Err(adErrInvalidArgument,
                          "SHAPE command: {" + t.sql + "} is no query: it returns no rows.", "ado");
        Recordset rs;
        rs.openQuery(connection_, t.sql, {}, adCmdText, false);
        // The store is held by shared pointer, so it outlives the local recordset that filled it.
        return rs.rowStore();
    }

    // The parent's fields followed by one chapter field per APPEND item.
    std::shared_ptr<RowStore> append(const std::shared_ptr<RowStore>& parent,
                                     const std::vector<ShapeAppend>& appends,
                                     const std::string& parentName) {
        // What one APPEND item needs while the parent rows are walked: the parent's side of the
        // relation, and the child rows listed under the key they must match.
        struct Link {
            std::vector<int> parentColumns;
            std::unordered_map<std::string, std::shared_ptr<RowList>> related;
            std::shared_ptr<RowStore> child;
            std::string source;
        };
        auto out = std::make_shared<RowStore>();
        const size_t n = parent->fieldCount;
        // Only the first fieldCount columns are carried over, which makes n the index of the first
        // chapter field.
        for (size_t i = 0; i < n; ++i) out->columns.push_back(shapedColumn(parent->columns[i]));
        std::vector<Link> links(appends.size());
        std::string key;
        for (size_t a = 0; a < appends.size(); ++a) {
            const ShapeAppend& item = appends[a];
            Link& link = links[a];
            link.child = level(item.child);
            link.source = item.child.text;
            const std::string& childName = item.alias.empty() ? item.child.text : item.alias;
            std::vector<int> childColumns;
            for (const ShapeRelation& r : item.relations) {
                link.parentColumns.push_back(column(*parent, r.parentColumn, "RELATE", parentName));
                childColumns.push_back(column(*link.child, r.childColumn, "RELATE", childName));
            }
            // The child rows by their relation key, once, in the order the child query gave them.
            for (Row& row : link.child->rows) {
                // Parent and child keys are built in the order of the RELATE pairs, so part k of
                // one is compared with part k of the other. Child rows with a Null in any part are
                // not listed at all.
                if (row.removed || !keyOf(row, childColumns, false, key)) continue;
                auto& slot = link.related[key];
                if (!slot) slot = std::make_shared<RowList>();
                slot->push_back(&row);
            }
            out->columns.push_back(chapterColumn(item.chapter));
        }
        out->fieldCount = out->columns.size();
        // One empty list shared by all parent rows without a match; they still get a chapter, just
        // one with no rows.
        const auto none = std::make_shared<const RowList>();
        for (const Row& row : parent->rows) {
            if (row.removed) continue;
            Row& r = out->addRow();
            for (size_t i = 0; i < n; ++i) r.set(i, row.get(i));
            for (size_t a = 0; a < links.size(); ++a) {
                const Link& link = links[a];
                std::shared_ptr<const RowList> rows = none;
                if (keyOf(row, link.parentColumns, false, key)) {
                    auto it = link.related.find(key);
                    // Parent rows with equal keys share the same list, so nothing is copied per
                    // parent.
                    if (it != link.related.end()) rows = it->second;
                }
                // Chapters follow the parent's fields in APPEND order: with 3 parent fields and 2
                // items they are fields 3 and 4.
                r.set(n + a, chapterValue(link.child, rows, link.source));
            }
        }
        // Names are indexed once all columns are in place; an enclosing APPEND or a COMPUTE looks
        // its columns up by name in this store.
        out->indexNames();
        return out;
    }

    // One row per distinct BY combination, in the order the rows first show it.
    std::shared_ptr<RowStore> group(const std::shared_ptr<RowStore>& input,
                                    const ShapeCompute& compute, const std::string& source,
                                    const std::string& name) {
        const Grouping grouping(*input, compute, name);
        auto out = std::make_shared<RowStore>();
        out->columns = grouping.columns();
        out->fieldCount = out->columns.size();

        std::unordered_map<std::string, size_t> index;
        std::vector<std::shared_ptr<RowList>> members;
        std::string key;
        for (Row& row : input->rows) {
            if (row.removed) continue;
            // Without a BY list the key is empty for every row, so all rows form one group. An
            // input without rows gives no group row at all.
            grouping.key(row, key);
            // The emplace changes nothing when the key exists, so `it` gives the group's position
            // either way. BY values A, B, a give positions 0, 1, 0.
            auto [it, added] = index.emplace(key, members.size());
            if (added) members.push_back(std::make_shared<RowList>());
            members[it->second]->push_back(&row);
        }
        // Each list was created together with its first row, which meets the requirement of fill
        // that a group is not empty.
        for (const auto& rows : members) grouping.fill(out->addRow(), input, rows, source);
        out->indexNames();
        return out;
    }

    std::shared_ptr<Connection> connection_;
};

}  // namespace

// Resolves all names to column indexes up front, so a missing column fails before any row is
// grouped. The column order set here is the one fill writes by: with 2 sums and 1 BY column, the
// chapter is 0, the sums 1 and 2, the BY column 3.
Grouping::Grouping(const RowStore& input, const ShapeCompute& compute, const std::string& level) {
    for (const std::string& b : compute.by) by_.push_back(column(input, b, "BY", level));
    for (const ShapeAggregate& a : compute.aggregates) {
        summed_.push_back(column(input, a.column, a.function, level));
        names_.push_back(a.name);
    }
    columns_.push_back(chapterColumn(compute.chapter));
    for (size_t k = 0; k < summed_.size(); ++k) {
        ColumnInfo c;
        c.name = names_[k];
        c.spec = sumType(input.columns[static_cast<size_t>(summed_[k])].spec);
        // A sum whose type cannot be told from its column is delivered as Double, since
        // coerceValue needs a type to convert to.
        if (!c.spec.known()) c.spec.type = adDouble;
        columns_.push_back(shapedColumn(std::move(c)));
    }
    for (int b : by_) columns_.push_back(shapedColumn(input.columns[static_cast<size_t>(b)]));
}

void Grouping::key(const Row& row, std::string& out) const {
    keyOf(row, by_, true, out);
}

// `rows` must hold at least one row, because the BY values are read from its front.
void Grouping::fill(Row& out, const std::shared_ptr<RowStore>& store,
                    const std::shared_ptr<const std::vector<Row*>>& rows,
                    const std::string& source) const {
    out.set(0, chapterValue(store, rows, source));
    const size_t sums = summed_.size();
    for (size_t k = 0; k < sums; ++k)
        out.set(1 + k, sum(*rows, summed_[k], columns_[1 + k].spec, names_[k]));
    // Members of a group may differ in spelling, as Rome and ROME do; the group row shows the
    // spelling of the first.
    const Row& first = *rows->front();
    for (size_t k = 0; k < by_.size(); ++k)
        out.set(1 + sums + k, first.get(static_cast<size_t>(by_[k])));
}

std::shared_ptr<RowStore> runShape(const std::shared_ptr<Connection>& connection,
                                   std::string_view text) {
    // The whole text is parsed before the first query runs, so a syntax error costs no database
    // work.
    std::unique_ptr<ShapeCommand> cmd = parseShape(text);
    return Runner(connection).run(*cmd);
}

}  // namespace ado::detail
