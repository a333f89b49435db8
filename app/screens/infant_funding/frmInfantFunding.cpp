/*
 * Runs the infant funding entry screen: one main record plus two RecordTab lists, allocation and
 * transfer, which call back into the screen through the lambdas set in the constructor. A tab
 * change goes through TabChanged, which resets both lists and the transfer type before it sets up
 * the chosen tab. Saving and checking are then routed by tab number, 2 and 3 to their lists and
 * the others to the main record. chosen_ carries the add dialog's answer from choose to
 * setNewRowKeys, and transferType_ ties the transfer filter, header and new rows together.
 */
#include "app/screens/infant_funding/frmInfantFunding.h"

#include "ado/Transaction.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/print/EntryPrint.h"
#include "app/print/frmInfantFundingPrintChoice.h"
#include "app/print/modMain.h"
#include "app/screens/infant_funding/InfantPages.h"
#include "app/status/CertKeys.h"
#include "app/status/CertificateNumber.h"
#include "app/status/FormsStatus.h"
#include "app/status/PageBinding.h"
#include "app/status/ctlTabCombo.h"
#include "forms/ComboBox.h"
#include "forms/Containers.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Procedure.h"

namespace app {

namespace {

constexpr const char* kSaveFirst =
    "Infant Funding data must be saved before data entry into other tabs are allowed";
constexpr const char* kClickAddNew = "Click Add New to add a new record";
// The order matters: presetAllocatedUnits pairs these by index with the query's aliases A, B, C
// and d.
const char* const kUnitColumns[] = {"InAllocSDC1", "InAllocSDC2", "InAllocRs", "InAllocDIS"};

// A null id becomes empty text, while a stored 0 becomes "0"; idOf below turns both into 0.
QString idText(const vb::Variant& v) {
    return v.isNull() ? QString() : QString::number(vb::CLng(v));
}

long idOf(const vb::Variant& v) {
    return v.isNull() ? 0 : vb::CLng(v);
}

}  // namespace

// Static, because the constructor passes the result to the base class before this object's own
// members exist. The second text of each slot is the name the page accessors look up, so the two
// must be changed together.
EntryScreenSpec frmInfantFunding::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmInfantFunding";
    spec.table = "InfantFunding";
    spec.formNo = 102;
    spec.hiddenAsciiEntries = false;
    // The pages keep their design states: the screen never runs their SetLEAType.
    spec.setsLeaType = false;
    spec.laterPeriodsCheckCleared = true;
    EntryPageSlot allocationSlot{"Allocation", "ctlInfantFunding_22", 139,
                                 [](QWidget* p) { return new ctlInfantFunding_2(p); }, {}};
    // This page and the transfer page show rows of their own tables through a RecordTab, so
    // neither is marked as a page of the main record.
    allocationSlot.recordPage = false;
    EntryPageSlot transferSlot{"Transfer", "ctlInfantFunding_33", 143,
                               [](QWidget* p) { return new ctlInfantFunding_3(p); }, {}};
    transferSlot.recordPage = false;
    spec.pages = {
        {"Infant Funding", "ctlInfantFunding_11", 140,
         [](QWidget* p) { return new ctlInfantFunding_1(p); }, {}},
        allocationSlot,
        transferSlot,
        {"Programmatic Justification", "ctlInfantFunding_44", 141,
         [](QWidget* p) { return new ctlInfantFunding_4(p); }, {}},
    };
    return spec;
}

