/*
 * Runs a modal dialog in which the clerk picks the residence, SELPA, ROC/P or record type of a new
 * row, and hands the choice back without storing a row itself. Form_Load turns the current form
 * number into a mode; mode and number then decide which lists are filled, what counts as complete
 * and how a duplicate is looked for. A change in the upper list can refill the one below, and that
 * one the school list. Add Record goes through choiceComplete, duplicateQuery and handBack in that
 * order, and AddNewRecord returns the result after the dialog closes.
 */
#include "app/navigation/frmNewRec.h"

#include <QFont>

#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/navigation/LeaLookups.h"
#include "app/navigation/NavQuery.h"
#include "app/navigation/NavigationState.h"
#include "app/shell/Main.h"
#include "forms/Buttons.h"
#include "forms/Captions.h"
#include "forms/ComboBox.h"
#include "forms/DataCombo.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "forms/Twips.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

using nav::num;

constexpr const char* kModule = "frmNewRec";
// These texts are both the entries of Combo1 and what cmdAddNew_Click compares the chosen entry
// with, so the two places must go on sharing the constants.
constexpr const char* kResidentType = "Average Daily Attendance and Days of Operation - Resident";
constexpr const char* kNonResidentType =
    "Average Daily Attendance and Days of Operation - Non Resident";
constexpr const char* kAttendanceType = "Average Daily Attendance and Days of Operation";
constexpr const char* kHoursType = "Supplemental Instructional Hours";

void notice(const char* text) {
    forms::MsgBox(QString::fromLatin1(text), forms::vbInformation, QString::fromLatin1(kAppTitle));
}

// A refusal that asks for a list's entry: once it is answered the focus is on that list, where
// the clerk gives what was asked, not on Add Record.
void askFor(forms::Control* list, const char* text) {
    notice(text);
    list->SetFocus();
}

// Gives the key of the chosen row, not the text the clerk sees; an empty result is taken below as
// nothing chosen.
std::string bound(const forms::DataCombo* combo) {
    return combo->BoundText().toStdString();
}

bool blank(const std::string& value) {
    return vb::Trim(value).empty();
}

bool inList(int32_t formNo, std::initializer_list<int32_t> forms) {
    for (int32_t f : forms) {
        if (f == formNo) return true;
    }
    return false;
}

// The bound value of a combo as a whole number for the statements (ids of the lists).
int32_t idNumber(const std::string& value) {
    const vb::Variant v(vb::Trim(value));
    // Text that is not a number ends in VB's error 13 here, so no statement is built with a
    // made-up id.
    if (!vb::IsNumeric(v)) throw vb::Err(13, "Type mismatch");
    return vb::CLng(v);
}

void bindCombo(forms::DataCombo* combo, const ado::RecordsetPtr& rows, const char* list,
               const char* boundColumn) {
    // Both columns are named before the rows are attached, so the combo knows which to show and
    // which to use as key when the rows arrive.
    combo->setListField(QString::fromLatin1(list));
    combo->setBoundColumn(QString::fromLatin1(boundColumn));
    combo->setRowSource(rows);
}

// The text of the list's first row in the column, "" when the list is empty.
QString firstRowText(const ado::RecordsetPtr& rows, const char* column) {
    if (!nav::hasRows(rows)) return {};
    // Read through a clone because the same recordset serves as a combo's row source, whose
    // current row must not move.
    ado::RecordsetPtr reader = rows->Clone();
    reader->MoveFirst();
    const vb::Variant v = reader->Value(column);
    return v.isNull() ? QString() : QString::fromStdString(vb::CStr(v));
}

}  // namespace

