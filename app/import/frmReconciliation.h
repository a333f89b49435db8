#pragma once
// frmReconciliation, "Reconciliation": the user picks a reconciled database (RADUZU_Recon.mdb,
// in any folder) and either works on it (reconciliation mode: the chosen file becomes the
// program's database, MDBFile, so every connection opened afterwards reads it too) or, with
// "Make permanent", makes it the working database (Reconciliation.h: checked first, the working
// database kept as RADUZUOLD.mdb, all or nothing).
//
// GetCancel: true after Cancel; false once a file was taken, or when the window closed otherwise.

#include "forms/Form.h"

namespace forms {
class CheckBox;
class CommandButton;
class Label;
class TextBox;
}  // namespace forms

namespace app {

class frmMain;

class frmReconciliation : public forms::Form {
  public:
    explicit frmReconciliation(QWidget* parent = nullptr);

    forms::Label* Label1 = nullptr;
    forms::TextBox* txtFileName = nullptr;
    forms::CommandButton* cmdfile = nullptr;
    forms::CheckBox* chkPerm = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    void cmdfile_Click();
    void cmdCancel_Click();
    bool GetCancel() const { return mblnCancel; }

  private:
    // Enables the window again; the command ends with the window open.
    void stop(const std::string& message);
    bool mblnCancel = false;
};

// The main window's "&Reconciliation" command.
void mnuReconciliation_Click(frmMain& main);

}  // namespace app
