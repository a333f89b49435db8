/*
 * Lets the user pick a contact, copies that contact's identity and place into the program-wide
 * record, and then hands over to the main window. Form_Load opens one recordset, rsUser_, and
 * binds it to the combo and the grid; cmdLogon_Click moves it to the chosen row, and
 * copyContactScope reads that row and looks up the school, region and district that belong to it.
 * Form_Unload releases the recordset, so nothing may read it after Unload. The other buttons lead
 * to the new-user window, the update window or the end of the program.
 */
#include "app/shell/frmLogon.h"

#include <QFont>
#include <QList>
#include <QPointer>

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/navigation/frmUpdateCDS.h"
#include "app/shell/Main.h"
#include "app/shell/Settings.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmNewUser.h"
#include "forms/Buttons.h"
#include "forms/Captions.h"
#include "forms/Containers.h"
#include "forms/DataCombo.h"
#include "forms/DataGrid.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

constexpr const char* kModule = "frmLogon";

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The contacts that can log on: School District and Charter School contacts of a county the
// LEA directory knows.
constexpr const char* kContactList =
    "SELECT DISTINCT q.COUNTY_NAME AS COUNTY, q.COUNTY_ID, c.id, c.CONTACT, c.SCHOOL_DISTRICT_ID, "
    "c.PHONE, c.FAX, c.EMAIL, c.SCHOOL_ID, c.USER_GROUP "
    "FROM CONTACTS c INNER JOIN qvn_leas q ON c.COUNTY_ID = q.COUNTY_ID "
    "WHERE c.USER_GROUP = 3 OR c.USER_GROUP = 4 ORDER BY c.CONTACT";

// Everything a logon writes about who logged on and where, back to its empty state, so that
// nothing of the previous contact survives a logon.
void resetLogonScope(clsGlobalParam& g) {
    // ReportPeriod is deliberately absent from this list: the period outlives a logon, and
    // copyContactScope sets it only when it is 0 or below. A new field that describes the contact
    // must be added here, or it carries over to the next one.
    g.logonUserid = 0;
    g.Username.clear();
    g.CountyName.clear();
    g.UserCountyName.clear();
    g.CountyID = 0;
    g.DistrictID = 0;
    g.UserGroup = 0;
    g.LogonUserGroup = 0;
    g.SchoolId = 0;
    g.UserPhone.clear();
    g.UserFax.clear();
    g.UserEMail.clear();
    g.lnglogonCounty = 0;
    g.lnglogonDistrict = 0;
    g.lnglogonSchool = 0;
    g.EditSchoolName.clear();
    g.bSelpaAu = false;
    g.bDifferentSelpaLocation = false;
    g.AURegion.clear();
    g.AuCountyId = 0;
    g.AuName.clear();
    g.UserDistrictName.clear();
    g.DistrictName.clear();
    g.LogonCountyID = 0;
    g.LogonDistrictID = 0;
    g.LogonCountyName.clear();
    g.LogonDistrictName.clear();
    g.LogonSchoolName.clear();
    g.EditCounty = 0;
    g.EditDistrict = 0;
    g.EditSchool = 0;
    g.EditContact.clear();
    g.EditDistrictName.clear();
    g.SchoolName.clear();
    g.DistrictType.clear();
}

// Null becomes 0, the same value resetLogonScope uses for "none". A contact without a district
// therefore gets DistrictID 0, which copyContactScope turns into "County Superintendent".
int32_t idOf(const vb::Variant& v) {
    return v.isNull() ? 0 : vb::CLng(v);
}

}  // namespace