// Builds and places the controls only; the lists get their rows in Form_Load. What is visible at
// the end is the residence pair with its captions, and the set-up methods show or hide from that
// state.
frmNewRec::frmNewRec(NewRecordRequest request, QWidget* parent)
    : forms::Form(parent), request_(std::move(request)) {
    setName("frmNewRec");
    setCaption("Add New Record");
    Move(0, 0, 6360, 4380);
    QWidget* area = client();
    auto label = [&](const char* name, const char* caption, int left, int top, int width) {
        auto* l = new forms::Label(area);
        l->setName(name);
        l->setCaption(caption);
        l->Move(left, top, width, 255);
        return l;
    };
    auto combo = [&](const char* name, int top) {
        auto* c = new forms::DataCombo(area);
        c->setName(name);
        c->setStyle(forms::ComboBase::DropdownList);
        c->Move(2400, top, 3720, 315);
        return c;
    };
    // The two answers that show the district type, read as the group they are.
    auto* districtType = new QWidget(area);
    forms::readAsGroup(districtType, QStringLiteral("District type"));
    // A plain widget is laid out in pixels, hence the conversion, while the buttons inside take
    // twips from its corner. Option2 ends at 2880 + 2175 = 5055, exactly the group's width.
    districtType->setGeometry(forms::twipsToPixels(240), forms::twipsToPixels(120),
                              forms::twipsToPixels(5055), forms::twipsToPixels(255));
    Option1 = new forms::OptionButton(districtType);
    Option1->setName("Option1");
    Option1->setCaption("Elementary/High School");
    Option1->Move(0, 0, 2655, 255);
    Option2 = new forms::OptionButton(districtType);
    Option2->setName("Option2");
    Option2->setCaption("Unified");
    Option2->Move(2880, 0, 2175, 255);
    Label4 = label("Label4", "Type", 240, 540, 2055);
    Combo1 = new forms::ComboBox(area);
    Combo1->setName("Combo1");
    Combo1->setStyle(forms::ComboBase::DropdownList);
    Combo1->Move(2400, 480, 3720, 315);
    Label5 = label("Label5", "Report amount of taxes being ", 240, 960, 2775);
    // Starts where Label5 ends, 240 + 2775 = 3015, so the two read as one sentence. Form_Load
    // writes this second half for form 29.
    Label6 = label("Label6", "", 3015, 960, 2000);
    Label2 = label("Label2", "County of Residence ", 240, 1440, 2055);
    dcoRES_COUNTY_ID = combo("dcoRES_COUNTY_ID", 1380);
    Label1 = label("Label1", "District of Residence ", 240, 1980, 2055);
    dcoRES_SCHOOL_DISTRICT_ID = combo("dcoRES_SCHOOL_DISTRICT_ID", 1920);
    Label3 = label("Label3", "Small High School", 240, 2520, 2055);
    dcoSCHOOL = combo("dcoSCHOOL", 2460);
    // Each list is read by the caption beside it.
    for (auto [caption, list] : std::initializer_list<std::pair<forms::Label*, QWidget*>>{
             {Label4, Combo1},
             {Label2, dcoRES_COUNTY_ID},
             {Label1, dcoRES_SCHOOL_DISTRICT_ID},
             {Label3, dcoSCHOOL}}) {
        caption->setLabelFor(list);
        forms::setReadName(list, forms::spokenCaption(caption->Caption()));
    }
    cmdAddNew = new forms::CommandButton(area);
    cmdAddNew->setName("cmdAddNew");
    cmdAddNew->setCaption("&Add Record");
    cmdAddNew->Move(1800, 3240, 1335, 375);
    // Enter adds the record chosen, as Esc cancels.
    cmdAddNew->setDefault(true);
    cmdCancel = new forms::CommandButton(area);
    cmdCancel->setName("cmdCancel");
    cmdCancel->setCaption("&Cancel");
    cmdCancel->setCancel(true);
    cmdCancel->Move(3360, 3240, 1335, 375);
    // These serve only some of the modes, so they start hidden and the set-up for a mode brings
    // back its own.
    for (QWidget* hidden : std::initializer_list<QWidget*>{Option1, Option2, Label4, Combo1, Label5,
                                                           Label6, Label3, dcoSCHOOL}) {
        hidden->setVisible(false);
    }
    // Tab order follows this list, from 0 for Option1 to 7 for Cancel, which is the order from top
    // to bottom on the form.
    int order = 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             Option1, Option2, Combo1, dcoRES_COUNTY_ID, dcoRES_SCHOOL_DISTRICT_ID, dcoSCHOOL,
             cmdAddNew, cmdCancel}) {
        c->setTabIndex(order++);
    }
    // Forms that preset and lock the county, such as 7 and 30, depend on this connection: their
    // district list is bound nowhere but in the handler, so it has to be in place before Form_Load
    // sets the county's text.
    connect(dcoRES_COUNTY_ID, &forms::DataCombo::Change, this,
            [this] { dcoRES_COUNTY_ID_Change(); });
    connect(dcoRES_SCHOOL_DISTRICT_ID, &forms::DataCombo::Change, this,
            [this] { dcoRES_SCHOOL_DISTRICT_ID_Change(); });
    connect(cmdAddNew, &forms::CommandButton::Click, this, [this] { cmdAddNew_Click(); });
    connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
}

