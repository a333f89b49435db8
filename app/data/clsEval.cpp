// clsEval: reading an expression into tokens and reducing them by operator rank.
#include "app/data/clsEval.h"

#include <cctype>
#include <cstring>

#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Rounding.h"
#include "vb/Strings.h"

namespace app {

namespace {

// A failure of the evaluation with its description.
struct EvalFailure {
    std::string description;
};

[[noreturn]] void fail(std::string description) {
    throw EvalFailure{std::move(description)};
}

constexpr const char* kOperatorChars = "+-:=*\\/^&";
constexpr const char* kAssignPairs = "+=-=*=/=\\=^=:=&=";
constexpr const char* kComparisonChars = "<=>";

// strchr also finds the terminating zero, so a NUL character has to be ruled out first or it would
// belong to every set.
bool isOneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// Brings a word to a fixed width for the tables below. OR becomes "OR  " and matches its cell,
// while ORDER is cut to "ORDE" and does not.
std::string padOrCut(const std::string& s, size_t n) {
    std::string out = s.substr(0, n);
    out.resize(n, ' ');
    return out;
}

// The whole UTF-8 character at i, for messages.
std::string characterAt(const std::string& s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return s.substr(i, n);
}

enum class Mark { None, PostInc, PostDec, PreInc, PreDec };

// One item of the sequence that reduce() works on: an operator, a finished value, or a variable
// kept by name. A variable's value is taken only in reduce(), so that its mark takes effect there
// and an assignment knows where to store.
struct TokenItem {
    bool isOperator = false;
    std::string op;      // operator
    vb::Variant value;   // operand value
    bool isVar = false;  // operand: a memory variable by name
    std::string name;
    Mark mark = Mark::None;
    bool negate = false;  // a pending minus taken by a variable
};

// The higher the rank, the earlier an operator is applied; 0 stands for one not in the table, such
// as "+=", which reduce() ranks by its first character.
int rankOf(const std::string& op) {
    static const std::pair<const char*, int> kRanks[] = {
        {"IMP", 1}, {"EQV", 2}, {"XOR", 3},  {"OR", 4},  {"AND", 5}, {">=", 7},  {"<=", 8},
        {">", 9},   {"<", 10},  {"<>", 11},  {"=", 12},  {":", 13},  {":=", 13}, {"&", 14},
        {"+", 15},  {"-", 16},  {"MOD", 17}, {"\\", 18}, {"*", 19},  {"/", 20},  {"^", 22}};
    for (const auto& [name, rank] : kRanks) {
        if (op == name) return rank;
    }
    return 0;
}

bool isCompoundAssignment(const std::string& op) {
    return op.size() == 2 && op[1] == '=' && isOneOf(op[0], "+-*/\\^:&");
}

// The numeric rule: values that count as numbers become Doubles.
bool toNumber(vb::Variant& v) {
    switch (v.type()) {
        case vb::VarType::Empty:
            v = vb::Variant(0.0);
            return true;
        case vb::VarType::Boolean:
            v = vb::Variant(v.asBoolean() ? -1.0 : 0.0);
            return true;
        case vb::VarType::Integer:
        case vb::VarType::Long:
        case vb::VarType::Single:
        case vb::VarType::Double:
        case vb::VarType::Currency:
        case vb::VarType::Decimal:
        case vb::VarType::Byte:
            v = vb::Variant(vb::CDbl(v));
            return true;
        case vb::VarType::String:
            if (vb::IsNumeric(v)) {
                v = vb::Variant(vb::CDbl(v));
                return true;
            }
            return false;
        default:
            return false;
    }
}

vb::Variant applyArithmetic(char op, const vb::Variant& l, const vb::Variant& r) {
    switch (op) {
        case '+':
            return l + r;
        case '-':
            return l - r;
        case '*':
            return l * r;
        case '/':
            return l / r;
        case '\\':
            return vb::Variant::IntDiv(l, r);
        case '^':
            return vb::Variant::Pow(l, r);
        case '&':
            return vb::Variant::Concat(l, r);
        default:
            return r;
    }
}

}  // namespace

// The state of one evaluation of one text.
struct clsEval::Evaluation {
    clsEval& self;
    const std::string text;
    size_t pos = 0;
    std::vector<TokenItem> tokens;
    // The letters say what may come next: N a number, A a word or comparison sign, Q a quoted text
    // or date, H a bracket, Z a run of operator characters. Finer tests use f for a function or
    // variable, v for a word or comparison operator, o for a single operator sign, p for ++ or --.
    // R turns down a variable directly behind another unless an assignment follows, and X means
    // the expression may end here.
    std::string expect;
    bool pendingMinus = false;
    Mark pendingPrefix = Mark::None;
    std::string pendingFunction;
    bool booleanResult = false;
    // A failure in brackets or a function does not stop the reading; it is noted here and
    // evaluate() turns it into a failure at the end.
    bool nestedFailed = false;

