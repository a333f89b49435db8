/*
 * Turns one Jet SQL statement into the text SQLite is given, working on a tree of nodes in which a
 * parenthesis is one Group node holding its own list. rewriteJet parses the text, keeps the first
 * statement, sends its list through rewriteList, then applies the changes that concern whole
 * statements (DELETE, DROP, SELECT INTO) and renders the result. rewriteList handles inner groups
 * before the list that contains them, and its passes depend on their order: function names first,
 * expressions last. The only shared state is constant tables, so calls do not affect each other.
 */
#include "ado/detail/JetSql.h"

#include <array>
#include <unordered_map>

#include "ado/detail/Names.h"

namespace ado::detail {

namespace {

// Jet/VB function names (lower case, without a trailing '$') and the functions the connection
// registers for them.
const std::unordered_map<std::string, std::string>& functionMap() {
    // Built on the first call and handed out by reference afterwards. The lookup is exact, so
    // rewriteWords lowers the name and drops its '$' first; an entry with a capital would not be
    // found. Now and Date are missing here because they depend on their argument list.
    static const std::unordered_map<std::string, std::string> map = {
        {"ucase", "vb_ucase"},
        {"lcase", "vb_lcase"},
        {"trim", "vb_trim"},
        {"ltrim", "vb_ltrim"},
        {"rtrim", "vb_rtrim"},
        {"left", "vb_left"},
        {"right", "vb_right"},
        {"mid", "vb_mid"},
        {"len", "vb_len"},
        {"cdbl", "vb_cdbl"},
        {"clng", "vb_clng"},
        {"cint", "vb_cint"},
        {"csng", "vb_csng"},
        {"ccur", "vb_ccur"},
        {"cdec", "vb_cdec"},
        {"cbyte", "vb_cbyte"},
        {"cstr", "vb_cstr"},
        {"cbool", "vb_cbool"},
        {"cdate", "vb_cdate"},
        {"str", "vb_str"},
        {"val", "vb_val"},
        {"nz", "vb_nz"},
        {"isnull", "vb_isnull"},
        {"chr", "vb_chr"},
        {"asc", "vb_asc"},
        {"space", "vb_space"},
        {"string", "vb_string"},
        {"hex", "vb_hex"},
        {"int", "vb_int"},
        {"fix", "vb_fix"},
        {"round", "vb_round"},
        {"instr", "vb_instr"},
        {"year", "vb_year"},
        {"month", "vb_month"},
        {"day", "vb_day"},
        {"sgn", "vb_sgn"},
        {"isnumeric", "vb_isnumeric"},
        {"format", "vb_format"},
    };
    return map;
}

// These are the names after rewriteWords has replaced them, so asking with a Jet name such as
// "left" gives false. vb_concat comes from rewriteRun instead of the map; vb_add is absent because
// its result may be a number.
constexpr std::array<std::string_view, 16> kTextFunctions = {
    "vb_ucase",  "vb_lcase", "vb_trim",   "vb_ltrim", "vb_rtrim", "vb_left",
    "vb_right",  "vb_mid",   "vb_cstr",   "vb_str",   "vb_chr",   "vb_space",
    "vb_string", "vb_hex",   "vb_concat", "vb_format"};

// Words that end an operand: an expression rewrite never reaches across them.
bool isBoundaryWord(const Node& n) {
    // "left", "right" and "asc" are also Jet functions. Calls to them have become vb_left,
    // vb_right and vb_asc by the time expressions are split, so what is still found here is the
    // keyword.
    static const char* const words[] = {
        "select", "from",   "where",     "and",    "or",     "not",   "as",       "on",
        "join",   "inner",  "left",      "right",  "full",   "outer", "cross",    "natural",
        "group",  "order",  "by",        "having", "union",  "all",   "distinct", "set",
        "values", "into",   "insert",    "update", "delete", "case",  "when",     "then",
        "else",   "end",    "between",   "in",     "is",     "like",  "glob",     "escape",
        "asc",    "desc",   "limit",     "offset", "exists", "top",   "collate",  "using",
        "with",   "except", "intersect", "create", "table",  "drop",  "view",     "index"};
    if (n.kind != TokKind::Word) return false;
    for (const char* w : words)
        if (iequals(n.text, w)) return true;
    return false;
}

// LIKE, IS, IN and BETWEEN are boundary words instead, so rewriteComparisons leaves them alone.
bool isComparison(const Node& n) {
    if (n.kind != TokKind::Op) return false;
    return n.text == "=" || n.text == "==" || n.text == "<>" || n.text == "!=" || n.text == "<" ||
           n.text == ">" || n.text == "<=" || n.text == ">=";
}

bool isBoundary(const Node& n) {
    return n.kind == TokKind::Comma || n.kind == TokKind::Semi || isComparison(n) ||
           isBoundaryWord(n);
}

// Tells a binary + or - from a sign: after one of these kinds it joins two operands, after an
// operator or at the start it belongs to the operand that follows.
bool isOperandEnd(const Node& n) {
    switch (n.kind) {
        case TokKind::Word:
        case TokKind::Name:
        case TokKind::String:
        case TokKind::Number:
        case TokKind::Param:
        case TokKind::Group:
            return true;
        default:
            return false;
    }
}

// Joins the arguments with comma nodes into one Group. The lists are taken by value so that their
// nodes, which may carry whole subtrees, can be moved.
Node argumentGroup(std::vector<NodeList> args) {
    NodeList inside;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            Node comma;
            comma.kind = TokKind::Comma;
            comma.text = ",";
            inside.push_back(comma);
        }
        for (Node& n : args[i]) inside.push_back(std::move(n));
    }
    return makeGroup(std::move(inside));
}

