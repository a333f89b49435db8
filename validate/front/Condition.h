#pragma once
// The condition of a rule, written as the rule tables state it:
//
//   "HIGH_REGSCHL_GRADE9TO12 > 0 AND HIGH_REGSCHL_CONT = 0"
//   "ELEM_CUM_ADA_TOT < ELEM_REGSCHL_GRADE1TO3 + ELEM_REGSCHL_GRADE4TO6 + ELEM_REGSCHL_GRADE7TO8"
//   "(A <> 0 OR B <> 0) AND (Days < 1 OR Days > 365)"
//
// Comparisons (< > = <> <= >=) of sums of columns and numbers, joined by AND and OR (AND binds
// tighter) and grouped by parentheses. Values are exact decimals made from the stored values, so
// 10.1 + 20.2 = 30.3 holds; a sum or comparison with a Null is Null, and AND and OR follow VB's
// three-valued logic. A rule fires only where its condition is True.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Decimal.h"
#include "vb/Variant.h"

namespace validate {

enum class Tri { False, True, Null };

class Condition {
  public:
    // Err 5 for a text that is no condition.
    explicit Condition(std::string_view text);

    // The columns the condition reads, each once, in the order they first appear.
    const std::vector<std::string>& Columns() const { return columns_; }

    // `values[i]` is the value of Columns()[i]. A value that is no number raises Err 13.
    Tri Evaluate(const std::vector<vb::Variant>& values) const;

  private:
    struct Term {
        int column = -1;  // index into columns_; -1: the constant
        vb::Decimal constant;
    };
    enum class Op { Lt, Gt, Eq, Ne, Le, Ge, And, Or };
    struct Node {
        Op op;
        std::vector<Term> lhs, rhs;  // comparisons: the two sums
        std::vector<int> children;   // AND, OR: indices into nodes_
    };
    class Parser;

    Tri evaluate(int node, const std::vector<vb::Variant>& values) const;
    static std::optional<vb::Decimal> sumOf(const std::vector<Term>& terms,
                                            const std::vector<vb::Variant>& values);

    std::vector<std::string> columns_;
    std::vector<Node> nodes_;  // the root is nodes_.back()
};

// ---- exact amounts outside a condition

// An exact amount; none for Null.
using Amount = std::optional<vb::Decimal>;

// The exact decimal of a stored value; none for Null, so that a sum or a comparison with it finds
// nothing. A value that is no number raises Err 13.
Amount AmountOf(const vb::Variant& v);

// Adds `v` to a running sum as a rule set's loop adds it: a Null makes the sum Null from then on.
void AddAmount(Amount& sum, const vb::Variant& v);

// Adds a term to a total as the database's SUM adds it: a Null term adds nothing, and the total
// stays Null until a first term that is not.
void AddToTotal(Amount& total, const Amount& term);

}  // namespace validate
