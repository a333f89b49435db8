#pragma once
// The central error handler. Procedures that trap their errors hand each vb::Err, with their
// module and procedure name, to handleError(); the shell installs a handler that shows the
// "Exception" dialog and answers with the user's choice. Without an installed handler the error
// is written to stderr and the answer is Ignore, so that code running without the shell (tests,
// tools) goes on instead of ending the process.

#include <functional>
#include <string_view>

#include "vb/Err.h"

namespace vb {

enum class ErrAction { Abort, Retry, Ignore };

using ErrorHandler =
    std::function<ErrAction(const Err&, std::string_view module, std::string_view procedure)>;

// Installs `handler` (an empty function restores the default) and returns the previous one.
ErrorHandler setErrorHandler(ErrorHandler handler);

// Asks the installed handler what to do about `err`.
ErrAction handleError(const Err& err, std::string_view module, std::string_view procedure);

// Installs a handler for the lifetime of the object and restores the previous one afterwards.
class ScopedErrorHandler {
  public:
    explicit ScopedErrorHandler(ErrorHandler handler)
        : previous_(setErrorHandler(std::move(handler))) {}
    ~ScopedErrorHandler() { setErrorHandler(std::move(previous_)); }
    ScopedErrorHandler(const ScopedErrorHandler&) = delete;
    ScopedErrorHandler& operator=(const ScopedErrorHandler&) = delete;

  private:
    ErrorHandler previous_;
};

}  // namespace vb
