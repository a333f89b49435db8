// The press in the entry-screen grid: the selection column marks a screen for the print and
// export runs, the CORRECTED column records a prior-year correction, and the record-selector
// strip opens the row's entry screen once the opener's rules allow it.

#include <string>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/navigation/LeaRow.h"
#include "app/navigation/NavQuery.h"
#include "app/navigation/NavigationState.h"
#include "app/navigation/ScreenOpener.h"
#include "app/navigation/ScreenWindows.h"
#include "app/screens/common/ScreenContext.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmMain.h"
#include "app/status/PYCorrection.h"
#include "forms/DataGrid.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

constexpr const char* kModule = "frmMain";

void notice(const std::string& text) {
    forms::MsgBox(QString::fromStdString(text), forms::vbInformation,
                  QString::fromLatin1(kAppTitle));
}

}  // namespace

// The click handler gets no coordinates, so the cell under the pointer is kept here for
// dgForms_Click, which reads both fields.
void frmMain::dgForms_MouseDown(int Button, int Shift, int X, int Y) {
    (void)Button;
    (void)Shift;
    vb::Procedure proc(kModule, "dgForms_MouseDown");
    proc.step([&] {
        dgFormsRowValue = static_cast<int16_t>(dgForms->RowContaining(Y));
        dgFormsColValue = static_cast<int16_t>(dgForms->ColContaining(X));
    });
}

void frmMain::dgForms_Click() {
    vb::Procedure proc(kModule, "dgForms_Click");
    // Set as the last act of the step below, so a check that returns early, or a step that fails,
    // leaves it false and no column is acted on.
    bool act = false;
    proc.step([&] {
        // Needs a current grid row, a press that landed on a row, and rows in the recordset;
        // otherwise the click is dropped without a message.
        if (dgForms->Row() < 0 || dgFormsRowValue < 0 || !nav::hasRows(rsForm)) return;
        const clsGlobalParam& g = globalParam();
        // User group 4 works school by school (notApplicable names its LEA by school_name too), so
        // a SchoolName that is empty or only spaces stops the click until an LEA is picked again.
        if (g.UserGroup == 4 && vb::Trim(g.SchoolName).empty()) {
            notice("Please re-select the LEA.");
            ShowWaitMsg("");
            SetFocus();
            return;
        }
        act = true;
    });
    if (!act) return;
    // Column 0 is the selection mark, 2 the correction and -1 the record-selector strip. A press
    // in another column does nothing.
    if (dgFormsColValue == 0) {
        toggleFormSelection();
    } else if (dgFormsColValue == 2) {
        correctPriorYear();
    } else if (dgFormsColValue == -1) {
        openEntryScreen();
    }
}

void frmMain::toggleFormSelection() {
    // Runs under the click handler's name, as the other two branches do, since it is a part of
    // that event.
    vb::Procedure proc(kModule, "dgForms_Click");
    bool moved = false;
    proc.step([&] {
        forms::DoEvents();
        dgForms->setRow(dgFormsRowValue);
        // ADO counts positions from 1 and uses negative values for no current record, so this
        // holds only when the grid's move left rsForm on a real row.
        moved = rsForm->AbsolutePosition() >= 1;
    });
    if (!moved) return;
    proc.step([&] {
        const vb::Variant flag = rsForm->Value("SELECTED");
        // Leaves this step only: the position is still saved and the grid refreshed below. A null
        // mark, or a text other than exactly "Yes" or "No", stays as it is.
        if (flag.isNull()) return;
        const std::string text = vb::CStr(flag);
        if (text == "Yes" || text == "No") {
            rsForm->setValue("SELECTED", vb::Variant(text == "Yes" ? "No" : "Yes"));
            rsForm->Update();
        }
    });
    proc.step([&] {
        // Taken before the refresh, while rsForm still stands on the pressed row.
        navigationState().SavedFormPosition = static_cast<int16_t>(rsForm->AbsolutePosition());
        refresh_dgForms();
    });
}

