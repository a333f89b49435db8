#pragma once
// frmImport, "Importing Certified Data": the user picks a certified export file, the admission
// checks decide whether it may come in, and the run imports it and shows its log in the status
// window. The window does no database work itself; the LEA comes from the opener's record.
//
// The chosen file is only read (ImportSealedFile works on a private copy), so it needs no copy
// of its own whatever its name ends in.

#include <functional>

#include "forms/Form.h"

namespace forms {
class CommandButton;
class Label;
class TextBox;
}  // namespace forms

namespace app {

class clsGlobalParam;
class frmMain;

class frmImport : public forms::Form {
  public:
    explicit frmImport(QWidget* parent = nullptr);

    // The opener's record of the selected LEA; read only, and it must outlive the window.
    void setGlobeParam(const clsGlobalParam& gp) { globeParam_ = &gp; }
    // Whether prior-year correction mode is on (the main window's check marks).
    std::function<bool()> priorYearMode;
    // What the main window does after the window's own Close (its view refresh and enabling).
    std::function<void()> afterClose;

    forms::Label* Label1 = nullptr;
    forms::TextBox* txtFileName = nullptr;
    forms::CommandButton* cmdfile = nullptr;
    forms::CommandButton* cmdClose = nullptr;

    void cmdfile_Click();
    void cmdClose_Click();

  private:
    const clsGlobalParam* globeParam_ = nullptr;
};

// The main window's "&Certified Data" import command; ConnectImportCommands connects it and the
// "&Reconciliation" command (frmReconciliation.h) to the menu.
void mnuNew_ImportCertified_Click(frmMain& main);
void ConnectImportCommands(frmMain& main);

}  // namespace app
