/*
 * Lets the user set, rewrite or clear the reason and note of one prior-year correction, kept in
 * the LEA_FORMS_STATUS row that key_ selects. The constructor only stores what it is given and
 * builds the controls; Form_Load then fills the list and puts the stored values into the controls.
 * Saving goes through Save, whose result decides in screen-close mode whether the dialog may
 * close; otherwise changed_ carries that outcome, since Save clears it only after a successful
 * write. Both ways of closing end in closeDialog.
 */
#include "app/status/frmCORRECTION_REASON.h"

#include "ado/Command.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/status/StatusDb.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "forms/TextBox.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

using statusdb::num;

constexpr const char* kModule = "frmCORRECTION_REASON";
// Serves as the box's limit and as the size of the note parameter in Save; the two must stay
// equal, or Save would cut text that the box had accepted.
constexpr int kNoteLength = 1000;

}  // namespace

frmCORRECTION_REASON::frmCORRECTION_REASON(const CorrectionKey& key, std::string note,
                                           int16_t reasonCode, bool screenCloseMode,
                                           QWidget* parent)
    : forms::Form(parent),
      key_(key),
      note_(std::move(note)),
      reasonCode_(reasonCode),
      screenCloseMode_(screenCloseMode) {
    setName("frmCORRECTION_REASON");
    setCaption("Correction Reason");
    Move(0, 0, 7560, 3120);

    Label1 = new forms::Label(client());
    Label1->setName("Label1");
    Label1->setCaption("Correction Reason");
    Label1->Move(120, 120, 3135, 255);
    cboRCode = new forms::ComboBox(client());
    cboRCode->setName("cboRCode");
    cboRCode->setStyle(forms::ComboBase::DropdownList);
    cboRCode->Move(120, 420, 3135, 315);
    Label2 = new forms::Label(client());
    Label2->setName("Label2");
    Label2->setCaption("Correction Notes");
    Label2->Move(3480, 120, 3855, 255);
    txtnotes = new forms::TextBox(client());
    txtnotes->setName("txtnotes");
    txtnotes->setMultiLine(true);
    txtnotes->setMaxLength(kNoteLength);
    txtnotes->Move(3480, 420, 3855, 1695);
    // The buttons start 1200 apart (2040, 3240, 4440): a width of 1095 and a gap of 105.
    cmdSave = new forms::CommandButton(client());
    cmdSave->setName("cmdSave");
    cmdSave->setCaption("&Save");
    cmdSave->Move(2040, 2340, 1095, 375);
    cmdDelete = new forms::CommandButton(client());
    cmdDelete->setName("cmdDelete");
    cmdDelete->setCaption("&Delete");
    // Stays disabled until there is something to delete: Form_Load enables it for a stored note,
    // Save after a successful write.
    cmdDelete->setEnabled(false);
    cmdDelete->Move(3240, 2340, 1095, 375);
    cmdClose = new forms::CommandButton(client());
    cmdClose->setName("cmdClose");
    cmdClose->setCaption("&Close");
    cmdClose->setCancel(true);
    cmdClose->Move(4440, 2340, 1095, 375);
    // Numbers the controls in the order of this list, from Label1 with 0 to cmdClose with 6; a new
    // control takes its place in the tab order by its place here.
    int order = 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             Label1, cboRCode, Label2, txtnotes, cmdSave, cmdDelete, cmdClose})
        c->setTabIndex(order++);

    QObject::connect(cboRCode, &forms::ComboBox::Click, this, [this] { changed_ = true; });
    QObject::connect(cmdSave, &forms::CommandButton::Click, this, [this] { cmdSave_Click(); });
    QObject::connect(cmdDelete, &forms::CommandButton::Click, this, [this] { cmdDelete_Click(); });
    QObject::connect(cmdClose, &forms::CommandButton::Click, this, [this] { cmdClose_Click(); });
}

void frmCORRECTION_REASON::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    proc.step([&] {
        if (screenCloseMode_) {
            cmdSave->setEnabled(false);
            cmdDelete->setEnabled(false);
        }
    });
    // Each step is a lambda of its own, so a return inside it ends that step and not the whole of
    // Form_Load.
    proc.step([&] {
        cboRCode->Clear();
        // Code 0 stands for "no reason" (cmdDelete_Click writes it back), so it is not offered as
        // a choice.
        auto rs = paramquery::openShared(
            "select * from PY_CORRECTION_REASON where PY_REASON_code <> 0 order by "
            "PY_REASON_CODE");
        // MoveFirst needs at least one row; with none the list simply stays empty, and Save then
        // refuses for want of a selection.
        if (statusdb::isEmpty(rs)) return;
        rs->MoveFirst();
        while (!rs->IsEOF()) {
            const vb::Variant desc = rs->Value("PY_REASON_DESC");
            // A Null description becomes an empty entry instead of being skipped, so its code
            // still has a line in the list.
            cboRCode->AddItem(QString::fromStdString(desc.isNull() ? "" : vb::CStr(desc)));
            // The code travels with the entry as item data. Position and code need not agree: with
            // codes 2 and 5, entry 1 carries 5, and 5 is what Save writes.
            cboRCode->setItemData(cboRCode->NewIndex(), vb::CLng(rs->Value("PY_REASON_CODE")));
            rs->MoveNext();
        }
    });
    proc.step([&] {
        // The note decides whether a correction counts as stored: with a blank note the reason
        // code is not shown either, and Delete stays disabled.
        if (vb::Trim(note_).empty()) return;
        cmdDelete->setEnabled(true);
        for (int i = 0; i < cboRCode->ListCount(); ++i) {
            // A code that is no longer in the table matches no entry; the list then stays without
            // a selection and the user must pick a reason before saving.
            if (cboRCode->ItemData(i) == reasonCode_) cboRCode->setListIndex(i);
        }
        txtnotes->setText(QString::fromStdString(note_));
    });
    // Repeated because the step before enables Delete when there is a stored note; without this,
    // Delete would be usable in screen-close mode.
    proc.step([&] {
        if (screenCloseMode_) {
            cmdSave->setEnabled(false);
            cmdDelete->setEnabled(false);
        }
    });
    // Comes last, so that selecting the stored reason above cannot count as a change made by the
    // user.
    changed_ = false;
}

