// The main window's entry-screen grid: the screens the current LEA reports in the year and
// period with their status rows, and the refresh of both grids after anything that can change
// them.

#include <string>

#include "ado/Connection.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/navigation/FormsList.h"
#include "app/navigation/NavQuery.h"
#include "app/navigation/NavigationState.h"
#include "app/shell/frmMain.h"
#include "app/status/StatusDb.h"
#include "forms/DataGrid.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

constexpr const char* kModule = "frmMain";

// True for a missing or closed recordset as well as for one before its first or past its last row,
// so callers can read fields once it returns false.
bool noCurrentRow(const ado::RecordsetPtr& rs) {
    return !rs || rs->State() != ado::adStateOpen || rs->IsEOF() || rs->IsBOF();
}

// The grid's column of that name, or nullptr when the list has none.
forms::GridColumn* columnOf(forms::DataGrid& grid, const char* name) {
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        forms::GridColumn* c = grid.Columns(i);
        if (c->DataField().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return c;
    }
    return nullptr;
}

}  // namespace

// Lists by category code with no restriction to form numbers; refreshFormsByNumbers does the
// opposite. Both share refreshFormsFor.
void frmMain::refreshForms(const std::string& categoryCode) {
    refreshFormsFor({}, categoryCode);
}

void frmMain::refreshFormsByNumbers(const std::string& formNoList) {
    refreshFormsFor(formNoList, {});
}

// Fills the entry-screen grid for the current LEA in three stages: it has status rows set up where
// the availability query finds screens, reads the list, and moves to the screen named in the
// program-wide record. The LEA comes from globalParam(), so that record must already describe the
// current row of rsDist.
void frmMain::refreshFormsFor(const std::string& formNoList, const std::string& categoryCode) {
    vb::Procedure proc(kModule, "refreshForms");
    FormKind kind{};
    proc.step([&] {
        kind = formKind(globalParam());
        lblLeaList->setCaption(kind.heading);
    });
    // kind starts out zeroed, so a failed first step ends here too. The grid then keeps what it
    // showed before.
    if (!kind.flag) return;
    // Without a current LEA the old list would belong to no row, so it is dropped and the grid
    // unbound.
    if (noCurrentRow(rsDist)) {
        proc.step([&] {
            rsForm.reset();
            dgForms->setDataSource(nullptr);
        });
        return;
    }
    const bool priorYearP2 = mnu("mnu_PY_P2").Checked();
    // Must run before the list query, so that the list is read after Initialize_Forms_status has
    // done its work. rsForm merely holds the result of the check here and is released before it
    // takes the real list.
    proc.step([&] {
        const Statement check =
            formsAvailabilityQuery(globalParam(), formNoList, kind.flag, priorYearP2);
        rsForm = nav::openShared(check.sql, check.values);
        if (rsForm->RecordCount() > 0) Initialize_Forms_status();
        rsForm.reset();
    });
    proc.step([&] {
        const Statement list =
            formsListQuery(globalParam(), formNoList, categoryCode, kind.flag, priorYearP2);
        rsForm = nav::openShared(list.sql, list.values);
        refresh_dgForms();
    });
    proc.step([&] {
        const std::string code = globalParam().formname;
        // A blank form name, or a list without rows, leaves the position as it is. The return ends
        // just this step.
        if (vb::Trim(code).empty() || !rsForm || rsForm->RecordCount() == 0) return;
        rsForm->MoveFirst();
        while (!rsForm->IsEOF()) {
            const vb::Variant name = rsForm->Value("Form_Name");
            // The comparison respects letter case, and a row with a Null name is passed over.
            if (!name.isNull() && vb::CStr(name) == code) break;
            rsForm->MoveNext();
        }
    });
}

// Finds the category by the checked menu item, without looking at the working group. The first
// match in table order wins: with mnuLEA_COE_Attendance and mnuLEA_SD_Revenue both checked, "A" is
// used because its row comes earlier.
void frmMain::Refresh_Forms_By_Category() {
    vb::Procedure proc(kModule, "Refresh_Forms_By_Category");
    struct Category {
        const char* item;
        const char* code;
    };
    static const Category kCategories[] = {
        {"mnuLEA_Charter_Attendance", "CA"},
        {"mnuLEA_COE_Attendance", "A"},
        {"mnuLEA_SD_Attendance", "A"},
        {"mnuLEA_SD_Revenue", "R"},
        {"mnuTAX_SD", "T"},
        {"mnuLEA_COE_Revenue", "R"},
        {"mnuSELPA", "S"},
    };
    proc.step([&] {
        for (const Category& c : kCategories) {
            if (mnu(c.item).Checked()) {
                refreshForms(c.code);
                return;
            }
        }
    });
}

