#pragma once
// The central error handler of the program: every trapped run-time error is shown in the topmost
// "Exception" dialog (through the presenter) with its number, description, project, module
// (Source), procedure and version; the user answers Abort, Retry or Ignore. Abort runs the
// clean-up hook and ends the program with a non-zero exit code.

#include <QString>
#include <functional>

#include "vb/ErrorHandler.h"

namespace forms {

struct ErrorHandlerSettings {
    QString project;  // "Project: " (empty: the application title)
    QString version;  // "Version: " (empty: the application's version)
    // Runs before the program ends on Abort (closing the database, saving settings).
    std::function<void()> cleanUp;
    // Ends the process; tests replace it. The default flushes the output and exits at once.
    std::function<void(int)> exit;
};

constexpr int kAbortExitCode = 3;

// Installs the handler as vb's central error handler; the program calls it at start. Returns
// the previous handler.
vb::ErrorHandler installErrorHandler(ErrorHandlerSettings settings = {});

// What the installed handler does with one error (shows the dialog, acts on Abort).
vb::ErrAction showError(const vb::Err& err, std::string_view module, std::string_view procedure,
                        const ErrorHandlerSettings& settings);

}  // namespace forms
