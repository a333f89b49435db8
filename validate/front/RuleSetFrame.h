#pragma once
// The frame that every rule set of the library follows. A rule set states its rules; the frame
// creates the error recordset (the result on every way out), returns it empty for an input
// without rows, writes each finding, walks rows and puts the input back, opens the rule set's own
// connection, and turns a failure into the unexpected-error row where the rule set has a handler.
//
//   std::shared_ptr<ado::Recordset> ValidateXYZ(const RecordsetPtr& CurrentValues,
//                                               const ParamCollectionPtr& Params) {
//       return RunRuleSet({"XYZ"}, CurrentValues, Params, [](RuleSetContext& ctx) {
//           kRules.Apply(ctx);                     // a RuleTable on the current row
//           ctx.Report({"A-1", "A", kError, "Field", "Caption", "Message"});
//       });
//   }

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/ParamCollection.h"
#include "validate/front/Condition.h"
#include "vb/Variant.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace validate {

// One finding as a rule writes it. Line is the section, "-" and the line number ("D-11").
struct Finding {
    std::string_view Line;
    std::string_view Column;     // "A" or "B" (elementary or first, high school or second column)
    std::string_view ErrorType;  // kError or kWarning
    std::string_view FieldName;
    std::string_view Caption;
    std::string_view Message;
};

// Whether a finding takes the key values of the data row (CopyKeyFields) or leaves them Null.
enum class KeyFields { Copy, None };

// Notes the row a recordset is on and moves it to its first row; Restore (or the destructor, if
// Restore was not reached) moves it from the first row forward to the noted row again. A
// recordset at BOF or EOF comes back at BOF or EOF. An empty recordset is not moved.
class RowPosition {
  public:
    explicit RowPosition(ado::Recordset& rs);
    ~RowPosition();
    RowPosition(const RowPosition&) = delete;
    RowPosition& operator=(const RowPosition&) = delete;
    void Restore();

  private:
    ado::Recordset& rs_;
    long position_ = 0;
    bool restored_ = false;
};

// What a rule set's rules work with during one call.
class RuleSetContext {
  public:
    RuleSetContext(const std::shared_ptr<ado::Recordset>& CurrentValues,
                   const ParamCollectionPtr& Params, ado::Recordset& Errors,
                   std::shared_ptr<ado::Connection> connection = nullptr);

    ado::Recordset& CurrentValues() const { return *currentValues_; }
    const ParamCollectionPtr& Params() const { return params_; }
    // The error recordset; after Report its current row is the finding just written, for
    // further fields (Where_Clause, Res_County_ID, ...).
    ado::Recordset& Errors() const { return errors_; }

    // AddErrorRecord, the message, then (unless KeyFields::None) CopyKeyFields from the current
    // row of CurrentValues. `messageSuffix` is appended to the message.
    void Report(const Finding& finding, KeyFields keys = KeyFields::Copy,
                std::string_view messageSuffix = {});

    // Runs `body` on every row of CurrentValues from the first, then puts it back on its row.
    void ForEachRow(const std::function<void()>& body);

    // A connection of the rule set's own, opened with the stored connection string; it lives
    // until the rule set returns.
    std::shared_ptr<ado::Connection> OwnConnection();

    // The key values of the current row of CurrentValues (Fiscal_Year, Period_ID, County_ID,
    // School_District_ID, School_ID); a Null raises Err 94, as the keys cannot name a record.
    vb::VariantArray KeyValues() const;
    // The rows of `sql` on OwnConnection(), `values` bound to its '?' in order.
    std::shared_ptr<ado::Recordset> Query(const std::string& sql, const vb::VariantArray& values);

  private:
    std::shared_ptr<ado::Recordset> currentValues_;
    ParamCollectionPtr params_;
    ado::Recordset& errors_;
    std::shared_ptr<ado::Connection> connection_;
};

struct RuleSetFrame {
    // FieldName of the unexpected-error row. Empty: the rule set has no handler, and a failure
    // ends the whole check.
    std::string_view HandlerLabel;
    // False for the rule sets that read the current row before they test for an empty input:
    // the rules then run on an empty input too (and usually fail into the handler row).
    bool EmptyInputReturnsEmpty = true;
    // Section and line of the unexpected-error row ("A-1" but for one rule set).
    std::string_view HandlerLine = "A-1";
    // True for the rule set that opens its connection before it creates the error recordset: a
    // connection that cannot be opened then gives no recordset at all.
    bool ConnectionFirst = false;
};

// Runs `rules` in the frame and answers the error recordset.
std::shared_ptr<ado::Recordset> RunRuleSet(const RuleSetFrame& frame,
                                           const std::shared_ptr<ado::Recordset>& CurrentValues,
                                           const ParamCollectionPtr& Params,
                                           const std::function<void(RuleSetContext&)>& rules);

// True when the recordset has no row to stand on (at BOF and at EOF at once).
bool IsEmpty(const ado::Recordset& rs);

// The total over the rows (those `take` accepts) of the sum of `columns` of each, added exactly as
// the database's SUM adds them: a row with a Null among its columns adds nothing, and without
// such a row the total is Null. Walks from the first row and leaves the recordset at EOF.
Amount TotalOfRows(ado::Recordset& rows, const std::vector<std::string>& columns,
                   const std::function<bool()>& take = {});

}  // namespace validate
