#pragma once
// frmBatch, "Calculate Revenue Limit ": the window over the batch screen's state and commands
// (BatchScreen.h). It mirrors the state after every change and forwards its clicks; all of the
// screen's behaviour lives in BatchScreen. No menu command of the main window opens it.

#include <memory>

#include "app/batch/BatchScreen.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class ComboBox;
class Frame;
class Label;
class NumBox;
class PictureBox;
}  // namespace forms

namespace app {

class frmBatch : public forms::Form {
  public:
    // `context` is the opener's copy of the program-wide record.
    frmBatch(clsGlobalParam context, batch::BatchScreenServices services,
             QWidget* parent = nullptr);
    ~frmBatch() override;

    batch::BatchScreen& screen() { return *screen_; }

    forms::Frame* Frame1 = nullptr;
    forms::Label* Label1 = nullptr;
    forms::ComboBox* cboBatch = nullptr;
    forms::Label* lblStatus = nullptr;
    forms::Label* lblBatchName = nullptr;
    forms::Label* lblPercent = nullptr;
    forms::PictureBox* Picture1 = nullptr;
    forms::PictureBox* Shape1 = nullptr;  // the progress bar
    forms::CommandButton* cmdStart = nullptr;
    forms::CommandButton* cmdDelete = nullptr;
    forms::CommandButton* cmdAbort = nullptr;
    forms::CommandButton* cmdTax = nullptr;
    forms::CommandButton* cmdClose = nullptr;
    forms::Frame* Frame2 = nullptr;
    forms::NumBox* txtLocRev = nullptr;
    forms::NumBox* txtMisc = nullptr;
    forms::NumBox* txtTotCharter = nullptr;

  protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

  private:
    void refresh();
    void takeTaxFigures();

    std::unique_ptr<batch::BatchScreen> screen_;
    bool refreshing_ = false;
};

// The services of the program: the shared connection, the year's calculation component, the
// screen's waits and event pumps, and the status window for the log.
batch::BatchScreenServices programBatchServices();

}  // namespace app
