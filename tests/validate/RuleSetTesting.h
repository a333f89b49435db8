#pragma once
// Helpers of the rule-set tests: data rows made in memory, findings as comparable texts, and the
// expected findings of a rule table written out from the rule set's own description.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "vb/Variant.h"

namespace vtest {

using Values = std::map<std::string, vb::Variant>;

// Short forms for the values of the rows: v(12.5) and N (Null).
inline vb::Variant v(double d) {
    return vb::Variant(d);
}
inline const vb::Variant N = vb::Variant::Null();

// A recordset in memory with the five key columns (integers: 2004, 2, 19, 64733, 0 unless a row
// gives others) and `columns` (doubles, 0 unless a row gives a value). Positioned on its first
// row.
std::shared_ptr<ado::Recordset> makeRows(const std::vector<std::string>& columns,
                                         const std::vector<Values>& rows);

// The columns of the high-risk youth record, a small table for the tests of the front.
extern const std::vector<std::string> kHighRiskYouthColumns;

// A finding as "Line|Column|Type|FieldName|Caption|Message".
struct Expected {
    const char* Line;
    const char* Column;
    const char* Type;
    const char* FieldName;
    const char* Caption;
    const char* Message;
};
std::string text(const Expected& e);

// Every row of an error recordset, in order, as text(); `withCaption` false leaves the caption
// empty. The recordset's position is left at EOF.
std::vector<std::string> findings(ado::Recordset& errors, bool withCaption = true);
// One field of every row.
std::vector<std::string> column(ado::Recordset& errors, const char* field);

// The expected findings of rules `numbers` (1-based) of `table`.
template <size_t Rules>
std::vector<std::string> expected(const Expected (&table)[Rules], const std::vector<int>& numbers) {
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(text(table[n - 1]));
    return out;
}

// The unexpected-error row as findings() gives it.
std::string unexpectedRow(const char* label);

// Sets the check in progress for the rule sets called directly, as ValidateTable would.
void setCheck(const std::string& table, int formNo, const std::string& where);

}  // namespace vtest
