/*
 * Reads the text of a SHAPE command into a ShapeCommand tree by recursive descent. The Parser
 * keeps one current token: its constructor reads the first, and the grammar methods test that
 * token and call advance once they have used it. A whole {select} is one token, so SQL is never
 * parsed here, only delimited. Nested commands come from table calling command again, which is why
 * command stops at the first token it cannot use and finish must follow at the top level. What
 * does not fit the grammar is thrown as a vb::Err.
 */
#include "ado/detail/ShapeParser.h"

#include "ado/Enums.h"
#include "ado/detail/Names.h"
#include "vb/Err.h"

namespace ado::detail {

namespace {

// Sql is a complete {select} with its braces. Word may be a keyword or a name, while Quoted can
// only be a name.
enum class Tok { Sql, LParen, RParen, Comma, Dot, Word, Quoted, End };

// The offsets are byte positions in the command text: begin places error messages and cuts out
// nested commands, end is where peekIsParen looks on.
struct Token {
    Tok kind = Tok::End;
    std::string text;  // the select of Sql, the name of Word and Quoted
    size_t begin = 0, end = 0;
};

// Bytes from 0x80 up count as letters, so names in UTF-8 stay whole. The cast is needed because
// plain char may be signed, which would make those bytes negative.
bool wordChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') ||
           (u >= 'A' && u <= 'Z') || c == '_' || c == '$' || c == '#';
}

// These words cannot be bare names, which is what lets an alias without AS be told from the clause
// that follows it. A column called by one of them has to be quoted, as in [by].
bool reserved(std::string_view w) {
    for (std::string_view k : {"shape", "append", "compute", "relate", "by", "to", "as"})
        if (iequals(w, k)) return true;
    return false;
}

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) { advance(); }

    // Also used for commands in parentheses, so it leaves the token after the command unread for
    // its caller to judge.
    std::unique_ptr<ShapeCommand> command() {
        expectKeyword("SHAPE");
        auto cmd = std::make_unique<ShapeCommand>();
        cmd->table = table();
        cmd->alias = optionalAlias();
        if (isKeyword("APPEND")) {
            advance();
            do {
                cmd->appends.push_back(appendItem());
            } while (take(Tok::Comma));
        }
        if (isKeyword("COMPUTE")) {
            advance();
            cmd->compute = compute(cmd->alias);
        }
        return cmd;
    }

    void finish() {
        if (tok_.kind != Tok::End) fail("the end of the command");
    }

  private:
    // Positions are counted from 1 for the reader, and at most 24 bytes of the text are quoted.
    [[noreturn]] void fail(const std::string& expected) const {
        std::string near = tok_.kind == Tok::End
                               ? std::string("the end of the text")
                               : "'" + std::string(text_.substr(tok_.begin, 24)) + "'";
        throw vb::Err(adErrCommandSyntax,
                      "Syntax error in SHAPE command at character " +
                          std::to_string(tok_.begin + 1) + ", near " + near + ": expected " +
                          expected + ".",
                      "ado");
    }

    void advance() {
        size_t i = pos_;
        while (i < text_.size() &&
               (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\r' || text_[i] == '\n'))
            ++i;
        tok_ = Token{};
        // The start is recorded before the token is examined, so a failure while reading it can
        // name its place.
        tok_.begin = i;
        if (i >= text_.size()) {
            tok_.kind = Tok::End;
            tok_.end = pos_ = i;
            return;
        }
        char c = text_[i];
        auto single = [&](Tok kind) {
            tok_.kind = kind;
            tok_.end = pos_ = i + 1;
        };
        switch (c) {
            case '(':
                return single(Tok::LParen);
            case ')':
                return single(Tok::RParen);
            case ',':
                return single(Tok::Comma);
            case '.':
                return single(Tok::Dot);
            case '{':
                return braces(i);
            case '\'':
            case '`':
            case '"':
                return quoted(i, c);
            // The bracket is the one quote whose closing character differs from its opening one.
            case '[':
                return quoted(i, ']');
            default:
                break;
        }
        if (!wordChar(c)) fail("a name, a {select} or a parenthesis");
        size_t e = i;
        while (e < text_.size() && wordChar(text_[e])) ++e;
        tok_.kind = Tok::Word;
        tok_.text = std::string(text_.substr(i, e - i));
        tok_.end = pos_ = e;
    }

    // {select}: braces nest; text literals inside are skipped whole.
    void braces(size_t open) {
        tok_.kind = Tok::Sql;  // for the place a failure names
        int depth = 0;
        for (size_t i = open; i < text_.size(); ++i) {
            char c = text_[i];
            if (c == '\'') {
                // A brace inside a literal must not count, as in {select '}' from t}. A doubled
                // quote needs no special case: 'it''s' is skipped as two literals side by side.
                size_t close = text_.find('\'', i + 1);
                if (close == std::string_view::npos) break;
                i = close;
            } else if (c == '{') {
                ++depth;
            } else if (c == '}' && --depth == 0) {
                tok_.kind = Tok::Sql;
                // The outer braces are dropped: for {ab} starting at 0 the closing brace is at 3,
                // which gives the 2 characters from 1.
                tok_.text = std::string(text_.substr(open + 1, i - open - 1));
                tok_.end = pos_ = i + 1;
                return;
            }
        }
        fail("a '}' closing the select");
    }

    // 'name', `name`, "name" or [name]; a closing quote written twice stands for itself.
    void quoted(size_t open, char close) {
        tok_.kind = Tok::Quoted;
        std::string name;
        for (size_t i = open + 1; i < text_.size(); ++i) {
            if (text_[i] != close) {
                name += text_[i];
                continue;
            }
            // Doubling applies to the three quote characters only, so "a""b" is the name a"b,
            // whereas the first ] always ends a bracketed name.
            if (close != ']' && i + 1 < text_.size() && text_[i + 1] == close) {
                name += close;
                ++i;
                continue;
            }
            tok_.kind = Tok::Quoted;
            tok_.text = std::move(name);
            tok_.end = pos_ = i + 1;
            return;
        }
        fail(std::string("a closing ") + close);
    }

    // Only bare words qualify, so a quoted 'append' is never mistaken for the clause.
    bool isKeyword(std::string_view k) const {
        return tok_.kind == Tok::Word && iequals(tok_.text, k);
    }
    void expectKeyword(std::string_view k) {
        if (!isKeyword(k)) fail(std::string(k));
        advance();
    }
    bool take(Tok kind) {
        if (tok_.kind != kind) return false;
        advance();
        return true;
    }
    void expect(Tok kind, const char* what) {
        if (!take(kind)) fail(what);
    }
    bool atName() const {
        return tok_.kind == Tok::Quoted || (tok_.kind == Tok::Word && !reserved(tok_.text));
    }
    std::string name(const char* what) {
        if (!atName()) fail(what);
        // Copied before advance, which replaces the current token.
        std::string n = tok_.text;
        advance();
        return n;
    }
    std::string optionalAlias() {
        if (isKeyword("AS")) {
            advance();
            return name("a name after AS");
        }
        // With AS a name is required, without it a name is taken if one stands here. The empty
        // message is never shown, because atName has just held.
        return atName() ? name("") : std::string();
    }

    // Fills either sql or shape, and the caller tells the two apart by whether shape is set. In
    // both cases text is the source without its enclosing braces or parentheses.
    ShapeTable table() {
        ShapeTable t;
        size_t begin = tok_.begin;
        if (tok_.kind == Tok::Sql) {
            t.sql = tok_.text;
            t.text = tok_.text;
            advance();
        } else if (tok_.kind == Tok::LParen) {
            advance();
            t.shape = command();
            // Taken before expect moves past the parenthesis. For (SHAPE {x}) begin is 0 and end
            // is 10, so the text is the 9 characters between them.
            size_t end = tok_.begin;
            expect(Tok::RParen, "')' closing the SHAPE command");
            t.text = std::string(text_.substr(begin + 1, end - begin - 1));
        } else {
            fail("a {select} or a parenthesised SHAPE command");
        }
        return t;
    }

    ShapeAppend appendItem() {
        ShapeAppend a;
        expect(Tok::LParen, "'(' opening the child command of APPEND");
        a.child = table();
        a.alias = optionalAlias();
        expectKeyword("RELATE");
        do {
            ShapeRelation r;
            r.parentColumn = name("a parent column in RELATE");
            expectKeyword("TO");
            r.childColumn = name("a child column after TO");
            a.relations.push_back(std::move(r));
        } while (take(Tok::Comma));
        expect(Tok::RParen, "')' closing the APPEND item");
        a.chapter = optionalAlias();
        // The chapter is named by the alias after the item's parenthesis, else by the child's
        // alias inside it, else Chapter1.
        if (a.chapter.empty()) a.chapter = a.alias.empty() ? "Chapter1" : a.alias;
        return a;
    }

    // Reads the list after COMPUTE, where aggregates and the alias of the rows may come in any
    // order but the alias must appear exactly once. Without BY the column list stays empty.
    std::unique_ptr<ShapeCompute> compute(const std::string& alias) {
        auto c = std::make_unique<ShapeCompute>();
        bool chapter = false;
        do {
            // Only the parenthesis marks an aggregate, so sum without one is still read as a name.
            if (tok_.kind == Tok::Word && !reserved(tok_.text) && peekIsParen()) {
                c->aggregates.push_back(aggregate(alias));
                // In a do-while loop, continue goes to the condition, so the comma after an
                // aggregate is still consumed there.
                continue;
            }
            std::string n = name("the alias of the grouped rows or an aggregate");
            if (chapter || (!alias.empty() && !iequals(n, alias)))
                throw vb::Err(adErrCommandSyntax,
                              "SHAPE command: COMPUTE names '" + n +
                                  "', which is not the alias of the rows it groups ('" + alias +
                                  "').",
                              "ado");
            // The alias given after the select decides the spelling of the chapter; rows without
            // an alias take the name used here.
            c->chapter = alias.empty() ? n : alias;
            chapter = true;
        } while (take(Tok::Comma));
        if (!chapter) fail("the alias of the grouped rows in the COMPUTE list");
        if (isKeyword("BY")) {
            advance();
            do {
                c->by.push_back(name("a column after BY"));
            } while (take(Tok::Comma));
        }
        return c;
    }

    // Looks past the current token without consuming anything, so the caller can still take the
    // word as a name.
    bool peekIsParen() const {
        size_t i = tok_.end;
        while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t')) ++i;
        return i < text_.size() && text_[i] == '(';
    }

    ShapeAggregate aggregate(const std::string& alias) {
        ShapeAggregate a;
        a.function = tok_.text;
        // Upper case makes the test below independent of case, and it is the form in which
        // Grouping names the clause when the column is missing.
        for (char& ch : a.function) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        if (a.function != "SUM")
            throw vb::Err(
                adErrCommandSyntax,
                "SHAPE command: the aggregate " + a.function + " is not supported; SUM is.", "ado");
        advance();
        expect(Tok::LParen, "'('");
        std::string first = name("alias.column inside SUM( )");
        if (!take(Tok::Dot)) fail("'.' between the alias and the column inside SUM( )");
        // When the rows have no alias there is nothing to compare with, and any prefix before the
        // dot is accepted.
        if (!alias.empty() && !iequals(first, alias))
            throw vb::Err(adErrCommandSyntax,
                          "SHAPE command: SUM(" + first + "...) names another alias than the " +
                              "rows it groups ('" + alias + "').",
                          "ado");
        a.column = name("a column after the '.'");
        expect(Tok::RParen, "')' closing SUM(");
        a.name = optionalAlias();
        // The name is mandatory because it becomes the name of the sum's column; the word AS
        // itself may be left out.
        if (a.name.empty()) fail("AS and the aggregate's name");
        return a;
    }

    // A view only, so the caller's text has to outlive the parser.
    std::string_view text_;
    size_t pos_ = 0;
    Token tok_;
};

}  // namespace

bool isShapeCommand(std::string_view text) {
    size_t i = 0;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    // More than 5 characters must remain, which also keeps the read of the sixth in range. So
    // SHAPE {x} and shape{x} qualify, while SHAPES and a lone SHAPE do not.
    return text.size() - i > 5 && iequals(text.substr(i, 5), "shape") && !wordChar(text[i + 5]);
}

std::unique_ptr<ShapeCommand> parseShape(std::string_view text) {
    Parser p(text);
    auto cmd = p.command();
    // Without this call, anything after a complete command would be ignored silently.
    p.finish();
    return cmd;
}

}  // namespace ado::detail