frmNewRec::~frmNewRec() = default;

// The modal Show comes back when the dialog is closed, and the result is read while the dialog
// object still exists.
NewRecordResult frmNewRec::AddNewRecord(const NewRecordRequest& request) {
    frmNewRec dialog(request);
    dialog.Show(forms::vbModal);
    return dialog.Result();
}

// The residence ids live in the shared navigation state, not in the dialog, so they outlast it and
// are the same for each instance. handBack does not write them; it answers through the result.
int32_t frmNewRec::RES_COUNTY_ID() const {
    return navigationState().SharedResCountyId;
}

void frmNewRec::setRES_COUNTY_ID(int32_t value) {
    navigationState().SharedResCountyId = value;
}

int32_t frmNewRec::RES_SCHOOL_DISTRICT_ID() const {
    return navigationState().SharedResDistrictId;
}

void frmNewRec::setRES_SCHOOL_DISTRICT_ID(int32_t value) {
    navigationState().SharedResDistrictId = value;
}

// ---- Load -----------------------------------------------------------------------------------

void frmNewRec::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    proc.step([&] {
        // Begins from an empty result, so fields that the mode does not fill keep their defaults.
        result_ = NewRecordResult{};
        // A working copy: the changes below steer only this dialog, and the shared FormNo keeps
        // its value. A form 43, for instance, runs as 45 from here on.
        formNo_ = globalParam().FormNo;
        // The county community school screen (form 88) adds rows by district of residence,
        // not by SELPA administrative unit: its table decides.
        if (vb::UCase(request_.Table) == "ATTCOECCSE") formNo_ = 0;
        // The block grant form of a school in an elementary or high school district (43) is
        // the unified form's screen (45) and adds its rows by record type alike.
        if (formNo_ == 43) formNo_ = 45;
        // Tested after the two replacements above, so a 43 arrives as 45 and the 0 of the
        // community school table falls through to Residence, the mode for whatever is not named.
        if (formNo_ == 45) {
            mode_ = Mode::BlockGrant;
        } else if (formNo_ == 29 || formNo_ == 30) {
            mode_ = Mode::Tax;
        } else if (inList(formNo_, {94, 95, 96})) {
            mode_ = Mode::Rocp;
        } else if (formNo_ == 102 && request_.InfantFundingPage == 1) {
            mode_ = Mode::InfantAllocation;
        } else if (formNo_ == 102 && request_.InfantFundingPage == 2) {
            mode_ = Mode::InfantTransfer;
        } else if (formNo_ == 88 || formNo_ == 89) {
            mode_ = Mode::SelpaAu;
        } else {
            mode_ = Mode::Residence;
        }
    });
    proc.step([&] {
        if (formNo_ == 26) setCaption("Add New record for each participating district");
    });
    proc.step([&] {
        // Form 30 shares the Tax mode but does not show this sentence.
        const bool tax = formNo_ == 29;
        Label5->setVisible(tax);
        Label6->setVisible(tax);
        if (tax) {
            // Report period 3 reports taxes received; in the others the amount is one paid out.
            Label6->setCaption(globalParam().ReportPeriod != 3 ? "disbursed to :"
                                                               : "received from :");
            // font() gives a copy, so the change shows only once it is set back.
            QFont bold = Label6->font();
            bold.setBold(true);
            Label6->setFont(bold);
        }
    });
    // The block grant form has its own set-up, and neither the combos' set-up nor the county
    // preset below applies to it.
    if (mode_ == Mode::BlockGrant) {
        proc.step([&] { setUpBlockGrant(); });
        return;
    }
    proc.step([&] { setUpCombos(); });
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        // Has to follow setUpCombos, which binds the list this text belongs to. Form 23 merely
        // starts at the LEA's county and can be changed; form 26 is locked to it.
        if (formNo_ == 23 || formNo_ == 26) {
            dcoRES_COUNTY_ID->setText(QString::fromStdString(g.CountyName));
        }
        if (formNo_ == 26) dcoRES_COUNTY_ID->setEnabled(false);
    });
}