// Adds exactly two nodes, a Word and a Group, which is the shape isTextCall looks for.
void appendCall(NodeList& out, const std::string& name, std::vector<NodeList> args) {
    out.push_back(makeWord(name));
    out.push_back(argumentGroup(std::move(args)));
}

// a + b + c (Jet: numbers add, texts concatenate, Null propagates) -> vb_add(vb_add(a, b), c).
NodeList rewriteAdditive(NodeList part) {
    // ops[k - 1] stands between terms[k - 1] and terms[k]. Other operators stay inside their term,
    // so a * b + c has the terms "a * b" and "c" and keeps its precedence.
    std::vector<NodeList> terms(1);
    std::vector<std::string> ops;
    for (size_t j = 0; j < part.size(); ++j) {
        Node& n = part[j];
        // In a * -b the minus follows an operator and stays in the term; in a - b it follows a
        // Word and starts a new one.
        bool binary = (n.isOp("+") || n.isOp("-")) && !terms.back().empty() &&
                      isOperandEnd(terms.back().back());
        if (binary) {
            ops.push_back(n.text);
            terms.emplace_back();
        } else {
            terms.back().push_back(std::move(n));
        }
    }
    bool anyPlus = false;
    for (const std::string& op : ops) anyPlus = anyPlus || op == "+";
    bool allNumbers = true;
    for (const NodeList& t : terms)
        allNumbers = allNumbers && t.size() == 1 && t[0].kind == TokKind::Number;
    // Without a plus, or with bare number literals throughout, SQLite's own operators do, and the
    // terms are put back as they were. A run of a single term also leaves here. A signed literal
    // is two nodes, so -1 + 2 still becomes vb_add(-1, 2).
    if (!anyPlus || allNumbers) {
        NodeList out;
        for (size_t k = 0; k < terms.size(); ++k) {
            if (k > 0) out.push_back(makeOp(ops[k - 1]));
            for (Node& n : terms[k]) out.push_back(std::move(n));
        }
        return out;
    }
    // Folds from the left to keep the order of evaluation: a - b + c gives vb_add(a - b, c), and a
    // + b - c gives vb_add(a, b) - c.
    NodeList acc = std::move(terms[0]);
    for (size_t k = 1; k < terms.size(); ++k) {
        if (ops[k - 1] == "+") {
            NodeList next;
            appendCall(next, "vb_add", {std::move(acc), std::move(terms[k])});
            acc = std::move(next);
        } else {
            acc.push_back(makeOp("-"));
            for (Node& n : terms[k]) acc.push_back(std::move(n));
        }
    }
    return acc;
}

// One operand run between boundaries: & binds weaker than + and -.
NodeList rewriteRun(NodeList run) {
    // Splitting at & before looking at + gives it the lower precedence: x & a + b becomes
    // vb_concat(x, vb_add(a, b)). Several & end up in one flat call, as in vb_concat(a, b, c).
    std::vector<NodeList> parts(1);
    for (Node& n : run) {
        if (n.isOp("&"))
            parts.emplace_back();
        else
            parts.back().push_back(std::move(n));
    }
    if (parts.size() == 1) return rewriteAdditive(std::move(parts[0]));
    for (const NodeList& p : parts)
        if (p.empty()) {  // a dangling &: leave it to the database to refuse
            NodeList out;
            for (size_t k = 0; k < parts.size(); ++k) {
                if (k > 0) out.push_back(makeOp("&"));
                for (const Node& n : parts[k]) out.push_back(n);
            }
            return out;
        }
    std::vector<NodeList> args;
    for (NodeList& p : parts) args.push_back(rewriteAdditive(std::move(p)));
    NodeList out;
    appendCall(out, "vb_concat", std::move(args));
    return out;
}

