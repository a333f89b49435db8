#pragma once
// The library's module routines (modGeneralRoutines): the check behind Validate, the state of the
// check in progress, and the error recordset that every rule set fills. The per-thread
// connection strings and message pump (StoreConnectionString, ReadConnectionString, ...) are
// com/ModuleState.h, the same for every component library.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "com/ModuleState.h"
#include "interfaces/ParamCollection.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace validate {

// Runs the rule set that the upper-cased TableName selects and answers its error recordset; a
// name without a rule set answers null. Looks up the form number, builds the where clause from
// the first row and puts CurrentValues back on the row it was on. A rule set that the dispatch
// names but that is not built, and a first row with a Null key, answer the unexpected-error row.
// Other failures are thrown.
std::shared_ptr<ado::Recordset> ValidateTable(const std::string& TableName,
                                              const std::shared_ptr<ado::Recordset>& CurrentValues,
                                              const ParamCollectionPtr& Params);

// What ValidateTable sets for the check in progress and AddErrorRecord writes into every row.
// Per thread; every check starts from a fresh one.
struct CheckState {
    std::string TableName;  // as the caller passed it
    int32_t FormNo = 0;
    std::string WhereClause;
};
CheckState& CurrentCheck();

// A new connection of the check's own, opened with the stored connection string.
std::shared_ptr<ado::Connection> OpenOwnConnection();

// The key columns of every table the library checks, in key order.
inline constexpr const char* kKeyColumns[] = {"Fiscal_Year", "Period_ID", "County_ID",
                                              "School_District_ID", "School_ID"};

// ---- the error recordset: one row per finding

// Error types of a finding.
inline constexpr std::string_view kError = "E";
inline constexpr std::string_view kWarning = "W";

// The message of the row that a failing rule set adds.
inline constexpr std::string_view kUnexpectedError =
    "Unexpected Error generated in Rule Validation Engine";

// A new, open, empty error recordset in memory (20 fields, see the .cpp).
std::shared_ptr<ado::Recordset> CreateErrorRecordset();

// Adds a row and sets its line names, column, caption, error type, field name and the state of the
// check in progress. No key field, message or residence id. The row is committed by the next
// addition or by Update.
void AddErrorRecord(ado::Recordset& Errors, std::string_view Section, std::string_view LineNo,
                    std::string_view Column, std::string_view ErrorType, std::string_view FieldName,
                    std::string_view Caption);

// Copies the five key values of the data row that is current into the current error row, Null
// as Null.
void CopyKeyFields(ado::Recordset& CurrentValues, ado::Recordset& Errors);

// The row of a rule set that failed: `line` (section, "-", number: A-1 unless the rule set says
// otherwise), column "A", "E", FieldName `label`, the first 50 characters of `description` as
// Where_Clause, no key values.
void AddUnexpectedErrorRecord(ado::Recordset& Errors, std::string_view label,
                              std::string_view description, std::string_view line = "A-1");

}  // namespace validate