frmLogon::frmLogon(QWidget* parent) : forms::Form(parent) {
    // The program's only window until a logon: an ordinary window of the desktop (its task bar
    // lists it), not a dialog transient for the toolkit's hidden leader.
    setWindowFlags(Qt::Window);
    setName("frmLogon");
    setCaption("Logon");
    // A logon window is unloaded from inside its own button handlers, so it is not deleted
    // then; the next logon window deletes the ones unloaded before it.
    static QList<QPointer<frmLogon>> windows;
    // Only windows that are neither loaded nor visible go. Deleting one turns its QPointer null
    // without changing the list, so the loop stays valid; the null entries are removed afterwards.
    for (const QPointer<frmLogon>& earlier : std::as_const(windows)) {
        if (earlier && !earlier->Loaded() && !earlier->isVisible()) delete earlier.data();
    }
    windows.removeIf([](const QPointer<frmLogon>& p) { return p.isNull(); });
    windows << this;

    Picture3 = new forms::PictureBox(this);
    Picture3->setName("Picture3");
    Picture3->Move(0, 0, 6225, 5325);
    Picture3->setBackColor(forms::OleColor(0x00804000));
    // These labels are children of Picture3, so their positions count from the picture's corner.
    // They have its full width of 6225, which centres the texts on it.
    auto splashLabel = [&](const char* name, int top, int height) {
        auto* l = new forms::Label(Picture3);
        l->setName(name);
        l->Move(0, top, 6225, height);
        l->setAlignment(forms::Label::Center);
        l->setWordWrap(true);
        l->setForeColor(forms::OleColor(0x00FFFFFF));
        return l;
    };
    lblSplashName = splashLabel("lblSplashName", 240, 3600);
    Label1 = splashLabel("Label1", 3960, 330);
    Label1->setCaption("Ostrelle");
    Label6 = splashLabel("Label6", 4320, 330);
    Label6->setCaption("School Fiscal Services Division");
    lblVersion = splashLabel("lblVersion", 4680, 330);

    Label2 = new forms::Label(this);
    Label2->setName("Label2");
    Label2->setCaption("Please Select User:");
    Label2->Move(6480, 360, 3600, 255);
    dcmUser = new forms::DataCombo(this);
    dcmUser->setName("dcmUser");
    dcmUser->Move(6480, 660, 3600, 330);
    // The list of contacts, read by its caption; the name typed goes into its edit.
    Label2->setLabelFor(dcmUser);
    forms::setReadName(dcmUser, forms::spokenCaption(Label2->Caption()));

    // The callers space the buttons 540 twips apart: 420 of height and a gap of 120.
    auto button = [&](const char* name, const char* caption, int top) {
        auto* b = new forms::CommandButton(this);
        b->setName(name);
        b->setCaption(caption);
        b->Move(7440, top, 1695, 420);
        return b;
    };
    cmdLogon = button("cmdLogon", "&Logon", 1380);
    cmdLogon->setDefault(true);
    cmdNewUser = button("cmdNewUser", "&New User", 1920);
    cmdGetLatest = button("cmdGetLatest", "&Get Latest", 2460);
    cmdExit = button("cmdExit", "E&xit", 3000);

    dgUser = new forms::DataGrid(this);
    dgUser->setName("dgUser");
    dgUser->Move(6480, 3600, 3600, 1200);
    // The grid is bound to the same recordset as the combo but stays hidden.
    dgUser->setVisible(false);

    dcmUser->setTabIndex(0);
    cmdLogon->setTabIndex(1);
    cmdNewUser->setTabIndex(2);
    cmdExit->setTabIndex(3);
    dgUser->setTabIndex(4);
    // Get Latest comes last in the tab order although it stands above Exit on the window.
    cmdGetLatest->setTabIndex(5);

    connect(cmdLogon, &forms::CommandButton::Click, this, [this] { cmdLogon_Click(); });
    connect(cmdNewUser, &forms::CommandButton::Click, this, [this] { cmdNewUser_Click(); });
    connect(cmdGetLatest, &forms::CommandButton::Click, this, [this] { cmdGetLatest_Click(); });
    connect(cmdExit, &forms::CommandButton::Click, this, [this] { cmdExit_Click(); });
    resize(690, 355);
}

