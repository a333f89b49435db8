#pragma once
// What a component call answers. No exception crosses the boundary between the program and a
// component library: an error that a calculation or a check lets out comes back as a third
// outcome, "raised", carrying the error's number, description and source, and the program's
// bridge treats it as its caller's error handler would.

#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "vb/Err.h"

namespace ado {
class Recordset;
}

// An error that ended a component call.
struct RaisedError {
    long Number = 0;
    std::string Description;
    std::string Source;

    vb::Err toErr() const { return vb::Err(Number, Description, Source); }

    // The exception being handled, as an error to report: a vb::Err keeps its number and text;
    // anything else becomes "Out of memory" (7) or "Internal error" (51) with its own text.
    // Call only from a catch block.
    static RaisedError fromCurrentException(const std::string& defaultSource) noexcept {
        try {
            throw;
        } catch (const vb::Err& e) {
            return {e.Number, e.Description, e.Source.empty() ? defaultSource : e.Source};
        } catch (const std::bad_alloc&) {
            return {vb::errnum::OutOfMemory, "Out of memory", defaultSource};
        } catch (const std::exception& e) {
            return {vb::errnum::InternalError, std::string("Internal error: ") + e.what(),
                    defaultSource};
        } catch (...) {
            return {vb::errnum::InternalError, "Internal error", defaultSource};
        }
    }
};

// The answer of Calculate: True, False, or raised.
class CalcResult {
  public:
    enum class Outcome { kTrue, kFalse, kRaised };

    static CalcResult of(bool value) {
        return CalcResult(value ? Outcome::kTrue : Outcome::kFalse);
    }
    // False with a note for the log saying why (a calculation that is not built names itself).
    static CalcResult failed(std::string note) {
        CalcResult r(Outcome::kFalse);
        r.error_.Description = std::move(note);
        return r;
    }
    static CalcResult raised(RaisedError error) {
        CalcResult r(Outcome::kRaised);
        r.error_ = std::move(error);
        return r;
    }

    Outcome outcome() const { return outcome_; }
    bool isTrue() const { return outcome_ == Outcome::kTrue; }
    bool isFalse() const { return outcome_ == Outcome::kFalse; }
    bool isRaised() const { return outcome_ == Outcome::kRaised; }
    // Raised: the error. False: Description holds the note, if the component gave one.
    const RaisedError& error() const { return error_; }

  private:
    explicit CalcResult(Outcome outcome) : outcome_(outcome) {}
    Outcome outcome_;
    RaisedError error_;
};

// The answer of Validate: the error recordset (one row per finding; none at all for a table name
// without a rule set), or the error that ended the check.
struct ValidateResult {
    std::shared_ptr<ado::Recordset> Errors;
    std::optional<RaisedError> Raised;

    bool isRaised() const { return Raised.has_value(); }
};