frmInfantFunding::frmInfantFunding(ScreenContext context, QWidget* parent)
    : EntryScreen(Spec(), std::move(context), parent) {
    // Both dialogs are held as replaceable functions. The lambdas below read addRecordDialog at
    // the moment of the call, so one assigned after construction is the one that runs.
    addRecordDialog = &frmNewRec::AddNewRecord;
    printChoice = [this](const clsGlobalParam& g) {
        // The report choice previews the screen's own SELPA.
        ScreenReportArgs a;
        a.countyId = g.CountyID;
        a.countyName = g.CountyName;
        a.districtId = g.DistrictID;
        a.districtName = g.DistrictName;
        a.schoolId = g.SchoolId;
        a.reportYear = g.ReportYear;
        a.fiscalYearCaption = FiscalYearCaption(g.FiscalYearText);
        a.periodId = g.ReportPeriod;
        a.periodText = g.PeriodText;
        a.formNo = int16_t(g.FormNo);
        a.formName = g.formname;
        a.formDisplayName = g.FormDisplayName;
        a.formDisplayTitle = g.FormDisplayTitle;
        a.printIt = false;
        ShowInfantFundingPrintChoice(a, this);
    };
    ctlInfantFunding_22()->reportYear = GParam().ReportYear;
    ctlInfantFunding_33()->reportYear = GParam().ReportYear;

    allocation_ = std::make_unique<RecordTab>(
        *this, *ctlInfantFunding_22(),
        RecordTabSpec{"InfantFundingAllocation", "INFANTFUNDINGALLOCATION",
                      "SelpaAUDist, SelpaAUDistSchoolId", QStringLiteral("2")});
    transfer_ = std::make_unique<RecordTab>(
        *this, *ctlInfantFunding_33(),
        RecordTabSpec{"InfantFundingTransfer", "INFANTFUNDINGTRANSFER",
                      "SelpaAU, SelpaAuSchoolId, SelpaDist, SelpaDistSchoolId, TrType",
                      QStringLiteral("3")});
    // Both lists certify through the screen, so the key and the record number are worked out over
    // the whole form whichever tab was saved.
    for (RecordTab* tab : {allocation_.get(), transfer_.get()}) {
        tab->certify = [this] { Certify(); };
    }

    allocation_->showHeader = [this](const ado::Recordset* row) {
        ctlInfantFunding_2* page = ctlInfantFunding_22();
        if (!row) {
            page->ClearLabelCaptions();
            return;
        }
        // The school id goes first: the name is looked up with it.
        page->setDISTRICT_SCHOOL_ID(idOf(row->Value("SelpaAUDistSchoolId")));
        page->setDISTRICT_ID(idText(row->Value("SelpaAUDist")));
    };
    // The answer is kept in chosen_ because setNewRowKeys needs it after this returns. A dialog
    // left without adding, or a district id below 1, returns false before the page is touched. The
    // school id is set first for the same lookup as in showHeader.
    allocation_->choose = [this] {
        NewRecordRequest request{GParam(), "InfantFundingAllocation", 1, 0, selpaRegion()};
        chosen_ = addRecordDialog(request);
        if (!chosen_.Added || chosen_.SelpaDistrictId < 1) return false;
        ctlInfantFunding_22()->setDISTRICT_SCHOOL_ID(chosen_.SelpaDistrictSchoolId);
        ctlInfantFunding_22()->setDISTRICT_ID(QString::number(chosen_.SelpaDistrictId));
        return true;
    };
    // Writes the ids of the last answer in chosen_, so it relies on choose having returned true
    // for this row.
    allocation_->setNewRowKeys = [this](ado::Recordset& rs) {
        rs.setValue("SelpaAUDist", vb::Variant::Long(chosen_.SelpaDistrictId));
        rs.setValue("SelpaAUDistSchoolId", vb::Variant::Long(chosen_.SelpaDistrictSchoolId));
    };

    transfer_->showHeader = [this](const ado::Recordset* row) { showTransferHeader(row, false); };
    // A transfer has two ends, and both ids must be at least 1: SelpaAuId 12 with SelpaDistrictId
    // 0 returns false and leaves the page as it was. The chosen transfer type goes into the
    // request, so cboTranType must have been answered before a row is added.
    transfer_->choose = [this] {
        NewRecordRequest request{GParam(), "InfantFundingTransfer", 2,
                                 static_cast<int16_t>(transferType_), selpaRegion()};
        chosen_ = addRecordDialog(request);
        if (!chosen_.Added || chosen_.SelpaAuId < 1 || chosen_.SelpaDistrictId < 1) return false;
        ctlInfantFunding_3* page = ctlInfantFunding_33();
        page->setTranType(transferType_);
        page->setSCHOOL_ID(chosen_.SchoolId);
        page->setDISTRICT_SCHOOL_ID(chosen_.SelpaDistrictSchoolId);
        page->setAU_ID(QString::number(chosen_.SelpaAuId));
        page->setDISTRICT_ID(QString::number(chosen_.SelpaDistrictId));
        return true;
    };
    // The ids come from chosen_, but the two names are read back from the page, where the setters
    // called in choose have put them. Running this before those setters would store names that do
    // not belong to the ids.
    transfer_->setNewRowKeys = [this](ado::Recordset& rs) {
        const ctlInfantFunding_3* page = ctlInfantFunding_33();
        rs.setValue("SelpaAU", vb::Variant::Long(chosen_.SelpaAuId));
        rs.setValue("SelpaAuSchoolId", vb::Variant::Long(chosen_.SchoolId));
        rs.setValue("SelpaDist", vb::Variant::Long(chosen_.SelpaDistrictId));
        rs.setValue("SelpaDistSchoolId", vb::Variant::Long(chosen_.SelpaDistrictSchoolId));
        rs.setValue("TrType", vb::Variant::Integer(static_cast<int16_t>(transferType_)));
        rs.setValue("SelpaAuName", vb::Variant(page->SelpaAuName().toStdString()));
        rs.setValue("SelpaDistrictName", vb::Variant(page->SelpaDistrictName().toStdString()));
    };

    // The type selector sits on the form itself, not on the transfer page, so it stays hidden
    // until TabChanged shows it for tab 3 and raises it above its siblings.
    FrameTransfer = new forms::Frame(client());
    FrameTransfer->setName("FrameTransfer");
    FrameTransfer->Move(6360, 0, 2775, 280);
    lblCaption = new forms::Label(FrameTransfer);
    lblCaption->setName("lblCaption");
    lblCaption->setCaption(QStringLiteral("Select Transfer Type"));
    lblCaption->Move(120, 20, 1900, 255);
    cboTranType = new forms::ComboBox(FrameTransfer);
    cboTranType->setName("cboTranType");
    cboTranType->setStyle(forms::ComboBox::DropdownList);
    cboTranType->AddItem(QStringLiteral("In"));
    cboTranType->AddItem(QStringLiteral("Out"));
    cboTranType->Move(2040, 0, 615, 280);
    FrameTransfer->setVisible(false);
    // Connected after the items are added, so building the list cannot run the handler.
    QObject::connect(cboTranType, &forms::ComboBox::Click, this, [this] { cboTranType_Click(); });
}

