/*
 * Reads the token tree of a SELECT in SQLite's dialect twice over: once for its shape and once for
 * the types of its expressions. analyzeSelect cuts the select list into items, strips their
 * aliases and has parseFrom collect the tables. An item is a range of indexes into the node list
 * kept in the shape, and such a range is what inferType takes. Inference then splits the range at
 * its operators, descends into parentheses and calls, and asks the caller's lookup for the type of
 * each column it reaches. A type that cannot be told stays unknown and passes upwards as such.
 */
#include "ado/detail/SelectShape.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "ado/Enums.h"
#include "ado/detail/JetSql.h"
#include "ado/detail/Names.h"

namespace ado::detail {

namespace {

// The words that end a select list without FROM, or the FROM clause itself. The scan sees one
// level of the tree, so a WHERE inside a parenthesised subquery does not end the outer clause.
bool isClauseEnd(const Node& n) {
    static const char* const words[] = {"where", "group",     "order",  "having", "limit",
                                        "union", "intersect", "except", "window"};
    for (const char* w : words)
        if (n.isWord(w)) return true;
    return n.kind == TokKind::Semi;
}

// Serves two purposes in parseFrom: these words are stepped over between tables, and they are
// refused as an alias. Without the second, "a left join b" would give table a the alias "left".
// Clause ends count too, so that a word such as "where" is not taken for an alias either.
bool isJoinWord(const Node& n) {
    static const char* const words[] = {"join",  "inner", "left",    "right", "full",
                                        "outer", "cross", "natural", "on",    "using",
                                        "as",    "not",   "indexed"};
    for (const char* w : words)
        if (n.isWord(w)) return true;
    return isClauseEnd(n);
}

bool isAggregateName(std::string_view name) {
    return iequals(name, "sum") || iequals(name, "count") || iequals(name, "min") ||
           iequals(name, "max") || iequals(name, "avg") || iequals(name, "total") ||
           iequals(name, "group_concat");
}

// Looks for an aggregate call in [b, e), at any depth of parentheses. The name must be directly
// followed by a group, so a column called count does not match, and a name after a dot is a column
// of a table.
bool containsAggregate(const NodeList& list, size_t b, size_t e) {
    for (size_t i = b; i < e && i < list.size(); ++i) {
        const Node& n = list[i];
        if (n.kind == TokKind::Word && i + 1 < list.size() && list[i + 1].kind == TokKind::Group &&
            isAggregateName(n.text) && !(i > 0 && list[i - 1].kind == TokKind::Dot))
            return true;
        // The aggregates of a nested SELECT belong to that SELECT and do not make the outer one an
        // aggregate query.
        if (n.kind == TokKind::Group && !(n.kids.size() > 0 && n.kids[0].isWord("select")) &&
            containsAggregate(n.kids, 0, n.kids.size()))
            return true;
    }
    return false;
}

// Appends the tables in [b, e) to `out` in the order written. `ok` is only ever cleared here, so
// the caller sets it to true first; entries are still added after it is cleared.
void parseFrom(const NodeList& list, size_t b, size_t e, std::vector<FromEntry>& out, bool& ok) {
    size_t i = b;
    while (i < e) {
        const Node& n = list[i];
        if (n.kind == TokKind::Comma || isJoinWord(n)) {
            if (n.isWord("on")) {  // skip the join condition
                ++i;
                // The condition runs to the next comma or join word. "not" and "as" are join words
                // that can stand inside a condition, so they do not end it: in "on not a.x = b.x
                // join c" the skip stops at "join".
                while (i < e && list[i].kind != TokKind::Comma &&
                       !(list[i].kind == TokKind::Word && isJoinWord(list[i]) &&
                         !list[i].isWord("not") && !list[i].isWord("as")))
                    ++i;
                continue;
            }
            // Steps over the word and the column group after it, which would otherwise be read as
            // a parenthesised join.
            if (n.isWord("using") && i + 1 < e) {
                i += 2;
                continue;
            }
            ++i;
            continue;
        }
        FromEntry entry;
        if (n.kind == TokKind::Group) {
            if (!n.kids.empty() && n.kids[0].isWord("select")) {
                ++i;  // a subquery: its columns are not attributed
                entry.table.clear();
            } else {
                // A parenthesised join: its tables join the same flat list, as if the parentheses
                // were not there.
                parseFrom(n.kids, 0, n.kids.size(), out, ok);
                ++i;
                continue;
            }
        } else if (n.isNameLike()) {
            entry.table = n.text;
            ++i;
            // The last part of a dotted name wins: main.Orders gives Orders.
            while (i + 1 < e && list[i].kind == TokKind::Dot && list[i + 1].isNameLike()) {
                entry.table = list[i + 1].text;  // schema.table
                i += 2;
            }
            if (i < e && list[i].kind == TokKind::Group) {  // a table-valued function
                ok = false;
                ++i;
            }
        } else {
            ok = false;
            ++i;
            continue;
        }
        if (i < e && list[i].isWord("as")) ++i;
        if (i < e && list[i].isNameLike() &&
            !(list[i].kind == TokKind::Word && isJoinWord(list[i]))) {
            entry.alias = list[i].text;
            ++i;
        }
        // A subquery arrives here with no table name. It is listed with its alias, but the shape
        // as a whole is no longer ok.
        if (entry.table.empty()) ok = false;
        out.push_back(std::move(entry));
    }
}

}  // namespace

// Text that does not parse, or does not begin with SELECT, returns early, before any item is
// recorded. Trailing semicolons are removed from the shape's own node list, so the indexes stored
// below fit the list the caller receives.
SelectShape analyzeSelect(std::string_view sqliteText) {
    SelectShape shape;
    if (!parseSql(sqliteText, shape.nodes)) return shape;
    NodeList& list = shape.nodes;
    while (!list.empty() && list.back().kind == TokKind::Semi) list.pop_back();
    if (list.empty() || !list[0].isWord("select")) return shape;
    size_t i = 1;
    if (i < list.size() && (list[i].isWord("distinct") || list[i].isWord("all"))) {
        shape.distinct = list[i].isWord("distinct");
        ++i;
    }
    // The list's size stands for "no FROM". The first FROM at this level counts; those of
    // subqueries lie inside groups, and those of later arms of a UNION come after it.
    shape.fromPos = list.size();
    for (size_t k = i; k < list.size(); ++k) {
        if (list[k].isWord("from") && shape.fromPos == list.size()) shape.fromPos = k;
        if (list[k].isWord("group")) shape.grouped = true;
        if (list[k].isWord("union") || list[k].isWord("except") || list[k].isWord("intersect"))
            shape.compound = true;
    }
    size_t listEnd = shape.fromPos;
    // Without FROM the select list runs to the first clause word, as in "select 1 where x", or to
    // the end of the text.
    if (listEnd == list.size()) {
        for (size_t k = i; k < list.size(); ++k)
            if (isClauseEnd(list[k])) {
                listEnd = k;
                break;
            }
    }
    // The select list, item by item.
    size_t start = i;
    // The pass with k == listEnd closes the last item, which no comma follows. list[k] is not read
    // in that pass, as listEnd may be the list's size.
    for (size_t k = i; k <= listEnd; ++k) {
        if (k < listEnd && list[k].kind != TokKind::Comma) continue;
        SelectItem item;
        item.begin = start;
        item.end = k;
        size_t n = item.end - item.begin;
        // The alias is cut off the range, so that item.end bounds the expression alone. "T.X as Y"
        // has five nodes; removing two leaves the three of T.X, which the tests below then
        // recognise as a qualified column.
        if (n >= 2 && list[item.end - 2].isWord("as")) {
            item.end -= 2;
        } else if (n >= 2 && list[item.end - 1].isNameLike() &&
                   list[item.end - 2].kind != TokKind::Dot &&
                   !(list[item.end - 1].kind == TokKind::Word && isJoinWord(list[item.end - 1])) &&
                   (list[item.end - 2].isNameLike() || list[item.end - 2].kind == TokKind::Group ||
                    list[item.end - 2].kind == TokKind::Number ||
                    list[item.end - 2].kind == TokKind::String)) {
            item.end -= 1;  // alias without AS
        } else if (n >= 2 && list[item.end - 1].kind == TokKind::String &&
                   list[item.end - 2].isWord("as")) {
            item.end -= 2;
        }
        // Counted again, since the alias may be gone. An item that matches none of the forms below
        // keeps its range but gets no column name.
        size_t m = item.end - item.begin;
        const Node* a = m > 0 ? &list[item.begin] : nullptr;
        if (m == 1 && a->isOp("*")) {
            item.kind = SelectItem::Star;
        } else if (m == 3 && a->isNameLike() && list[item.begin + 1].kind == TokKind::Dot &&
                   list[item.begin + 2].isOp("*")) {
            item.kind = SelectItem::TableStar;
            item.qualifier = a->text;
        } else if (m == 1 && a->isNameLike()) {
            item.column = a->text;
        } else if (m == 3 && a->isNameLike() && list[item.begin + 1].kind == TokKind::Dot &&
                   list[item.begin + 2].isNameLike()) {
            item.qualifier = a->text;
            item.column = list[item.begin + 2].text;
        }
        if (containsAggregate(list, item.begin, item.end)) shape.aggregate = true;
        shape.items.push_back(item);
        start = k + 1;
    }
    bool ok = true;
    if (shape.fromPos < list.size()) {
        size_t e = shape.fromPos + 1;
        while (e < list.size() && !isClauseEnd(list[e])) ++e;
        parseFrom(list, shape.fromPos + 1, e, shape.from, ok);
    }
    shape.ok = ok && !shape.items.empty();
    return shape;
}

namespace {

// The wider type wins, in the order of the tests. Single is the exception: with a Long or Currency
// it becomes Double, while with a SmallInt it stays Single. Two Bytes fall through to SmallInt.
int numericCombine(int a, int b) {
    if (a == adNumeric || b == adNumeric || a == adDecimal || b == adDecimal) return adNumeric;
    if (a == adDouble || b == adDouble) return adDouble;
    if (a == adSingle || b == adSingle) {
        int other = a == adSingle ? b : a;
        return (other == adInteger || other == adCurrency) ? adDouble : adSingle;
    }
    if (a == adCurrency || b == adCurrency) return adCurrency;
    if (a == adDate || b == adDate) return adDate;
    if (a == adInteger || b == adInteger) return adInteger;
    return adSmallInt;
}

TypeSpec make(int type, long size = 0) {
    TypeSpec t;
    t.type = type;
    t.size = size;
    return t;
}

TypeSpec textType() {
    return make(adVarWChar, 255);
}

// The type of `a op b`; unknown as soon as one side is. Text with "+" is a concatenation, while
// any other arithmetic on text gives Double. Division gives Double even for two integers, except
// that Numeric stays Numeric. Booleans count as SmallInt.
TypeSpec combine(const TypeSpec& a, const TypeSpec& b, const std::string& op) {
    if (!a.known() || !b.known()) return {};
    if (op == "||") return textType();
    if (isTextType(a.type) || isTextType(b.type)) return op == "+" ? textType() : make(adDouble);
    if (op == "/") {
        int t = numericCombine(a.type, b.type);
        return make(t == adNumeric ? adNumeric : adDouble);
    }
    TypeSpec t = make(numericCombine(a.type == adBoolean ? adSmallInt : a.type,
                                     b.type == adBoolean ? adSmallInt : b.type));
    if (t.type == adNumeric) {
        // A Numeric result takes the larger of the two scales: 2 and 4 give 4.
        t.precision = 28;
        t.scale = std::max(a.scale, b.scale);
    }
    return t;
}

// Works on one level of the tree; a group or an argument list gets an Inference of its own over
// its kids. It holds references, so it must not outlive the nodes or the lookup.
struct Inference {
    const NodeList& nodes;
    const ColumnTypeLookup& lookup;