    static constexpr const char* kStart = "NAfQHZp";

    Evaluation(clsEval& owner, std::string t) : self(owner), text(std::move(t)) {}

    bool has(char letter) const { return expect.find(letter) != std::string::npos; }

    // Evaluates a part of the text with an Evaluation of its own. The memory variables belong to
    // the owner, so an assignment made in there is seen out here.
    vb::Variant nested(const std::string& inner) {
        bool failed = false;
        vb::Variant v = self.evaluate(inner, failed);
        if (failed) {
            nestedFailed = true;
            return {};
        }
        return v;
    }

    void appendValue(vb::Variant v) {
        TokenItem t;
        t.value = std::move(v);
        tokens.push_back(std::move(t));
    }

    void appendOperator(std::string op) {
        TokenItem t;
        t.isOperator = true;
        t.op = std::move(op);
        tokens.push_back(std::move(t));
    }

    // A value of a bracket group or function, through the numeric rule and the pending minus.
    void appendComputed(vb::Variant v) {
        // toNumber also changes v, so a numeric text leaves as a Double. A value that is no number
        // is not negated, and the minus is cleared below so that it cannot reach a later operand.
        if (toNumber(v) && pendingMinus) v = -v;
        pendingMinus = false;
        appendValue(std::move(v));
    }

    // Walks the text once, choosing a reader by the character and by expect, then lets reduce()
    // work out the tokens. The order of the branches counts: '=' is both a comparison sign and an
    // operator character, and goes to readWord because that test comes first.
    vb::Variant run() {
        expect = kStart;
        size_t statementStart = 0;
        while (pos < text.size()) {
            if (text[pos] == ' ') {
                ++pos;
                continue;
            }
            const char raw = text[pos];
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
            const bool onlyH = expect == "H";
            if (c == ';') {
                // "a:=2;a*3" gives 6: at the semicolon "a:=2" is evaluated for its assignment, its
                // value is dropped, and reading starts afresh with a known.
                nested(text.substr(statementStart, pos - statementStart));
                ++pos;
                statementStart = pos;
                tokens.clear();
                expect = kStart;
                pendingMinus = false;
                pendingPrefix = Mark::None;
                pendingFunction.clear();
                booleanResult = false;
            } else if ((std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',') &&
                       has('N')) {
                readNumber();
            } else if ((IsLetter(c) || isOneOf(c, kComparisonChars)) && has('A')) {
                readWord();
            } else if (isOneOf(c, kOperatorChars) && has('Z') && pos + 1 < text.size()) {
                // An operator as the last character does not get here, since it would have no
                // right operand: "2+" fails with "+   Not Expected".
                readOperatorRun();
            } else if (c == '"' && has('Q')) {
                const size_t end = text.find('"', pos + 1);
                if (end == std::string::npos) fail("String Not Completed!\n( \" ) ");
                appendValue(vb::Variant(text.substr(pos + 1, end - pos - 1)));
                pendingMinus = false;
                pos = end + 1;
                expect = "ZoAvX";
            } else if (c == '#' && has('Q')) {
                const size_t end = text.find('#', pos + 1);
                if (end == std::string::npos) fail("String Not Completed!\n( # ) ");
                appendValue(
                    vb::Variant(vb::CDate(vb::Variant(text.substr(pos + 1, end - pos - 1)))));
                pendingMinus = false;
                pos = end + 1;
                expect = "ZoAvX";
            } else if (c == '(' && has('H')) {
                readBracketGroup();
            } else if (c == '\'' && !onlyH) {
                break;  // a comment: the rest is ignored
            } else if (c == '-' && !onlyH && !pendingMinus) {
                // Reached where no operator run is allowed, as after "*": in "2* -3" the minus is
                // kept for the next operand, which becomes -3.
                pendingMinus = true;
                ++pos;
            } else if (onlyH) {
                fail("Brackets Expected");
            } else {
                fail(characterAt(text, pos) + "   Not Expected");
            }
        }
        if (!has('X')) fail("Error in Expression");
        return reduce();
    }

