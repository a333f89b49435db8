/*
 * Runs one contact form in three modes: entering a new user, editing the logged-on user and
 * showing an imported contact read-only. Form_Load resets the controls, takes the mode from
 * AppState and fills the form through the matching load method. For a new user the choices run in
 * a chain, group, then county, then district, then school, and each click clears and refills what
 * depends on it. Saving validates first, then either inserts a contact or updates the existing
 * one, and closes the form only when the write succeeded. Form_Unload decides by mode which window
 * the user returns to.
 */
#include "app/shell/frmNewUser.h"

#include <QPointer>

#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Transaction.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/navigation/LeaLookups.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmLogon.h"
#include "app/status/FormOpenClose.h"
#include "app/status/MainWindowLink.h"
#include "app/status/PageBinding.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Containers.h"
#include "forms/DataCombo.h"
#include "forms/Label.h"
#include "forms/MaskedBox.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

constexpr const char* kModule = "frmNewUser";
constexpr const char* kPhoneMask = "(999) 000-0000 x 9999";
constexpr const char* kFaxMask = "(999) 000-0000";

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
std::string ss(const QString& s) {
    return s.toStdString();
}

// A QPointer turns null by itself when the form is destroyed elsewhere, so Shared never returns a
// dangling form but builds a new one.
QPointer<frmNewUser>& sharedSlot() {
    static QPointer<frmNewUser> slot;
    return slot;
}

// The user groups by code.
const char* groupName(int32_t group) {
    switch (group) {
        case 2:
            return "County Office";
        case 3:
            return "School District";
        case 4:
            return "Charter School";
        case 5:
            return "SELPA";
        case 7:
            return "County Auditor";
        default:
            return nullptr;
    }
}

// Inverse of groupName: "Charter School" gives 4, and a text that names no group gives 0. The list
// may hold only codes that groupName knows, since comparing a string with nullptr is undefined.
int16_t groupCode(const std::string& name) {
    for (int16_t code : {2, 3, 4, 5, 7}) {
        if (name == groupName(code)) return code;
    }
    return 0;
}

// A masked phone box shows a stored number digit by digit in the mask's input places.
void showDigits(forms::MaskedBox* box, const std::string& stored) {
    QString digits;
    for (QChar c : qs(stored)) {
        if (c.isDigit()) digits += c;
    }
    // A stored value without digits empties the box instead of filling it with prompts and
    // punctuation.
    if (digits.isEmpty()) {
        box->setText({});
        return;
    }
    const QString mask = box->Mask();
    // prompt[0] is read below for each unfilled place, so the box needs a non-empty prompt
    // character.
    const QString prompt = box->PromptChar();
    QString text;
    int next = 0;
    // Walks the mask once, taking a digit for each input place and copying the rest. With the
    // phone mask and a "_" prompt, "916-555-0100" becomes "(916) 555-0100 x ____". Digits are used
    // from the left, so a number without area code would start in the area code's places, and
    // digits beyond the last place are dropped.
    for (int i = 0; i < mask.size(); ++i) {
        const QChar m = mask[i];
        // A backslash makes the next mask character a literal: it is copied even if it looks like
        // an input place, and the backslash itself is skipped.
        if (m == '\\' && i + 1 < mask.size()) {
            text += mask[++i];
        } else if (QStringLiteral("90#?AaC&").contains(m)) {
            text += next < digits.size() ? digits[next++] : prompt[0];
        } else {
            text += m;
        }
    }
    box->setText(text);
}

// Commands on the shared connection; their typed parameters are appended where they are used.
using paramquery::command;

std::string titleOf() {
    return kAppTitle;
}

}  // namespace

frmNewUser& frmNewUser::Shared() {
    QPointer<frmNewUser>& slot = sharedSlot();
    if (!slot) slot = new frmNewUser;
    return *slot;
}

void frmNewUser::DestroyShared() {
    // Deleting a null pointer does nothing, so this may be called when no shared form was ever
    // made.
    delete sharedSlot().data();
    sharedSlot() = nullptr;
}

