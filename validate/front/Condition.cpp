/*
 * Parses the text of a rule condition into a flat list of nodes and evaluates that list against
 * rows of values. The constructor runs the parser once, which fills columns_ and nodes_ through
 * its reference to the condition; evaluation only reads them. Operands are appended before the
 * node that joins them, so the root is the last node and evaluation starts there. The amount
 * helpers at the end use the same exact decimals for sums made outside a condition.
 */
#include "validate/front/Condition.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace validate {

class Condition::Parser {
  public:
    Parser(Condition& c, std::string_view text) : c_(c), text_(text) {}

    void parse() {
        orExpr();
        skipBlanks();
        if (pos_ != text_.size()) fail("unexpected text");
    }

  private:
    int orExpr() {
        return joined(Op::Or, "OR", [this] { return andExpr(); });
    }
    int andExpr() {
        return joined(Op::And, "AND", [this] { return primary(); });
    }

    template <class Next>
    int joined(Op op, std::string_view keyword, Next next) {
        // A lone operand is passed through without a node of its own. With "A <> 0 OR B <> 0" the
        // comparisons become nodes 0 and 1, and the Or node, added after both, becomes node 2 with
        // children 0 and 1.
        const int first = next();
        if (!peekKeyword(keyword)) return first;
        Node node{op, {}, {}, {first}};
        while (takeKeyword(keyword)) node.children.push_back(next());
        return add(std::move(node));
    }

    int primary() {
        // A parenthesis here opens a whole condition, never a sum, so "(A + B) > 0" fails with
        // "comparison expected" at the closing parenthesis.
        if (take("(")) {
            const int inner = orExpr();
            if (!take(")")) fail("')' expected");
            return inner;
        }
        Node node{Op::Eq, sum(), {}, {}};
        // The two-character operators must be tried before "<" and ">"; otherwise "<=" would be
        // taken as "<" and the "=" left over would fail as a term.
        if (take("<>"))
            node.op = Op::Ne;
        else if (take("<="))
            node.op = Op::Le;
        else if (take(">="))
            node.op = Op::Ge;
        else if (take("<"))
            node.op = Op::Lt;
        else if (take(">"))
            node.op = Op::Gt;
        else if (take("="))
            node.op = Op::Eq;
        else
            fail("comparison expected");
        node.rhs = sum();
        return add(std::move(node));
    }

    std::vector<Term> sum() {
        std::vector<Term> terms{term()};
        while (take("+")) terms.push_back(term());
        return terms;
    }

    Term term() {
        skipBlanks();
        const size_t start = pos_;
        if (pos_ < text_.size() && (std::isdigit(at(pos_)) || text_[pos_] == '.')) {
            while (pos_ < text_.size() && (std::isdigit(at(pos_)) || text_[pos_] == '.')) ++pos_;
            Term t;
            if (!vb::Decimal::parse(std::string(text_.substr(start, pos_ - start)), t.constant))
                fail("number expected");
            return t;
        }
        // Signs are not part of a term: "-1" gives an empty word here and fails.
        const std::string name(word());
        if (name.empty()) fail("column or number expected");
        // Names match without regard to case, so "Days" and "days" share one index and the first
        // spelling is kept. Any unknown word becomes a new column; whether the table has it is not
        // checked here.
        auto it = std::find_if(c_.columns_.begin(), c_.columns_.end(), [&](const std::string& n) {
            return vb::StrComp(n, name, vb::CompareMode::Text) == 0;
        });
        if (it == c_.columns_.end()) it = c_.columns_.insert(it, name);
        return Term{static_cast<int>(it - c_.columns_.begin()), {}};
    }