frmLogon::~frmLogon() = default;

void frmLogon::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    AppState& st = appState();
    // Must come first: the steps below open this recordset and bind the controls to it.
    proc.step([&] { rsUser_ = adoUtils().getNewRecordSet(); });
    proc.step([&] {
        // The bound value is the county's id, not the contact's, so contacts of one county share
        // the same BoundText. It cannot identify the person; cmdLogon_Click goes by the list index
        // for that.
        dcmUser->setListField("CONTACT");
        dcmUser->setBoundColumn("COUNTY_ID");
    });
    proc.step([&] { rsUser_->Open(kContactList, adoUtils().Conn()); });
    proc.step([&] {
        dcmUser->setRowSource(rsUser_);
        dgUser->setDataSource(rsUser_);
    });
    proc.step([&] {
        // A name left in the shared state is put into the combo once the rows are bound, and
        // cleared so that it serves one logon window only.
        if (!vb::Trim(st.NewContactName).empty()) {
            dcmUser->setText(qs(st.NewContactName));
            st.NewContactName.clear();
        }
    });
    const std::string title = "\n" + GetFiscalYearCaption() + "\nTessary\nRollwerk";
    proc.step([&] {
        QFont font = lblSplashName->font();
        font.setPointSize(24);
        lblSplashName->setFont(font);
        lblSplashName->setCaption(qs(title));
    });
    proc.step([&] { lblVersion->setCaption(qs("Version 2004-" + st.gstrVersion)); });
    proc.step([&] {
        // Runs after the ordinary title is set, because in reconciliation or forecasting mode it
        // replaces that title with one that ends in the mode's text. It also empties the user box,
        // including a name filled in above. Outside both modes, the mode caption of an earlier
        // session is cleared.
        const clsGlobalParam& g = globalParam();
        if (g.ReconciliationMode || g.ForecastingMode) {
            lblSplashName->setCaption(
                qs(GetFiscalYearCaption() + "\nTessary\nRollwerk\n\n" + st.gstrModeSplash));
            dcmUser->setText({});
            forms::DoEvents();
        } else {
            st.gstrModeCaption.clear();
        }
    });
}

void frmLogon::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Both controls let go of the recordset before the window drops its own hold. The null checks
    // cover an unload in which a control does not exist.
    if (dcmUser) dcmUser->setRowSource(nullptr);
    if (dgUser) dgUser->setDataSource(nullptr);
    rsUser_.reset();
}

// Only rows with stat_type 'OPEN' count, and the first one supplies the name; without such a row
// the answer is empty. The added text starts with AND because the district key has already
// supplied the WHERE clause.
std::string frmLogon::getDistrictName(const vb::Variant& distid) {
    vb::Procedure proc(kModule, "getDistrictName");
    std::string name;
    proc.step([&] {
        clsDataAccess data;
        ado::RecordsetPtr rs =
            data.GetRecordset(RecordKey()
                                  .district(vb::CLng(distid))
                                  .where("SELECT DISTINCT School_district_name FROM qvn_leas")
                                  .append(" AND stat_type = 'OPEN'"),
                              adoUtils().Conn());
        if (rs && !rs->IsEOF()) name = vb::TextOf(rs->Value("school_district_name"));
    });
    return name;
}

