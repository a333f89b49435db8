#pragma once
// frmStatus: the log of a finished long operation (exports, imports, uploads, print runs, batch
// runs). The user can save it as a text file or print it. TransferStatus shows a new one.

#include <QString>
#include <string>

#include "forms/CommonDialog.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class Label;
class LogView;
}  // namespace forms

namespace app {

class clsGlobalParam;

class frmStatus : public forms::Form {
  public:
    explicit frmStatus(QWidget* parent = nullptr);

    forms::Label* Label2 = nullptr;  // "Status for"
    forms::Label* Label1 = nullptr;
    forms::LogView* txtStatus = nullptr;  // the log, plain text read a screen at a time
    forms::CommandButton* cmdSave = nullptr;
    forms::CommandButton* cmdPrint = nullptr;
    forms::CommandButton* cmdClose = nullptr;
    forms::CommonDialog expimpStatus;

    // The program-wide record itself (not a copy), set on loading.
    clsGlobalParam* GParam = nullptr;

    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

    // The newest status window, while it exists.
    static frmStatus* Current();

  protected:
    void Form_Load() override;
};

// Shows the whole log of a run (lines separated by CR LF) in a new status window and returns
// when the user has closed it.
void TransferStatus(const std::string& logText);

// The log as it is saved: the text with CR LF line ends and a final CR LF, in the Windows code
// page.
QByteArray StatusFileContents(const QString& text);

}  // namespace app