// The call has to be the whole side of the comparison; with anything before or after it the side
// is not treated as text.
bool isTextCall(const NodeList& run) {
    return run.size() == 2 && run[0].kind == TokKind::Word && run[1].kind == TokKind::Group &&
           isTextFunction(lowerName(run[0].text));
}

// A sign is a node of its own, so -5 is two nodes. An empty run is no literal.
bool isNumberLiteral(const NodeList& run) {
    if (run.size() == 1) return run[0].kind == TokKind::Number;
    return run.size() == 2 && (run[0].isOp("-") || run[0].isOp("+")) &&
           run[1].kind == TokKind::Number;
}

// Comparisons whose sides Jet converts: a text function against a number compares as numbers;
// a text function against anything compares without regard to case.
void rewriteComparisons(NodeList& list) {
    for (size_t j = 0; j < list.size(); ++j) {
        if (!isComparison(list[j])) continue;
        // The sides reach to the nearest boundary or the end of the list. In WHERE vb_left(a, 1) =
        // 5 the operator is node 3, ls is 1 and re is 5. A side without nodes, as before a NOT,
        // leaves the comparison untouched.
        size_t ls = j;
        while (ls > 0 && !isBoundary(list[ls - 1])) --ls;
        size_t re = j + 1;
        while (re < list.size() && !isBoundary(list[re])) ++re;
        if (ls == j || re == j + 1) continue;
        NodeList left(list.begin() + ls, list.begin() + j);
        NodeList right(list.begin() + j + 1, list.begin() + re);
        NodeList replacement;
        if ((isTextCall(left) && isNumberLiteral(right)) ||
            (isNumberLiteral(left) && isTextCall(right))) {
            // The operator moves behind the call and compares its result with 0, so the order of
            // the sides is kept: 5 < Left(a, 1) becomes vb_cmp(5, vb_left(a, 1)) < 0.
            appendCall(replacement, "vb_cmp", {left, right});
            replacement.push_back(list[j]);
            Node zero;
            zero.kind = TokKind::Number;
            zero.text = "0";
            replacement.push_back(zero);
        } else if (isTextCall(left) || isTextCall(right)) {
            for (Node& n : left) replacement.push_back(std::move(n));
            replacement.push_back(list[j]);
            // COLLATE binds tighter than SQLite's binary operators. The group makes it apply to
            // the whole right side instead of its last operand, as in vb_ucase(a) = (b || c)
            // COLLATE NOCASE.
            replacement.push_back(makeGroup(std::move(right)));
            replacement.push_back(makeWord("COLLATE"));
            replacement.push_back(makeWord("NOCASE"));
        } else {
            continue;
        }
        size_t newEnd = ls + replacement.size();
        list.erase(list.begin() + ls, list.begin() + re);
        list.insert(list.begin() + ls, replacement.begin(), replacement.end());
        // Goes on behind the replacement, whose length may differ from what it replaced. With ls 1
        // and the four nodes of a vb_cmp comparison, newEnd is 5 and the loop's increment lands
        // there.
        j = newEnd - 1;
    }
}

// Comparisons come second, on the rebuilt list, because a side built with & is recognised as text
// only once it is a call: a & b = 'x' turns into vb_concat(a, b) = ('x') COLLATE NOCASE.
void rewriteExpressions(NodeList& list) {
    NodeList out;
    NodeList run;
    auto flush = [&] {
        if (run.empty()) return;
        NodeList done = rewriteRun(std::move(run));
        for (Node& n : done) out.push_back(std::move(n));
        // A moved-from vector has no specified content; clearing it makes the next run start
        // empty.
        run.clear();
    };
    for (Node& n : list) {
        if (isBoundary(n)) {
            flush();
            out.push_back(std::move(n));
        } else {
            run.push_back(std::move(n));
        }
    }
    // The last run has no boundary after it to flush it.
    flush();
    list = std::move(out);
    rewriteComparisons(list);
}

bool startsSelect(const NodeList& kids) {
    return !kids.empty() && kids[0].isWord("select");
}

bool isCompoundWord(const Node& n) {
    return n.isWord("union") || n.isWord("except") || n.isWord("intersect");
}