// The clerk chooses only a record type here. The two residence combos are still filled, though
// hidden, because choiceComplete, duplicateQuery and handBack read the residence from them.
void frmNewRec::setUpBlockGrant() {
    const clsGlobalParam& g = globalParam();
    Label1->setVisible(false);
    Label2->setVisible(false);
    for (QWidget* shown : std::initializer_list<QWidget*>{Label4, Combo1, Option1, Option2}) {
        shown->setVisible(true);
    }
    // Compared in capitals as written. A unified district gets three types, an elementary or high
    // school district two, as its attendance is not split by residence. Another district type
    // leaves the list empty, and choiceComplete then stops Add Record for want of a type.
    if (g.DistrictType == "UNIFIED") {
        Option2->setValue(true);
        Option1->setEnabled(false);
        for (const char* type : {kResidentType, kNonResidentType, kHoursType}) {
            Combo1->AddItem(QString::fromLatin1(type));
        }
    } else if (g.DistrictType == "ELEMENTARY" || g.DistrictType == "HIGH") {
        Option1->setValue(true);
        Option2->setEnabled(false);
        for (const char* type : {kAttendanceType, kHoursType}) {
            Combo1->AddItem(QString::fromLatin1(type));
        }
    }
    // The new row's residence is the LEA's own.
    dcoRES_COUNTY_ID->setEnabled(false);
    bindCombo(dcoRES_COUNTY_ID, getRS_CountiesForForm(), "COUNTY", "COUNTY_ID");
    dcoRES_COUNTY_ID->setText(QString::fromStdString(g.CountyName));
    dcoRES_SCHOOL_DISTRICT_ID->setEnabled(false);
    // The order counts: the county's text is set first, its key is read back here, and that key
    // picks the districts to list, among which the LEA's own is then set.
    vb::Variant county(bound(dcoRES_COUNTY_ID));
    bindCombo(dcoRES_SCHOOL_DISTRICT_ID, getRS_Districts(county), "DISTRICT", "DISTRICT_ID");
    dcoRES_SCHOOL_DISTRICT_ID->setText(QString::fromStdString(g.DistrictName));
    dcoRES_COUNTY_ID->setVisible(false);
    dcoRES_SCHOOL_DISTRICT_ID->setVisible(false);
}