// Three gates in a row: a contact is chosen, the recordset stands on its row, and its scope has
// been copied. A return inside a step leaves only that step, so each outcome is carried out in a
// flag and tested outside.
void frmLogon::cmdLogon_Click() {
    vb::Procedure proc(kModule, "cmdLogon_Click");
    bool chosen = false;
    proc.step([&] {
        // Both are needed: a selected row, since the index leads to the record, and a county id
        // that is not blank. Text typed without a selected row does not pass.
        chosen = dcmUser->ListIndex() >= 0 && !vb::Trim(dcmUser->BoundText().toStdString()).empty();
        if (!chosen) {
            forms::MsgBox("Please select Username", forms::vbInformation,
                          QString::fromLatin1(kAppTitle));
            dcmUser->SetFocus();
        }
    });
    if (!chosen) return;
    bool moved = false;
    proc.step([&] {
        // The list index counts from 0 and the recordset's position from 1, so the first contact,
        // index 0, is record 1. This holds only while the combo lists rsUser_ in its own order;
        // sorting or filtering one of them alone would log on the wrong person.
        rsUser_->setAbsolutePosition(dcmUser->ListIndex() + 1);
        // Reached only when the move went through, so a failed move cannot log on whichever row
        // happened to be current.
        moved = true;
    });
    if (!moved) return;
    // On failure the message has already been shown and this window stays open, with the main
    // window not yet opened.
    if (!copyContactScope()) return;
    // The main window first: the keys struck behind the Enter are its own (a window shown in
    // place of one that goes).
    frmMain::Instance().Show();
    Unload();
}

// Fills the record from the current row of rsUser_, which the caller must have positioned. The
// order matters: the ids come first because the lookups build their keys from the record, and the
// Logon and Edit copies come last because they repeat finished values. False means an exception
// stopped it part-way; the next try starts from the reset again.
bool frmLogon::copyContactScope() {
    clsGlobalParam& g = globalParam();
    resetLogonScope(g);
    try {
        ado::Recordset& rs = *rsUser_;
        g.logonUserid = idOf(rs.Value("id"));
        g.Username = vb::TextOf(rs.Value("CONTACT"));
        g.CountyName = vb::TextOf(rs.Value("COUNTY"));
        g.UserCountyName.clear();
        g.CountyID = idOf(rs.Value("COUNTY_ID"));
        g.DistrictID = idOf(rs.Value("SCHOOL_DISTRICT_ID"));
        g.UserGroup = idOf(rs.Value("USER_GROUP"));
        g.LogonUserGroup = g.UserGroup;
        g.SchoolId = idOf(rs.Value("SCHOOL_ID"));
        g.UserPhone = vb::TextOf(rs.Value("PHONE"));
        g.UserFax = vb::TextOf(rs.Value("FAX"));
        g.UserEMail = vb::TextOf(rs.Value("EMAIL"));
        g.lnglogonCounty = g.CountyID;
        g.lnglogonDistrict = g.DistrictID;
        g.lnglogonSchool = g.SchoolId;

        // The key is taken from the record, so county, district and school must be set by now. Of
        // several rows the first in the sort order gives the name; with none, EditSchoolName stays
        // empty from the reset.
        ado::RecordsetPtr school = paramquery::openShared(
            RecordKey::of(g, key::School)
                .where("SELECT school_name FROM qvn_leas")
                .append(
                    " ORDER BY FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE"));
        if (school->RecordCount() > 0) g.EditSchoolName = vb::TextOf(school->Value("school_name"));
        school->Close();

        // Only group 3 has its region looked up. Group 4, the other group the list admits, keeps
        // an empty AURegion and both flags false.
        if (g.LogonUserGroup == 3) {
            const RecordKey district = RecordKey::of(g, key::District);
            ado::RecordsetPtr selpa = paramquery::openShared(
                district.where("SELECT DISTINCT selpa_AU_Region FROM qvn_leas")
                    .append(" AND lea_type = 5 ORDER BY selpa_AU_Region"));
            // A row of lea_type 5 for the district settles the matter: its region is taken and
            // bSelpaAu set. Only without one does the district's lea_type 3 row supply the region,
            // and bSelpaAu then stays false.
            if (selpa->RecordCount() > 0) {
                g.AURegion = vb::TextOf(selpa->Value("selpa_AU_Region"));
                g.bSelpaAu = true;
            } else {
                ado::RecordsetPtr own = paramquery::openShared(
                    district.where("SELECT DISTINCT selpa_AU_Region, au_county FROM qvn_leas")
                        .append(" AND lea_type = 3 ORDER BY selpa_AU_Region, au_county"));
                if (own->RecordCount() > 0) {
                    g.AURegion = vb::TextOf(own->Value("selpa_AU_Region"));
                    const vb::Variant auCounty = own->Value("au_county");
                    // Compares the region's county with the contact's own: with CountyID 19, an
                    // au_county of 30 sets the flag, while 19 or Null leaves it false. Null must
                    // be tested first, since it has no number to compare.
                    if (!auCounty.isNull() && vb::CLng(auCounty) != g.CountyID) {
                        g.bDifferentSelpaLocation = true;
                    }
                }
                own->Close();
            }
            selpa->Close();
        }

        // District ids count from 1 here; 0, the reading of a Null, means a contact of the county
        // itself, and no lookup is made.
        g.UserDistrictName = g.DistrictID >= 1 ? getDistrictName(vb::Variant(g.DistrictID))
                                               : "County Superintendent";
        g.DistrictName = g.UserDistrictName;

        // A period that was never set becomes 1. The call below is made for its effect on the
        // record, where 1 gives the PeriodText "P-1"; its result is not needed.
        if (g.ReportPeriod <= 0) g.ReportPeriod = 1;
        getPeriodText();

        // Taken only now because DistrictName has just been settled above; copied earlier,
        // LogonDistrictName and EditDistrictName would stay empty.
        g.LogonCountyID = g.CountyID;
        g.LogonDistrictID = g.DistrictID;
        g.LogonCountyName = g.CountyName;
        g.LogonDistrictName = g.DistrictName;
        g.EditCounty = g.CountyID;
        g.EditDistrict = g.DistrictID;
        g.EditSchool = g.SchoolId;
        g.EditContact = vb::TextOf(rs.Value("CONTACT"));
        g.EditDistrictName = g.DistrictName;
    } catch (const std::exception& e) {
        // Half a contact's scope is no logon: the window stays for another try.
        forms::MsgBox(QStringLiteral("The logon could not be completed:\n%1")
                          .arg(QString::fromUtf8(e.what())),
                      forms::vbExclamation, QString::fromLatin1(kAppTitle));
        return false;
    }
    return true;
}