    void readNumber() {
        size_t end = pos;
        while (end < text.size() && isOneOf(text[end], "0123456789.,")) ++end;
        std::string run = text.substr(pos, end - pos);
        for (char& ch : run) {
            // Point and comma are both taken as the decimal mark and replaced by the one the
            // constructor found, so 1.5 and 1,5 are the same number.
            if (ch == '.' || ch == ',') ch = self.decimalSeparator_;
        }
        if (pendingMinus) run = "-" + run;
        pendingMinus = false;
        pos = end;
        appendValue(vb::Variant(vb::CDbl(vb::Variant(run))));
        expect = "AvZoX";
    }

    void readWord() {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
        std::string word;
        if (has('v') && isOneOf(c, kComparisonChars)) {
            while (pos < text.size() && isOneOf(text[pos], kComparisonChars)) word += text[pos++];
        } else if (IsLetter(c)) {
            while (pos < text.size() &&
                   (IsLetter(text[pos]) || std::isdigit(static_cast<unsigned char>(text[pos])))) {
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
                ++pos;
            }
        } else {
            fail(characterAt(text, pos) + "   NOT Expected!!");
        }

        // Each cell ends in a space, so a longer word cut to four characters cannot match an
        // operator by its beginning.
        static const char* const kWordOperators[] = {"=   ", "MOD ", "OR  ", "AND ",
                                                     "<>  ", "<=  ", ">=  ", "<   ",
                                                     ">   ", "XOR ", "IMP ", "EQV "};
        const std::string cell = padOrCut(word, 4);
        for (const char* op : kWordOperators) {
            if (cell == op) {
                if (!has('v')) fail("No comparison Operand expected\n" + word);
                appendOperator(word);
                if (word != "MOD") booleanResult = true;
                expect = "ZpAfNHQ";
                return;
            }
        }
        if (!has('f')) fail("No Function Or MemVar Expected\n" + word);

        if (word == "NOT") {
            // NOT takes the whole rest of the text as its operand: "NOT a=1 AND b=2" is the
            // opposite of both conditions together. Nothing is left to read, so expect allows only
            // the end.
            const vb::Variant rest = nested(text.substr(pos));
            pos = text.size();
            appendValue(vb::Variant::Not(rest));
            booleanResult = true;
            expect = "X";
            return;
        }
        if (std::string("TRUE  FALSE NOW   DATE  TIME  CURDIR").find(padOrCut(word, 6)) !=
            std::string::npos) {
            if (word == "TRUE") {
                appendValue(vb::Variant(true));
                pendingMinus = false;
            } else if (word == "FALSE") {
                appendValue(vb::Variant(false));
                pendingMinus = false;
            } else {
                // NOW, DATE, TIME and CURDIR are called without arguments and take no brackets;
                // they also stand in functions_, but this branch is tested first.
                bool failedInside = false;
                vb::Variant v = self.EvalFunction("", word, failedInside);
                if (failedInside) nestedFailed = true;
                appendComputed(std::move(v));
            }
            expect = "AovX";
            return;
        }
        for (const auto& f : self.functions_) {
            if (f == word) {
                pendingFunction = word;
                // Only a bracket may follow, so "ABS 3" fails with "Brackets Expected";
                // readBracketGroup then finds the name in pendingFunction.
                expect = "H";
                return;
            }
        }

        // A memory variable: known, or about to be assigned.
        size_t behind = pos;
        while (behind < text.size() && text[behind] == ' ') ++behind;
        const std::string next = padOrCut(text.substr(behind, 2), 2);
        const bool assignmentFollows = std::string(kAssignPairs).find(next) != std::string::npos;
        // An unknown variable is accepted only in front of an assignment; "b+1" fails if b has no
        // value yet.
        if (!(assignmentFollows || (!has('R') && !self.GetMemVar(word).isEmpty()))) {
            fail("Function Or Memvar NOT declared\n( " + word + " )");
        }
        TokenItem t;
        t.isVar = true;
        t.name = word;
        t.negate = pendingMinus;
        pendingMinus = false;
        if (pendingPrefix != Mark::None) {
            t.mark = pendingPrefix;
            pendingPrefix = Mark::None;
            expect = "ZoAvfRX";
        } else {
            expect = "ZpoAfvRX";
        }
        tokens.push_back(std::move(t));
    }

