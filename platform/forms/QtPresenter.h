#pragma once
#include "forms/Presenter.h"

namespace forms {

// The presenter of the running program: Qt's message box, input dialog, file dialog and printer
// dialog (the toolkit's own), each owned by the window it belongs to (focus::ownerWindow).
class QtPresenter : public Presenter {
  public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    int msgBoxWithDetail(const QString& prompt, int buttons, const QString& title,
                         const QString& detail) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    FileDialogResult fileDialog(const FileDialogRequest& request) override;
    bool printerDialog(QPrinter& printer, const PrintDialogGuard& guard) override;
    void showModal(Form& form) override;
    int errorDialog(const ErrorReport& report) override;
};

}  // namespace forms