// Gives the window back before the notice, because openEntryScreen disabled it and returns right
// after this call.
void frmMain::notApplicable() {
    setEnabled(true);
    ShowWaitMsg("");
    ScreenMouseEnabled(true);
    const LeaRow lea = rsDist ? LeaRow::fromCurrent(*rsDist) : LeaRow();
    const char* name = globalParam().UserGroup == 4 ? "school_name" : "district_name";
    notice("This entry screen is not applicable for " + lea.text(name));
}

void frmMain::openEntryScreen() {
    // From here on a failing step is passed over without a message.
    vb::Procedure proc(kModule, "dgForms_Click", vb::Procedure::ResumeNext);
    clsGlobalParam& g = globalParam();
    // The window stays disabled while the screen is opened; each early return below has to enable
    // it again.
    proc.step([&] { setEnabled(false); });
    proc.step([&] {
        navigationState().SavedFormPosition = static_cast<int16_t>(rsForm->AbsolutePosition());
    });
    // The screen's code, number and display name are read from g afterwards, so this step must
    // come before them.
    proc.step([&] { takeScreenRow(g, *rsForm); });
    if (g.formname.empty()) {
        setEnabled(true);
        return;
    }
    const std::string code = vb::UCase(g.formname);
    // Copied by value: g is the shared parameter object and may hold another number once the
    // screen has run, while backToScreenRow needs this one.
    const int32_t formNo = g.FormNo;
    proc.step([&] { readDistrictFlags(g); });
    const LeaRow lea = rsDist ? LeaRow::fromCurrent(*rsDist) : LeaRow();
    const ScreenRule* rule = findScreenRule(code);
    const ScreenOpener* window = findScreenWindow(code);
    // A code the opener does not know, or whose window is not built: the notice alone.
    auto underProcess = [&] {
        setEnabled(true);
        ScreenMouseEnabled(true);
        notice(g.FormDisplayName + " currently under process!");
    };
    if (!rule) {
        underProcess();
        return;
    }
    // A failing check is passed over and leaves this false, so the screen is refused rather than
    // opened.
    bool applicable = false;
    proc.step([&] { applicable = screenApplies(*rule, g, lea); });
    if (!applicable) {
        notApplicable();
        return;
    }
    // Comes after the rule check, so a screen that neither applies nor has a window gets the
    // not-applicable notice. A rule that asks for no window passes and only the refreshes below
    // run.
    if (rule->window && !window) {
        underProcess();
        return;
    }
    // The LEA grid's place is taken before the screen opens and put back after the refresh; -1 and
    // a null bookmark mean there is nothing to restore.
    int leaRow = -1;
    vb::Variant bookmark;
    proc.step([&] {
        leaRow = dgLEA->Row();
        bookmark = dgLEA->Bookmark();
    });
    if (window) {
        proc.step([&] {
            ScreenContext context = currentScreenContext();
            // The small-school funding model dialog works on the main window's own record, as
            // it does when the Tools menu opens it.
            if (code == "SMALL SCHOOL FUNDING MODEL") GParam.CopyTo(context.param);
            (*window)(std::move(context), nullptr);
        });
    }
    proc.step([&] {
        ShowWaitMsg("Please wait...");
        Time_Process();
        ShowWaitMsg("");
        forms::DoEvents();
        forms::DoEvents();
    });
    proc.step([&] { RefreshTopandBottomGrid(true); });
    proc.step([&] {
        forms::DoEvents();
        forms::DoEvents();
    });
    // A step of its own, so the window is enabled again even when the screen or a refresh before
    // it failed.
    proc.step([&] { setEnabled(true); });
    proc.step([&] { SetFocus(); });
    proc.step([&] {
        if (leaRow >= 0) dgLEA->setRow(leaRow);
    });
    proc.step([&] {
        if (!bookmark.isNull()) dgLEA->addSelBookmark(bookmark);
    });
    // The clerk goes on from the row of the screen that was open, whatever the lists' refresh
    // made current.
    proc.step([&] { backToScreenRow(formNo); });
    proc.step([&] { dgForms->setFocus(); });
    proc.step([&] {
        forms::DoEvents();
        forms::DoEvents();
    });
}