    void readOperatorRun() {
        std::string run;
        size_t p = pos;
        while (p < text.size() && run.size() < 2 && isOneOf(text[p], kOperatorChars))
            run += text[p++];
        // "2+-3" is read as "+" now and leaves the minus for the next turn, where it becomes the
        // sign of 3.
        if (run == "+-" || run == "-+") run.resize(1);

        if ((run == "++" || run == "--") && has('p')) {
            pos += 2;
            // Behind a variable the mark belongs to it; elsewhere it waits for the variable to
            // come, and expect admits only a word.
            if (!tokens.empty() && !tokens.back().isOperator && tokens.back().isVar) {
                tokens.back().mark = run == "++" ? Mark::PostInc : Mark::PostDec;
                expect = "ZoXAv";
            } else {
                pendingPrefix = run == "++" ? Mark::PreInc : Mark::PreDec;
                expect = "Af";
            }
            return;
        }
        // "2--3" gives 5: the first minus is kept as the sign of the next operand, the second is
        // read again as the operator.
        if (run == "--" && !pendingMinus) {
            pendingMinus = true;
            pos += 1;  // the second "-" is read again
            return;
        }
        const std::string pair = padOrCut(run, 2);
        // The pair counts only with something behind it. Whether a variable stands in front is not
        // tested: "3+=2" gives 5 and stores nothing.
        if (run.size() == 2 && std::string(kAssignPairs).find(pair) != std::string::npos &&
            pos + 2 < text.size()) {
            appendOperator(run);
            pos += 2;
            expect = "AfNHQ";
            return;
        }
        if (run.size() == 1 && has('o')) {
            appendOperator(run);
            pos += 1;
            expect = (run == "+" || run == "-") ? "AfNHQZp" : "AfNHQ";
            return;
        }
        if (run == "-" && !pendingMinus) {
            pendingMinus = true;
            pos += 1;
            return;
        }
        fail(run + " NOT Expected!!");
    }

    // Takes the text between the bracket and its partner, found by counting depth. For a function
    // the inner text goes to EvalFunction unread, arguments and all; otherwise it is an expression
    // of its own, so in "2*(3+4)" the group arrives as the value 7.
    void readBracketGroup() {
        int depth = 0;
        size_t end = pos;
        for (; end < text.size(); ++end) {
            if (text[end] == '(') ++depth;
            if (text[end] == ')' && --depth == 0) break;
        }
        if (end >= text.size()) fail("Different Number of Brackets");
        const std::string inner = text.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        vb::Variant v;
        if (!pendingFunction.empty()) {
            const std::string name = std::move(pendingFunction);
            pendingFunction.clear();
            bool failedInside = false;
            v = self.EvalFunction(inner, name, failedInside);
            if (failedInside) nestedFailed = true;
        } else {
            v = nested(inner);
        }
        appendComputed(std::move(v));
        expect = "AvXZo";
    }

    // The value of an operand for the operator being applied; `other` is the token on the
    // other side.
    vb::Variant resolve(TokenItem& t, const TokenItem* other, bool right) {
        if (!t.isVar) return t.value;
        vb::Variant v = self.GetMemVar(t.name);
        // A variable without a value is created as 0 and takes the zero that suits the other side:
        // in s&="ab" with s new, s counts as an empty text. Marks and a held minus are passed over
        // in this case.
        if (v.isEmpty()) {
            self.SetMemVar(t.name, vb::Variant::Integer(0));
            vb::Variant otherValue;
            // Read straight from the store, not through resolve(), which would apply the other
            // side's mark once more.
            if (other) otherValue = other->isVar ? self.GetMemVar(other->name) : other->value;
            vb::Variant zero = ZeroOfType(otherValue);
            if (right) zero = ZeroOfType(zero);
            return zero;
        }
        // With a at 5, "a++*2" gives 10 and "++a*2" gives 12; a is 6 afterwards in both.
        switch (t.mark) {
            case Mark::PostInc:
                self.SetMemVar(t.name, v + vb::Variant::Integer(1));
                break;
            case Mark::PostDec:
                self.SetMemVar(t.name, v - vb::Variant::Integer(1));
                break;
            case Mark::PreInc:
                v = v + vb::Variant::Integer(1);
                self.SetMemVar(t.name, v);
                break;
            case Mark::PreDec:
                v = v - vb::Variant::Integer(1);
                self.SetMemVar(t.name, v);
                break;
            case Mark::None:
                break;
        }
        if (t.negate && vb::IsNumeric(v)) v = vb::Variant(-vb::CDbl(v));
        return v;
    }

