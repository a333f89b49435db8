/*
 * Edits the note that an entry screen keeps for its LEA, period and form. The opener sets GParam,
 * then RefreshData loads the note through openNotes and rememberText fixes the text that later
 * changes are measured against. openNotes also sets period_, which screenHasData and writeNote
 * use, so it has to run before either of them. Saving, by button or on closing, first asks
 * screenHasData and then calls writeNote, which reuses the open recordset rsNote_. Closing
 * compares the box with remembered_ to decide whether to ask.
 */
#include "app/status/frmFormNote.h"

#include <algorithm>
#include <set>

#include "ado/Command.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/status/StatusDb.h"
#include "forms/Buttons.h"
#include "forms/Presenter.h"
#include "forms/TextBox.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

using statusdb::num;

constexpr const char* kModule = "frmFormNote";
constexpr int kNoteLength = 1000;

// Forms whose data check finds the data of any school of the district.
bool checksWithoutSchool(const std::string& formCode) {
    // Built once, on the first call. The entries must be in upper case because the argument is
    // raised before the lookup: "Gate" is found as "GATE", while an entry written "Gate" would
    // never match.
    static const std::set<std::string> forms{"COUNTYREVENUELIMITFORMO",
                                             "BASICAID",
                                             "SELPAADAALLOC",
                                             "ATTCOECCSE",
                                             "ATTCOE",
                                             "SPEDTAXALLOC",
                                             "TAXMISC",
                                             "TAX",
                                             "CHARTERREVENUELIMITK12",
                                             "DISTRICTLIMITK12",
                                             "ROCPSCHOOLREVLOCAL",
                                             "ROCPLOCAL",
                                             "ROCPSCHOOL",
                                             "SE_SDCOE_ROCPH",
                                             "HIGHRISKYOUTH",
                                             "GATE",
                                             "ATT_SD_SUPP",
                                             "ATT_SD_BS",
                                             "ATT_SD",
                                             "BRL_SD_CSP_NEW",
                                             "BRL_SD_NSCHS_ADA",
                                             "BRL_SD_NSHS_ADA",
                                             "BRL_SD_NSES_ADA"};
    return forms.count(vb::UCase(formCode)) > 0;
}

}  // namespace

frmFormNote::frmFormNote(QWidget* parent) : forms::Form(parent) {
    setName("frmFormNote");
    setCaption("Note");
    Move(0, 0, 6120, 4200);
    txtformnote = new forms::TextBox(client());
    txtformnote->setName("txtformnote");
    txtformnote->setMultiLine(true);
    txtformnote->setMaxLength(kNoteLength);
    txtformnote->Move(120, 120, 5775, 2895);
    txtformnote->setAccessibleName(QStringLiteral("Note"));
    // Gives the four buttons the same height, width and top edge. They start 1480 apart, and the
    // last ends at 4560 + 1335 = 5895, flush with the right edge of the box (120 + 5775).
    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new forms::CommandButton(client());
        b->setName(name);
        b->setCaption(caption);
        b->Move(left, 3180, 1335, 375);
        return b;
    };
    cmdSave = button("cmdSave", "&Save", 120);
    cmdCancel = button("cmdCancel", "&Cancel", 1600);
    cmdDelete = button("cmdDelete", "&Delete", 3080);
    cmdClose = button("cmdClose", "Clos&e", 4560);
    QObject::connect(cmdSave, &forms::CommandButton::Click, this, [this] { cmdSave_Click(); });
    QObject::connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
    QObject::connect(cmdDelete, &forms::CommandButton::Click, this, [this] { cmdDelete_Click(); });
    QObject::connect(cmdClose, &forms::CommandButton::Click, this, [this] { cmdClose_Click(); });
}

frmFormNote::~frmFormNote() = default;

// Loading, saving and comparing share this trimmed form, so blanks typed before or after the note
// do not count as a change.
std::string frmFormNote::boxTextTrimmed() const {
    return vb::Trim(txtformnote->Text().toStdString());
}

