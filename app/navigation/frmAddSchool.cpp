/*
 * Runs a modal dialog in which the user picks one school, and returns its id without adding a
 * record itself. Form_Load turns the requested kind into an ADA table and a form number, then
 * either fills the list or sets one of two refusal flags. Form_Activate turns such a flag into a
 * message and closes the window. The add button accepts a school only after a duplicate lookup and
 * leaves it in chosen_, which AddSchool reads once the modal Show has returned. Cancelling or
 * being refused leaves chosen_ empty, so the caller gets no value.
 */
#include "app/navigation/frmAddSchool.h"

#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/navigation/NavQuery.h"
#include "app/navigation/NavigationState.h"
#include "app/shell/Main.h"
#include "app/status/PageBinding.h"
#include "forms/Buttons.h"
#include "forms/DataCombo.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

using nav::num;

constexpr const char* kModule = "frmAddSchool";

// Ties a kind to the table that supplies its schools, the form number whose status row must have
// passed the edit check, and the two refusal texts. Table and form number must belong to the same
// entry screen, or the edit check would be read for another screen than the one listed.
struct SmallSchoolKind {
    const char* table;
    int32_t formNo;
    const char* noData;
    const char* notPassed;
};

// By SmallSchoolKind 1 to 3.
const SmallSchoolKind kKinds[] = {
    {"BRL_SD_NSES_ADA", 111, "You must have data in Necessary Small Elementary School - ADA",
     "Necessary Small Elementary School - ADA has not passed the edit check process.\r\nRecord "
     "cannot be added."},
    {"BRL_SD_NSHS_ADA", 112, "You must have data in Necessary Small High School - ADA",
     "Necessary Small High School - ADA has not passed the edit check process.\r\n Record "
     "cannot be added."},
    {"BRL_SD_NSCHS_ADA", 110,
     "You must have data in New Necessary Small Continuation High School - ADA",
     "New Necessary Small Continuation High School - ADA has not passed the edit check "
     "process.\r\n Record cannot be added."},
};

// Kinds count from 1 and the array from 0, so kind 3 reads kKinds[2]. The range test comes before
// the index; a request left at its default kind 0 throws here.
const SmallSchoolKind& kindOf(int16_t kind) {
    if (kind < 1 || kind > 3) throw vb::Err(5, "Invalid procedure call or argument");
    return kKinds[kind - 1];
}

void notice(const std::string& text) {
    forms::MsgBox(QString::fromStdString(text), forms::vbInformation,
                  QString::fromLatin1(kAppTitle));
}

// num_record > 0, num_error = 0 and an edit check at or after the last change; a Null anywhere
// (a missing status row too) is not passed.
bool passedEditCheck(const ado::RecordsetPtr& status) {
    if (!nav::hasRows(status)) return false;
    status->MoveFirst();
    const vb::Variant records = status->Value("num_record");
    const vb::Variant errors = status->Value("num_error");
    const vb::Variant checked = status->Value("last_edit_check_date");
    const vb::Variant modified = status->Value("last_modified_date");
    if (records.isNull() || errors.isNull() || checked.isNull() || modified.isNull()) return false;
    // An edit check with the same time stamp as the last change still passes. With 5 records, 0
    // errors and equal dates the result is true; with 0 records it is false whatever the dates
    // are.
    return vb::CDbl(records) > 0 && vb::CDbl(errors) == 0 &&
           vb::CDate(checked).serial >= vb::CDate(modified).serial;
}

}  // namespace

frmAddSchool::frmAddSchool(AddSchoolRequest request, QWidget* parent)
    : forms::Form(parent), request_(std::move(request)) {
    setName("frmAddSchool");
    setCaption("Add New Record");
    Move(0, 0, 5400, 2220);
    QWidget* area = client();
    cmdCancel = new forms::CommandButton(area);
    cmdCancel->setName("cmdCancel");
    cmdCancel->setCaption("&Cancel");
    cmdCancel->setCancel(true);
    cmdCancel->Move(2760, 1200, 1335, 375);
    cmdAddNew = new forms::CommandButton(area);
    cmdAddNew->setName("cmdAddNew");
    cmdAddNew->setCaption("&Add Record");
    cmdAddNew->Move(1200, 1200, 1335, 375);
    // Enter adds the record chosen, as Esc cancels.
    cmdAddNew->setDefault(true);
    dcoSchool_name = new forms::DataCombo(area);
    dcoSchool_name->setName("dcoSchool_name");
    dcoSchool_name->setStyle(forms::ComboBase::DropdownList);
    dcoSchool_name->Move(1680, 480, 3480, 315);
    Label1 = new forms::Label(area);
    Label1->setName("Label1");
    Label1->setCaption("Select School");
    Label1->Move(240, 540, 1335, 255);
    dcoSchool_name->setTabIndex(0);
    cmdAddNew->setTabIndex(1);
    cmdCancel->setTabIndex(2);
    connect(cmdAddNew, &forms::CommandButton::Click, this, [this] { cmdAddNew_Click(); });
    connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
}

