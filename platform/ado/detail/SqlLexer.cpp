/*
 * Turns statement text into a tree of tokens and writes such a tree back as SQL. parseSql scans
 * once from left to right and appends each node to the list of the innermost open parenthesis,
 * tracked on a stack. renderRange and renderNode call each other to go down through the groups
 * again. The round trip normalises the text: comments disappear, blanks are set anew, date
 * literals become quoted ISO text and double-quoted texts come out single-quoted. A tree may be
 * used only after parseSql has returned true.
 */
#include "ado/detail/SqlLexer.h"

#include <cctype>

#include "ado/detail/Names.h"
#include "vb/Conversion.h"
#include "vb/Err.h"

namespace ado::detail {

bool Node::isWord(std::string_view w) const {
    return kind == TokKind::Word && iequals(text, w);
}

Node makeWord(std::string text) {
    Node n;
    n.kind = TokKind::Word;
    n.text = std::move(text);
    return n;
}

Node makeOp(std::string text) {
    Node n;
    n.kind = TokKind::Op;
    n.text = std::move(text);
    return n;
}

Node makeGroup(NodeList kids) {
    Node n;
    n.kind = TokKind::Group;
    n.kids = std::move(kids);
    return n;
}

namespace {

// Bytes from 0x80 up count as letters, which keeps a UTF-8 name in one word without decoding it.
// The parameter is unsigned because isalpha is undefined for negative values.
bool isWordStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c >= 0x80;
}
// Unlike the first character, later ones may be digits or '$', so Left$ is a single word.
bool isWordChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

// A Jet date literal's inside ("6/30/2004", "2004-06-30 13:00") as the stored form.
bool dateLiteral(std::string_view inside, std::string& iso) {
    // Two # marks can stand far apart in a statement, so more than 40 characters between them are
    // not tried as a date.
    if (inside.empty() || inside.size() > 40) return false;
    try {
        vb::Variant text{std::string(inside)};
        if (!vb::IsDate(text)) return false;
        iso = vb::CDate(text).toIso();
        return true;
    } catch (const vb::Err&) {
        // A failed conversion only means that this is no date; the caller then treats the # as an
        // operator.
        return false;
    }
}

}  // namespace

