/*
 * Reads a criteria text once into a tree and then tests rows against that tree. The text is cut
 * into tokens, a recursive descent parser turns them into terms, and evaluate walks the terms for
 * each row. Field names are resolved to column indexes while parsing, so a tree fits only rows
 * laid out like the store it was parsed for. Errors in the text or in a field name are raised by
 * parse; values that cannot be compared later just do not match.
 */
#include "ado/detail/Criteria.h"

#include <cctype>

#include "ado/Enums.h"
#include "ado/detail/FieldType.h"
#include "ado/detail/Names.h"
#include "ado/detail/RowStore.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Like.h"

namespace ado::detail {

// A node of the tree, which owns its children: two for And and Or, one for Not, none for Compare.
// The other members are used by Compare alone, `pattern` only when `op` is "like" and `value` for
// the other operators.
struct Criteria::Term {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::vector<std::unique_ptr<Term>> kids;
    int field = -1;
    std::string op;  // = <> < > <= >= like
    vb::Variant value;
    std::string pattern;  // LIKE, in the pattern language of vb::Like
};

namespace {

using Term = Criteria::Term;

// Word is a bare word, which may be a keyword, a field name or a value; Name is a bracketed name
// and is never taken for a keyword, so a field called [Not] can be used.
enum class T { Word, Name, Text, Number, Op, Open, Close, End };

struct Tok {
    T kind = T::End;
    std::string text;
    bool date = false;
};

[[noreturn]] void bad(std::string_view text, const std::string& why) {
    throw vb::Err(adErrInvalidArgument,
                  "The criteria '" + std::string(text) + "' cannot be read: " + why, "ado");
}

// The list always ends with an End token, which the parser looks at but never steps over, so
// peek() stays within the list.
std::vector<Tok> tokenize(std::string_view s) {
    std::vector<Tok> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        Tok t;
        if (c == '(' || c == ')') {
            t.kind = c == '(' ? T::Open : T::Close;
            ++i;
        } else if (c == '\'' || c == '"') {
            t.kind = T::Text;
            size_t j = i + 1;
            // The quote that opened the text, doubled, stands for itself: 'O''Brien' gives
            // O'Brien. The other kind of quote is an ordinary character inside.
            for (;;) {
                if (j >= s.size()) bad(s, "a text is not closed");
                if (s[j] == static_cast<char>(c)) {
                    if (j + 1 < s.size() && s[j + 1] == static_cast<char>(c)) {
                        t.text += s[j];
                        j += 2;
                        continue;
                    }
                    break;
                }
                t.text += s[j++];
            }
            i = j + 1;
        } else if (c == '#') {
            size_t end = s.find('#', i + 1);
            if (end == std::string_view::npos) bad(s, "a date is not closed");
            t.kind = T::Text;
            t.date = true;
            t.text = std::string(s.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '[' || c == '`') {
            size_t end = s.find(c == '[' ? ']' : '`', i + 1);
            if (end == std::string_view::npos) bad(s, "a name is not closed");
            t.kind = T::Name;
            t.text = std::string(s.substr(i + 1, end - i - 1));
            // A sign belongs to a number only at the start of the text or after an operator: "A =
            // -5" gives the number -5, while "A -5" is refused. Within the number a sign is taken
            // only right after the exponent's letter, as in 1e-3.
            i = end + 1;
        } else if (std::isdigit(c) || c == '.' ||
                   ((c == '-' || c == '+') && i + 1 < s.size() &&
                    (std::isdigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '.') &&
                    (out.empty() || out.back().kind == T::Op))) {
            size_t j = i + 1;
            while (j < s.size() &&
                   (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.' || s[j] == 'e' ||
                    s[j] == 'E' ||
                    ((s[j] == '-' || s[j] == '+') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
                ++j;
            t.kind = T::Number;
            t.text = std::string(s.substr(i, j - i));
            i = j;
        } else if (c == '<' || c == '>' || c == '=' || c == '!') {
            t.kind = T::Op;
            t.text = std::string(1, static_cast<char>(c));
            if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>')))
                t.text += s[++i];
            ++i;
        } else if (std::isalpha(c) || c == '_' || c >= 0x80) {
            // Bytes from 0x80 up count as letters, so a name in UTF-8 stays in one piece, and a
            // dot inside keeps a qualified name a single word.
            size_t j = i + 1;
            while (j < s.size() &&
                   (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '.' ||
                    s[j] == '$' || static_cast<unsigned char>(s[j]) >= 0x80))
                ++j;
            t.kind = T::Word;
            t.text = std::string(s.substr(i, j - i));
            i = j;
        } else {
            bad(s, std::string("unexpected '") + static_cast<char>(c) + "'");
        }
        out.push_back(std::move(t));
    }
    out.push_back(Tok{});
    return out;
}

// A LIKE pattern of ADO (* and % for any text) in vb::Like's language.
std::string likePattern(const std::string& p) {
    // The characters ?, # and [ have a meaning of their own in vb::Like but none in ADO's
    // patterns, so each is put in brackets to stand for itself: "A#%" becomes "A[#]*".
    std::string out;
    for (char c : p) {
        switch (c) {
            case '%':
            case '*':
                out += '*';
                break;
            case '?':
            case '#':
            case '[':
                out += '[';
                out += c;
                out += ']';
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Each method starts at token `at` and leaves it behind what it has read. The nesting gives the
// precedence: orExpr calls andExpr, which calls primary, so A OR B AND C is read as A OR (B AND
// C). Chains group from the left.
struct Parser {
    std::string_view text;
    const RowStore& store;
    std::vector<Tok> toks;
    size_t at = 0;

    const Tok& peek() const { return toks[at]; }
    bool word(const char* w) const { return peek().kind == T::Word && iequals(peek().text, w); }

    std::unique_ptr<Term> orExpr() {
        auto left = andExpr();
        while (word("or")) {
            ++at;
            auto node = std::make_unique<Term>();
            node->kind = Term::Or;
            node->kids.push_back(std::move(left));
            node->kids.push_back(andExpr());
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<Term> andExpr() {
        auto left = primary();
        while (word("and")) {
            ++at;
            auto node = std::make_unique<Term>();
            node->kind = Term::And;
            node->kids.push_back(std::move(left));
            node->kids.push_back(primary());
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<Term> primary() {
        if (peek().kind == T::Open) {
            ++at;
            auto inner = orExpr();
            if (peek().kind != T::Close) bad(text, "a parenthesis is not closed");
            ++at;
            return inner;
        }
        // NOT takes just the next primary: NOT A = 1 AND B = 2 means (NOT A = 1) AND B = 2.
        if (word("not")) {
            ++at;
            auto node = std::make_unique<Term>();
            node->kind = Term::Not;
            node->kids.push_back(primary());
            return node;
        }
        return comparison();
    }

    // Reads field, operator and value. The token references held here stay valid because the token
    // list does not change during parsing. A quoted text is accepted as a field name as well.
    std::unique_ptr<Term> comparison() {
        const Tok& name = peek();
        if (name.kind != T::Word && name.kind != T::Name && name.kind != T::Text)
            bad(text, "a field name is missing");
        auto node = std::make_unique<Term>();
        node->field = store.find(name.text);
        if (node->field < 0)
            throw vb::Err(adErrItemNotFound,
                          "Item cannot be found in the collection corresponding to the requested "
                          "name or ordinal: " +
                              name.text,
                          "ado");
        ++at;
        bool negate = false;
        if (peek().kind == T::Op) {
            // Two spellings are brought to one here, so that evaluate need not know != or ==.
            node->op = peek().text == "!=" ? "<>" : peek().text == "==" ? "=" : peek().text;
            ++at;
        } else if (word("like")) {
            node->op = "like";
            ++at;
        } else if (word("not") && at + 1 < toks.size() && toks[at + 1].kind == T::Word &&
                   iequals(toks[at + 1].text, "like")) {
            node->op = "like";
            negate = true;
            at += 2;
        } else if (word("is")) {  // IS [NOT] NULL
            // IS NULL is turned into = Null and IS NOT NULL into <> Null. The word NULL is only
            // checked, not stepped over, because the value branch below reads it.
            ++at;
            node->op = "=";
            if (word("not")) {
                node->op = "<>";
                ++at;
            }
            if (!word("null")) bad(text, "IS must be followed by NULL");
        } else {
            bad(text, "an operator is missing after " + name.text);
        }
        const Tok& v = peek();
        const ColumnInfo& col = store.columns[static_cast<size_t>(node->field)];
        if (v.kind == T::Number) {
            node->value = vb::Variant(vb::CDbl(vb::Variant(v.text)));
        } else if (v.kind == T::Text && v.date) {
            try {
                node->value = vb::Variant(vb::CDate(vb::Variant(v.text)));
            } catch (const vb::Err&) {
                bad(text, "#" + v.text + "# is no date");
            }
        } else if (v.kind == T::Text || v.kind == T::Word) {
            // Only the bare words are special: NAME = Null tests for Null, NAME = 'Null' compares
            // with that text. Any other bare word is taken as a text, so NAME = Smith works
            // without quotes.
            if (v.kind == T::Word && iequals(v.text, "null"))
                node->value = vb::Variant::Null();
            else if (v.kind == T::Word && iequals(v.text, "true"))
                node->value = vb::Variant(true);
            else if (v.kind == T::Word && iequals(v.text, "false"))
                node->value = vb::Variant(false);
            else
                node->value = vb::Variant(v.text);
        } else {
            bad(text, "a value is missing after " + name.text);
        }
        ++at;
        if (node->op == "like") {
            node->pattern = likePattern(vb::CStr(node->value));
        } else if (!node->value.isNull()) {
            try {  // the value as the field's type, as a filter on a typed field compares
                // Done once here rather than for each row. If the value does not fit the field's
                // type it stays as it was read, and the comparison in evaluate decides.
                node->value = coerceValue(col.spec, false, col.name, node->value);
            } catch (const vb::Err&) {
            }
        }
        // NOT LIKE has no operator of its own: it becomes a Not around the LIKE term.
        if (!negate) return node;
        auto n = std::make_unique<Term>();
        n->kind = Term::Not;
        n->kids.push_back(std::move(node));
        return n;
    }
};

// The answer is true or false, with no third "unknown" as in SQL. On a row where A is Null, A = 1
// is false and NOT A = 1 is therefore true; NOT LIKE behaves the same way.
bool evaluate(const Term& t, const Row& row) {
    switch (t.kind) {
        case Term::And:
            return evaluate(*t.kids[0], row) && evaluate(*t.kids[1], row);
        case Term::Or:
            return evaluate(*t.kids[0], row) || evaluate(*t.kids[1], row);
        case Term::Not:
            return !evaluate(*t.kids[0], row);
        case Term::Compare:
            break;
    }
    const size_t field = static_cast<size_t>(t.field);
    bool isNull = row.isNull(field);
    // Null is tested before anything is compared: = asks whether the field is Null, <> whether it
    // is not, and the ordering operators match nothing.
    if (t.value.isNull()) {
        if (t.op == "=") return isNull;
        if (t.op == "<>") return !isNull;
        return false;
    }
    // A Null field matches no comparison with a real value, not even <>: A <> 1 passes over rows
    // where A is Null.
    if (isNull) return false;
    const vb::Variant v = row.get(field);
    try {
        if (t.op == "like") return vb::Like(vb::CStr(v), t.pattern, vb::CompareMode::Text);
        int c = vb::Variant::Compare(v, t.value, vb::CompareMode::Text);
        if (t.op == "=") return c == 0;
        if (t.op == "<>") return c != 0;
        if (t.op == "<") return c < 0;
        if (t.op == ">") return c > 0;
        if (t.op == "<=") return c <= 0;
        // A value that cannot be converted or compared makes the row a non-match instead of ending
        // the whole filter with an error.
        if (t.op == ">=") return c >= 0;
    } catch (const vb::Err&) {
    }
    return false;
}

}  // namespace

// The constructor and destructor are defined here because the unique_ptr to Term can be destroyed
// only where Term is complete, and the header merely declares it.
Criteria::Criteria() = default;
Criteria::~Criteria() = default;

std::unique_ptr<Criteria> Criteria::parse(std::string_view text, const RowStore& store) {
    Parser p{text, store, tokenize(text)};
    auto c = std::make_unique<Criteria>();
    c->root_ = p.orExpr();
    // A complete expression followed by more is refused: "A = 1 B = 2" stops at B instead of
    // silently dropping the rest.
    if (p.peek().kind != T::End) bad(text, "unexpected '" + p.peek().text + "'");
    return c;
}

// Needs a tree made by parse: the root is used without a check, and a Criteria built by its
// default constructor has none.
bool Criteria::matches(const Row& row) const {
    return evaluate(*root_, row);
}

}  // namespace ado::detail