frmInfantFunding::~frmInfantFunding() = default;

// The cast gives null when the page is of another class. Callers use the result of these four
// accessors without a test, so each name and type must agree with the slot made in Spec.
ctlInfantFunding_1* frmInfantFunding::ctlInfantFunding_11() const {
    return dynamic_cast<ctlInfantFunding_1*>(page(QStringLiteral("ctlInfantFunding_11")));
}
ctlInfantFunding_2* frmInfantFunding::ctlInfantFunding_22() const {
    return dynamic_cast<ctlInfantFunding_2*>(page(QStringLiteral("ctlInfantFunding_22")));
}
ctlInfantFunding_3* frmInfantFunding::ctlInfantFunding_33() const {
    return dynamic_cast<ctlInfantFunding_3*>(page(QStringLiteral("ctlInfantFunding_33")));
}
ctlInfantFunding_4* frmInfantFunding::ctlInfantFunding_44() const {
    return dynamic_cast<ctlInfantFunding_4*>(page(QStringLiteral("ctlInfantFunding_44")));
}

// Prefers the LEA row that came with the screen's context and queries qvn_leas only when that has
// no rows. If several rows match, the first in sort order counts; no row or a null region gives an
// empty string.
std::string frmInfantFunding::selpaRegion() const {
    const ado::RecordsetPtr& lea = context().leaRow;
    if (paramquery::hasRows(lea)) {
        const vb::Variant v = lea->Value("SELPA_DistrictRegion");
        return v.isNull() ? std::string() : vb::CStr(v);
    }
    const clsGlobalParam& gp = context().param;
    auto rs = paramquery::query(
        "select SELPA_DistrictRegion from qvn_leas where fiscal_year = ? and county_id = ? and "
        "school_district_id = ? and school_id = ? order by SELPA_DistrictRegion",
        {vb::Variant::Long(gp.ReportYear), vb::Variant::Long(gp.CountyID),
         vb::Variant::Long(gp.DistrictID), vb::Variant::Long(gp.SchoolId)});
    if (!paramquery::hasRows(rs)) return {};
    const vb::Variant v = rs->Value("SELPA_DistrictRegion");
    return v.isNull() ? std::string() : vb::CStr(v);
}