    // Assignments write to the store only if the left token is a variable, and their value goes on
    // as the result. The test for ":=" comes before the compound one, which would also accept it.
    vb::Variant apply(const std::string& op, TokenItem& left, const vb::Variant& l,
                      const vb::Variant& r) {
        if (op == "IMP") return vb::Variant::Or(vb::Variant::Not(l), r);
        if (op == "EQV") return vb::Variant::Not(vb::Variant::Xor(l, r));
        if (op == "XOR") return vb::Variant::Xor(l, r);
        if (op == "OR") return vb::Variant::Or(l, r);
        if (op == "AND") return vb::Variant::And(l, r);
        if (op == ">=") return vb::Variant::Ge(l, r);
        if (op == "<=") return vb::Variant::Le(l, r);
        if (op == ">") return vb::Variant::Gt(l, r);
        if (op == "<") return vb::Variant::Lt(l, r);
        if (op == "<>") return vb::Variant::Ne(l, r);
        if (op == "=") return vb::Variant::Eq(l, r);
        if (op == "MOD") return vb::Variant::Mod(l, r);
        if (op == ":" || op == ":=") {
            if (left.isVar) self.SetMemVar(left.name, r);
            return r;
        }
        if (isCompoundAssignment(op)) {
            vb::Variant result = applyArithmetic(op[0], l, r);
            if (left.isVar) self.SetMemVar(left.name, result);
            return result;
        }
        return applyArithmetic(op[0], l, r);
    }