// Binds the upper list for the tax, ROC/P and residence modes and leaves the lower one to
// dcoRES_COUNTY_ID_Change. The SELPA and infant modes bind their lower list here themselves,
// because that handler returns at once for them.
void frmNewRec::setUpCombos() {
    const clsGlobalParam& g = globalParam();
    const QString countyName = QString::fromStdString(g.CountyName);
    // For modes with a single choice: only the lower list and its caption stay on the form.
    auto hideUpper = [&] {
        for (QWidget* w :
             std::initializer_list<QWidget*>{Label2, dcoRES_COUNTY_ID, Label3, dcoSCHOOL}) {
            w->setVisible(false);
        }
    };
    switch (mode_) {
        case Mode::Tax:
            // Form 30 is tied to the LEA's own county, while form 29 lets the clerk pick one. The
            // two also name the columns of the same list differently.
            if (formNo_ == 30) {
                dcoRES_COUNTY_ID->setEnabled(false);
                bindCombo(dcoRES_COUNTY_ID, getRS_Counties(), "COUNTY_NAME", "COUNTY_ID");
                dcoRES_COUNTY_ID->setText(countyName);
            } else {
                bindCombo(dcoRES_COUNTY_ID, getRS_Counties(), "COUNTY", "COUNTYID");
            }
            break;
        case Mode::Rocp: {
            Label2->setCaption("ROC/P");
            Label1->setCaption("School District");
            // Forms 95 and 96 choose a school as well, so the third list appears; its rows come
            // when a district is chosen. Form 94 stops at the district.
            if (formNo_ != 94) {
                Label3->setVisible(true);
                dcoSCHOOL->setVisible(true);
            }
            ado::RecordsetPtr rocps = getRS_ROCPCounties(formNo_ != 94);
            bindCombo(dcoRES_COUNTY_ID, rocps, "school_district_name", "school_district_id");
            const QString first = firstRowText(rocps, "school_district_name");
            // Groups 2 and 3 are given the first ROC/P of the list and cannot change it. With an
            // empty list there is nothing to preset, and the combo stays enabled.
            if ((g.UserGroup == 2 || g.UserGroup == 3) && !first.isEmpty()) {
                dcoRES_COUNTY_ID->setText(first);
                dcoRES_COUNTY_ID->setEnabled(false);
            }
            break;
        }
        case Mode::InfantAllocation:
            Label1->setCaption("Select SELPA district");
            hideUpper();
            // The bound HashedValue carries two ids, a district and a school, which
            // splitHashedValue takes apart in duplicateQuery and handBack.
            bindCombo(dcoRES_SCHOOL_DISTRICT_ID, getRS_SELPADistricts(request_.SelpaId, true),
                      "SELPA_DISTRICT_NAME", "HashedValue");
            break;
        case Mode::SelpaAu:
            Label1->setCaption("SELPA");
            // With the upper list hidden no county can be chosen, which is why choiceComplete does
            // not ask forms 88 and 89 for one and handBack supplies it.
            hideUpper();
            bindCombo(dcoRES_SCHOOL_DISTRICT_ID, getRS_SELPAAus(std::string()), "SELPA_AU_NAME",
                      "HashedValue");
            break;
        case Mode::InfantTransfer: {
            // Type 1 is a transfer in, so the upper list asks for the sending unit; any other type
            // asks for the receiving one. Both lists are bound here and neither depends on the
            // other.
            const bool in = request_.InfantTransferType == 1;
            Label2->setCaption(in ? "Select sending SELPA AU" : "Select receiving SELPA AU");
            Label1->setCaption(in ? "Select Transferring in SELPA district"
                                  : "Select Transferring out SELPA district");
            Label3->setVisible(false);
            dcoSCHOOL->setVisible(false);
            bindCombo(dcoRES_COUNTY_ID, getRS_SELPAAus(request_.SelpaId), "SELPA_AU_NAME",
                      "HashedValue");
            bindCombo(dcoRES_SCHOOL_DISTRICT_ID, getRS_SELPADistricts(request_.SelpaId, false),
                      "SELPA_DISTRICT_NAME", "HashedValue");
            break;
        }
        default:
            // Form 7 takes only the LEA's own county; the other residence forms leave the county
            // open.
            if (formNo_ == 7) {
                dcoRES_COUNTY_ID->setEnabled(false);
                bindCombo(dcoRES_COUNTY_ID, getRS_CountiesForForm(), "COUNTY", "COUNTY_ID");
                dcoRES_COUNTY_ID->setText(countyName);
            } else {
                bindCombo(dcoRES_COUNTY_ID, getRS_CountiesForForm(), "COUNTY", "COUNTY_ID");
            }
            break;
    }
}

// ---- The combos -----------------------------------------------------------------------------

void frmNewRec::dcoRES_COUNTY_ID_Change() {
    // The lower list of these forms was bound in setUpCombos and does not depend on the upper one.
    // Going on would replace it with a county's districts.
    if (formNo_ == 102 || mode_ == Mode::SelpaAu) return;
    vb::Procedure proc(kModule, "dcoRES_COUNTY_ID_Change", vb::Procedure::ResumeNext);
    // Declared outside the steps because the last step reads the rows that the one before it
    // loaded.
    ado::RecordsetPtr rows;
    // The old district goes before the new rows come, so a choice from the county chosen before
    // cannot stay beside the new one.
    proc.step([&] { dcoRES_SCHOOL_DISTRICT_ID->setText({}); });
    proc.step([&] {
        vb::Variant upper(bound(dcoRES_COUNTY_ID));
        if (formNo_ == 29 || formNo_ == 30) {
            rows = getRS_DistrictsForCOETax(upper);
            bindCombo(dcoRES_SCHOOL_DISTRICT_ID, rows, "DISTRICT", "DISTRICT_ID");
        } else if (mode_ == Mode::Rocp) {
            // For ROC/P forms the upper key is a ROC/P's district id, not a county's, so the
            // districts come from a query of their own.
            rows = getRS_DistrictsForROCP(bound(dcoRES_COUNTY_ID), static_cast<int16_t>(formNo_));
            bindCombo(dcoRES_SCHOOL_DISTRICT_ID, rows, "school_district_name",
                      "school_DISTRICT_ID");
        } else {
            rows = getRS_Districts(upper);
            bindCombo(dcoRES_SCHOOL_DISTRICT_ID, rows, "DISTRICT", "DISTRICT_ID");
        }
    });
    proc.step([&] {
        // On form 95, group 3 gets the first district preset and locked, in the same way as its
        // ROC/P.
        if (formNo_ == 95 && globalParam().UserGroup == 3) {
            dcoRES_SCHOOL_DISTRICT_ID->setText(firstRowText(rows, "school_district_name"));
            dcoRES_SCHOOL_DISTRICT_ID->setEnabled(false);
        }
    });
}

