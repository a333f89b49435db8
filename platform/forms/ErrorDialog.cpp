#include "forms/ErrorDialog.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "forms/Presenter.h"

namespace forms {

vb::ErrAction showError(const vb::Err& err, std::string_view module, std::string_view procedure,
                        const ErrorHandlerSettings& settings) {
    ErrorReport report;
    report.number = err.Number;
    report.description = QString::fromStdString(err.Description);
    report.project = settings.project.isEmpty() ? appTitle() : settings.project;
    report.source = QString::fromUtf8(module.data(), static_cast<qsizetype>(module.size()));
    report.procedure =
        QString::fromUtf8(procedure.data(), static_cast<qsizetype>(procedure.size()));
    report.version =
        settings.version.isEmpty() ? QCoreApplication::applicationVersion() : settings.version;
    switch (presenter().errorDialog(report)) {
        case vbRetry:
            return vb::ErrAction::Retry;
        case vbAbort:
            break;
        default:
            return vb::ErrAction::Ignore;
    }
    if (settings.cleanUp) settings.cleanUp();
    if (settings.exit) {
        settings.exit(kAbortExitCode);
    } else {
        std::fflush(nullptr);
        std::_Exit(kAbortExitCode);
    }
    // Reached only when a replaced exit returns (tests): the caller stops what it was doing.
    return vb::ErrAction::Abort;
}

vb::ErrorHandler installErrorHandler(ErrorHandlerSettings settings) {
    return vb::setErrorHandler([settings = std::move(settings)](const vb::Err& err,
                                                                std::string_view module,
                                                                std::string_view procedure) {
        return showError(err, module, procedure, settings);
    });
}

}  // namespace forms