frmNewUser::frmNewUser(QWidget* parent) : forms::Form(parent) {
    setName("frmNewUser");
    setCaption("New User");
    Frame1 = new forms::Frame(this);
    Frame1->setName("Frame1");
    Frame1->Move(120, 60, 6360, 4440);

    int top = 300;
    // Places a caption and its control on the next line of the frame and moves top down by 495
    // twips: the first row is at 300, County, the third, at 1290. The order of the calls is
    // therefore the order on screen. The label is returned for the row whose caption changes
    // later.
    auto row = [&](const char* caption, QWidget* control, const char* name) {
        auto* label = new forms::Label(Frame1);
        label->setCaption(caption);
        label->Move(120, top + 45, 1500, 255);
        if (auto* c = forms::Control::of(control)) {
            c->setName(name);
            c->Move(1680, top, 4500, 330);
        }
        top += 495;
        return label;
    };
    txtContact = new forms::MaskedBox(Frame1);
    row("Contact Name", txtContact, "txtContact");
    cboUserGroup = new forms::ComboBox(Frame1);
    cboUserGroup->setStyle(forms::ComboBox::DropdownList);
    row("User Group", cboUserGroup, "cboUserGroup");
    cboCounty = new forms::DataCombo(Frame1);
    cboCounty->setStyle(forms::DataCombo::DropdownList);
    row("County", cboCounty, "cboCounty");
    cboSDistId = new forms::DataCombo(Frame1);
    cboSDistId->setStyle(forms::DataCombo::DropdownList);
    Label3 = row("School District", cboSDistId, "cboSDistId");
    Label3->setName("Label3");
    cboSchool = new forms::DataCombo(Frame1);
    cboSchool->setStyle(forms::DataCombo::DropdownList);
    row("School", cboSchool, "cboSchool");
    txtPhone = new forms::MaskedBox(Frame1);
    txtPhone->setMask(kPhoneMask);
    row("Phone", txtPhone, "txtPhone");
    txtFax = new forms::MaskedBox(Frame1);
    txtFax->setMask(kFaxMask);
    row("Fax", txtFax, "txtFax");
    txtEmail = new forms::MaskedBox(Frame1);
    row("E-Mail", txtEmail, "txtEmail");

    // The name boxes of the Edit and ImportContact modes, exactly where the look-ups are.
    forms::ComboBox** names[] = {&Combo1, &Combo2, &Combo3};
    forms::DataCombo* lookups[] = {cboCounty, cboSDistId, cboSchool};
    for (int i = 0; i < 3; ++i) {
        auto* c = new forms::ComboBox(Frame1);
        c->setName(QStringLiteral("Combo%1").arg(i + 1));
        // Position and size are copied from the look-ups, so this has to come after the rows are
        // laid out. Which box of a pair the user sees depends on stacking and visibility, set by
        // resetDesign and the load methods.
        c->Move(lookups[i]->Left(), lookups[i]->Top(), lookups[i]->Width(), lookups[i]->Height());
        c->setTabStop(false);
        *names[i] = c;
    }

    auto button = [&](const char* name, const char* caption, int left) {
        auto* b = new forms::CommandButton(this);
        b->setName(name);
        b->setCaption(caption);
        b->Move(left, 4620, 1215, 375);
        return b;
    };
    // Both buttons read "&OK", but only one is shown at a time: cmdSave validates and writes,
    // while cmdOK merely closes the imported contact.
    cmdSave = button("cmdSave", "&OK", 1560);
    cmdOK = button("cmdOK", "&OK", 2880);
    cmdCancel = button("cmdCancel", "&Cancel", 4200);
    resize(440, 350);

    connect(cmdSave, &forms::CommandButton::Click, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
    connect(cmdOK, &forms::CommandButton::Click, this, [this] { cmdOK_Click(); });
    connect(cboUserGroup, &forms::ComboBox::Click, this, [this] { cboUserGroup_Click(); });
    connect(cboCounty, &forms::DataCombo::Click, this, [this] { cboCounty_Click(); });
    connect(cboSDistId, &forms::DataCombo::Click, this, [this] { cboSDistId_Click(); });
    connect(txtContact, &forms::MaskedBox::KeyPress, this,
            [this](int& KeyAscii) { txtContact_KeyPress(KeyAscii); });
    for (forms::MaskedBox* box : {txtPhone, txtFax, txtEmail}) {
        // The box is captured by value because the loop variable is gone when a key arrives.
        // MySendKey gets a copy of the key code, so this handler leaves KeyAscii itself unchanged.
        connect(box, &forms::MaskedBox::KeyPress, this, [box](int& KeyAscii) {
            vb::Procedure proc(kModule, ss(box->Name()) + "_KeyPress");
            proc.step([&] { MySendKey(static_cast<int16_t>(KeyAscii)); });
        });
    }
    connect(txtPhone, &forms::MaskedBox::GotFocus, this, [this] {
        vb::Procedure proc(kModule, "txtPhone_GotFocus");
        proc.step([&] {
            txtPhone->setSelStart(0);
            // 21 is the full length of the phone mask, literals and extension included, so typing
            // replaces the whole entry. The fax mask without extension has 14.
            txtPhone->setSelLength(21);
            forms::DoEvents();
        });
    });
    connect(txtFax, &forms::MaskedBox::GotFocus, this, [this] {
        vb::Procedure proc(kModule, "txtFax_GotFocus");
        proc.step([&] {
            txtFax->setSelStart(0);
            txtFax->setSelLength(14);
        });
    });
    connect(txtEmail, &forms::MaskedBox::GotFocus, this, [this] {
        vb::Procedure proc(kModule, "txtEmail_GotFocus");
        proc.step([&] {
            txtEmail->setSelStart(0);
            txtEmail->setSelLength(static_cast<int>(txtEmail->Text().size()));
        });
    });
    resetDesign();
}

frmNewUser::~frmNewUser() = default;

// ---- Properties ----------------------------------------------------------------------------

void frmNewUser::setContactName(const vb::Variant& v) {
    // This and the following setters only keep text; loadImportContact copies it into the controls
    // during Form_Load. Values set after loading do not reach the screen.
    propContactName_ = vb::CStr(v);
}
void frmNewUser::setUserGroup(const vb::Variant& v) {
    propUserGroup_ = vb::CStr(v);
}
void frmNewUser::setCounty(const vb::Variant& v) {
    propCounty_ = vb::CStr(v);
}
void frmNewUser::setSDist(const vb::Variant& v) {
    propSDist_ = vb::CStr(v);
}
void frmNewUser::setSchool(const vb::Variant& v) {
    propSchool_ = vb::CStr(v);
}
void frmNewUser::setPhone(const vb::Variant& v) {
    propPhone_ = vb::CStr(v);
}
void frmNewUser::setFax(const vb::Variant& v) {
    propFax_ = vb::CStr(v);
}
void frmNewUser::setEmail(const vb::Variant& v) {
    propEmail_ = vb::CStr(v);
}

// The phone as it is validated and stored: the box's clip text rather than the masked display
// text. Blanks may remain in it, which is why the checks trim or remove spaces.
std::string frmNewUser::phoneText() const {
    return ss(txtPhone->ClipText());
}
std::string frmNewUser::faxText() const {
    return ss(txtFax->ClipText());
}

// ---- Loading -------------------------------------------------------------------------------

void frmNewUser::resetDesign() {
    setCaption("New User");
    txtContact->setText({});
    txtPhone->setText({});
    txtFax->setText({});
    txtEmail->setText({});
    cboUserGroup->Clear();
    cboUserGroup->setEnabled(true);
    for (forms::DataCombo* c : {cboCounty, cboSDistId, cboSchool}) {
        c->setRowSource(nullptr);
        c->setVisible(true);
        c->setEnabled(true);
    }
    for (forms::ComboBox* c : {Combo1, Combo2, Combo3}) {
        c->setText({});
        // Lowered, the name boxes lie beneath the look-ups. Edit mode uncovers them by hiding the
        // look-ups, ImportContact by raising the boxes.
        c->lower();
    }
    Label3->setCaption("School District");
    Frame1->setEnabled(true);
    cmdOK->setVisible(false);
    cmdSave->setVisible(true);
    cmdCancel->setVisible(true);
    // Both belong to a single showing: loadedContact_ is the stored name that saveEdit compares
    // with, and saved_ turns true only after a successful write.
    loadedContact_.clear();
    saved_ = false;
}

void frmNewUser::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    proc.step([&] {
        // The name and the address take at most what their columns hold.
        const ado::RecordsetPtr columns =
            paramquery::query("SELECT CONTACT, EMAIL FROM CONTACTS WHERE 1 = 0");
        limitToColumn(*txtContact, *columns, "CONTACT");
        limitToColumn(*txtEmail, *columns, "EMAIL");
    });
    proc.step([&] {
        // The reset comes first because the load methods set only what differs from it.
        resetDesign();
        // The mode is copied once, and saving and unloading go by this copy, so a later change in
        // AppState does not affect an open form. An unknown mode loads like a new user.
        mode_ = appState().ContactWindowMode;
        if (mode_ == "Edit") {
            loadEdit();
        } else if (mode_ == "ImportContact") {
            loadImportContact();
        } else {
            loadNewUser(false);
        }
    });
}