bool frmCORRECTION_REASON::Save() {
    const std::string note = txtnotes->Text().toStdString();
    // Both parts are required; a note of blanks only counts as missing. Past this check ListIndex
    // is valid for the ItemData call below.
    if (cboRCode->ListIndex() < 0 || vb::Trim(note).empty()) {
        forms::MsgBox("Reason Code / Notes cannot be blank",
                      forms::vbOKOnly | forms::vbInformation);
        return false;
    }
    bool saved = false;
    vb::Procedure proc(kModule, "cmdSave_Click");
    proc.step([&] {
        // The conditions and the values come from the same key object, so the marks in the text
        // and the parameters appended below match in number and order.
        const RecordKey row = statusRowKey(key_);
        auto cmd = paramquery::command(statusdb::conn(),
                                       "update LEA_FORMS_STATUS set PY_FORMS_CORRECTED = 'Yes', "
                                       "PY_CORRECTION_NOTE = ?, PY_REASON_CODE = " +
                                           num(cboRCode->ItemData(cboRCode->ListIndex())) +
                                           " where " + row.conditions());
        // The note first, as its mark comes first; the key's values after it.
        auto param = cmd->CreateParameter("Note", ado::adVarChar, ado::adParamInput, kNoteLength,
                                          vb::Variant(vb::Left(note, kNoteLength)));
        cmd->Parameters().Append(param);
        for (const vb::Variant& v : row.values()) {
            cmd->Parameters().Append(
                cmd->CreateParameter({}, ado::adInteger, ado::adParamInput, 0, v));
        }
        long affected = 0;
        cmd->Execute(&affected, nullptr, ado::adExecuteNoRecords);
        // Anything but exactly the one status row means the correction is not recorded.
        if (affected != 1) {
            throw vb::Err(
                ado::adErrNoCurrentRecord,
                "The status row of this form was not found; the correction was not saved.",
                kModule);
        }
        // Reached only when nothing above has thrown; any failure leaves saved false, and the
        // controls and changed_ as they were.
        saved = true;
    });
    if (!saved) return false;
    if (!screenCloseMode_) {
        forms::MsgBox("Correction details saved", forms::vbOKOnly | forms::vbInformation);
    }
    cmdDelete->setEnabled(true);
    changed_ = false;
    return true;
}

void frmCORRECTION_REASON::cmdSave_Click() {
    Save();
}

void frmCORRECTION_REASON::cmdDelete_Click() {
    vb::Procedure proc(kModule, "cmdDelete_Click");
    const QString question = QStringLiteral(
        "This would delete the Correction Reason and Correction Notes and resets the Corrected "
        "Status to \"No\" \r\nDo you really want to delete?");
    if (forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion, "Delete?") != forms::vbYes)
        return;
    // The controls are cleared only after the update has gone through; on failure the dialog still
    // shows the stored correction.
    if (!proc.step([&] {
            statusdb::execute(
                statusRowKey(key_).where("update LEA_FORMS_STATUS set PY_FORMS_CORRECTED = 'No', "
                                         "PY_CORRECTION_NOTE = null, PY_REASON_CODE = 0"));
        })) {
        return;
    }
    cmdDelete->setEnabled(false);
    txtnotes->setText(QString());
    cboRCode->setListIndex(-1);
    // Must follow the reset of the list, whose Click handler sets changed_; otherwise Close could
    // ask to save an emptied dialog.
    changed_ = false;
}

void frmCORRECTION_REASON::cmdClose_Click() {
    vb::Procedure proc(kModule, "cmdClose_Click");
    proc.step([&] {
        if (screenCloseMode_) {
            // A failed save, a blank note for instance, keeps the dialog open, and the next Close
            // tries again.
            if (!Save()) return;
            closeDialog();
            return;
        }
        if (changed_ &&
            forms::MsgBox("Do you want to save the data?", forms::vbYesNo | forms::vbQuestion,
                          "Save Data?") == forms::vbYes) {
            cmdSave_Click();
            // Still set means that Save refused or failed, so the dialog stays open with the
            // user's input.
            if (changed_) return;
        }
        closeDialog();
    });
}

void frmCORRECTION_REASON::closeDialog() {
    note_.clear();
    reasonCode_ = 0;
    screenCloseMode_ = false;
    Unload();
}

}  // namespace app