    // Applies the operator of highest rank, replaces it and its two operands by the result, and
    // repeats until one token is left. "2+3*4" becomes "2+12", then 14.
    vb::Variant reduce() {
        // Operands at the even places, operators between them.
        const bool wellFormed = !tokens.empty() && tokens.size() % 2 == 1 && [&] {
            for (size_t i = 0; i < tokens.size(); ++i) {
                if (tokens[i].isOperator != (i % 2 == 1)) return false;
            }
            return true;
        }();
        if (!wellFormed) fail("Error in Expression");

        // No operator will resolve a lone token, so a variable's value and mark are dealt with
        // here.
        if (tokens.size() == 1) {
            vb::Variant v = resolve(tokens[0], nullptr, false);
            tokens[0] = TokenItem{};
            tokens[0].value = v;
        }
        while (tokens.size() > 1) {
            size_t candidate = 1;
            int best = 1;
            for (size_t i = 1; i < tokens.size(); i += 2) {
                const std::string& op = tokens[i].op;
                if (op.size() == 2 && isCompoundAssignment(op)) {
                    if (best < rankOf(std::string(1, op[0]))) {
                        candidate = i;
                        // 13 instead of the sign's own rank lets the right side be worked out
                        // first: in "a+=2*3" the "*" with 19 beats it, and a grows by 6.
                        best = 13;
                    }
                } else if ((op == "-" && best == 15) || (op == "/" && best == 19)) {
                    // Raises the rank to beat without changing the candidate, so that a "-" behind
                    // "+", or a "/" behind "*", waits its turn: "5+3-2" is worked out as 8-2.
                    best = rankOf(op);
                } else if (rankOf(op) > best) {
                    // The strict comparison keeps the leftmost of equal operators: "10-4-3" is
                    // 6-3.
                    candidate = i;
                    best = rankOf(op);
                }
            }
            TokenItem& left = tokens[candidate - 1];
            TokenItem& right = tokens[candidate + 1];
            // The right side goes first, and its marks are visible to the left: with a at 1, "a+
            // ++a" gives 2+2.
            const vb::Variant r = resolve(right, &left, true);
            const vb::Variant l = resolve(left, &right, false);
            vb::Variant result;
            try {
                result = apply(tokens[candidate].op, left, l, r);
            } catch (const vb::Err& e) {
                fail(e.Description);
            }
            TokenItem merged;
            merged.value = std::move(result);
            tokens[candidate - 1] = std::move(merged);
            // right refers into the part removed here and must not be used afterwards. The count
            // drops by two each round and stays odd.
            tokens.erase(tokens.begin() + static_cast<long>(candidate),
                         tokens.begin() + static_cast<long>(candidate) + 2);
        }
        vb::Variant result = tokens[0].value;
        if (self.returnBoolean_ && booleanResult) {
            result = vb::Variant(vb::Variant::Ne(result, vb::Variant::Integer(0)).truthy());
        }
        return result;
    }
};

clsEval::clsEval() {
    const std::string onePointFive = vb::CStr(vb::Variant(1.5));
    if (onePointFive.size() > 1) decimalSeparator_ = onePointFive[1];
    const std::string table = std::string("INT^FIX^ABS^ATN^COS^EXP^LOG^RND^SGN^SIN^SQR^TAN^CHR^") +
                              "VAL^LEN^" +
                              "DATE^NOW^TIME^CURDIR^STR^FORMAT^INSTR^STRING^COUNTCHR^IIF^ASC^"
                              "RUP^MYROUND^CDATE^CSTR";
    // 30 is the number of names in the table; a name added there is unknown to readWord until the
    // bound grows with it.
    for (int16_t start = 0, k = 0; k < 30; ++k) {
        std::string name = Token(table, 0, "^", start);
        functions_.push_back(std::move(name));
    }
}

// Clears the former error, stores the variables of aParArr, and evaluates. An empty text gives
// Empty without an error, even with no parameters; otherwise an empty aParArr is an error, and an
// array of one element sets no variables.
vb::Variant clsEval::EvalExpr(const std::string& sExpression, const vb::VariantArray& aParArr) {
    error_ = false;
    errDescription_.clear();
    const std::string text = vb::Trim(sExpression);
    if (text.empty()) return {};
    try {
        if (aParArr.empty()) throw vb::Err(vb::errnum::SubscriptOutOfRange);  // no upper bound
        if (aParArr.size() > 1) SetVarsFromList(aParArr);
    } catch (const vb::Err& e) {
        error_ = true;
        errDescription_ = e.Description;
        return {};
    }
    bool failed = false;
    vb::Variant result = evaluate(text, failed);
    return result;
}

// Serves the whole text and each nested part. Both kinds of exception end here, so a failing part
// returns to the expression around it instead of unwinding that one. error_ is set but not cleared
// here; EvalExpr does that at its start.
vb::Variant clsEval::evaluate(const std::string& expression, bool& failed) {
    failed = false;
    const std::string text = vb::Trim(expression);
    if (text.empty()) return {};
    Evaluation eval(*this, text);
    vb::Variant result;
    try {
        if (vb::Len(text) > 32767) throw vb::Err(vb::errnum::Overflow);
        result = eval.run();
    } catch (const EvalFailure& f) {
        error_ = true;
        errDescription_ = f.description;
        failed = true;
        return {};
    } catch (const vb::Err& e) {
        error_ = true;
        errDescription_ = e.Description;
        failed = true;
        return {};
    }
    if (eval.nestedFailed) {
        error_ = true;
        // Replaces the message of the inner part: in "1+(2 3)" the inner "3   Not Expected" gives
        // way to this one. The value 1, worked out with the failed group as 0, is still returned.
        errDescription_ = "Error In Expression";
        failed = true;
    }
    return result;
}

// Only A to Z count, so a variable's name ends at an underscore or an accented letter.
bool clsEval::IsLetter(char c) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u >= 'A' && u <= 'Z';
}

// Trims, then drops the first and last characters, so a quoted 'abc' becomes abc; with fewer than
// two bytes nothing is left.
std::string clsEval::StripEnds(const std::string& text) {
    const std::string t = vb::Trim(text);
    if (t.size() < 2) return {};
    const long n = vb::Len(t);
    return vb::Mid(t, 2, n - 2);
}

vb::Variant clsEval::ZeroOfType(const vb::Variant& value) {
    switch (value.type()) {
        case vb::VarType::Long:
        case vb::VarType::Single:
        case vb::VarType::Double:
        case vb::VarType::Currency:
            return vb::Variant(0.0);
        case vb::VarType::Date:
            return vb::Variant(vb::Date{0.0});
        case vb::VarType::String:
            return vb::Variant(std::string());
        case vb::VarType::Boolean:
            return vb::Variant(false);
        default:
            return vb::Variant("0");
    }
}

}  // namespace app