void frmNewUser::loadEdit() {
    setCaption("User Information");
    auto cmd = command("SELECT * FROM CONTACTS WHERE id = ?");
    cmd->Parameters().Append(cmd->CreateParameter("id", ado::adInteger, ado::adParamInput, 0,
                                                  globalParam().logonUserid));
    ado::RecordsetPtr rs = cmd->Execute();
    // A logged-on user without a contact row gets the new-user layout under the caption "Update
    // User"; mode_ stays "Edit".
    if (!rs || rs->IsEOF()) {
        loadNewUser(true);
        return;
    }
    // A reference, so the assignments at the end of this method change the shared parameters
    // themselves.
    clsGlobalParam& g = globalParam();
    for (forms::DataCombo* c : {cboCounty, cboSDistId, cboSchool}) c->setVisible(false);
    cboUserGroup->setEnabled(false);
    Combo1->setText(qs(g.CountyName));
    Combo2->setText(qs(g.DistrictName));
    // Kept exactly as stored, since saveEdit uses it to find the export files that carry this
    // name.
    loadedContact_ = vb::TextOf(rs->Value("CONTACT"));
    txtContact->setText(qs(loadedContact_));
    showGroup(g.LogonUserGroup);
    if (g.LogonUserGroup == 4) Combo3->setText(qs(g.SchoolName));
    const std::string phone = vb::TextOf(rs->Value("PHONE"));
    const std::string fax = vb::TextOf(rs->Value("FAX"));
    const std::string email = vb::TextOf(rs->Value("EMAIL"));
    showDigits(txtPhone, phone);
    showDigits(txtFax, fax);
    txtEmail->setText(qs(email));
    // Read back from the boxes, so the shared values have the form phoneText and faxText give, not
    // that of the column. The boxes must be filled before this.
    g.UserPhone = phoneText();
    g.UserFax = faxText();
    g.UserEMail = email;
}