// (SELECT ..) UNION (SELECT ..): SQLite takes no parentheses around compound members, nor
// around a lone SELECT, which Jet accepts as a statement of its own.
void unwrapCompoundMembers(NodeList& list) {
    // Without a compound word, a group is opened only if nothing but semicolons follows it. Since
    // inner lists are done first, ((SELECT a)) loses both pairs.
    bool compound = false;
    for (const Node& n : list) compound = compound || isCompoundWord(n);
    if (!compound) {
        size_t end = list.size();
        while (end > 0 && list[end - 1].kind == TokKind::Semi) --end;
        if (end == 1 && list[0].kind == TokKind::Group && startsSelect(list[0].kids)) {
            NodeList kids = std::move(list[0].kids);
            list.erase(list.begin());
            list.insert(list.begin(), kids.begin(), kids.end());
        }
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].kind != TokKind::Group || !startsSelect(list[i].kids)) continue;
        // The neighbours must show that the group is a member of the compound. In SELECT a FROM
        // (SELECT ..) UNION .. the group follows FROM and stays a subquery.
        bool afterOk = i == 0 || isCompoundWord(list[i - 1]) ||
                       (list[i - 1].isWord("all") && i >= 2 && isCompoundWord(list[i - 2]));
        bool beforeOk = i + 1 == list.size() || isCompoundWord(list[i + 1]) ||
                        list[i + 1].isWord("order") || list[i + 1].kind == TokKind::Semi;
        if (!afterOk || !beforeOk) continue;
        // The kids are taken out first, as erasing the node would destroy them. startsSelect
        // guarantees at least one, so kids.size() - 1 below cannot wrap.
        NodeList kids = std::move(list[i].kids);
        list.erase(list.begin() + i);
        list.insert(list.begin() + i, kids.begin(), kids.end());
        i += kids.size() - 1;
    }
}

// SELECT [DISTINCT] TOP n ... -> SELECT [DISTINCT] ... LIMIT n
void rewriteTop(NodeList& list) {
    // SQLite wants LIMIT after every other clause, ORDER BY included: SELECT TOP 5 a FROM t ORDER
    // BY a becomes SELECT a FROM t ORDER BY a LIMIT 5. A subquery is a list of its own and gets
    // its own LIMIT. TOP followed by anything but a number literal is left as it is.
    if (list.empty() || !list[0].isWord("select")) return;
    size_t t = 1;
    if (t < list.size() && (list[t].isWord("distinct") || list[t].isWord("all"))) ++t;
    if (t + 1 >= list.size() || !list[t].isWord("top") || list[t + 1].kind != TokKind::Number)
        return;
    // Copied before the erase removes the node that holds it.
    std::string count = list[t + 1].text;
    list.erase(list.begin() + t, list.begin() + t + 2);
    size_t end = list.size();
    while (end > 0 && list[end - 1].kind == TokKind::Semi) --end;
    NodeList limit{makeWord("LIMIT")};
    Node num;
    num.kind = TokKind::Number;
    num.text = count;
    limit.push_back(num);
    list.insert(list.begin() + end, limit.begin(), limit.end());
}

void rewriteWords(NodeList& list, bool ddl) {
    for (size_t i = 0; i < list.size(); ++i) {
        Node& n = list[i];
        if (n.kind != TokKind::Word) continue;
        bool afterDot = i > 0 && list[i - 1].kind == TokKind::Dot;
        bool beforeDot = i + 1 < list.size() && list[i + 1].kind == TokKind::Dot;
        bool isCall = i + 1 < list.size() && list[i + 1].kind == TokKind::Group;
        // A word next to a dot is part of a qualified name, so a column written t.left keeps its
        // name.
        if (afterDot || beforeDot) continue;
        if (!isCall && (n.isWord("true") || n.isWord("false"))) {
            n.kind = TokKind::Number;
            n.text = n.isWord("true") ? "-1" : "0";
            continue;
        }
        if (ddl) continue;
        if (!isCall && n.isWord("mod") && i > 0 && isOperandEnd(list[i - 1])) {
            n = makeOp("%");
            continue;
        }
        if (!isCall) continue;
        // Left$(a, 1) and LEFT(a, 1) both look up "left".
        std::string key = lowerName(n.text);
        if (!key.empty() && key.back() == '$') key.pop_back();
        auto it = functionMap().find(key);
        if (it != functionMap().end()) {
            n.text = it->second;
        } else if ((key == "now" || key == "date") && list[i + 1].kids.empty()) {
            // Only the form with empty parentheses is Jet's; date with arguments remains SQLite's
            // own function.
            n.text = "vb_" + key;
        }
    }
}