void frmInfantFunding::Form_Load() {
    EntryScreen::Form_Load();
    vb::Procedure proc(module(), "Form_Load");
    proc.step([&] {
        allocation_->load();
        transfer_->load();
    });
    // Null selects the main record's button row, the one tabs 1 and 4 use; tabs 2 and 3 pass their
    // own row instead.
    showButtonRow(nullptr);
}

// No rows, a position past the end and a null column all give empty text, so callers need only one
// test for a missing justification.
QString frmInfantFunding::justificationText() const {
    const ado::RecordsetPtr& rs = recordset();
    if (!paramquery::hasRows(rs) || rs->IsEOF()) return {};
    const vb::Variant v = rs->Value("Justification");
    return v.isNull() ? QString() : QString::fromStdString(vb::CStr(v));
}

// Fills the allocated units of a record that does not exist yet. The LEA needs a parameter row of
// its own for the year, otherwise the page keeps its figures. The units themselves are sums over
// every LEA whose region starts with the same two characters: region "1903" gives "19", which also
// takes in "1901".
void frmInfantFunding::presetAllocatedUnits() {
    const clsGlobalParam& gp = GParam();
    auto own = paramquery::query(
        "select * from LeaSelpaParams where county_id = ? and school_district_id = ? and "
        "fiscal_year = ? and SCHOOL_ID = ?",
        {vb::Variant::Long(gp.CountyID), vb::Variant::Long(gp.DistrictID),
         vb::Variant::Long(gp.ReportYear), vb::Variant::Long(gp.SchoolId)});
    if (!paramquery::hasRows(own)) return;
    const std::string region = selpaRegion().substr(0, 2);
    auto sums = paramquery::query(
        "select sum(InAllocSDC1) as A, sum(InAllocSDC2) as B, sum(InAllocRs) as C, "
        "sum(InAllocDIS) as d from LeaSelpaParams where fiscal_year = ? and "
        "substr(SELPA_AUREGION, 1, 2) = ?",
        {vb::Variant::Long(gp.ReportYear), vb::Variant(region)});
    ctlInfantFunding_1* page = ctlInfantFunding_11();
    const char* const aliases[] = {"A", "B", "C", "d"};
    double total = 0;
    for (int i = 0; i < 4; ++i) {
        // SQL gives a null sum when no row matches or every value is null, and that is entered as
        // 0. Sums of 10, 5, null and 2 put 10, 5, 0 and 2 on the page.
        const vb::Variant v = paramquery::hasRows(sums) ? sums->Value(aliases[i]) : vb::Variant();
        page->setColumnValue(QString::fromLatin1(kUnitColumns[i]), v.isNull() ? 0.0 : vb::CDbl(v));
    }
    // Added from what the page now holds, not from the query, so the total agrees with the boxes:
    // 10, 5, 0 and 2 give 17.
    for (const char* column : kUnitColumns) total += page->ColumnValue(QString::fromLatin1(column));
    page->setColumnValue(QStringLiteral("InAllocTotal"), total);
}

// Sets the two states that depend on the record. Without a row the tab selector is locked and the
// units are preset. With one, justificationRequired_ is worked out again from the recordset;
// TabChanged and cmdRecalculate_Click rely on that value and do not compute it themselves.
void frmInfantFunding::RowShown() {
    if (!hasRow()) {
        vb::Procedure proc(module(), "Form_Load");
        proc.step([&] { presetAllocatedUnits(); });
        ctlTabCombo1->cboCTL_Disable();
        justificationRequired_ = false;
        return;
    }
    // A true result means the units differ and a justification is needed, whatever the function's
    // name suggests.
    justificationRequired_ = bTab4CheckPassed(recordset());
    ctlTabCombo1->cboCTL_Enable();
}