    // The half-open ranges between the commas of a call. "(a, b + 1)" gives (0, 1) and (2, 5).
    // Empty parentheses give one empty range, which infer reports as unknown.
    std::vector<std::pair<size_t, size_t>> arguments(const Node& group) const {
        std::vector<std::pair<size_t, size_t>> out;
        size_t s = 0;
        for (size_t k = 0; k <= group.kids.size(); ++k) {
            if (k == group.kids.size() || group.kids[k].kind == TokKind::Comma) {
                out.emplace_back(s, k);
                s = k + 1;
            }
        }
        return out;
    }

    // The result type of a call by its name in lower case. A missing argument is unknown rather
    // than an error, and a name not listed here gives unknown.
    TypeSpec callType(const std::string& fname, const Node& group) const {
        Inference inner{group.kids, lookup};
        auto args = arguments(group);
        auto arg = [&](size_t k) -> TypeSpec {
            if (k >= args.size()) return {};
            return inner.infer(args[k].first, args[k].second);
        };
        std::string f = lowerName(fname);
        if (f == "count") return make(adInteger);
        if (f == "sum") return sumType(arg(0));
        if (f == "avg") {
            TypeSpec t = arg(0);
            if (t.type == adCurrency || t.type == adNumeric) return t;
            return make(adDouble);
        }
        if (f == "total") return make(adDouble);
        // With one argument the type is that argument's own. With more, the first two are combined
        // as for "+", so two texts stay text.
        if (f == "min" || f == "max")
            return args.size() == 1 ? arg(0) : combine(arg(0), arg(1), "+");
        if (f == "vb_cdbl" || f == "vb_val") return make(adDouble);
        if (f == "vb_csng") return make(adSingle);
        if (f == "vb_clng" || f == "vb_len" || f == "vb_instr" || f == "length")
            return make(adInteger);
        if (f == "vb_cint" || f == "vb_asc" || f == "vb_year" || f == "vb_month" || f == "vb_day" ||
            f == "vb_sgn" || f == "vb_cmp")
            return make(adSmallInt);
        if (f == "vb_cbyte") return make(adUnsignedTinyInt);
        if (f == "vb_ccur") return make(adCurrency);
        if (f == "vb_cdec") {
            TypeSpec t = make(adNumeric);
            t.precision = 28;
            return t;
        }
        if (f == "vb_cbool" || f == "vb_isnull" || f == "vb_isnumeric") return make(adBoolean);
        if (f == "vb_cdate" || f == "vb_now" || f == "vb_date") return make(adDate);
        if (isTextFunction(f) || f == "upper" || f == "lower" || f == "substr" || f == "replace" ||
            f == "trim" || f == "ltrim" || f == "rtrim" || f == "printf" || f == "format")
            return textType();
        if (f == "group_concat") return make(adLongVarWChar);
        if (f == "vb_int" || f == "vb_fix" || f == "abs" || f == "vb_round") return arg(0);
        if (f == "round") return make(adDouble);
        // The second argument decides; the third is asked only when the second has no known type,
        // as in iif(x, null, 5).
        if (f == "iif") {
            TypeSpec t = arg(1);
            return t.known() ? t : arg(2);
        }
        if (f == "vb_nz" || f == "coalesce" || f == "ifnull") {
            for (size_t k = 0; k < args.size(); ++k) {
                TypeSpec t = arg(k);
                if (t.known()) return t;
            }
            return {};
        }
        if (f == "vb_add") return combine(arg(0), arg(1), "+");
        return {};
    }

