#pragma once
// The step runner for procedures written as numbered steps under one error handler.
//
//     vb::Procedure proc("clsDataAccess", "GetRecordset");
//     proc.step([&] { ... });          // step 1
//     proc.step([&] { ... });          // step 2
//
// A step that raises vb::Err (or any std::exception, taken as Err 51 with its text) is handed to
// vb::handleError() with the module and procedure name:
//   Retry  runs the same step again,
//   Ignore skips the rest of the step and goes on with the next one (step() returns false),
//   Abort  throws vb::Abort; nothing else of the procedure runs. The shell's handler ends the
//          program itself on Abort; a handler that returns Abort (tests) gets the exception.
//
// The resume-next form skips a failing step silently, without asking the handler:
//
//     vb::Procedure proc("modGeneralRoutines", "CloseAdoRecordset", vb::Procedure::ResumeNext);
//
// In both forms lastError() holds the error of the most recent failed step, as VB's Err object
// would after Resume Next, until clearError().

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vb/Err.h"
#include "vb/ErrorHandler.h"

namespace vb {

// Thrown by Procedure::step when the handler answers Abort. Not a std::exception, so that the
// catch-all of an enclosing step does not swallow it.
class Abort {
  public:
    explicit Abort(Err err) : error(std::move(err)) {}
    Err error;
};

class Procedure {
  public:
    enum Mode { Handled, ResumeNext };

    Procedure(std::string_view module, std::string_view name, Mode mode = Handled);

    // Runs one step; true when it completed, false when it failed and was skipped.
    bool step(const std::function<void()>& body);

    const std::optional<Err>& lastError() const { return lastError_; }
    void clearError() { lastError_.reset(); }
    const std::string& module() const { return module_; }
    const std::string& name() const { return name_; }

  private:
    std::string module_;
    std::string name_;
    Mode mode_;
    std::optional<Err> lastError_;
};

}  // namespace vb
