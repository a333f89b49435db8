/*
 * Lets the user choose which of a county's charter schools take part in GATE and replaces the
 * stored charter rows with that choice. Form_Load copies the program-wide record into picker_, and
 * from then on that copy supplies the year, period and county for loading and saving. LoadSchools
 * puts district and school into each item's data, and SaveSchools takes them apart again to build
 * new rows, so the display text is never parsed. Moves reported by TwoLists set changed_, which
 * makes closing ask about a save.
 */
#include "app/screens/small_school_funding/frmGateCharter.h"

#include "ado/Transaction.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/screens/small_school_funding/TwoLists.h"
#include "app/shell/Main.h"
#include "app/status/CertKeys.h"
#include "app/status/CertificateNumber.h"
#include "app/status/FormsStatus.h"
#include "forms/Buttons.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kModule = "frmGateCharter";
constexpr long kDistrictStep = 10000000;  // above every seven-digit school id

forms::CommandButton* button(QWidget* parent, const char* name, const char* caption, int left,
                             int top, int width) {
    auto* b = new forms::CommandButton(parent);
    b->setName(QString::fromLatin1(name));
    b->setCaption(QString::fromLatin1(caption));
    b->Move(left, top, width, 375);
    return b;
}

forms::Label* boldLabel(QWidget* parent, const char* name, const char* caption, int left) {
    auto* l = new forms::Label(parent);
    l->setName(QString::fromLatin1(name));
    l->setCaption(QString::fromLatin1(caption));
    l->Move(left, 120, 4500, 255);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// District 12 and school 2730133 give 122730133. Dividing by the step returns 12 and the remainder
// returns 2730133, which is how SaveSchools reads it; this holds only while school ids stay below
// the step.
long frmGateCharter::itemData(int32_t districtId, int32_t schoolId) {
    return long(districtId) * kDistrictStep + schoolId;
}

frmGateCharter::frmGateCharter(QWidget* parent) : forms::Form(parent) {
    setName(QString::fromLatin1(kModule));
    Move(0, 0, 11400, 6000);
    QWidget* c = client();
    Label1 = boldLabel(c, "Label1", "List of Eligible Charter School(s)", 120);
    lstSchools = new forms::ListBox(c);
    lstSchools->setName("lstSchools");
    lstSchools->Move(120, 420, 4500, 4200);
    Label2 = boldLabel(c, "Label2", "List of Participating Charter School(s) in GATE", 6600);
    lstSelected = new forms::ListBox(c);
    lstSelected->setName("lstSelected");
    lstSelected->Move(6600, 420, 4500, 4200);
    cmdRightAll = button(c, "cmdRightAll", ">>", 5040, 900, 1140);
    cmdRight = button(c, "cmdRight", ">", 5040, 1500, 1140);
    cmdLeft = button(c, "cmdLeft", "<", 5040, 2100, 1140);
    cmdLeftAll = button(c, "cmdLeftAll", "<<", 5040, 2700, 1140);
    cmdAddNew = button(c, "cmdAddNew", "&Add / Update Charter School(s)", 2760, 4920, 3000);
    cmdAddNew->setDefault(true);
    cmdCancel = button(c, "cmdCancel", "&Close", 6000, 4920, 1500);
    // The boxes and buttons are passed as pointers and must already exist. The callback captures
    // this, which is sound because the form owns lists_.
    lists_ = std::make_unique<TwoLists>(lstSchools, lstSelected, cmdRightAll, cmdRight, cmdLeft,
                                        cmdLeftAll);
    lists_->moved = [this] { changed_ = true; };
    QObject::connect(cmdAddNew, &forms::CommandButton::Click, this, [this] { cmdAddNew_Click(); });
    QObject::connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
}

// Defined here because destroying lists_ needs the complete TwoLists type, which the header only
// declares.
frmGateCharter::~frmGateCharter() = default;

void frmGateCharter::Form_Load() {
    vb::Procedure proc(kModule, "Form_Load");
    proc.step([&] {
        changed_ = false;
        setCaption(QStringLiteral("GATE - Schools List"));
    });
    proc.step([&] {
        // Resets the copy before filling it, so nothing from an earlier load remains. This has to
        // precede LoadSchools, whose queries take their keys from picker_.
        picker_ = clsGlobalParam();
        globalParam().CopyTo(picker_);
    });
    proc.step([&] { LoadSchools(); });
    proc.step([&] { ScreenMouseEnabled(true); });
    proc.step([&] {
        // With both lists empty there is nothing to move or save, so the buttons are disabled.
        const bool any = lstSchools->ListCount() > 0 || lstSelected->ListCount() > 0;
        lists_->setMovesEnabled(any);
        cmdAddNew->setEnabled(any);
    });
}

void frmGateCharter::LoadSchools() {
    // This key carries the alias d for the outer query on QVN_LEAS. The next one has no alias
    // because it filters Gate inside the subquery, and it adds the period.
    const RecordKey county = RecordKey::of(picker_, key::Year | key::County, "d");
    const RecordKey gateRows = RecordKey::of(picker_, key::Year | key::Period | key::County);
    for (forms::ListBox* list : {lstSchools, lstSelected}) {
        const bool left = list == lstSchools;
        list->Clear();
        Statement s{
            "SELECT d.county_id as COUNTY_ID, d.SCHOOL_DISTRICT_ID as DISTRICT_ID, d.SCHOOL_ID, "
            "d.SCHOOL_DISTRICT_NAME as DISTRICT_NAME, d.SCHOOL_NAME FROM QVN_LEAS d WHERE "
            "d.Stat_type = 'OPEN'",
            {}};
        county.appendAnd(s);
        s.append(" and d.LEA_TYPE = 4 and d.CHARTER_ID = 'Y'");
        // The funding type is tested for the left list only. A participating school of another
        // type still shows on the right, but once moved left and saved it would appear in neither
        // list on the next load.
        if (left) s.append(" and d.CharterFundingType = 'N'");
        // The test on 0 leaves out the LEA's own row. It also drops null ids, which matters for
        // NOT IN: a single null in the subquery would make the left list come back empty.
        s.append(left ? " and d.school_id not in (select school_id from Gate where school_id <> 0"
                      : " and d.school_id in (select school_id from Gate where school_id <> 0");
        // Must come before the closing parenthesis is appended, so that year, period and county
        // restrict the Gate subquery and not the outer query.
        gateRows.appendAnd(s);
        s.append(") order by d.SCHOOL_NAME, d.SCHOOL_ID");
        ado::RecordsetPtr rows = paramquery::readDetached(s);
        if (!paramquery::hasRows(rows)) continue;
        for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext()) {
            const std::string text = vb::TextOf(rows->Value("DISTRICT_ID")) + "    " +
                                     vb::Format(rows->Value("SCHOOL_ID"), "0000000") + "    " +
                                     vb::TextOf(rows->Value("SCHOOL_NAME"));
            const int at = list->AddItem(QString::fromStdString(text));
            // Both ids are kept because the list covers the whole county, and each saved row needs
            // its own school's district.
            list->setItemData(
                at, itemData(vb::CLng(rows->Value("DISTRICT_ID")), vb::CLng(rows->Value("SCHOOL_ID"))));
        }
        TwoLists::lstAddHScroll(*list);
    }
}

