#pragma once
// frmFormNote: the note dialog of an entry screen. It works on the first VEMO_FORM_NOTES row of
// the screen's LEA, period and form and never writes a second one. A note is saved only while the
// screen has data for the LEA and period; it is limited to 1000 characters in the box.

#include <cstdint>
#include <string>

#include "ado/Recordset.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class TextBox;
}  // namespace forms

namespace app {

class clsGlobalParam;

class frmFormNote : public forms::Form {
  public:
    explicit frmFormNote(QWidget* parent = nullptr);
    ~frmFormNote() override;

    // The calling screen's record (not a copy). Only read: the period used is clamped to 1..3 in
    // the dialog's own copy.
    clsGlobalParam* GParam = nullptr;

    forms::TextBox* txtformnote = nullptr;
    forms::CommandButton* cmdSave = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
    forms::CommandButton* cmdDelete = nullptr;
    forms::CommandButton* cmdClose = nullptr;

    // (Re)reads the note of the record's key and shows it; without a stored note the box keeps
    // its text.
    void RefreshData();
    // The text Cancel returns to and closing compares with becomes the box's text, trimmed (done
    // once when the dialog opens).
    void rememberText();
    const std::string& rememberedText() const { return remembered_; }

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cmdClose_Click();

  protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

  private:
    void openNotes();
    bool screenHasData();
    void writeNote();
    std::string boxTextTrimmed() const;

    ado::RecordsetPtr rsNote_;
    std::string remembered_;
    int32_t period_ = 1;
};

}  // namespace app