void frmLogon::cmdNewUser_Click() {
    vb::Procedure proc(kModule, "cmdNewUser_Click");
    // The mode is set before the window is shown, so that it is already in place when the window
    // loads.
    proc.step([&] { appState().ContactWindowMode = "New User"; });
    // New User first, in the logon's place (see cmdLogon_Click).
    proc.step([&] { frmNewUser::Shared().Show(); });
    proc.step([&] { Unload(); });
}

void frmLogon::cmdGetLatest_Click() {
    vb::Procedure proc(kModule, "cmdGetLatest_Click");
    proc.step([&] {
        frmUpdateCDS window;
        // Modal, so the call returns only when the user is done with the window; it is then
        // unloaded before the local object goes out of scope.
        window.Show(forms::vbModal);
        window.Unload();
    });
}

// The order is the point: windows go first, while the connection they may use is still open, then
// the connection, then the instance lock, and the process last, since nothing after that step
// would run.
void frmLogon::cmdExit_Click() {
    vb::Procedure proc(kModule, "cmdExit_Click");
    // The program ends from here on, before a window goes (File > Exit's rule).
    const ProgramEnding end;
    proc.step([&] {
        // This window is left out here and unloaded by itself afterwards, as its own handler is
        // the one running.
        UnloadOtherWindows(this);
        Unload();
        forms::DoEvents();
    });
    proc.step([&] {
        // The data utilities may not have been created yet, in which case there is no connection
        // to close.
        if (appState().gAdoUtils) appState().gAdoUtils->CloseConn();
        forms::DoEvents();
    });
    // The next start must find the instance lock free.
    proc.step([&] { EndApp(); });
    proc.step([&] { EndOwnProcess(0); });
}

}  // namespace app
