/*
 * Runs a rule set inside a common frame and gives its rules the means to walk rows, query and
 * report. RunRuleSet creates the error recordset, hands the rules a RuleSetContext that refers to
 * it, and commits the last row when they return. Findings pass through Report into the shared
 * error recordset, whose current row is the finding in progress. The input's cursor is shared as
 * well: key values come from whichever row it stands on, and RowPosition brings it back after a
 * walk.
 */
#include "validate/front/RuleSetFrame.h"

#include <string>
#include <utility>

#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "interfaces/ComponentResult.h"
#include "validate/front/GeneralRoutines.h"
#include "vb/Err.h"

namespace validate {

namespace {
constexpr const char* kSource = "OSBValidate2004P2";
}

bool IsEmpty(const ado::Recordset& rs) {
    return rs.IsBOF() && rs.IsEOF();
}

// Each row is summed by itself before it joins the total, so a Null spoils only its own row: rows
// (2, 3) and (4, Null) total 5, not 9. `take` gets no argument and has to read the current row
// itself.
Amount TotalOfRows(ado::Recordset& rows, const std::vector<std::string>& columns,
                   const std::function<bool()>& take) {
    Amount total;
    if (IsEmpty(rows)) return total;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        if (take && !take()) continue;
        Amount row = vb::Decimal();
        for (const std::string& column : columns) AddAmount(row, rows.Value(column));
        AddToTotal(total, row);
    }
    return total;
}

// ---- RowPosition

RowPosition::RowPosition(ado::Recordset& rs) : rs_(rs) {
    if (rs_.RecordCount() == 0) return;
    // Must be read before MoveFirst, which changes it.
    position_ = rs_.AbsolutePosition();
    rs_.MoveFirst();
}

RowPosition::~RowPosition() {
    if (restored_) return;
    try {
        Restore();
    } catch (...) {
        // Leaving after a failure: the failure is what the caller learns about.
    }
}

void RowPosition::Restore() {
    // Set before any move, so that a Restore that throws is not tried again by the destructor.
    restored_ = true;
    if (IsEmpty(rs_)) return;
    if (position_ == ado::adPosEOF) {
        // EOF is reached by stepping past the last row, and BOF below by stepping back from the
        // first.
        rs_.MoveLast();
        rs_.MoveNext();
        return;
    }
    rs_.MoveFirst();
    if (position_ == ado::adPosBOF) {
        rs_.MovePrevious();
    } else if (position_ > 1) {
        // AbsolutePosition counts from 1 and Move is relative to the first row here: position 4
        // needs Move(3), position 1 no move.
        rs_.Move(position_ - 1);
    }
}

// ---- RuleSetContext

RuleSetContext::RuleSetContext(const std::shared_ptr<ado::Recordset>& CurrentValues,
                               const ParamCollectionPtr& Params, ado::Recordset& Errors,
                               std::shared_ptr<ado::Connection> connection)
    : currentValues_(CurrentValues),
      params_(Params),
      errors_(Errors),
      connection_(std::move(connection)) {}

void RuleSetContext::Report(const Finding& finding, KeyFields keys,
                            std::string_view messageSuffix) {
    const size_t dash = finding.Line.find('-');
    const std::string_view section = finding.Line.substr(0, dash);
    // Without the test, npos + 1 would wrap to 0 and the whole text would be taken as the line
    // number.
    const std::string_view line =
        dash == std::string_view::npos ? std::string_view() : finding.Line.substr(dash + 1);
    AddErrorRecord(errors_, section, line, finding.Column, finding.ErrorType, finding.FieldName,
                   finding.Caption);
    errors_.setValue("Error_Msg",
                     vb::Variant(std::string(finding.Message) + std::string(messageSuffix)));
    if (keys == KeyFields::Copy) CopyKeyFields(*currentValues_, errors_);
}

void RuleSetContext::ForEachRow(const std::function<void()>& body) {
    // The constructor has already moved to the first row. `body` must leave the cursor on its row,
    // or rows are skipped or repeated. If it throws, the destructor puts the cursor back.
    RowPosition position(*currentValues_);
    while (!currentValues_->IsEOF()) {
        body();
        currentValues_->MoveNext();
    }
    position.Restore();
}

std::shared_ptr<ado::Connection> RuleSetContext::OwnConnection() {
    // Opened on first need and then reused; a connection passed to the constructor is used
    // instead.
    if (!connection_) connection_ = OpenOwnConnection();
    return connection_;
}

vb::VariantArray RuleSetContext::KeyValues() const {
    vb::VariantArray keys;
    for (const char* key : kKeyColumns) {
        keys.push_back(currentValues_->Value(key));
        if (keys.back().isNull())
            throw vb::Err(vb::errnum::InvalidUseOfNull,
                          std::string("Invalid use of Null in ") + key);
    }
    return keys;
}

std::shared_ptr<ado::Recordset> RuleSetContext::Query(const std::string& sql,
                                                      const vb::VariantArray& values) {
    auto command = std::make_shared<ado::Command>();
    command->setActiveConnection(OwnConnection());
    command->setCommandText(sql);
    return command->Execute(nullptr, &values);
}

// ---- RunRuleSet

std::shared_ptr<ado::Recordset> RunRuleSet(const RuleSetFrame& frame,
                                           const std::shared_ptr<ado::Recordset>& CurrentValues,
                                           const ParamCollectionPtr& Params,
                                           const std::function<void(RuleSetContext&)>& rules) {
    // Declared outside the lambda so that findings written before a failure are still there for
    // the handler.
    std::shared_ptr<ado::Recordset> errors;
    std::shared_ptr<ado::Connection> connection;
    auto run = [&] {
        if (frame.ConnectionFirst) connection = OpenOwnConnection();
        errors = CreateErrorRecordset();
        // Comes after the error recordset is created, so with a handler a missing input is
        // answered by a row, not by null.
        if (!CurrentValues) throw vb::Err(vb::errnum::ObjectNotSet);
        if (frame.EmptyInputReturnsEmpty && IsEmpty(*CurrentValues)) return;
        RuleSetContext context(CurrentValues, Params, *errors, connection);
        rules(context);
        errors->Update();
    };
    if (frame.HandlerLabel.empty()) {
        run();
        return errors;
    }
    try {
        run();
    } catch (...) {
        // Null here means that the failure came before the recordset existed, such as a connection
        // that did not open; there is nothing to write a row into.
        if (!errors || errors->State() != ado::adStateOpen) return errors;
        const RaisedError error = RaisedError::fromCurrentException(kSource);
        // A failure while the row is written is not caught again.
        AddUnexpectedErrorRecord(*errors, frame.HandlerLabel, error.Description, frame.HandlerLine);
        errors->Update();
    }
    return errors;
}

}  // namespace validate
