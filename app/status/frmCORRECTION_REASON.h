#pragma once
// frmCORRECTION_REASON ("Correction Reason"): the reason and note of one prior-year correction.
// Opened by a closing entry screen (screen-close mode: Save and Delete disabled, Close saves and
// closes only when the save succeeds) or from the main window's list of screens (Save and Delete
// usable, Close asks before it drops a changed reason). The list shows the reasons in code order
// and stores the chosen reason's code.

#include <string>

#include "app/status/PYCorrection.h"
#include "forms/Form.h"

namespace forms {
class ComboBox;
class CommandButton;
class Label;
class TextBox;
}  // namespace forms

namespace app {

class frmCORRECTION_REASON : public forms::Form {
  public:
    // `note` and `reasonCode`: the stored correction of the row (empty and 0 when none).
    frmCORRECTION_REASON(const CorrectionKey& key, std::string note, int16_t reasonCode,
                         bool screenCloseMode, QWidget* parent = nullptr);

    forms::Label* Label1 = nullptr;
    forms::ComboBox* cboRCode = nullptr;
    forms::Label* Label2 = nullptr;
    forms::TextBox* txtnotes = nullptr;
    forms::CommandButton* cmdSave = nullptr;
    forms::CommandButton* cmdDelete = nullptr;
    forms::CommandButton* cmdClose = nullptr;

    bool Changed() const { return changed_; }
    bool ScreenCloseMode() const { return screenCloseMode_; }

    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdClose_Click();

  protected:
    void Form_Load() override;

  private:
    // True when the reason and note were written to exactly the one status row.
    bool Save();
    void closeDialog();

    CorrectionKey key_;
    std::string note_;
    int16_t reasonCode_;
    bool screenCloseMode_;
    bool changed_ = false;
};

}  // namespace app