void frmMain::refresh_dgForms() {
    vb::Procedure proc(kModule, "refresh_dgForms");
    // Covers a missing, closed or empty list, which lets refresh_LEA reset rsForm and call this
    // method to clear the grid.
    if (!rsForm || rsForm->State() != ado::adStateOpen || rsForm->RecordCount() == 0) {
        proc.step([&] { dgForms->setDataSource(nullptr); });
        return;
    }
    proc.step([&] { dgForms->setDataSource(rsForm); });
    proc.step([&] {
        // A column that the list lacks is skipped, so the same layout code works for lists with
        // different columns.
        auto set = [&](const char* name, int twips, bool visible = true) {
            if (forms::GridColumn* c = columnOf(*dgForms, name)) {
                c->setWidth(twips);
                if (!visible) c->setVisible(false);
            }
        };
        // Addressed by position: whichever column comes second in the list query gets this width,
        // so reordering the query moves it.
        dgForms->Columns(1)->setWidth(5000);
        // The two correction columns are kept in the grid at width 0 outside a prior-year
        // correction, and get their widths back on the next refresh inside one.
        const bool correction = priorYearCorrection();
        set("CORRECTED", correction ? 1100 : 0);
        set("REASON_CODE", correction ? 2000 : 0);
        set("PROGRAM_TYPE", 0);
        for (const char* hidden :
             {"FORM_TITLE1", "FORM_NAME", "FORM_NO", "PY_CORRECTION_NOTE", "PY_REASON_CODE"}) {
            set(hidden, 0, false);
        }
        if (forms::GridColumn* c = columnOf(*dgForms, "FORM_DISPLAY_NAME")) {
            c->setCaption("ENTRY SCREEN NAME");
        }
        dgForms->viewport()->update();
    });
}

// Rebuilds both grids: it recomputes the corrected flag of the LEAs in scope, reads the LEA list,
// reads the entry screens for the working group's category, and goes back to the saved LEA. Window
// events are let in between these steps.
void frmMain::RefreshTopandBottomGrid(bool bNoWaitMessage) {
    // No handler of its own: a failure reaches the caller's.
    if (!bNoWaitMessage) ShowWaitMsg("Please wait...");
    clsGlobalParam& g = globalParam();
    // rsDist_MoveComplete overwrites the program-wide county with that of the current row. The
    // window's own county is put back first, because the update scope below is built from it.
    g.CountyID = GParam.CountyID;

    // Every LEA of the scope gets "Yes" when one of its status rows of the year and period is
    // corrected, and "No" otherwise; LEAs outside the scope are not touched.
    unsigned scope = key::County | key::District;
    // The scope follows the logon group and not the working group. A logon of group 2 updates the
    // LEAs of its whole county even while it works in group 4.
    switch (g.LogonUserGroup) {
        case 4:
            scope = key::Lea;
            break;
        case 2:
        case 7:
            scope = key::County;
            break;
        default:
            break;
    }
    const RecordKey leas = RecordKey::of(g, key::Year | scope);
    // Built separately with the alias s, because the period belongs to the status table of the
    // subquery and not to qvn_leas.
    const RecordKey period = RecordKey("s").period(g.ReportPeriod);
    {
        // The first update sets the whole scope to "No" and the second raises the corrected ones
        // to "Yes", so their order matters. The commit is reached only when both have run, which
        // keeps the half-done state from being committed.
        statusdb::Transaction work;
        nav::execute(leas.where("update qvn_leas set PY_LEA_CORRECTED = 'No'"));
        Statement corrected = leas.where("update qvn_leas set PY_LEA_CORRECTED = 'Yes'");
        // The condition text and its values are appended together, so that each placeholder keeps
        // its own value.
        corrected.append(
            " and exists (select * from lea_forms_status s where s.fiscal_year = "
            "qvn_leas.fiscal_year and " +
                period.conditions() +
                " and s.county_id = qvn_leas.county_id and s.school_district_id = "
                "qvn_leas.school_district_id and s.school_id = qvn_leas.school_id and "
                "s.py_forms_corrected = 'Yes')",
            period.values());
        nav::execute(corrected);
        work.commit();
    }
    forms::DoEvents();
    // The list must be read after the commit, so that its corrected column shows the new flags. It
    // ends by making the first row the current LEA.
    RefreshLEAs();
    for (int i = 0; i < 4; ++i) forms::DoEvents();

    // Returns to the LEA saved by dgLEA_Click. Positions count from 1; with 8 rows a saved
    // position of 12 is ignored and the first row stays current. The move fires
    // rsDist_MoveComplete, which makes that LEA current and lists its screens.
    auto backToSavedLea = [&] {
        const int16_t saved = appState().gintLeaGridPosition;
        if (saved > 0 && !noCurrentRow(rsDist) && saved <= rsDist->RecordCount()) {
            rsDist->setAbsolutePosition(saved);
        }
    };
    const int32_t group = g.UserGroup;
    if (group == 3 && mnu("mnuLEA_SD_Attendance").Checked()) {
        refreshForms("A");
        backToSavedLea();
    } else if (group == 3 && mnu("mnuLEA_SD_Revenue").Checked()) {
        refreshForms("R");
        backToSavedLea();
    }
    // Group 4 has one category, so no menu item needs to be consulted. The codes here must agree
    // with the table in Refresh_Forms_By_Category.
    if (group == 4) {
        refreshForms("CA");
        backToSavedLea();
    }
    const char* code = nullptr;
    if (group == 2 && mnu("mnuLEA_COE_Attendance").Checked()) {
        code = "A";
    } else if (group == 2 && mnu("mnuLEA_COE_Revenue").Checked()) {
        code = "R";
    } else if (group == 7 && mnu("mnuTAX_SD").Checked()) {
        code = "T";
    } else if (group == 5 && mnu("mnuSELPA").Checked()) {
        code = "S";
    }
    if (code) {
        refreshForms(code);
        backToSavedLea();
    }
    // The refresh can run in the middle of a certified export, whose wait message must stay on the
    // screen.
    if (!navigationState().CertifiedExportRunning) ShowWaitMsg("");
}

