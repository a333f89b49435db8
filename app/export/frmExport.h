#pragma once
// frmExport ("Export Certified"): the LEA tree and the program tree side by side with their
// three-state checks, "&Export" and "&Cancel". A click on a node's check box (its picture) or a
// space on the current node toggles it through the selection model, by the same rules; a click on
// the text selects without toggling, and typed letters never move the selection. Esc is Cancel.
// Export checks the selection and runs the certified export; the screen stays open afterwards.
// The trees show their nodes' whole names (the window opens as wide as they need, within the
// screen; a name past a tree's edge shows whole as its tool tip) and share the window's width as
// it is made wider.

#include "app/export/ExportSelection.h"
#include "forms/Form.h"

class QTreeWidgetItem;

namespace forms {
class CommandButton;
class TreeView;
}  // namespace forms

namespace app {
class clsGlobalParam;
}

namespace app::exporting {

class frmExport : public forms::Form {
  public:
    // `gparam` is the opener's own record, held by reference. `pyP2` and `pyAnnual`: whether the
    // corrected P-2 or corrected Annual period is current.
    frmExport(const clsGlobalParam& gparam, bool pyP2, bool pyAnnual, QWidget* parent = nullptr);
    ~frmExport() override;

    forms::TreeView* tvwLEA = nullptr;
    forms::TreeView* tvwProgram = nullptr;
    forms::CommandButton* cmdStart = nullptr;
    forms::CommandButton* Cancel = nullptr;

    ExportSelection& selection() { return selection_; }

    void cmdStart_Click();
    void Cancel_Click();

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fill(forms::TreeView& view, const SelectionTree& tree);
    void show(forms::TreeView& view, const SelectionTree& tree);
    void pictureClicked(forms::TreeView& view, QTreeWidgetItem* item);
    SelectionTree& treeOf(forms::TreeView& view);

    ExportSelection selection_;
    bool pyP2_, pyAnnual_;
    bool showing_ = false;
};

}  // namespace app::exporting