void frmNewRec::dcoRES_SCHOOL_DISTRICT_ID_Change() {
    // The lower lists of these forms hold SELPA units or districts, which need no county beside
    // them and lead to no school list.
    if (formNo_ == 102 || formNo_ == 88 || formNo_ == 89) return;
    vb::Procedure proc(kModule, "dcoRES_SCHOOL_DISTRICT_ID_Change");
    // A return inside the step leaves only the step; this flag carries the decision out to the
    // method.
    bool stop = false;
    proc.step([&] {
        if (!blank(dcoRES_COUNTY_ID->Text().toStdString())) return;
        stop = true;
        // A blank district with a blank county is no mistake and passes without a notice. It also
        // ends the inner run, should clearing the text below raise the change again, so the notice
        // appears once.
        if (blank(dcoRES_SCHOOL_DISTRICT_ID->Text().toStdString())) return;
        notice("County not selected");
        dcoRES_SCHOOL_DISTRICT_ID->setText({});
        dcoRES_SCHOOL_DISTRICT_ID->update();
    });
    if (stop) return;
    if (formNo_ == 95 || formNo_ == 96) {
        proc.step([&] {
            // The old school is cleared before the new district's schools are bound, so a school
            // of another district cannot stay chosen.
            dcoSCHOOL->setText({});
            bindCombo(dcoSCHOOL,
                      getRS_SchoolForROCP(bound(dcoRES_SCHOOL_DISTRICT_ID), bound(dcoRES_COUNTY_ID),
                                          static_cast<int16_t>(formNo_)),
                      "school_name", "school_ID");
        });
    }
}

// ---- Add Record and Cancel ------------------------------------------------------------------

bool frmNewRec::choiceComplete() {
    // Checks run in a fixed order and stop at the first one that fails: one notice, the focus on
    // the list concerned, and false. Nothing is changed, so the clerk can complete the choice and
    // press Add Record again.
    const std::string upper = bound(dcoRES_COUNTY_ID);
    const std::string lower = bound(dcoRES_SCHOOL_DISTRICT_ID);
    const bool rocp = mode_ == Mode::Rocp;
    // Only the lower list is shown for an allocation, so it alone is asked for.
    if (mode_ == Mode::InfantAllocation && blank(lower)) {
        askFor(dcoRES_SCHOOL_DISTRICT_ID, "Please select a SELPA district");
        return false;
    }
    if (mode_ == Mode::InfantTransfer) {
        if (blank(upper)) {
            askFor(dcoRES_COUNTY_ID, "Please select a SELPA AU");
            return false;
        }
        if (blank(lower)) {
            askFor(dcoRES_SCHOOL_DISTRICT_ID, "Please select a SELPA district");
            return false;
        }
    }
    // A pupil's district of residence must differ from the district attended: with DistrictID
    // 1234, a bound value of 1234 is refused. The listed forms are exempt, such as 45, whose
    // residence is the LEA itself. The tests short-circuit, so CLng sees only numeric text.
    if (!inList(formNo_, {29, 30, 45, 88, 89, 94, 95, 96, 102}) && !blank(lower) &&
        vb::IsNumeric(vb::Variant(vb::Trim(lower))) &&
        vb::CLng(vb::Variant(vb::Trim(lower))) == globalParam().DistrictID) {
        askFor(dcoRES_SCHOOL_DISTRICT_ID,
               "The residence school district can not be the same as the school district "
               "attendance. Please select a different district of residence");
        return false;
    }
    // Forms 88 and 89 have no upper list on view, and a transfer on form 102 had its own check
    // above.
    if (!inList(formNo_, {88, 89, 102}) && blank(upper)) {
        askFor(dcoRES_COUNTY_ID,
               rocp ? "Please select a ROC/P" : "Please select County of Residence");
        return false;
    }
    // The same test for each form; only the wording follows what the lower list holds.
    if (blank(lower)) {
        askFor(dcoRES_SCHOOL_DISTRICT_ID, rocp            ? "Please select a school district"
                                          : formNo_ == 88 ? "Please select a SELPA"
                                          : formNo_ == 89 ? "Please select a SELPA AU"
                                                          : "Please select District of Residence");
        return false;
    }
    // Only these two forms show the school list, so a blank one matters for them alone.
    if ((formNo_ == 95 || formNo_ == 96) && blank(bound(dcoSCHOOL))) {
        askFor(dcoSCHOOL, "Please select a small high school");
        return false;
    }
    if (mode_ == Mode::BlockGrant && Combo1->Text().isEmpty()) {
        askFor(Combo1, "Please select a Type");
        return false;
    }
    return true;
}

