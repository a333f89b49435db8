#pragma once
// What a SELECT statement selects from and what each select-list item is (internal): the
// tables of its FROM clause as written (for Jet's "table.column" names of duplicate columns and
// for the row identity of updates), and a type for computed columns, which SQLite leaves untyped.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ado/detail/SqlLexer.h"
#include "ado/detail/TypeSpec.h"

namespace ado::detail {

struct FromEntry {
    std::string table;  // table or view as written; empty for a subquery
    std::string alias;  // as written; empty when none
    const std::string& written() const { return alias.empty() ? table : alias; }
};

struct SelectItem {
    enum Kind { Star, TableStar, Expr } kind = Expr;
    std::string qualifier;      // t of t.* or t.col
    std::string column;         // set when the item is a plain column reference
    size_t begin = 0, end = 0;  // the expression's nodes in SelectShape::nodes
};

struct SelectShape {
    bool ok = false;  // a plain SELECT whose list and FROM clause were understood
    bool distinct = false, grouped = false, compound = false, aggregate = false;
    size_t fromPos = 0;  // index of the top-level FROM (nodes.size() when none)
    std::vector<FromEntry> from;
    std::vector<SelectItem> items;
    NodeList nodes;
};

SelectShape analyzeSelect(std::string_view sqliteText);

// The type of SUM over a column of type `t`: Long over whole numbers, Double over Single, Double
// and other known types, the column's own for Currency and Decimal; unknown when `t` is.
TypeSpec sumType(const TypeSpec& t);

// Finds the declared type of a column named in an expression; qualifier may be empty.
using ColumnTypeLookup =
    std::function<TypeSpec(const std::string& qualifier, const std::string& column)>;

// The type of the expression nodes[begin, end): aggregates over a column take the column's type
// (SUM of a DOUBLE is a Double, COUNT a Long), literals their own, arithmetic the wider operand,
// the VB conversion and text functions their result. Unknown (type 0) where nothing applies.
TypeSpec inferType(const NodeList& nodes, size_t begin, size_t end, const ColumnTypeLookup& lookup);

}  // namespace ado::detail
