#pragma once
#include <functional>

#include "forms/Presenter.h"

class QPrintDialog;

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

// The toolkit's print dialog on `printer`, made and run as the Qt presenter's printer dialog is,
// `guard` asked before each of the toolkit's questions to the print system
// (PrintDialogGuard), `shape` setting its title, options and buttons once it is made. Modal
// through the window level, owned by `owner` (nullptr: the window it belongs to,
// focus::ownerWindow). False when cancelled or ended by `guard`. The printer dialog of the
// presenter is this one, and so is Printer Setup's (report/Printing.h, PrinterSetupDialog).
bool runPrintDialog(QPrinter& printer, const PrintDialogGuard& guard,
                    const std::function<void(QPrintDialog& dialog)>& shape,
                    QWidget* owner = nullptr);

}  // namespace forms