// Builds the search for a row that already has the chosen key. Year, period, county and district
// come from the parameters in the request, not from the shared ones; only the district type is
// read from globalParam. Ids travel as values for the question marks, in the order in which these
// appear.
Statement frmNewRec::duplicateQuery() const {
    const clsGlobalParam& p = request_.GParam;
    const std::string upper = bound(dcoRES_COUNTY_ID);
    const std::string lower = bound(dcoRES_SCHOOL_DISTRICT_ID);
    // The record's district in its period, with the school each kind of row names.
    auto rows = [&](const std::string& table, int32_t school) {
        return RecordKey::of(p, key::Year | key::Period | key::County | key::District)
            .school(school)
            .where("Select * from " + table);
    };
    // The order of the list must match the order of the question marks in the appended text.
    auto longs = [](std::initializer_list<int32_t> values) {
        vb::VariantArray out;
        for (int32_t v : values) out.push_back(vb::Variant::Long(v));
        return out;
    };
    if (mode_ == Mode::InfantAllocation) {
        const HashedIds d = splitHashedValue(lower);
        return rows("InfantFundingAllocation", p.SchoolId)
            .append(" AND SelpaAUDist = ? AND SelpaAUDistSchoolId = ?",
                    longs({d.district, d.school}));
    }
    // The transfer type belongs to the key: the same unit and district may have one row for a
    // transfer in and another for a transfer out, and only the same direction is a duplicate.
    if (mode_ == Mode::InfantTransfer) {
        const HashedIds au = splitHashedValue(upper);
        const HashedIds d = splitHashedValue(lower);
        return rows("InfantFundingTransfer", p.SchoolId)
            .append(
                " AND SelpaAU = ? AND SelpaAUSchoolId = ? AND SelpaDist = ? AND "
                "SelpaDistSchoolId = ? AND TrType = ?",
                longs({au.district, au.school, d.district, d.school,
                       static_cast<int32_t>(request_.InfantTransferType)}));
    }
    // A table name is part of the statement's text, where no question mark can stand for it, so it
    // goes through nav::tableName first.
    const std::string table = nav::tableName(request_.Table);
    // The row of the residence chosen in the two combos.
    auto resident = [&](int32_t school) {
        return RecordKey::of(p, key::Year | key::Period | key::County | key::District)
            .school(school)
            .set(key::ResCounty, idNumber(upper))
            .set(key::ResDistrict, idNumber(lower))
            .where("Select * from " + table);
    };
    // ROC/P tables keep the two choices in columns of their own, ROP and ROP_district, rather than
    // in the residence columns.
    auto rop = [&](int32_t school) {
        return rows(table, school)
            .append(" AND ROP = ? AND ROP_district = ?", longs({idNumber(upper), idNumber(lower)}));
    };
    switch (formNo_) {
        // Form 29 is searched under school 0 and tax type 0. Form 30, though of the same mode,
        // takes the default branch with the LEA's school.
        case 29:
            return resident(0).append(" AND TaxType=0");
        // formNo_ is 45 for both block grant forms, so the stored number is worked out again from
        // the district type. A high school district adding Supplemental Instructional Hours
        // searches type 2 and form_no 43. The type must already be in result_, where
        // cmdAddNew_Click puts it.
        case 45:
            return resident(p.SchoolId)
                .append(" and type =  ? and form_no =  ?",
                        longs({result_.BlockGrantRecordType,
                               globalParam().DistrictType == "UNIFIED" ? 45 : 43}));
        case 94:
            return rop(p.SchoolId);
        case 95:
        // The row belongs to the small high school chosen in the third list, whereas form 94 uses
        // the LEA's school.
        case 96:
            return rop(idNumber(bound(dcoSCHOOL)));
        case 88:
        case 89: {
            // The chosen unit's school goes into the school part of the key and its district into
            // the residence district. The county of residence is not searched.
            const HashedIds au = splitHashedValue(lower);
            return RecordKey::of(p, key::Year | key::Period | key::County | key::District)
                .school(au.school)
                .set(key::ResDistrict, au.district)
                .where("Select * from " + table);
        }
        default:
            return resident(p.SchoolId);
    }
}

