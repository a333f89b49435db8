/*
 * Reads each rule's condition once, at construction, then tests it against data rows and reports a
 * finding where it holds. Both ways of applying a table end in applyOne: RuleTable::Apply looks
 * fields up per rule and call, while Bound looks them up beforehand and reuses them per row.
 */
#include "validate/front/RuleTable.h"

#include <utility>

#include "ado/Field.h"
#include "ado/Recordset.h"

namespace validate {

RuleTable::RuleTable(std::vector<Rule> rules) {
    rules_.reserve(rules.size());
    for (Rule& rule : rules) {
        // Built before the move on the next line, which may empty rule.When.
        Condition when(rule.When);
        rules_.push_back({std::move(rule), std::move(when)});
    }
}

std::vector<ado::Field> RuleTable::lookUp(const Entry& entry, ado::Recordset& data) {
    std::vector<ado::Field> fields;
    fields.reserve(entry.when.Columns().size());
    for (const std::string& column : entry.when.Columns()) fields.push_back(data[column]);
    return fields;
}

void RuleTable::applyOne(RuleSetContext& ctx, const Entry& entry,
                         const std::vector<ado::Field>& fields, const Options& options) const {
    std::vector<vb::Variant> values;
    values.reserve(fields.size());
    // Read at each call, so fields kept by a Bound give the row the recordset then stands on.
    for (const ado::Field& f : fields) values.push_back(f.Value());
    if (entry.when.Evaluate(values) != Tri::True) return;
    const Rule& r = entry.rule;
    ctx.Report({r.Line, r.Column, r.ErrorType, r.FieldName, r.Caption, r.Message}, options.Keys,
               options.MessageSuffix);
    if (options.AfterFinding) options.AfterFinding();
}

void RuleTable::Apply(RuleSetContext& ctx, ado::Recordset& data, const Options& options) const {
    for (const Entry& entry : rules_) applyOne(ctx, entry, lookUp(entry, data), options);
}

// Looks up every rule's columns here, so a missing one throws before any finding is written. The
// table is held by reference and must outlive the Bound.
RuleTable::Bound::Bound(const RuleTable& table, ado::Recordset& data) : table_(table) {
    fields_.reserve(table.rules_.size());
    for (const Entry& entry : table.rules_) fields_.push_back(lookUp(entry, data));
}

void RuleTable::Bound::Apply(RuleSetContext& ctx, const Options& options) const {
    for (size_t i = 0; i < table_.rules_.size(); ++i)
        table_.applyOne(ctx, table_.rules_[i], fields_[i], options);
}

}  // namespace validate