bool parseSql(std::string_view sql, NodeList& out) {
    out.clear();
    // The top of the stack is the list that receives nodes, and the bottom is out, which is never
    // popped. The pointers stay valid because a list gets no new nodes while one of its groups is
    // open above it, so it cannot reallocate and move that group.
    std::vector<NodeList*> stack{&out};
    size_t i = 0;
    const size_t n = sql.size();
    auto push = [&](Node node) { stack.back()->push_back(std::move(node)); };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        // The newline itself is left for the blank test above. A comment on the last line simply
        // ends with the text.
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t end = sql.find("*/", i + 2);
            if (end == std::string_view::npos) return false;
            i = end + 2;
            continue;
        }
        // Either quote opens a text that runs to the next single one of the same kind. A doubled
        // quote stands for one character, so 'it''s' gives it's, and the other kind of quote is
        // ordinary inside.
        if (c == '\'' || c == '"') {
            Node node;
            node.kind = TokKind::String;
            size_t j = i + 1;
            for (;;) {
                if (j >= n) return false;
                if (sql[j] == static_cast<char>(c)) {
                    if (j + 1 < n && sql[j + 1] == static_cast<char>(c)) {
                        node.text += sql[j];
                        j += 2;
                        continue;
                    }
                    break;
                }
                node.text += sql[j++];
            }
            i = j + 1;
            push(std::move(node));
            continue;
        }
        // The first closing mark ends the name, with no doubling as in texts. A backquoted name
        // may therefore contain ']', which renderNode has to allow for.
        if (c == '[' || c == '`') {
            char close = c == '[' ? ']' : '`';
            size_t end = sql.find(close, i + 1);
            if (end == std::string_view::npos) return false;
            Node node;
            node.kind = TokKind::Name;
            node.text = std::string(sql.substr(i + 1, end - i - 1));
            i = end + 1;
            push(std::move(node));
            continue;
        }
        if (c == '#') {
            size_t end = sql.find('#', i + 1);
            std::string iso;
            if (end != std::string_view::npos && dateLiteral(sql.substr(i + 1, end - i - 1), iso)) {
                Node node;
                node.kind = TokKind::String;
                node.text = iso;
                i = end + 1;
                push(std::move(node));
                continue;
            }
            // Without a closing # or a valid date between the marks, only this character is
            // consumed, and scanning goes on right behind it.
            push(makeOp("#"));
            ++i;
            continue;
        }
        // A dot starts a number only when a digit follows, as in .5; any other dot becomes a Dot
        // node, as in t.col.
        if (std::isdigit(c) ||
            (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
            size_t j = i;
            while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
            if (j < n && sql[j] == '.') {
                ++j;
                while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
            }
            // The exponent belongs to the number only when a digit follows the e and its optional
            // sign: 1e-5 is one token, while 1em becomes the number 1 and the word em.
            if (j < n && (sql[j] == 'e' || sql[j] == 'E')) {
                size_t k = j + 1;
                if (k < n && (sql[k] == '+' || sql[k] == '-')) ++k;
                if (k < n && std::isdigit(static_cast<unsigned char>(sql[k]))) {
                    j = k;
                    while (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
                }
            }
            Node node;
            node.kind = TokKind::Number;
            node.text = std::string(sql.substr(i, j - i));
            i = j;
            push(std::move(node));
            continue;
        }
        if (isWordStart(c)) {
            size_t j = i + 1;
            while (j < n && isWordChar(static_cast<unsigned char>(sql[j]))) ++j;
            push(makeWord(std::string(sql.substr(i, j - i))));
            i = j;
            continue;
        }
        switch (c) {
            case '(': {
                // The empty group is pushed first and the address of its kids taken afterwards
                // from its place in the list, since push moves the node.
                push(makeGroup({}));
                stack.push_back(&stack.back()->back().kids);
                ++i;
                continue;
            }
            case ')':
                // With only the bottom list left, this parenthesis has no opening partner.
                if (stack.size() == 1) return false;
                stack.pop_back();
                ++i;
                continue;
            case ',':
            case '.':
            case ';':
            case '?': {
                Node node;
                node.kind = c == ','   ? TokKind::Comma
                            : c == '.' ? TokKind::Dot
                            : c == ';' ? TokKind::Semi
                                       : TokKind::Param;
                node.text = std::string(1, static_cast<char>(c));
                push(std::move(node));
                ++i;
                continue;
            }
            default:
                break;
        }
        // Tried before single characters, otherwise "<=" would split into "<" and "=" and be
        // written back with a blank between them.
        static const char* const twoChar[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
        bool matched = false;
        if (i + 1 < n) {
            for (const char* op : twoChar) {
                if (sql[i] == op[0] && sql[i + 1] == op[1]) {
                    push(makeOp(op));
                    i += 2;
                    matched = true;
                    break;
                }
            }
        }
        if (!matched) {
            push(makeOp(std::string(1, static_cast<char>(c))));
            ++i;
        }
    }
    // More than one list on the stack means that a parenthesis is still open.
    return stack.size() == 1;
}

std::string quoteText(std::string_view value) {
    return quoted(value, '\'');
}

namespace {

void renderNode(const Node& node, std::string& out) {
    switch (node.kind) {
        case TokKind::String:
            out += quoteText(node.text);
            break;
        case TokKind::Name:
            // Brackets cannot hold a ']', so such a name goes through quoteName instead.
            if (node.text.find(']') == std::string::npos) {
                out += '[';
                out += node.text;
                out += ']';
            } else {
                out += quoteName(node.text);
            }
            break;
        case TokKind::Group:
            out += '(';
            out += renderRange(node.kids, 0, node.kids.size());
            out += ')';
            break;
        default:
            out += node.text;
    }
}

}  // namespace

// Sets one blank between nodes except before a dot or comma, after a dot, and between a word and
// its group: "a . b , count ( * )" comes out as "a.b, count(*)". The test for the first node comes
// first, so nodes[i - 1] is not read at index 0. An end beyond the list is clipped.
std::string renderRange(const NodeList& nodes, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end && i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        bool glue = i == begin || node.kind == TokKind::Dot || node.kind == TokKind::Comma ||
                    nodes[i - 1].kind == TokKind::Dot ||
                    (node.kind == TokKind::Group && nodes[i - 1].kind == TokKind::Word);
        if (!glue) out += ' ';
        renderNode(node, out);
    }
    return out;
}

std::string renderSql(const NodeList& nodes) {
    return renderRange(nodes, 0, nodes.size());
}

}  // namespace ado::detail