void frmInfantFunding::ActivationNotice() {
    if (!hasRow()) forms::MsgBox(QString::fromLatin1(kSaveFirst), forms::vbInformation);
}

// Locks the tab selector while there are unsaved changes, because TabChanged drops new rows and
// clears the changed mark. The type selector is locked on tab 3 for the same reason: choosing a
// type also drops a new row and filters the list again.
void frmInfantFunding::Edited() {
    ctlTabCombo1->cboCTL_Disable();
    const int tab = ctlTabCombo1->TabNumber();
    if (tab == 2) allocation_->edited();
    if (tab == 3) {
        transfer_->edited();
        cboTranType->setEnabled(false);
    }
}

// A record without a payment recipient is refused, and the focus goes to the list that has to be
// filled in.
bool frmInfantFunding::SaveAllowed() {
    if (!ctlInfantFunding_11()->InPmtType().isEmpty()) return true;
    forms::MsgBox(QStringLiteral("Please select the payment recipient"), forms::vbInformation);
    ctlInfantFunding_11()->focusList(QStringLiteral("txtInPmtType"));
    return false;
}

void frmInfantFunding::Calculated() {
    // A justification stays only where units were redistributed (on the calculated units).
    const ado::RecordsetPtr& rs = recordset();
    // Blank text is left alone, so the row is not altered needlessly. Only the recordset is
    // changed here; nothing is submitted.
    if (!bTab4CheckPassed(rs) && !justificationText().trimmed().isEmpty()) {
        rs->setValue("Justification", vb::Variant(std::string()));
    }
}

// The key covers the main record and the rows of both lists, so a change in any of the three calls
// for a new one. The added 1 stands for the main record: a count of 3 from the other two tables
// gives 4.
void frmInfantFunding::Certify() {
    clsGlobalParam& gp = GParam();
    gp.CertKey = getInfantFundingGroupCertKey(gp, recordset(), allocation_->rows(), transfer_->rows());
    gp.NumRecord = static_cast<int16_t>(getAllocationTranferRecCount(gp) + 1);
}

void frmInfantFunding::cmdRecalculate_Click() {
    const int tab = ctlTabCombo1->TabNumber();
    if (tab == 2) return allocation_->navigator().cmdRecalculate->click();
    if (tab == 3) return transfer_->navigator().cmdRecalculate->click();
    bool saved = false;
    {
        // The inner block ends the busy state before the reminder below is shown. saved stays
        // false unless bSaveRecord returns true, so a step that breaks off counts as not saved.
        Busy busy(*this);
        vb::Procedure proc(module(), "cmdRecalculate_Click");
        proc.step([&] { saved = bSaveRecord(); });
    }
    if (!saved) return;
    // The reminder comes after a successful save and does not undo it; the record may be stored
    // while its justification is still empty.
    if (tab == 1 && justificationRequired_ && justificationText().trimmed().isEmpty()) {
        forms::MsgBox(
            QStringLiteral("Please complete the programmatic justification for redistribution of units"),
            forms::vbInformation);
    }
}

void frmInfantFunding::cmdEditCheck_Click() {
    // The menu's Check/Save follows the tab as its Save does.
    const int tab = ctlTabCombo1->TabNumber();
    if (tab == 2) return allocation_->saveAndCheck();
    if (tab == 3) return transfer_->saveAndCheck();
    EntryScreen::cmdEditCheck_Click();
}

// Saving only the tab in view is enough, since Edited locks the tab selector and unsaved edits
// therefore belong to that tab.
bool frmInfantFunding::SaveForClose() {
    const int tab = ctlTabCombo1->TabNumber();
    if (tab == 2) return allocation_->save();
    if (tab == 3) return transfer_->save();
    return bSaveRecord();
}

QString frmInfantFunding::DeleteQuestion() const {
    return QStringLiteral(
        "This will delete all other infant funding data, if available.\r\nDo you really want to "
        "delete?");
}