void frmFormNote::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    proc.step([&] {
        // Without a record the plain caption from the constructor stays.
        if (!GParam) return;
        setCaption(QString::fromStdString(
            "Notes for " + GParam->FormDisplayName + " \\ " + GParam->FiscalYearText + " \\ " +
            GParam->PeriodText + " \\ " + GParam->CountyName + " \\ " + GParam->DistrictName));
    });
}

void frmFormNote::openNotes() {
    const clsGlobalParam& gp = *GParam;
    // Brings the screen's period into 1 to 3: 0 becomes 1 and 5 becomes 3. The result is kept in a
    // member so that the lookup of the note, the data check and the written row all use the same
    // period.
    period_ = std::clamp<int32_t>(gp.ReportPeriod, 1, 3);
    const Statement s = RecordKey::of(gp, key::Record)
                            .period(period_)
                            .where("select * from VEMO_FORM_NOTES")
                            .append(" and form_name = ?");
    // The key's values, then the form name for the last mark.
    auto cmd = paramquery::command(statusdb::conn(), s.sql, s.values);
    cmd->Parameters().Append(cmd->CreateParameter("FormName", ado::adVarChar, ado::adParamInput, 64,
                                                  vb::Variant(gp.formname)));
    // Replaces the recordset held so far; rows added or deleted since the last opening become
    // visible only through this.
    rsNote_ = adoUtils().getNewRecordSet();
    rsNote_->Open(cmd);
}

void frmFormNote::RefreshData() {
    vb::Procedure proc(kModule, "RefreshData");
    proc.step([&] {
        // Thrown inside the step, before openNotes dereferences the pointer.
        if (!GParam) throw vb::Err(vb::errnum::ObjectNotSet);
        openNotes();
        if (rsNote_->RecordCount() > 0) {
            rsNote_->MoveFirst();
            // The column may be Null, which is shown as an empty note.
            const vb::Variant note = rsNote_->Value("FORM_NOTE");
            txtformnote->setText(QString::fromStdString(note.isNull() ? "" : vb::CStr(note)));
        }
    });
}

void frmFormNote::rememberText() {
    remembered_ = boxTextTrimmed();
}

// Tells whether the form's own table has a row for this key and period. GParam must be set, and
// period_ must already come from openNotes; before that it is 1 whatever the screen's period.
bool frmFormNote::screenHasData() {
    const clsGlobalParam& gp = *GParam;
    RecordKey rows = RecordKey::of(gp, key::Record).period(period_);
    // For the listed forms the school is taken out of the key, so a row of any school in the
    // district is enough.
    if (checksWithoutSchool(gp.formname)) rows.without(key::School);
    // The form name is also the name of the table. A table name cannot be passed as a parameter,
    // so it goes into the text of the query.
    return !statusdb::isEmpty(statusdb::read(rows.where("Select * from " + gp.formname)));
}

// Updates the note's row or adds it when there is none. Callers check screenHasData first; this
// method does not.
void frmFormNote::writeNote() {
    const clsGlobalParam& gp = *GParam;
    const std::string text = boxTextTrimmed();
    // An empty recordset is read again before a row is added. A note stored since the dialog
    // opened is then found and updated, where AddNew would have made a second row. It also covers
    // a save after cmdDelete_Click has removed the row.
    if (!rsNote_ || rsNote_->RecordCount() == 0) openNotes();
    if (rsNote_->RecordCount() > 0) {
        rsNote_->MoveFirst();
    } else {
        rsNote_->AddNew();
    }
    // The key columns are set for both cases, as a row fresh from AddNew has none of them. The
    // period is the clamped one that openNotes searches by, so the next lookup finds this row.
    rsNote_->setValue("COUNTY_ID", vb::Variant::Long(gp.CountyID));
    rsNote_->setValue("SCHOOL_DISTRICT_ID", vb::Variant::Long(gp.DistrictID));
    rsNote_->setValue("SCHOOL_ID", vb::Variant::Long(gp.SchoolId));
    rsNote_->setValue("FISCAL_YEAR", vb::Variant::Long(gp.ReportYear));
    rsNote_->setValue("PERIOD_ID", vb::Variant::Long(period_));
    rsNote_->setValue("FORM_NAME", vb::Variant(gp.formname));
    rsNote_->setValue("FORM_NOTE", vb::Variant(text));
    rsNote_->Update();
}

