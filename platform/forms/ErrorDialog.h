#pragma once
// The central error handler of the program: every trapped run-time error is shown in the topmost
// "Exception" dialog (through the presenter) with its number, description, project, module
// (Source), procedure and version; the user answers Abort, Retry or Ignore. Abort runs the
// clean-up hook and ends the program with a non-zero exit code. An error of the database shows
// its reason in words as the description and its own text as the dialog's detail.

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "vb/ErrorHandler.h"

namespace forms {

struct ErrorHandlerSettings {
    QString project;  // "Project: " (empty: the application title)
    QString version;  // "Version: " (empty: the application's version)
    // Runs before the program ends on Abort (closing the database, saving settings).
    std::function<void()> cleanUp;
    // Ends the process; tests replace it. The default flushes the output and exits at once.
    std::function<void(int)> exit;
    // Asked first, with the error and where it was met: an error the program settles without
    // the dialog (a damaged page of its database) answers what the caller does; none shows it.
    std::function<std::optional<vb::ErrAction>(const vb::Err&, std::string_view module,
                                               std::string_view procedure)>
        first;
};

constexpr int kAbortExitCode = 3;

// A failure as a clerk reads it. A failure of the database (a refused statement, a file that
// cannot be opened or written, a row changed by someone else) gets its reason in words, and its
// own text (the database's message and the statement) goes into the detail; any other failure
// keeps its description as the reason and has no detail. This is the one translation of
// database failures the program's messages use.
struct FailureText {
    bool database = false;
    QString reason;  // a clause: "the disk is full"
    QString detail;  // the technical text, for the box's detail
    // The reason as a sentence: "The disk is full."
    QString sentence() const;
};
FailureText describeFailure(long number, const std::string& description);
inline FailureText describeFailure(const vb::Err& err) {
    return describeFailure(err.Number, err.Description);
}
// A failure known only by its text (a writer's reason, a log's line).
inline FailureText describeFailure(const std::string& description) {
    return describeFailure(0, description);
}

// The next "Exception" dialog shown while one lives offers Abort and Ignore only (the event
// boundary: no step is there to run again). Errors shown while that dialog is open offer Retry
// as usual.
class RetryNotOffered {
  public:
    RetryNotOffered();
    ~RetryNotOffered();
    RetryNotOffered(const RetryNotOffered&) = delete;
    RetryNotOffered& operator=(const RetryNotOffered&) = delete;
    // Whether the dialog being shown now is that one (asked once).
    static bool take();
};

// Installs the handler as vb's central error handler; the program calls it at start. Returns
// the previous handler.
vb::ErrorHandler installErrorHandler(ErrorHandlerSettings settings = {});

// What the installed handler does with one error (shows the dialog, acts on Abort).
vb::ErrAction showError(const vb::Err& err, std::string_view module, std::string_view procedure,
                        const ErrorHandlerSettings& settings);

}  // namespace forms