    std::string_view word() {
        skipBlanks();
        const size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(at(pos_)) || text_[pos_] == '_')) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    bool peekKeyword(std::string_view keyword) {
        const size_t saved = pos_;
        const bool found = takeKeyword(keyword);
        pos_ = saved;
        return found;
    }
    bool takeKeyword(std::string_view keyword) {
        const size_t saved = pos_;
        // The whole word is compared, so a name such as ORVWORK is not mistaken for OR. On a
        // mismatch the position goes back, leaving the word to the caller.
        if (vb::StrComp(word(), keyword, vb::CompareMode::Text) == 0) return true;
        pos_ = saved;
        return false;
    }
    bool take(std::string_view token) {
        skipBlanks();
        if (text_.substr(pos_, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }
    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    unsigned char at(size_t i) const { return static_cast<unsigned char>(text_[i]); }

    int add(Node node) {
        c_.nodes_.push_back(std::move(node));
        return static_cast<int>(c_.nodes_.size()) - 1;
    }

    [[noreturn]] void fail(const std::string& why) const {
        throw vb::Err(vb::errnum::InvalidProcedureCall,
                      "Invalid rule condition (" + why + "): " + std::string(text_));
    }

    Condition& c_;
    std::string_view text_;
    size_t pos_ = 0;
};

Condition::Condition(std::string_view text) {
    Parser(*this, text).parse();
}

std::optional<vb::Decimal> Condition::sumOf(const std::vector<Term>& terms,
                                            const std::vector<vb::Variant>& values) {
    vb::Decimal total;
    bool null = false;
    for (const auto& t : terms) {
        if (t.column < 0) {
            total = total + t.constant;
            continue;
        }
        // A list shorter than Columns() makes at() throw std::out_of_range.
        const vb::Variant& v = values.at(static_cast<size_t>(t.column));
        // Every term is read, as VB evaluates the whole sum.
        if (v.isNull()) {
            null = true;
            continue;
        }
        total = total + vb::CDec(v);
    }
    if (null) return std::nullopt;
    return total;
}

Tri Condition::Evaluate(const std::vector<vb::Variant>& values) const {
    return evaluate(static_cast<int>(nodes_.size()) - 1, values);
}

Tri Condition::evaluate(int index, const std::vector<vb::Variant>& values) const {
    const Node& node = nodes_[static_cast<size_t>(index)];
    if (node.op == Op::And || node.op == Op::Or) {
        // False And Null is False, True Or Null is True; otherwise a Null operand gives Null.
        const Tri decisive = node.op == Op::And ? Tri::False : Tri::True;
        bool null = false;
        bool decided = false;
        // The loop does not stop at a decisive operand: a later operand that is no number must
        // still raise its error. False And Null sets both flags, and decided is tested first,
        // giving False.
        for (int child : node.children) {
            const Tri t = evaluate(child, values);
            if (t == decisive) decided = true;
            if (t == Tri::Null) null = true;
        }
        if (decided) return decisive;
        if (null) return Tri::Null;
        return decisive == Tri::True ? Tri::False : Tri::True;
    }
    const auto lhs = sumOf(node.lhs, values);
    const auto rhs = sumOf(node.rhs, values);
    if (!lhs || !rhs) return Tri::Null;
    const int c = compare(*lhs, *rhs);
    bool holds = false;
    switch (node.op) {
        case Op::Lt:
            holds = c < 0;
            break;
        case Op::Gt:
            holds = c > 0;
            break;
        case Op::Eq:
            holds = c == 0;
            break;
        case Op::Ne:
            holds = c != 0;
            break;
        case Op::Le:
            holds = c <= 0;
            break;
        case Op::Ge:
            holds = c >= 0;
            break;
        default:
            break;
    }
    return holds ? Tri::True : Tri::False;
}

Amount AmountOf(const vb::Variant& v) {
    if (v.isNull()) return std::nullopt;
    return vb::CDec(v);
}

// Once the sum is empty it stays empty, so a caller must start from a zero decimal, not from a
// default Amount.
void AddAmount(Amount& sum, const vb::Variant& v) {
    const auto amount = AmountOf(v);
    sum = sum && amount ? std::optional(*sum + *amount) : std::nullopt;
}

// Terms Null, 2, Null, 3 give 5; only Null terms leave the total empty.
void AddToTotal(Amount& total, const Amount& term) {
    if (term) total = total.value_or(vb::Decimal()) + *term;
}

}  // namespace validate