void frmFormNote::cmdSave_Click() {
    vb::Procedure proc(kModule, "cmdSave_Click");
    proc.step([&] {
        if (!screenHasData()) {
            // Not stored: the text stays the box's own, and closing still asks for it.
            forms::MsgBox("Cannot save now!", forms::vbOKOnly | forms::vbInformation);
        } else {
            writeNote();
            forms::MsgBox("Notes saved", forms::vbOKOnly | forms::vbInformation);
            // Follows the write, so a failed save leaves the old text remembered and closing still
            // asks.
            remembered_ = boxTextTrimmed();
        }
    });
}

void frmFormNote::cmdCancel_Click() {
    vb::Procedure proc(kModule, "cmdCancel_Click");
    // Returns to the last remembered text and leaves the dialog open. After a save that is the
    // saved text, not the one from opening.
    proc.step([&] { txtformnote->setText(QString::fromStdString(remembered_)); });
}

void frmFormNote::cmdDelete_Click() {
    vb::Procedure proc(kModule, "cmdDelete_Click");
    proc.step([&] {
        // Looks at the box and not at the stored row: text that was never saved can be deleted
        // too, and blanks alone count as text.
        if (txtformnote->Text().isEmpty()) {
            forms::MsgBox("Nothing to delete", forms::vbOKOnly | forms::vbInformation);
            return;
        }
        // The second button, No, is the default, so pressing Enter by reflex does not delete the
        // note.
        if (forms::MsgBox("If you click yes you won't be able to undo this Delete Operation. Are "
                          "you sure you want to delete these Notes ?",
                          forms::vbYesNo | forms::vbInformation | forms::vbDefaultButton2) !=
            forms::vbYes) {
            return;
        }
        // With no stored row only the box is emptied.
        if (rsNote_ && rsNote_->RecordCount() > 0) {
            rsNote_->MoveFirst();
            rsNote_->Delete();
        }
        txtformnote->setText(QString());
        // Box and remembered text are now both empty, so closing does not ask about the deletion.
        remembered_.clear();
    });
}

void frmFormNote::cmdClose_Click() {
    vb::Procedure proc(kModule, "cmdClose_Click");
    proc.step([&] {
        // A note blanked in the box is not stored empty by the Close button.
        if (boxTextTrimmed().empty()) txtformnote->setText(QString::fromStdString(remembered_));
        Unload();
    });
}

void frmFormNote::Form_Unload(int& Cancel) {
    vb::Procedure proc(kModule, "Form_Unload");
    proc.step([&] {
        // The box is trimmed for the comparison, so "abc" with a space added at the end still
        // equals "abc" and nothing is asked.
        if (!GParam || boxTextTrimmed() == remembered_) return;
        if (forms::MsgBox("Do you want to save the data?",
                          forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                          "Save Data?") != forms::vbYes) {
            return;
        }
        if (!screenHasData()) {
            // The note the clerk wants kept cannot be stored yet: the window stays with it, and
            // only a No lets it go.
            forms::MsgBox("Cannot save now!", forms::vbOKOnly | forms::vbInformation);
            // A nonzero Cancel keeps the window open; the step below reads it as well.
            Cancel = 1;
            return;
        }
        writeNote();
    });
    proc.step([&] {
        // A window that stays open still needs the recordset for a later save or delete.
        if (!Cancel) rsNote_.reset();
    });
}

}  // namespace app