// Searches a clone, so rsForm moves at most once, straight to the first row with this number. Null
// numbers are skipped, and without a match the current row stays.
void frmMain::backToScreenRow(int32_t formNo) {
    if (!nav::hasRows(rsForm)) return;
    ado::RecordsetPtr walk = rsForm->Clone();
    for (walk->MoveFirst(); !walk->IsEOF(); walk->MoveNext()) {
        const vb::Variant number = walk->Value("FORM_NO");
        if (!number.isNull() && vb::CLng(number) == formNo) {
            const long row = walk->AbsolutePosition();
            // The clone's position is used on rsForm as it is, which holds while both list the
            // same rows in the same order.
            if (rsForm->AbsolutePosition() != row) rsForm->setAbsolutePosition(row);
            return;
        }
    }
}

void frmMain::correctPriorYear() {
    vb::Procedure proc(kModule, "dgForms_Click");
    bool go = false;
    proc.step([&] {
        forms::DoEvents();
        dgForms->setRow(dgFormsRowValue);
        const vb::Variant records = rsForm->Value("num_record");
        // A row with a null or zero num_record has nothing to correct, and the press ends there.
        go = !records.isNull() && vb::CLng(records) != 0 && rsForm->AbsolutePosition() >= 1;
    });
    if (!go) return;
    const clsGlobalParam& g = globalParam();
    int32_t school = 0;
    int16_t formNo = 0;
    proc.step([&] {
        navigationState().SavedFormPosition = static_cast<int16_t>(rsForm->AbsolutePosition());
        formNo = vb::CInt(rsForm->Value("form_no"));
        const vb::Variant x =
            rsDist ? LeaRow::fromCurrent(*rsDist).value("school_id") : vb::Variant::Null();
        // With no LEA recordset, or a null school_id, the correction is keyed with school 0.
        school = x.isNull() ? 0 : vb::CLng(x);
    });
    proc.step([&] {
        ShowCorrectionDialog(
            correctionKey(g.ReportYear, g.ReportPeriod, g.CountyID, g.DistrictID, school, formNo),
            false);
    });
    proc.step([&] {
        ShowWaitMsg("Please wait...");
        // The query is run again so that the grid can show what the dialog stored.
        rsForm->Requery();
        refresh_dgForms();
    });
    proc.step([&] {
        ApplyLeaCorrectionRule(g.ReportYear, g.ReportPeriod, g.CountyID, g.DistrictID, school);
    });
    proc.step([&] { RefreshLEAs(); });
    proc.step([&] {
        struct Category {
            int32_t group;
            const char* item;
            const char* code;
        };
        static const Category kCategories[] = {
            {2, "mnuLEA_COE_Attendance", "A"},
            {2, "mnuLEA_COE_Revenue", "R"},
            {7, "mnuTAX_SD", "T"},
            {3, "mnuLEA_SD_Attendance", "A"},
            {3, "mnuLEA_SD_Revenue", "R"},
            {4, "mnuLEA_Charter_Attendance", "CA"},
            {5, "mnuSELPA", "S"},
        };
        for (const Category& c : kCategories) {
            // The first entry with the user's group and a checked menu item wins: group 2 with
            // only Revenue checked refreshes with "R". Groups compare first, so menu items of
            // other groups are not looked up. No match refreshes nothing here, and the steps below
            // run either way.
            if (globalParam().UserGroup == c.group && mnu(c.item).Checked()) {
                refreshForms(c.code);
                return;
            }
        }
    });
    proc.step([&] { refresh_dgForms(); });
    proc.step([&] { RefreshTopandBottomGrid(false); });
    proc.step([&] { SyncRS2SavedValues(); });
    proc.step([&] { ShowWaitMsg(""); });
}

}  // namespace app
