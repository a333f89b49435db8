/*
 * Runs a command's text with its parameter values and answers a recordset when rows are wanted.
 * Values pass through Parameter::boundValue, which coerces them to the declared type, and go to
 * the statement by position. Execute then takes one of three ways: open a recordset, step through
 * a query whose rows are not wanted, or run an action and count its rows. The connection's
 * execute-complete event reports the outcome, also when the run raises a vb::Err.
 */
#include "ado/Command.h"

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "ado/detail/Database.h"
#include "ado/detail/FieldType.h"
#include "ado/detail/Names.h"
#include "ado/detail/ShapeParser.h"
#include "vb/Err.h"

namespace ado {

namespace {

[[noreturn]] void raise(long number, const std::string& text) {
    throw vb::Err(number, text, "ado");
}

}  // namespace

Parameter::Parameter(std::string name, int type, int direction, long size, vb::Variant value)
    : name_(std::move(name)),
      type_(type),
      direction_(direction),
      size_(size),
      value_(std::move(value)) {}

// Coerces the value to the declared type at the time of execution, not when it is set. A size of 0
// or less counts as no size given.
vb::Variant Parameter::boundValue() const {
    detail::TypeSpec spec;
    spec.type = type_;
    spec.size = size_;
    spec.precision = precision_;
    spec.scale = scale_;
    if (type_ == adNumeric || type_ == adDecimal) spec.precision = 0;  // the column decides
    return detail::coerceValue(spec, size_ > 0, name_.empty() ? "?" : name_, value_);
}

ParameterPtr Parameters::Item(long index) const {
    if (index < 0 || index >= Count())
        raise(adErrItemNotFound,
              "Item cannot be found in the collection corresponding to the requested name or "
              "ordinal: " +
                  std::to_string(index));
    return items_[static_cast<size_t>(index)];
}

ParameterPtr Parameters::Item(std::string_view name) const {
    for (const ParameterPtr& p : items_)
        if (detail::iequals(p->Name(), name)) return p;
    raise(adErrItemNotFound,
          "Item cannot be found in the collection corresponding to the requested name or "
          "ordinal: " +
              std::string(name));
}

// Names are not checked for duplicates. Lookup and deletion by name take the first match, while
// binding follows the order of appending.
void Parameters::Append(ParameterPtr p) {
    if (!p) raise(adErrInvalidArgument, "No parameter to append.");
    items_.push_back(std::move(p));
}

void Parameters::Delete(long index) {
    // Called for its range check: erasing at a position outside the list would be undefined
    // behavior.
    Item(index);
    items_.erase(items_.begin() + index);
}

void Parameters::Delete(std::string_view name) {
    for (size_t i = 0; i < items_.size(); ++i)
        if (detail::iequals(items_[i]->Name(), name)) {
            items_.erase(items_.begin() + static_cast<long>(i));
            return;
        }
    // Reached when no name matched, so this lookup raises the not-found error.
    Item(name);
}

Command::Command() = default;
Command::~Command() = default;

ParameterPtr Command::CreateParameter(std::string name, int type, int direction, long size,
                                      vb::Variant value) const {
    return std::make_shared<Parameter>(std::move(name), type, direction, size, std::move(value));
}

std::vector<vb::Variant> Command::parameterValues() const {
    std::vector<vb::Variant> values;
    values.reserve(static_cast<size_t>(parameters_.Count()));
    for (long i = 0; i < parameters_.Count(); ++i)
        values.push_back(parameters_.Item(i)->boundValue());
    return values;
}

std::shared_ptr<Recordset> Command::Execute(long* recordsAffected, const vb::VariantArray* values,
                                            int options) {
    if (!connection_) raise(adErrInvalidConnection, "The command has no active connection.");
    detail::Database& db = connection_->database();
    std::vector<vb::Variant> params;
    // Values passed in replace the stored ones as a whole. With two parameters and three values,
    // the first two are coerced to their parameters' types and the third goes in as it is; with
    // one value, just one is bound.
    if (values) {
        for (size_t i = 0; i < values->size(); ++i) {
            if (static_cast<long>(i) < parameters_.Count()) {
                // Works on a copy, so the value stored in the command's own parameter stays as it
                // was for the next call.
                Parameter p = *parameters_.Item(static_cast<long>(i));
                p.setValue((*values)[i]);
                params.push_back(p.boundValue());
            } else {
                params.push_back((*values)[i]);
            }
        }
    } else {
        params = parameterValues();
    }
    std::shared_ptr<Recordset> rs;
    long n = 0;
    try {
        bool table = type_ == adCmdTable || type_ == adCmdTableDirect;
        std::string sql = table ? "SELECT * FROM " + detail::quoteName(text_) : text_;
        bool shape = !table && detail::isShapeCommand(text_);
        // A SHAPE command gets no plan, so the conditions below must test shape before they touch
        // plan.
        auto plan = shape ? nullptr : db.plan(sql);
        // adOptionUnspecified is -1, with all bits set, and would pass the adExecuteNoRecords
        // mask; it is therefore ruled out first.
        if (shape ||
            (plan->rows && !(options != adOptionUnspecified && (options & adExecuteNoRecords)))) {
            rs = std::make_shared<Recordset>();
            rs->setCursorLocation(connection_->CursorLocation());
            rs->openQuery(connection_, text_, params, type_, false);
            // The count of -1 says that rows came back instead of a number of affected records.
            n = -1;
        } else if (plan->rows) {
            detail::Stmt stmt = db.prepare(plan->statements[0], text_);
            stmt.bindAll(params);
            // Steps to the end so that the query runs in full although its rows are dropped; n
            // stays 0.
            while (stmt.step()) {
            }
        } else {
            n = db.runAction(*plan, text_, params);
        }
    } catch (const vb::Err& e) {
        // The event reports the failure before the error goes on to the caller. Errors raised
        // above the try, such as a missing connection or a value that cannot be coerced, leave
        // without the event.
        connection_->fireExecuteComplete(0, &e, this, nullptr);
        throw;
    }
    if (recordsAffected) *recordsAffected = n;
    connection_->fireExecuteComplete(n, nullptr, this, rs.get());
    return rs;
}

}  // namespace ado