// Puts the one group in the list and selects it, for the modes in which the group cannot be
// changed. An unknown code adds nothing and leaves the list empty.
void frmNewUser::showGroup(int32_t group) {
    if (const char* name = groupName(group)) {
        cboUserGroup->AddItem(name);
        cboUserGroup->setListIndex(0);
    }
}

void frmNewUser::loadImportContact() {
    setCaption("Contact Information");
    txtContact->setText(qs(propContactName_));
    // The group arrives as text holding its code: "3" selects School District. Text without a
    // leading number gives 0, which has no name, so the list stays empty.
    showGroup(static_cast<int32_t>(vb::Val(std::string_view(propUserGroup_))));
    cboUserGroup->setEnabled(false);
    Combo1->setText(qs(propCounty_));
    Combo2->setText(qs(propSDist_));
    Combo3->setText(qs(propSchool_));
    for (forms::ComboBox* c : {Combo1, Combo2, Combo3}) c->raise();
    showDigits(txtPhone, propPhone_);
    showDigits(txtFax, propFax_);
    txtEmail->setText(qs(propEmail_));
    // Disabling the frame blocks all the entry fields at once; the buttons are children of the
    // form, not of the frame, and keep working.
    Frame1->setEnabled(false);
    cmdOK->setVisible(true);
    cmdSave->setVisible(false);
    cmdCancel->setVisible(false);
}

// Prepares the chain of choices. With fallback true it serves loadEdit for a user without a
// contact row: the shared parameters are copied into GParam and the caption changes. Otherwise
// GParam stays freshly cleared and the shared form number is set to 0.
void frmNewUser::loadNewUser(bool fallback) {
    AppState& st = appState();
    if (!fallback) globalParam().FormNo = 0;
    ado::RecordsetPtr counties = getRS_CountiesForForm();
    // The list shows the county's name while BoundText yields its id, which the district query and
    // the insert need as a number.
    cboCounty->setListField("COUNTY");
    cboCounty->setBoundColumn("COUNTY_ID");
    cboCounty->setRowSource(counties);
    GParam = clsGlobalParam();
    if (fallback) {
        globalParam().CopyTo(GParam);
        st.CurrentFormCaption = "Update User";
        setCaption("Update User");
    } else {
        st.CurrentFormCaption = ss(Caption());
    }
    // Gives the group list its two groups; for "Update User" it also disables the main window,
    // which closing enables again.
    OnFormOpen(GParam, cboUserGroup);
    // Nothing below the group can be chosen until a group is clicked, since the group decides
    // which districts and schools are offered.
    for (forms::DataCombo* c : {cboCounty, cboSDistId, cboSchool}) c->setEnabled(false);
}