// Fills only the fields the mode has an answer for. Call it after choiceComplete and
// duplicateQuery, which have seen to it that the keys are there and usable.
void frmNewRec::handBack() {
    const std::string upper = bound(dcoRES_COUNTY_ID);
    const std::string lower = bound(dcoRES_SCHOOL_DISTRICT_ID);
    NewRecordResult& r = result_;
    if (mode_ == Mode::InfantAllocation || mode_ == Mode::InfantTransfer) {
        const HashedIds d = splitHashedValue(lower);
        r.SelpaDistrictId = d.district;
        r.SelpaDistrictSchoolId = d.school;
        // The district pair above serves both infant pages; a transfer adds the unit from the
        // upper list, whose school id goes into SchoolId.
        if (mode_ == Mode::InfantTransfer) {
            const HashedIds au = splitHashedValue(upper);
            r.SelpaAuId = au.district;
            r.SchoolId = au.school;
        }
    } else if (mode_ == Mode::SelpaAu) {
        // The unit comes from the lower list and is returned in the residence fields, matching the
        // key that duplicateQuery searched.
        const HashedIds au = splitHashedValue(lower);
        r.ResDistrictId = au.district;
        r.SelectedSchoolId = au.school;
        // The listed administrative units are those of the LEA's county: it is the new row's
        // county, so that the screen has both residence values to add the row with.
        r.ResCountyId = globalParam().CountyID;
    } else {
        // Both keys went through idNumber while the duplicate search was built, so text that is
        // not numeric does not get this far.
        r.ResCountyId = vb::CLng(vb::Variant(vb::Trim(upper)));
        r.ResDistrictId = vb::CLng(vb::Variant(vb::Trim(lower)));
        if (formNo_ == 95 || formNo_ == 96) {
            r.SelectedSchoolId = vb::CLng(vb::Variant(vb::Trim(bound(dcoSCHOOL))));
        }
    }
    // Set last, so a conversion that fails above does not report a row to add.
    r.Added = true;
}

// Three steps, each run only if the one before it succeeded. The flags start at the refusing
// value, complete as false and duplicate as true, so a step that fails partway adds nothing and
// leaves the dialog open.
void frmNewRec::cmdAddNew_Click() {
    vb::Procedure proc(kModule, "cmdAddNew_Click");
    bool complete = false;
    proc.step([&] {
        // The type's number has to be known before the search, which uses it: 1 for resident or
        // undivided attendance, 11 for non-resident, 2 for hours. An empty choice matches none of
        // them and is refused by choiceComplete.
        if (mode_ == Mode::BlockGrant) {
            const std::string type = Combo1->Text().toStdString();
            if (type == kResidentType || type == kAttendanceType) {
                result_.BlockGrantRecordType = 1;
            } else if (type == kNonResidentType) {
                result_.BlockGrantRecordType = 11;
            } else if (type == kHoursType) {
                result_.BlockGrantRecordType = 2;
            }
        }
        complete = choiceComplete();
    });
    if (!complete) return;
    bool duplicate = true;
    proc.step([&] {
        duplicate = nav::rowExistsWhileBusy(duplicateQuery(), this);
        // The dialog stays open after this notice, so another choice can be made.
        if (duplicate) notice("Record already exists for this selection");
    });
    if (duplicate) return;
    proc.step([&] {
        // The result must be filled before Unload, which ends the modal Show that AddNewRecord is
        // waiting in.
        handBack();
        Unload();
    });
}

void frmNewRec::cmdCancel_Click() {
    vb::Procedure proc(kModule, "cmdCancel_Click");
    proc.step([&] {
        // An Add Record that was refused may have left a block grant type in the result; starting
        // it afresh drops that before the caller reads it.
        result_ = NewRecordResult{};
        Unload();
    });
}

}  // namespace app