    // The type of the expression in [b, e), unknown for an empty range. The order of the tests
    // matters: operators are split first, so the forms after them see a single operand.
    TypeSpec infer(size_t b, size_t e) const {
        if (b >= e) return {};
        if (e - b == 1 && nodes[b].kind == TokKind::Group)
            return Inference{nodes[b].kids, lookup}.infer(0, nodes[b].kids.size());
        // Lowest precedence first: || then + - then * / %.
        for (const char* const* level : {kConcatOps, kAddOps, kMulOps}) {
            // Searching from the right makes equal operators group to the left: "a - b + c" splits
            // at "+", into "a - b" and "c". k stops above b, so a leading sign is not taken for a
            // binary operator.
            for (size_t k = e - 1; k > b; --k) {
                const Node& n = nodes[k];
                if (n.kind != TokKind::Op) continue;
                bool match = false;
                for (const char* const* op = level; *op; ++op) match = match || n.text == *op;
                if (!match) continue;
                const Node& prev = nodes[k - 1];
                // After another operator this one is a sign. In "a * -b" the "-" is passed over,
                // and the split falls at "*" on the next level.
                bool binary = prev.kind != TokKind::Op;
                if (!binary) continue;
                return combine(infer(b, k), infer(k + 1, e), n.text);
            }
        }
        const Node& first = nodes[b];
        if ((first.isOp("-") || first.isOp("+")) && e - b >= 2) return infer(b + 1, e);
        if (e - b == 1) {
            switch (first.kind) {
                case TokKind::Number: {
                    const std::string& t = first.text;
                    // 2.5 and 1e3 are Double, 40000 fits a Long, and 3000000000 is beyond 32 bits
                    // and so becomes Double. errno is cleared first because strtoll sets it only
                    // on overflow and never resets it.
                    if (t.find_first_of(".eE") != std::string::npos) return make(adDouble);
                    errno = 0;
                    long long v = std::strtoll(t.c_str(), nullptr, 10);
                    if (errno == 0 && v >= INT32_MIN && v <= INT32_MAX) return make(adInteger);
                    return make(adDouble);
                }
                case TokKind::String:
                    return textType();
                case TokKind::Word:
                case TokKind::Name:
                    // NULL has no type of its own, which lets coalesce and iif go on to their next
                    // argument.
                    if (first.isWord("null")) return {};
                    return lookup ? lookup({}, first.text) : TypeSpec{};
                default:
                    return {};
            }
        }
        if (e - b == 2 && first.kind == TokKind::Word && nodes[b + 1].kind == TokKind::Group)
            return callType(first.text, nodes[b + 1]);
        if (e - b == 3 && first.isNameLike() && nodes[b + 1].kind == TokKind::Dot &&
            nodes[b + 2].isNameLike())
            return lookup ? lookup(first.text, nodes[b + 2].text) : TypeSpec{};
        if (first.isWord("case")) {
            // The first THEN gives the type, its value ending at the next WHEN, ELSE or END. "case
            // when x then 'a' else 'b' end" is typed by 'a'.
            for (size_t k = b; k < e; ++k) {
                if (!nodes[k].isWord("then")) continue;
                size_t s = k + 1, t = s;
                while (t < e && !nodes[t].isWord("when") && !nodes[t].isWord("else") &&
                       !nodes[t].isWord("end"))
                    ++t;
                return infer(s, t);
            }
        }
        if (e - b == 2 && first.isWord("cast") && nodes[b + 1].kind == TokKind::Group) {
            const NodeList& kids = nodes[b + 1].kids;
            for (size_t k = 0; k < kids.size(); ++k)
                if (kids[k].isWord("as"))
                    return typeFromDecl(renderRange(kids, k + 1, kids.size()));
        }
        return {};
    }

    // Each list ends in nullptr, which stops the loop over a level's operators, as the lists
    // differ in length.
    static constexpr const char* kConcatOps[] = {"||", nullptr};
    static constexpr const char* kAddOps[] = {"+", "-", nullptr};
    static constexpr const char* kMulOps[] = {"*", "/", "%", nullptr};
};

}  // namespace

// Sums of the small integer types and Booleans widen to Long, and Single to Double. Currency and
// Numeric come back unchanged, with their precision and scale. Any other known type, text
// included, sums as Double.
TypeSpec sumType(const TypeSpec& t) {
    switch (t.type) {
        case adSmallInt:
        case adInteger:
        case adUnsignedTinyInt:
        case adBoolean:
            return make(adInteger);
        case adSingle:
        case adDouble:
            return make(adDouble);
        case adCurrency:
        case adNumeric:
            return t;
        default:
            return t.known() ? make(adDouble) : TypeSpec{};
    }
}

// `lookup` may be empty; column names then have an unknown type, while literals and calls with a
// fixed result are still typed.
TypeSpec inferType(const NodeList& nodes, size_t begin, size_t end,
                   const ColumnTypeLookup& lookup) {
    return Inference{nodes, lookup}.infer(begin, end);
}

}  // namespace ado::detail
