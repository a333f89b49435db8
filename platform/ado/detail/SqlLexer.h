#pragma once
// Statement text as a tree of tokens: every parenthesised part is one node holding its own list.
// The Jet rewriter and the select-list analysis both work on it (internal).

#include <string>
#include <string_view>
#include <vector>

namespace ado::detail {

enum class TokKind {
    Word,    // name or keyword as written (may end in '$', as Jet function names do)
    Name,    // [bracketed] or `quoted` name; text is the bare name
    String,  // text literal; text is the value (Jet's "..." literals too, and #dates# as ISO)
    Number,
    Param,  // ?
    Op,     // operators and any other punctuation
    Group,  // ( ... ): the node's kids hold the inside
    Comma,
    Dot,
    Semi,
};

struct Node {
    TokKind kind = TokKind::Op;
    std::string text;
    std::vector<Node> kids;

    bool isWord(std::string_view w) const;  // a Word equal to w without regard to case
    bool isOp(std::string_view op) const { return kind == TokKind::Op && text == op; }
    bool isNameLike() const { return kind == TokKind::Word || kind == TokKind::Name; }
};
using NodeList = std::vector<Node>;

Node makeWord(std::string text);
Node makeOp(std::string text);
Node makeGroup(NodeList kids);

// Parses statement text. False (and `out` unusable) when the parentheses do not pair or a literal
// is not closed: the caller then leaves the text to the database, which reports the error.
bool parseSql(std::string_view sql, NodeList& out);

// Writes the tree back as SQLite text.
std::string renderSql(const NodeList& nodes);
std::string renderRange(const NodeList& nodes, size_t begin, size_t end);

// A text literal as SQLite reads it: 'text' with single quotes doubled.
std::string quoteText(std::string_view value);

}  // namespace ado::detail