// Both deletes use the key of the current record, so rows of other records stay. No transaction is
// opened here.
void frmInfantFunding::DeleteDependents() {
    const RecordKey key = RecordKey::of(GParam(), key::Record);
    paramquery::execute(key.where("delete from InfantFundingAllocation"));
    paramquery::execute(key.where("delete from InfantFundingTransfer"));
}

void frmInfantFunding::Deleted(bool /*rowsLeft*/) {
    vb::Procedure proc(module(), "cmdDelete_Click");
    proc.step([&] {
        // The rows of both lists were deleted along with the record, so each list is read again
        // before it can show them.
        allocation_->load();
        transfer_->load();
    });
    forms::MsgBox(QString::fromLatin1(kSaveFirst), forms::vbInformation);
}

void frmInfantFunding::cmdDelete_Click() {
    // On tab 4 deleting means emptying the justification; the record itself stays. Without a row
    // the call falls through to the ordinary delete.
    if (ctlTabCombo1->TabNumber() == 4 && hasRow()) return deleteJustification();
    EntryScreen::cmdDelete_Click();
}

// Empties the justification and updates the form's status as one unit. Each early return in the
// step leaves before the commit, and committed becomes true only after it, so the code below can
// tell a full success from anything else.
void frmInfantFunding::deleteJustification() {
    const ado::RecordsetPtr& rs = recordset();
    const vb::Variant stored = rs->Value("Justification");
    if (!stored.isNull() && QString::fromStdString(vb::CStr(stored)).trimmed().isEmpty()) {
        forms::MsgBox(QStringLiteral("Nothing to delete"), forms::vbInformation);
        return;
    }
    if (forms::MsgBox(QStringLiteral("Do you really want to delete?"),
                      forms::vbQuestion | forms::vbYesNo,
                      QStringLiteral("Delete?")) != forms::vbYes) {
        return;
    }
    Busy busy(*this);
    vb::Procedure proc(module(), "cmdDelete_Click");
    bool committed = false;
    proc.step([&] {
        ado::Transaction tx(adoUtils().Conn());
        rs->setValue("Justification", vb::Variant(std::string()));
        // Set before the submit so that the keys go out in the same update as the emptied text.
        SetCertKeysInRs("InfantFunding", rs, true);
        if (!clsDataAccess().SubmitRecordset(rs, "", adoUtils().Conn())) return;
        clsGlobalParam& gp = GParam();
        gp.CertKey = getInfantFundingGroupCertKey(gp, rs, allocation_->rows(), transfer_->rows());
        gp.LastModifiedDate = vb::Now();
        if (!UpdateCOEFormsStatus(gp, false)) return;
        tx.commit();
        committed = true;
    });
    // CancelBatch takes the pending empty text back out of the recordset; left there, a later
    // submit would write it.
    if (!committed) {
        // The stored justification stays, and so does the page.
        proc.step([&] { rs->CancelBatch(); });
        return;
    }
    proc.step([&] {
        // The page is filled again from the stored row, and only then is the changed mark cleared
        // and the tab selector released. The count is tested because moving within an empty
        // recordset is an error.
        if (rs->RecordCount() >= 1) rs->MoveFirst();
        SetValuesFromRs(rs, ctlInfantFunding_44()->Controls(), false);
    });
    markChanged(false);
    ctlTabCombo1->cboCTL_Enable();
}

void frmInfantFunding::mnuFile_Print_Click() {
    if (Changed()) {
        forms::MsgBox(QStringLiteral("Current record not saved and cannot be printed"),
                      forms::vbInformation);
        return;
    }
    vb::Procedure proc(module(), "mnuFile_Print_Click");
    proc.step([&] {
        // Calling an empty std::function throws, so printing does nothing when no choice is set.
        if (printChoice) printChoice(GParam());
    });
}

