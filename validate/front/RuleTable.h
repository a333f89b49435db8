#pragma once
// A rule set's alike rules as a table: each row is a condition on the columns of one data row and
// the finding it writes when the condition is True. Rules run in table order; each adds at most
// one finding and none stops another.
//
//   const RuleTable kRules({
//       {"A-5", "B", "W", "HIGH_REGSCHL_GRADE9TO12 > 0 AND HIGH_REGSCHL_CONT = 0",
//        "HIGH_REGSCHL_GRADE9TO12", "Grades 9 - 12", "If you have ..."},
//   });

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "validate/front/Condition.h"
#include "validate/front/RuleSetFrame.h"

namespace ado {
class Field;
class Recordset;
}  // namespace ado

namespace validate {

struct Rule {
    std::string Line;       // "A-5"
    std::string Column;     // "A" or "B"
    std::string ErrorType;  // "E" or "W"
    std::string When;       // the condition (Condition.h)
    std::string FieldName;
    std::string Caption;
    std::string Message;
};

// How a table's findings are written.
struct RuleOptions {
    KeyFields Keys = KeyFields::Copy;
    std::string MessageSuffix;           // appended to every message
    std::function<void()> AfterFinding;  // more fields of the finding just written
};

class RuleTable {
  public:
    using Options = RuleOptions;

    // Err 5 for a condition that cannot be read.
    explicit RuleTable(std::vector<Rule> rules);

    size_t size() const { return rules_.size(); }
    const Rule& operator[](size_t i) const { return rules_[i].rule; }

    // Runs the rules on the current row of `data`. Each rule looks up its columns by name at its
    // turn, so a missing column fails exactly that rule (the findings before it stay).
    void Apply(RuleSetContext& ctx, ado::Recordset& data, const Options& options) const;
    void Apply(RuleSetContext& ctx, const Options& options = {}) const {
        Apply(ctx, ctx.CurrentValues(), options);
    }

    // The fields of every rule looked up once, for a walk over many rows.
    class Bound {
      public:
        Bound(const RuleTable& table, ado::Recordset& data);
        void Apply(RuleSetContext& ctx, const Options& options = {}) const;

      private:
        const RuleTable& table_;
        std::vector<std::vector<ado::Field>> fields_;
    };

  private:
    struct Entry {
        Rule rule;
        Condition when;
    };
    void applyOne(RuleSetContext& ctx, const Entry& entry, const std::vector<ado::Field>& fields,
                  const Options& options) const;
    static std::vector<ado::Field> lookUp(const Entry& entry, ado::Recordset& data);

    std::vector<Entry> rules_;
};

}  // namespace validate