// ---- Group, county and district ------------------------------------------------------------

void frmNewUser::cboUserGroup_Click() {
    vb::Procedure proc(kModule, "cboUserGroup_Click");
    proc.step([&] {
        for (forms::DataCombo* c : {cboCounty, cboSDistId, cboSchool}) c->setText({});
        const std::string group = ss(cboUserGroup->Text());
        if (group == "County Office" || group == "Charter School" || group == "County Auditor") {
            cboSDistId->setEnabled(false);
        }
        cboSchool->setEnabled(false);
        cboCounty->setEnabled(true);
        Label3->setCaption(group == "SELPA" ? "SELPA AU" : "School District");
    });
}

void frmNewUser::cboCounty_Click() {
    // A county without a usable id leaves the district list as it was.
    vb::Procedure proc(kModule, "cboCounty_Click", vb::Procedure::ResumeNext);
    const std::string group = ss(cboUserGroup->Text());
    ado::RecordsetPtr rs;
    proc.step([&] {
        cboSDistId->setText({});
        cboSDistId->setEnabled(false);
        cboSchool->setEnabled(false);
    });
    proc.step([&] {
        std::string restriction;
        // The group becomes a condition on the kind of LEA. These are fixed texts; a group not
        // listed here adds no condition, so LEAs of every type are offered.
        if (group == "County Office" || group == "County Auditor") {
            restriction = " AND LEA_TYPE = 2";
        } else if (group == "School District") {
            restriction = " AND LEA_TYPE = 3 AND (charter_type = 0 OR charter_type IS NULL)";
        } else if (group == "Charter School") {
            restriction = " AND LEA_TYPE IN (2, 3, 4)";
        } else if (group == "SELPA") {
            restriction = " AND LEA_TYPE = 5 AND (charter_type = 0 OR charter_type IS NULL)";
        }
        // Converted before the query is built, so a county text that is no number fails here and
        // rs stays null.
        const int32_t county = vb::CLng(vb::Variant(ss(cboCounty->BoundText())));
        Statement s{
            "SELECT DISTINCT school_district_id AS district_id, school_district_name AS district, "
            "county_id FROM qvn_leas WHERE stat_type = 'OPEN'",
            {}};
        // The key conditions have to be appended before the restriction, because that text ends in
        // ORDER BY and nothing may follow it.
        RecordKey::of(globalParam(), key::Year).county(county).appendAnd(s);
        rs = paramquery::openShared(s.append(restriction + " ORDER BY school_district_name"));
    });
    proc.step([&] {
        // This return leaves only the step: the list keeps its old rows and the next step still
        // sets the enabled state.
        if (!rs || rs->State() != ado::adStateOpen) return;
        cboSDistId->setListField("DISTRICT");
        cboSDistId->setBoundColumn("DISTRICT_ID");
        cboSDistId->setRowSource(rs);
    });
    proc.step([&] {
        // These two groups get no choice of district: the first one by name is filled in and the
        // combo stays closed. An empty result leaves the text blank, which validation refuses for
        // a new user.
        if (group == "County Office" || group == "County Auditor") {
            if (rs && !rs->IsEOF()) {
                // rs is the same recordset the list is bound to, so its current row is not relied
                // on.
                rs->MoveFirst();
                cboSDistId->setText(qs(vb::TextOf(rs->Value("district"))));
            }
            cboSDistId->setEnabled(false);
        } else {
            cboSDistId->setEnabled(true);
        }
    });
}

void frmNewUser::cboSDistId_Click() {
    vb::Procedure proc(kModule, "cboSDistId_Click", vb::Procedure::ResumeNext);
    const std::string group = ss(cboUserGroup->Text());
    ado::RecordsetPtr rs;
    proc.step([&] {
        cboSchool->setText({});
        cboSchool->setEnabled(false);
    });
    // A SELPA user picks no school; saveNewUser looks up the school id from the SELPA's own row
    // instead.
    if (group == "SELPA") return;
    proc.step([&] {
        const int32_t district = vb::CLng(vb::Variant(ss(cboSDistId->BoundText())));
        Statement s{
            "SELECT DISTINCT school_id, school_name AS school, school_district_id, "
            "CS_BA_CHARTER_FILL_BY_DIST FROM qvn_leas WHERE stat_type = 'OPEN' AND "
            "CS_BA_CHARTER_FILL_BY_DIST = 0",
            {}};
        RecordKey::of(globalParam(), key::Year).district(district).appendAnd(s);
        rs = paramquery::openShared(
            s.append(" AND LEA_TYPE = 4 AND charter_id = 'Y' ORDER BY school_name"));
    });
    proc.step([&] {
        if (!rs || rs->State() != ado::adStateOpen) return;
        cboSchool->setListField("SCHOOL");
        cboSchool->setBoundColumn("SCHOOL_ID");
        cboSchool->setRowSource(rs);
    });
    // Enabled last, after the list has its new rows. For School District and County Office the
    // combo stays closed, so their school text remains empty and the insert stores 0.
    proc.step(
        [&] { cboSchool->setEnabled(group != "School District" && group != "County Office"); });
}

