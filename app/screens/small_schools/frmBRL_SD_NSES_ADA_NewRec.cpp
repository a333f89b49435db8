/*
 * Asks for one school in a modal dialog and returns the answer by value. PickSchool shows the form
 * and copies pick_ once the dialog has closed. Form_Load resets pick_ and fills the combo from the
 * kind that belongs to the form number; the two button handlers set pick_ and then unload. An
 * accepted pick has therefore passed both the empty check and the lookup for an existing row.
 */
#include "app/screens/small_schools/frmBRL_SD_NSES_ADA_NewRec.h"

#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/screens/small_schools/SmallSchoolKinds.h"
#include "forms/Buttons.h"
#include "forms/DataCombo.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kModule = "frmBRL_SD_NSES_ADA_NewRec";

}  // namespace

frmBRL_SD_NSES_ADA_NewRec::frmBRL_SD_NSES_ADA_NewRec(const clsGlobalParam& gp, QWidget* parent)
    : forms::Form(parent), kind_(smallSchoolKind(gp.FormNo)) {
    // kind_ is taken from the argument because gp_ is not yet filled when the initialisers run.
    // The later handlers read gp_.
    gp.CopyTo(gp_);
    setName(kModule);
    setCaption("Add New Record");
    Move(0, 0, 6585, 3735);
    QWidget* area = client();
    lblSchool = new forms::Label(area);
    lblSchool->setName("lblSchool");
    lblSchool->setCaption("<in code>");
    lblSchool->setAlignment(1);
    lblSchool->Move(1500, 1200, 1800, 195);
    dcoSCHOOL = new forms::DataCombo(area);
    dcoSCHOOL->setName("dcoSCHOOL");
    dcoSCHOOL->setStyle(forms::ComboBase::DropdownList);
    dcoSCHOOL->Move(3360, 1200, 2715, 315);
    cmdAddNew = new forms::CommandButton(area);
    cmdAddNew->setName("cmdAddNew");
    cmdAddNew->setCaption("&Add Record");
    cmdAddNew->Move(1560, 2280, 1515, 435);
    cmdCancel = new forms::CommandButton(area);
    cmdCancel->setName("cmdCancel");
    cmdCancel->setCaption("&Cancel");
    cmdCancel->setCancel(true);
    cmdCancel->Move(3360, 2280, 1515, 435);
    int order = 0;
    // The list order is the tab order: combo 0, Add 1, Cancel 2.
    for (forms::Control* c : std::initializer_list<forms::Control*>{dcoSCHOOL, cmdAddNew, cmdCancel})
        c->setTabIndex(order++);
    connect(cmdAddNew, &forms::CommandButton::Click, this, [this] { cmdAddNew_Click(); });
    connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
}

// The dialog lives on the stack, so the answer is copied out before the form is destroyed.
SchoolPick frmBRL_SD_NSES_ADA_NewRec::PickSchool(const clsGlobalParam& gp) {
    frmBRL_SD_NSES_ADA_NewRec dialog(gp);
    dialog.Show(forms::vbModal);
    return dialog.pick_;
}

void frmBRL_SD_NSES_ADA_NewRec::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    proc.step([&] {
        pick_ = {};
        // With no kind the combo stays unfilled and Add does nothing, which leaves Cancel as the
        // way out.
        if (!kind_) return;
        lblSchool->setCaption(QString::fromLatin1(kind_->pickerLabel));
        vb::Variant county = vb::Variant::Long(gp_.CountyID);
        // The user sees school_name while BoundText gives school_ID, so the pick list must supply
        // both columns.
        dcoSCHOOL->setListField("school_name");
        dcoSCHOOL->setBoundColumn("school_ID");
        dcoSCHOOL->setRowSource(kind_->pickList(county));
    });
}

void frmBRL_SD_NSES_ADA_NewRec::cmdAddNew_Click() {
    vb::Procedure proc(kModule, "cmdAddNew_Click");
    proc.step([&] {
        if (!kind_) return;
        if (dcoSCHOOL->Text().isEmpty()) {
            forms::MsgBox(QString::fromLatin1(kind_->pickerNoChoice), forms::vbInformation);
            dcoSCHOOL->SetFocus();
            return;
        }
        const int32_t school = vb::CLng(vb::Variant(dcoSCHOOL->BoundText().toStdString()));
        // Only the stored rows count: a row the screen holds unsaved is not seen.
        Statement s = RecordKey::of(gp_, key::Record)
                          .school(school)
                          .where(std::string("select * from ") + kind_->table);
        // One stored row is enough to refuse. The dialog stays open, so the user can choose
        // another school.
        if (paramquery::hasRows(paramquery::query(s))) {
            forms::MsgBox(QStringLiteral("Record already exists for this selection"),
                          forms::vbInformation);
            return;
        }
        // The answer is complete before Unload, so whatever runs during the unload already sees
        // it.
        pick_.accepted = true;
        pick_.schoolId = school;
        Unload();
    });
}

void frmBRL_SD_NSES_ADA_NewRec::cmdCancel_Click() {
    vb::Procedure proc(kModule, "cmdCancel_Click");
    proc.step([&] {
        // The id is left as it is, so a caller must test accepted before using it.
        pick_.accepted = false;
        Unload();
    });
}

}  // namespace app