// The dialog lives on the stack and keeps its own copy of the request. Its result can still be
// read after the window has closed, because the object itself goes away only when this function
// returns.
std::optional<int32_t> frmAddSchool::AddSchool(const AddSchoolRequest& request) {
    frmAddSchool dialog(request);
    dialog.Show(forms::vbModal);
    return dialog.ChosenSchool();
}

int32_t frmAddSchool::RES_COUNTY_ID() const {
    return navigationState().SharedResCountyId;
}

void frmAddSchool::setRES_COUNTY_ID(int32_t value) {
    navigationState().SharedResCountyId = value;
}

// Decides whether the dialog may be used. The refusals are just recorded here; Form_Activate shows
// them. At most one flag gets set, since an empty school list returns before the edit check is
// read.
void frmAddSchool::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    noSchools_ = false;
    notPassed_ = false;
    chosen_.reset();
    const SmallSchoolKind* kind = nullptr;
    ado::RecordsetPtr schools;
    proc.step([&] { kind = &kindOf(request_.SmallSchoolKind); });
    // kind is still null when kindOf threw inside the step, and the code below dereferences it.
    if (!kind) return;
    proc.step([&] { schools = getSchoolList(kind->table); });
    if (!nav::hasRows(schools)) {
        noSchools_ = true;
        return;
    }
    // Starts as false, so a status read that fails counts as not passed.
    bool passed = false;
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        const clsGlobalParam& p = request_.GParam;
        // The program's year, period and county; the district and school of the request.
        passed = passedEditCheck(
            nav::readReported(RecordKey::of(g, key::Year | key::Period | key::County)
                                  .district(p.DistrictID)
                                  .school(p.SchoolId)
                                  .form(kind->formNo)
                                  .where("Select * from LEA_FORMS_STATUS")));
    });
    if (!passed) {
        notPassed_ = true;
        return;
    }
    // The list shows SCHOOL_NAME while BoundText gives the SCHOOL_ID of the same row, which
    // cmdAddNew_Click converts to a number.
    proc.step([&] {
        dcoSchool_name->setListField("SCHOOL_NAME");
        dcoSchool_name->setBoundColumn("SCHOOL_ID");
        dcoSchool_name->setRowSource(schools);
    });
}

// Closes a dialog that Form_Load refused. Without a flag it returns at once, so later activations
// of a usable dialog do nothing.
void frmAddSchool::Form_Activate() {
    if (!noSchools_ && !notPassed_) return;
    const SmallSchoolKind& kind = kindOf(request_.SmallSchoolKind);
    notice(std::string(noSchools_ ? kind.noData : kind.notPassed) + "\r\n");
    Unload();
}

void frmAddSchool::cmdAddNew_Click() {
    vb::Procedure proc(kModule, "cmdAddNew_Click");
    bool chosen = false;
    proc.step([&] {
        // Both texts are tested: the shown name proves that something was picked, and the bound id
        // is what gets converted below.
        chosen = !dcoSchool_name->Text().isEmpty() && !dcoSchool_name->BoundText().isEmpty();
        if (!chosen) notice("Select a school");
    });
    if (!chosen) return;
    // Starts as true, so a lookup that fails ends the click without accepting the school.
    bool duplicate = true;
    int32_t school = 0;
    proc.step([&] {
        school = vb::CLng(vb::Variant(vb::Trim(dcoSchool_name->BoundText().toStdString())));
        // The duplicate lookup takes its key from the opener's record, unlike the edit check in
        // Form_Load, which takes year, period and county from the program-wide record. The kind is
        // compared with Type, so a row of kind 1 does not block the same school for kind 2.
        const clsGlobalParam& p = request_.GParam;
        duplicate = nav::rowExistsWhileBusy(
            RecordKey::of(p, key::Record)
                .school(school)
                .where("Select * from " + nav::tableName(request_.Table))
                .append(" AND Type=?", {vb::Variant::Long(request_.SmallSchoolKind)}),
            this);
        if (duplicate) notice("Record already exists for this selection");
    });
    if (duplicate) return;
    proc.step([&] {
        // The id is stored before the window closes, because AddSchool reads it as soon as Show
        // returns.
        chosen_ = school;
        Unload();
    });
}

void frmAddSchool::cmdCancel_Click() {
    vb::Procedure proc(kModule, "cmdCancel_Click");
    proc.step([&] {
        chosen_.reset();
        Unload();
    });
}

// Runs on each unload, including after a refusal or a cancel, so the reminder flag is set even
// when no school was chosen. Cancel is left as it came, so this handler does not hold the window
// open.
void frmAddSchool::Form_Unload(int& Cancel) {
    (void)Cancel;
    navigationState().RevalidateReminderShown = true;
}

}  // namespace app