bool frmGateCharter::SaveSchools() {
    vb::Procedure proc(kModule, "SaveSchools");
    ScreenMouseEnabled(false);
    setEnabled(false);
    struct Restore {
        frmGateCharter& f;
        ~Restore() {
            f.setEnabled(true);
            ScreenMouseEnabled(true);
        }
    } restore{*this};
    const RecordKey countyRows = RecordKey::of(picker_, key::Year | key::Period | key::County);
    bool anyRow = false;
    // Any Gate row of the county, year and period counts, the row with school 0 included. A failed
    // read ends the save here, before anything is written.
    if (!proc.step([&] {
            anyRow = paramquery::hasRows(
                paramquery::readDetached(countyRows.where("select * from Gate")));
        })) {
        return false;
    }
    if (!anyRow) {
        // The form is unlocked before the message so that it is usable again while the message is
        // handled. Restore repeats both calls on return, which changes nothing.
        setEnabled(true);
        forms::DoEvents();
        ScreenMouseEnabled(true);
        forms::MsgBox(QStringLiteral("Records not saved for Gifted and Talented Education.\r\n"
                                     "Cannot perform this operation now"),
                      forms::vbInformation, QString::fromLatin1(kAppTitle));
        // Takes the right list back to empty, since none of the choice could be stored, and clears
        // changed_ so that closing does not ask again.
        lists_->MoveAllSchoolsLeftGate();
        changed_ = false;
        return false;
    }
    bool committed = false;
    proc.step([&] {
        const ado::ConnectionPtr& conn = adoUtils().Conn();
        ado::Transaction tx(conn);
        // Ids above 0 are the charter rows; the LEA's own row has school 0 and survives the
        // delete.
        paramquery::execute(countyRows.where("delete from Gate").append(" and school_id > 0"));
        // The condition is never true, so this gives an empty recordset with the columns of Gate,
        // ready for AddNew. An empty right list adds no rows, and the delete alone remains.
        ado::RecordsetPtr rs = paramquery::readDetached("select * from Gate where 1 = 0");
        for (int i = 0; i < lstSelected->ListCount(); ++i) {
            const long data = lstSelected->ItemData(i);
            rs->AddNew();
            rs->setValue("County_id", vb::Variant::Long(picker_.CountyID));
            // Undoes itemData: the quotient is the district, and the remainder below is the
            // school.
            rs->setValue("School_District_id", vb::Variant::Long(int32_t(data / kDistrictStep)));
            rs->setValue("Fiscal_Year", vb::Variant::Long(picker_.ReportYear));
            rs->setValue("period_id", vb::Variant::Long(picker_.ReportPeriod));
            rs->setValue("SCHOOL_ID", vb::Variant::Long(int32_t(data % kDistrictStep)));
            rs->setValue("GateParticipation", vb::Variant::Integer(0));
            // Called once the row's values are filled in and before Update completes the row.
            SetCertKeysInRs("Gate", rs, true);
            rs->Update();
        }
        // Leaving the lambda here skips the commit, so the delete above is not made final.
        if (!clsDataAccess().SubmitRecordset(rs, "", conn)) return;
        // The LEA's own row and every charter row of the county.
        Statement set = RecordKey::of(picker_, key::Year | key::Period | key::County | key::District)
                            .school(0)
                            .where("select * from Gate");
        // The second SELECT needs its own WHERE, which countyRows supplies. The two halves cannot
        // overlap, as the first asks for school 0 and the second excludes it.
        set.append(" union select * from Gate");
        countyRows.appendWhere(set);
        set.append(" and school_id <> 0");
        ado::RecordsetPtr rows = paramquery::readDetached(set);
        // The status values are taken from rows read after the submit, so they describe the new
        // choice and not the old one.
        picker_.CertKey = GetGroupCertKey(rows, GetSortOrder(picker_, "Gate"));
        picker_.LastModifiedDate = vb::Now();
        picker_.EditCheckDate = picker_.LastModifiedDate;
        // The LEA's own row counts too: with three participating charters the number is 4. Without
        // rows it is 0.
        picker_.NumRecord = int16_t(paramquery::hasRows(rows) ? rows->RecordCount() : 0);
        picker_.NumError = 0;
        picker_.NumWarning = 0;
        // Comes last because it writes the values just placed in picker_. A refusal returns before
        // the commit and so holds back the Gate rows as well.
        if (!UpdateCOEFormsStatus(picker_, true)) return;
        tx.commit();
        committed = true;
    });
    if (!committed) return false;
    ScreenMouseEnabled(true);
    setEnabled(true);
    forms::DoEvents();
    forms::MsgBox(QStringLiteral("Record(s) saved"), forms::vbInformation,
                  QString::fromLatin1(kAppTitle));
    changed_ = false;
    return true;
}

void frmGateCharter::cmdAddNew_Click() {
    vb::Procedure proc(kModule, "cmdAddNew_Click");
    proc.step([&] { SaveSchools(); });
    changed_ = false;
}

void frmGateCharter::cmdCancel_Click() {
    vb::Procedure proc(kModule, "cmdCancel_Click");
    // The save goes through the button's own handler, and Unload follows after either answer.
    proc.step([&] {
        if (changed_ && forms::MsgBox(QStringLiteral("Do you want to save the data?"),
                                      forms::vbQuestion | forms::vbYesNo,
                                      QStringLiteral("Save Data?")) == forms::vbYes) {
            cmdAddNew_Click();
        }
    });
    Unload();
}

// The dialog is a local object, so the modal Show has to finish before it is destroyed at the end
// of this function.
void OpenGateCharter(QWidget* owner) {
    frmGateCharter dialog(owner);
    dialog.Show(forms::vbModal);
}

}  // namespace app
