#pragma once
// frmUpdateCDS: the "Get Latest" window of the logon window. Select File chooses a Get Latest
// file (GetLatest.h), checks it, imports it and shows the status log; Close closes the window.
// While a file is imported the window shows how far it has come and keeps painting; its buttons
// are disabled and it does not close until the import has ended.

#include <array>

#include "forms/CommonDialog.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class DataGrid;
class Label;
class TextBox;
}  // namespace forms

namespace app {

class frmUpdateCDS : public forms::Form {
  public:
    explicit frmUpdateCDS(QWidget* parent = nullptr);

    forms::TextBox* txtFile = nullptr;
    // 0 "&Select File", 1 "&Save", 2 "&Close".
    std::array<forms::CommandButton*, 3> cmdAction{};
    // Placed on the window; nothing is shown in it.
    forms::DataGrid* dbgdFileData = nullptr;
    forms::CommonDialog dlgFileOpen;
    // The table and line the running import has reached; empty otherwise.
    forms::Label* progressLabel = nullptr;

    void cmdAction_Click(int Index);

  protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

  private:
    void selectFile();
    void setBusy(bool busy);

    bool busy_ = false;
};

}  // namespace app
