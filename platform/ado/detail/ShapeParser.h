#pragma once
// The data-shaping command language (internal): hierarchical recordsets described in one text.
//
//   SHAPE {parent select} [AS] alias
//       APPEND ({child select} [AS] alias RELATE parentcol TO childcol [, ...]) [AS] chapter [,
//       ...] COMPUTE alias [, SUM(alias.col) [AS] name ...] [BY col [, ...]]
//
// A table expression is a {Jet select} or a parenthesised SHAPE command, so levels nest. APPEND
// adds a chapter field per item; COMPUTE groups the rows (the result of the APPENDs, when both are
// given) by the BY columns. Names are bare or quoted with '', ``, "" or []; keywords are read
// without regard to case.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ado::detail {

struct ShapeCommand;

struct ShapeTable {
    std::string sql;                      // the Jet select between the braces; empty for a SHAPE
    std::unique_ptr<ShapeCommand> shape;  // a parenthesised SHAPE command
    std::string text;                     // as written, for the Source of its chapters
};

struct ShapeRelation {
    std::string parentColumn;
    std::string childColumn;
};

struct ShapeAppend {
    ShapeTable child;
    std::string alias;
    std::vector<ShapeRelation> relations;
    std::string chapter;  // the chapter field's name: as given, else the child's alias
};

struct ShapeAggregate {
    std::string function;  // upper case
    std::string column;
    std::string name;
};

struct ShapeCompute {
    std::string chapter;  // the alias of the rows being grouped; the group rows' chapter field
    std::vector<ShapeAggregate> aggregates;
    std::vector<std::string> by;
};

struct ShapeCommand {
    ShapeTable table;
    std::string alias;
    std::vector<ShapeAppend> appends;
    std::unique_ptr<ShapeCompute> compute;
};

// True when the text's first word is SHAPE.
bool isShapeCommand(std::string_view text);

// vb::Err (adErrCommandSyntax) naming the place and what was expected, for a text that does not
// follow the grammar or uses an aggregate other than SUM.
std::unique_ptr<ShapeCommand> parseShape(std::string_view text);

}  // namespace ado::detail