// Words must come before expressions: a Left call not yet renamed would count as the join keyword
// and cut its operand in two. A table definition stops after the word pass, so its contents are
// not taken for expressions.
void rewriteList(NodeList& list, bool ddl) {
    for (Node& n : list)
        if (n.kind == TokKind::Group) rewriteList(n.kids, ddl);
    rewriteWords(list, ddl);
    if (ddl) return;
    rewriteTop(list);
    unwrapCompoundMembers(list);
    rewriteExpressions(list);
}

// Looks at this level only, so a FROM inside a subquery is not mistaken for the statement's own.
// Gives list.size() when the word is missing, which callers compare against.
size_t findTopWord(const NodeList& list, std::string_view word, size_t from = 0) {
    for (size_t i = from; i < list.size(); ++i)
        if (list[i].isWord(word)) return i;
    return list.size();
}

}  // namespace

bool isTextFunction(std::string_view name) {
    for (std::string_view f : kTextFunctions)
        if (f == name) return true;
    return false;
}

JetStatement rewriteJet(std::string_view jetSql) {
    JetStatement result;
    NodeList all;
    // Text that cannot be parsed is passed on unchanged, leaving SQLite to report the error.
    if (!parseSql(jetSql, all)) {
        result.statements.emplace_back(jetSql);
        return result;
    }
    // One statement; a trailing ';' is allowed.
    std::vector<NodeList> parts(1);
    // Empty parts are skipped, so stray semicolons do no harm. In SELECT 1; SELECT 2 the first
    // statement is kept, the second is dropped and trailingText tells the caller so.
    for (Node& n : all) {
        if (n.kind == TokKind::Semi)
            parts.emplace_back();
        else
            parts.back().push_back(std::move(n));
    }
    NodeList list;
    for (NodeList& p : parts) {
        if (p.empty()) continue;
        if (!list.empty()) {
            result.trailingText = true;
            break;
        }
        list = std::move(p);
    }
    if (list.empty()) {
        result.statements.emplace_back(jetSql);
        return result;
    }

    // Table definitions keep their type names; a view's query is Jet SQL like any other.
    bool view = list[0].isWord("create") &&
                ((list.size() > 1 && list[1].isWord("view")) ||
                 (list.size() > 2 && (list[1].isWord("temp") || list[1].isWord("temporary")) &&
                  list[2].isWord("view")));
    bool ddl =
        !view && (list[0].isWord("create") || list[0].isWord("alter") || list[0].isWord("drop"));
    rewriteList(list, ddl);

    // Jet allows a column list here, SQLite does not: DELETE t.* FROM t becomes DELETE FROM t.
    // Without a FROM nothing is cut.
    if (list[0].isWord("delete") && list.size() > 1 && !list[1].isWord("from")) {
        size_t from = findTopWord(list, "from");
        if (from < list.size()) list.erase(list.begin() + 1, list.begin() + from);
    }

    if (list[0].isWord("drop") && list.size() > 2 &&
        (list[1].isWord("table") || list[1].isWord("view"))) {
        // SQLite drops one object per statement, so DROP TABLE a, b yields DROP TABLE a and DROP
        // TABLE b, in that order. A qualified name is several nodes, which is why they are
        // collected up to the comma.
        NodeList head(list.begin(), list.begin() + 2);
        NodeList name;
        auto emit = [&] {
            if (name.empty()) return;
            NodeList stmt = head;
            stmt.insert(stmt.end(), name.begin(), name.end());
            result.statements.push_back(renderSql(stmt));
            name.clear();
        };
        for (size_t i = 2; i < list.size(); ++i) {
            if (list[i].kind == TokKind::Comma)
                emit();
            else
                name.push_back(list[i]);
        }
        emit();
        return result;
    }

    if (list[0].isWord("select")) {
        size_t from = findTopWord(list, "from");
        size_t into = findTopWord(list, "into");
        // SQLite has no SELECT INTO, so the clause is cut out and the target reported in
        // intoTable. A missing word counts as list.size(), so a query without INTO fails the first
        // test.
        if (into < from && into + 1 < list.size() && list[into + 1].isNameLike()) {
            size_t end = into + 2;
            result.intoTable = list[into + 1].text;
            while (end + 1 < list.size() && list[end].kind == TokKind::Dot &&
                   list[end + 1].isNameLike()) {
                // Of a qualified name the last part is kept. For SELECT a INTO d.t FROM s, end
                // goes from 4 to 6, intoTable is t, and SELECT a FROM s remains.
                result.intoTable = list[end + 1].text;
                end += 2;
            }
            list.erase(list.begin() + into, list.begin() + end);
        }
    }
    result.statements.push_back(renderSql(list));
    return result;
}

}  // namespace ado::detail