// ---- Keys ----------------------------------------------------------------------------------

void frmNewUser::txtContact_KeyPress(int& KeyAscii) {
    vb::Procedure proc(kModule, "txtContact_KeyPress");
    proc.step([&] {
        const int k = KeyAscii;
        // Enter moves on to the next usable field. In Edit mode the group is disabled, so the
        // focus goes to the phone; setting the code to 0 swallows the key.
        if (k == 13) {
            if (mode_ == "Edit") {
                txtPhone->SetFocus();
            } else if (cboUserGroup->isEnabled()) {
                cboUserGroup->SetFocus();
            }
            KeyAscii = 0;
            return;
        }
        // Lets through digits, plain letters, space and backspace (8). Typing "A-1" gives "A1", as
        // the hyphen is set to 0. The complete name is checked once more on saving.
        const bool allowed = (k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z') ||
                             (k >= 'a' && k <= 'z') || k == ' ' || k == 8;
        if (!allowed) KeyAscii = 0;
    });
}

// ---- Saving --------------------------------------------------------------------------------

bool frmNewUser::bContactInputValid() {
    const QString title = qs(titleOf());
    // Returns false so that a check can report and leave in one statement. A null focus leaves the
    // focus where it is.
    auto refuse = [&](const char* message, int icon, QWidget* focus) {
        forms::MsgBox(message, icon, title);
        if (focus) focus->setFocus(Qt::OtherFocusReason);
        return false;
    };
    const std::string name = vb::Trim(ss(txtContact->Text()));
    // The three look-ups are required only for a new user. In Edit mode they are hidden and empty,
    // and the names stand in the Combo boxes, so checking them would refuse every edit.
    const bool newUser = mode_ == "New User";
    if (name.empty()) return refuse("Contact Name cannot be blank", forms::vbInformation, nullptr);
    if (name[0] >= '0' && name[0] <= '9') {
        txtContact->setText(qs(name));
        txtContact->setSelStart(0);
        txtContact->setSelLength(static_cast<int>(qs(name).size()));
        return refuse("The first letter in the Contact Name field must be a character",
                      forms::vbCritical, txtContact);
    }
    if (cboUserGroup->Text().isEmpty()) {
        return refuse("User Group cannot be blank ", forms::vbInformation, cboUserGroup);
    }
    if (newUser && cboCounty->Text().isEmpty()) {
        return refuse("County name cannot be blank ", forms::vbInformation, cboCounty);
    }
    if (newUser && cboSDistId->Text().isEmpty()) {
        return refuse("District name cannot be blank ", forms::vbInformation, cboSDistId);
    }
    if (newUser && cboUserGroup->Text() == "Charter School" && cboSchool->Text().isEmpty()) {
        return refuse("School name cannot be blank ", forms::vbInformation, cboSchool);
    }
    const std::string phone = phoneText();
    if (vb::Trim(phone).empty()) {
        return refuse("Phone field cannot be blank ", forms::vbInformation, txtPhone);
    }
    // Spaces are removed before counting, so places left blank do not count. A seven-digit number
    // without area code has length 7 and is refused.
    if (vb::Len(vb::Replace(phone, " ", "")) < 10) {
        return refuse("Incomplete phone number", forms::vbInformation, nullptr);
    }
    const std::string fax = faxText();
    // The fax is optional: blank passes, but one that has been started needs at least ten
    // characters like the phone.
    if (!vb::Trim(fax).empty() && vb::Len(vb::Replace(fax, " ", "")) < 10) {
        return refuse("Incomplete FAX number", forms::vbInformation, nullptr);
    }
    if (!CharacterAsciiKeyCheck(name)) {
        return refuse("Invalid data entry", forms::vbInformation, nullptr);
    }
    return true;
}

bool frmNewUser::nameTaken(const std::string& name) {
    // Both sides are upper-cased, so "North Office" collides with "NORTH OFFICE". A contact's own
    // row matches too, which saveEdit has to allow for.
    auto cmd = command("SELECT id FROM CONTACTS WHERE UCase(CONTACT) = UCase(?)");
    cmd->Parameters().Append(
        cmd->CreateParameter("CONTACT", ado::adVarChar, ado::adParamInput, 0, vb::Variant(name)));
    ado::RecordsetPtr rs = cmd->Execute();
    return rs && !rs->IsEOF();
}

void frmNewUser::cmdSave_Click() {
    vb::Procedure proc(kModule, "cmdSave_Click");
    // Starts false, so a validation that fails with an error saves nothing.
    bool valid = false;
    proc.step([&] { valid = bContactInputValid(); });
    if (!valid) return;
    if (mode_ == "Edit") {
        saveEdit();
    } else {
        saveNewUser();
    }
}

void frmNewUser::saveNewUser() {
    vb::Procedure proc(kModule, "cmdSave_Click");
    const std::string name = vb::Trim(ss(txtContact->Text()));
    // Starts true, so a look-up that fails blocks the insert. lastError then separates the two
    // cases: the message about a used name appears only if the query really ran.
    bool taken = true;
    proc.step([&] { taken = nameTaken(name); });
    if (taken) {
        if (!proc.lastError()) {
            forms::MsgBox("Contact name already used. Please enter a different name.",
                          forms::vbCritical, qs(titleOf()));
        }
        return;
    }
    bool inserted = false;
    proc.step([&] {
        const std::string group = ss(cboUserGroup->Text());
        const int32_t county = vb::CLng(vb::Variant(ss(cboCounty->BoundText())));
        const int32_t district = vb::CLng(vb::Variant(ss(cboSDistId->BoundText())));
        // 0 stands for no school chosen. Only a SELPA without a matching LEA row stores Null.
        vb::Variant school = vb::Variant::Long(0);
        if (group == "SELPA") {
            // The SELPA's own LEA row gives the school id; without one it stays empty.
            school = vb::Variant::Null();
            // The name's parameter is given with the text because its placeholder comes first; the
            // key and its values follow in the same order.
            Statement find{
                "SELECT school_id FROM qvn_leas WHERE stat_type = 'OPEN' AND "
                "school_district_name = ?",
                {vb::Variant(ss(cboSDistId->Text()))}};
            RecordKey::of(globalParam(), key::Year)
                .county(county)
                .district(district)
                .appendAnd(find)
                .append(" AND LEA_TYPE = 5 ORDER BY school_id");
            ado::RecordsetPtr rs = paramquery::query(find);
            if (rs && !rs->IsEOF()) school = rs->Value("school_id");
        } else if (!cboSchool->Text().isEmpty()) {
            school = vb::Variant(vb::CLng(vb::Variant(ss(cboSchool->BoundText()))));
        }
        auto insert = command(
            "INSERT INTO CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "PHONE, FAX, EMAIL, FISCAL_YEAR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 2004)");
        // The placeholders are filled by position, not by name, so the calls below must follow the
        // column list of the INSERT. The year has no placeholder and needs no parameter.
        auto add = [&](const char* n, int type, const vb::Variant& v) {
            insert->Parameters().Append(insert->CreateParameter(n, type, ado::adParamInput, 0, v));
        };
        add("CONTACT", ado::adVarChar, vb::Variant(name));
        add("USER_GROUP", ado::adSmallInt, vb::Variant(groupCode(group)));
        add("COUNTY_ID", ado::adInteger, vb::Variant(county));
        add("SCHOOL_DISTRICT_ID", ado::adInteger, vb::Variant(district));
        add("SCHOOL_ID", ado::adInteger, school);
        add("PHONE", ado::adVarChar, vb::Variant(vb::Trim(phoneText())));
        add("FAX", ado::adVarChar, vb::Variant(vb::Trim(faxText())));
        add("EMAIL", ado::adVarChar, vb::Variant(vb::Trim(ss(txtEmail->Text()))));
        insert->Execute(nullptr, nullptr, ado::adExecuteNoRecords);
        // Reached only if Execute did not fail; otherwise the form stays open with the entries
        // intact.
        inserted = true;
    });
    if (inserted) CloseAfterSave();
}

void frmNewUser::saveEdit() {
    vb::Procedure proc(kModule, "cmdSave_Click");
    const std::string typed = ss(txtContact->Text());
    const std::string name = vb::Trim(typed);
    bool refused = true;
    proc.step([&] {
        // A match is accepted if the name is the contact's own apart from case and outer spaces,
        // so "north office" may become "North Office". Because refused starts true, a failed
        // look-up also stops the save.
        refused = nameTaken(name) && vb::UCase(name) != vb::UCase(vb::Trim(loadedContact_));
        if (refused) {
            forms::MsgBox("Contact name already used. Please enter a different name.",
                          forms::vbCritical, qs(titleOf()));
        }
    });
    if (refused) return;
    const int32_t id = globalParam().logonUserid;
    bool found = false;
    proc.step([&] {
        auto cmd = command("SELECT id FROM CONTACTS WHERE id = ?");
        cmd->Parameters().Append(
            cmd->CreateParameter("id", ado::adInteger, ado::adParamInput, 0, id));
        ado::RecordsetPtr rs = cmd->Execute();
        found = rs && !rs->IsEOF();
    });
    // Without the contact's row there is nothing to write; the window stays open.
    if (!found) return;
    bool written = false;
    proc.step([&] {
        // The export files' contact and the contact itself change together or not at all.
        ado::Transaction tx(adoUtils().Conn());
        // The export files take the name as the contact stores it (trimmed), so that the
        // next rename, which looks for the stored name, still finds them.
        if (!loadedContact_.empty()) {
            auto rename = command("UPDATE EXPORT_FILE_INFO SET CONTACT = ? WHERE CONTACT = ?");
            // Filled by position: the new name belongs to SET, the old one to WHERE.
            rename->Parameters().Append(rename->CreateParameter(
                "new", ado::adVarChar, ado::adParamInput, 0, vb::Variant(name)));
            rename->Parameters().Append(rename->CreateParameter(
                "old", ado::adVarChar, ado::adParamInput, 0, vb::Variant(loadedContact_)));
            rename->Execute(nullptr, nullptr, ado::adExecuteNoRecords);
        }
        auto update =
            command("UPDATE CONTACTS SET CONTACT = ?, PHONE = ?, FAX = ?, EMAIL = ? WHERE id = ?");
        auto add = [&](const char* n, int type, const vb::Variant& v) {
            update->Parameters().Append(update->CreateParameter(n, type, ado::adParamInput, 0, v));
        };
        add("CONTACT", ado::adVarChar, vb::Variant(name));
        add("PHONE", ado::adVarChar, vb::Variant(phoneText()));
        add("FAX", ado::adVarChar, vb::Variant(faxText()));
        add("EMAIL", ado::adVarChar, vb::Variant(ss(txtEmail->Text())));
        // The id goes last because its placeholder stands in the WHERE clause at the end.
        add("id", ado::adInteger, vb::Variant(id));
        update->Execute(nullptr, nullptr, ado::adExecuteNoRecords);
        tx.commit();
        // Set after the commit, so a failed write leaves the form open and the shared user name
        // unchanged.
        written = true;
    });
    if (!written) return;
    // The session takes over the trimmed name, the same text that was just stored.
    globalParam().Username = name;
    saved_ = true;
    Unload();
}

// The name is handed over in AppState before Unload. saved_ is set first as well, so it already
// holds when the unload handler runs.
void frmNewUser::CloseAfterSave() {
    appState().NewContactName = ss(txtContact->Text());
    saved_ = true;
    Unload();
}

void frmNewUser::cmdCancel_Click() {
    vb::Procedure proc(kModule, "cmdCancel_Click");
    // Closes without setting saved_, which stays false since the reset at loading.
    proc.step([&] { Unload(); });
}

void frmNewUser::cmdOK_Click() {
    Unload();
}

void frmNewUser::Form_Unload(int& Cancel) {
    (void)Cancel;
    vb::Procedure proc(kModule, "Form_Unload");
    proc.step([&] {
        // A new user goes on to the logon window. In the other modes the main window is enabled
        // again, as opening for "Update User" disables it; the link may be null, when there is
        // nothing to enable. Cancel is left untouched, so the form closes.
        if (mode_ == "New User") {
            auto* logon = new frmLogon;
            logon->Show();
        } else {
            if (MainWindowLink* main = mainWindowLink()) main->setWindowEnabled(true);
            forms::DoEvents();
        }
    });
}

}  // namespace app