// Puts both lists back on their saved rows and tells the caller whether that worked. Negative
// positions mean that nothing is saved. An entry-screen list with rows then falls back to its
// first row, while a missing LEA position is reported to the user.
bool frmMain::SyncRS2SavedValues() {
    try {
        NavigationState& nav = navigationState();
        std::string message;
        if (appState().gintLeaGridPosition < 0) message = "Select one or more LEA(s) and try again";
        if (nav.SavedFormPosition < 0) {
            if (!rsForm || (rsForm->IsBOF() && rsForm->IsEOF())) {
                // Both complaints can apply at once; they then share one message box, on separate
                // lines.
                if (!message.empty()) message += '\r';
                message += "Select one or more program(s) and try again";
            } else {
                nav.SavedFormPosition = 1;
            }
        }
        if (!message.empty()) {
            forms::MsgBox(QString::fromStdString(message), forms::vbExclamation);
            return false;
        }
        // No list to put back (no current LEA): a failure like any other, not a crash.
        if (!rsForm || !rsDist) return false;
        rsForm->setAbsolutePosition(nav.SavedFormPosition);
        rsDist->setAbsolutePosition(appState().gintLeaGridPosition);
        return true;
    } catch (const std::exception&) {
        // A failed move ends in false without a message, so the caller has to act on the result.
        return false;
    }
}

// Detaches the open lists from the database while the recordsets themselves stay in place.
// ConnectTopandBottomGrid is the counterpart and uses the connection current at that time.
void frmMain::DisconnectTopandBottomGrid() {
    if (rsDist) rsDist->setActiveConnection(nullptr);
    if (rsForm) rsForm->setActiveConnection(nullptr);
}

void frmMain::ConnectTopandBottomGrid() {
    if (rsDist) rsDist->setActiveConnection(adoUtils().Conn());
    if (rsForm) rsForm->setActiveConnection(adoUtils().Conn());
}

// Follows the row count of the LEA list, with a missing or closed list counting as 0 rows. It has
// to be called again after the list is replaced.
void frmMain::EnableDisableMenu() {
    const long rows = rsDist && rsDist->State() == ado::adStateOpen ? rsDist->RecordCount() : 0;
    if (rows == 0) {
        for (const char* item : {"mnuPeriod", "mnuNew_Import", "mnuNew_Export", "mnuNew_Print",
                                 "mnuTools_ContactInfo"}) {
            mnu(item).setEnabled(false);
        }
    } else if (globalParam().ReconciliationMode) {
        // Reconciliation mode enables two of the five items and leaves the import, export and
        // contact items in the state they had.
        mnu("mnuPeriod").setEnabled(true);
        mnu("mnuNew_Print").setEnabled(true);
    } else {
        for (const char* item : {"mnuPeriod", "mnuNew_Import", "mnuNew_Export", "mnuNew_Print",
                                 "mnuTools_ContactInfo"}) {
            mnu(item).setEnabled(true);
        }
    }
}

// Switches the pointer and the whole window together. Each call with false needs a later call with
// true, or the window stays disabled.
void frmMain::EnableMouse(bool bEnabled) {
    vb::Procedure proc(kModule, "EnableMouse");
    proc.step([&] {
        setMousePointer(bEnabled ? forms::vbDefault : forms::vbHourglass);
        setEnabled(bEnabled);
    });
}

void frmMain::Initialize_Forms_status() {
    // The app:: qualifier reaches the free function; without it the name would resolve to this
    // member.
    app::Initialize_Forms_status(mnu("mnuLEA_Charter_Attendance").Checked());
}

}  // namespace app