// The type shown is the one chosen on the screen, not the row's own TrType. The two agree because
// cboTranType_Click filters the list to that type before showing a row.
void frmInfantFunding::showTransferHeader(const ado::Recordset* row, bool) {
    ctlInfantFunding_3* page = ctlInfantFunding_33();
    if (!row) {
        page->ClearLabelCaptions();
        return;
    }
    // Each school id before its id: the names are looked up with both.
    page->setTranType(transferType_);
    page->setSCHOOL_ID(idOf(row->Value("SelpaAuSchoolId")));
    page->setDISTRICT_SCHOOL_ID(idOf(row->Value("SelpaDistSchoolId")));
    page->setAU_ID(idText(row->Value("SelpaAU")));
    page->setDISTRICT_ID(idText(row->Value("SelpaDist")));
}

// Choosing "Out" sets the type to 2 and lists the rows under the filter " TrType = 2". Any other
// text, including an empty selection, gives 0 and leaves the list as it is.
void frmInfantFunding::cboTranType_Click() {
    const QString text = cboTranType->Text();
    transferType_ = text == QLatin1String("In") ? 1 : text == QLatin1String("Out") ? 2 : 0;
    if (transferType_ == 0) return;
    ctlInfantFunding_33()->setTranType(transferType_);
    // A new row not yet stored was started under the previous type, so it is dropped before the
    // filter changes.
    transfer_->dropNew();
    ctlInfantFunding_33()->ClearLabelCaptions();
    {
        Busy busy(*this);
        vb::Procedure proc(module(), "cboTranType_Click");
        proc.step([&] {
            transfer_->setFilter(" TrType = " + std::to_string(transferType_));
            if (transfer_->hasRow()) transfer_->rows()->MoveFirst();
            transfer_->show();
        });
    }
    if (!transfer_->hasRow()) {
        forms::MsgBox(QString::fromLatin1(kClickAddNew), forms::vbInformation);
    } else {
        ctlInfantFunding_33()->SetFocus();
    }
    markChanged(false);
    ctlTabCombo1->cboCTL_Enable();
}

// Clears what the previous tab left behind before setting up the new one: captions, type
// selection, unsaved new rows and the transfer filter. The switch then relies on both lists being
// in that neutral state.
void frmInfantFunding::TabChanged(int tab) {
    vb::Procedure proc(module(), "TabClick");
    proc.step([&] {
        ctlInfantFunding_22()->ClearLabelCaptions();
        ctlInfantFunding_33()->ClearLabelCaptions();
        FrameTransfer->setVisible(false);
        // No selection runs no choice: the type is reset.
        cboTranType->setListIndex(-1);
        transferType_ = 0;
        transfer_->dropNew();
        allocation_->dropNew();
        transfer_->setFilter("");
    });
    // Switches four buttons of the main row together. Tab 4 turns them off when no justification
    // is needed, and tab 1 turns them on again.
    const auto firstRow = [this](bool on) {
        for (forms::CommandButton* b : {cmdRecalculate, cmdEditCheck, cmdCancel, cmdDelete}) {
            b->setEnabled(on);
        }
    };
    switch (tab) {
        case 1:
            showButtonRow(nullptr);
            firstRow(true);
            cmdCancel_Click();
            break;
        case 2:
            showButtonRow(allocation_->row());
            proc.step([&] { allocation_->show(); });
            if (!allocation_->hasRow()) {
                forms::MsgBox(QString::fromLatin1(kClickAddNew), forms::vbInformation);
            }
            break;
        case 3:
            FrameTransfer->setVisible(true);
            FrameTransfer->raise();
            showButtonRow(transfer_->row());
            // The list stays empty until a type is chosen; cboTranType_Click then shows the rows.
            proc.step([&] { transfer_->showNothing(); });
            cboTranType->setEnabled(true);
            break;
        case 4:
            showButtonRow(nullptr);
            if (justificationRequired_) {
                ctlInfantFunding_44()->Enable();
            } else {
                ctlInfantFunding_44()->Disable();
                firstRow(false);
            }
            break;
        default: break;
    }
    // Setting up a tab is not an edit, so the screen leaves here unchanged and with the tab
    // selector free.
    markChanged(false);
    ctlTabCombo1->cboCTL_Enable();
}

void OpenInfantFunding(ScreenContext context, QWidget* owner) {
    // No delete is needed here: the screen deletes itself when it unloads. For that reason the
    // pointer must not be used after the modal Show returns.
    auto* screen = new frmInfantFunding(std::move(context), owner);
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
