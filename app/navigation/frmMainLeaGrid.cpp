// The main window's LEA grid: the LEAs of the working view, the current LEA of the program and
// the marking of LEAs and entry screens for the print and export runs.

#include <string>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/navigation/LeaList.h"
#include "app/navigation/MainWindowLinkImpl.h"
#include "app/navigation/NavQuery.h"
#include "app/shell/frmMain.h"
#include "app/status/MainWindowLink.h"
#include "forms/Buttons.h"
#include "forms/DataGrid.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

constexpr const char* kModule = "frmMain";

}  // namespace

// Connects grids, buttons and menu commands to their handlers and announces the window to the rest
// of the program. The LEA grid needs both of its signals: MouseDown notes the cell that Click then
// acts on.
void frmMain::connectNavigation() {
    QObject::connect(dgLEA, &forms::DataGrid::MouseDown, this,
                     [this](int b, int s, int x, int y) { dgLEA_MouseDown(b, s, x, y); });
    QObject::connect(dgLEA, &forms::DataGrid::Click, this, [this] { dgLEA_Click(); });
    QObject::connect(dgForms, &forms::DataGrid::MouseDown, this,
                     [this](int b, int s, int x, int y) { dgForms_MouseDown(b, s, x, y); });
    QObject::connect(dgForms, &forms::DataGrid::Click, this, [this] { dgForms_Click(); });
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value, since the loop variable is gone by the time a button is
        // pressed.
        QObject::connect(cmdSelection[i], &forms::CommandButton::Click, this,
                         [this, i] { cmdSelection_Click(i); });
        cmdSelection[i]->setReturnPresses(true);
    }
    connectMenuCommands({
        {"mnuLEA_COE_Attendance", &frmMain::mnuLEA_COE_Attendance_Click},
        {"mnuLEA_COE_Revenue", &frmMain::mnuLEA_COE_Revenue_Click},
        {"mnuLEA_SD_Attendance", &frmMain::mnuLEA_SD_Attendance_Click},
        {"mnuLEA_SD_Revenue", &frmMain::mnuLEA_SD_Revenue_Click},
        {"mnuLEA_Charter_Attendance", &frmMain::mnuLEA_Charter_Attendance_Click},
        {"mnuTAX_SD", &frmMain::mnuTAX_SD_Click},
        {"mnuSELPA", &frmMain::mnuSelpa_Click},
    });
    // The window owns the link object and registers a bare pointer to it, so link_ must not be
    // replaced without registering the new one.
    link_ = std::make_unique<MainWindowLinkImpl>(*this);
    setMainWindowLink(link_.get());
}

// ---- The LEA list ---------------------------------------------------------------------------

void frmMain::RefreshLEAs() {
    // Brings headings, check marks and menu visibility in line with the working group, then reads
    // the LEA list. The working group selects the case; the logon group decides within it which
    // extra items may be seen.
    vb::Procedure proc(kModule, "RefreshLEAs");
    proc.step([&] {
        const clsGlobalParam& g = globalParam();
        // A group without a heading keeps the caption already shown.
        if (const char* heading = leaListHeading(g.UserGroup)) lblLeaList->setCaption(heading);
        const int32_t logon = g.LogonUserGroup;
        switch (g.UserGroup) {
            case 2:
                for (const char* item : {"mnuLEA_Charter", "mnuLEA_SD", "mnuLEA_Charter_Attendance",
                                         "mnuLEA_SD_Attendance"}) {
                    mnu(item).setChecked(false);
                }
                mnu("mnuLEA_COE_Auditor").setVisible(true);
                // Attendance is the default when none of the three items is checked, so a revenue
                // choice made earlier survives a refresh.
                if (!mnu("mnuLEA_COE_Attendance").Checked() &&
                    !mnu("mnuLEA_COE_Revenue").Checked() && !mnu("mnuLEA_SD_Revenue").Checked()) {
                    mnu("mnuLEA_COE_Attendance").setChecked(true);
                }
                break;
            case 8:
                mnu("mnuLEA_Charter").setChecked(false);
                mnu("mnuLEA_SD").setChecked(false);
                mnu("mnuLEA_COE_Attendance").setChecked(true);
                break;
            case 7:
                for (const char* item : {"mnuLEA_Charter", "mnuLEA_SD", "mnuLEA_COE"}) {
                    mnu(item).setChecked(false);
                }
                mnu("mnuTAX_SD").setChecked(true);
                break;
            case 6:
                for (const char* item : {"mnuLEA_Charter", "mnuLEA_SD", "mnuLEA_COE"}) {
                    mnu(item).setChecked(false);
                }
                break;
            case 3:
                mnu("mnuLEA_Charter").setChecked(false);
                // A checked attendance item stays; under revenue the attendance item is shown.
                if (!mnu("mnuLEA_SD_Attendance").Checked()) {
                    if (!mnu("mnuLEA_SD_Revenue").Checked()) {
                        mnu("mnuLEA_SD_Attendance").setChecked(true);
                    } else if (logon == 2 || logon == 3) {
                        mnu("mnuLEA_SD_Attendance").setVisible(true);
                    }
                }
                mnu("mnuLEA_COE").setChecked(false);
                break;
            case 4:
                mnu("mnuBatchProcess").setVisible(false);
                if (logon == 4 || logon == 2) {
                    for (const char* item :
                         {"mnuLEA_SD_Revenue", "mnu_DstLimits", "mnu_CharterLmt"}) {
                        // One flag serves both logons: group 2 gets the three items shown and
                        // group 4 gets them hidden. Other logon groups leave them unchanged.
                        mnu(item).setVisible(logon == 2);
                    }
                }
                mnu("mnuLEA_Charter_Attendance").setChecked(true);
                mnu("mnuLEA_SD").setChecked(false);
                mnu("mnuLEA_COE").setChecked(false);
                break;
            case 5:
                mnu("mnuSELPA").setChecked(true);
                // Hidden for everyone first, then shown again below for logon groups 2 and 3. The
                // order matters, since the reverse would hide them from those two as well.
                for (const char* item : {"mnu_DstLimits", "mnu_CharterLmt", "mnuNew_Sep1s"}) {
                    mnu(item).setVisible(false);
                }
                if (logon == 2 || logon == 3) {
                    for (const char* item :
                         {"mnuLEA_SD_Revenue", "mnu_DstLimits", "mnu_CharterLmt", "mnuNew_Sep1s"}) {
                        mnu(item).setVisible(true);
                    }
                }
                break;
            default:
                break;
        }
        // Runs after the switch, on top of its case 7. The two limit items end up visible for
        // logon group 2 and hidden for the other logon groups.
        if (g.UserGroup == 7) {
            mnu("mnu_DstLimits").setVisible(false);
            mnu("mnu_CharterLmt").setVisible(false);
            if (logon == 2) {
                for (const char* item : {"mnuLEA_SD_Revenue", "mnu_DstLimits", "mnu_CharterLmt"}) {
                    mnu(item).setVisible(true);
                }
            }
        }
    });
    proc.step([&] { refresh_LEA(); });
}

// Replaces the LEA recordset and everything that hangs on it. The old entry screens are cleared
// before the first row is announced, because that announcement fills the list for the new LEA.
void frmMain::refresh_LEA() {
    vb::Procedure proc(kModule, "refresh_LEA");
    Statement query;
    // Both records go into the query: the program-wide one and the window's own.
    proc.step([&] { query = leaListQuery(globalParam(), GParam); });
    proc.step([&] {
        // The handler is taken off the old recordset before that one is replaced, so a leftover
        // reference to it cannot call back into this window. A token of 0 means that no handler is
        // attached.
        if (rsDist && moveToken_) rsDist->removeHandler(moveToken_);
        moveToken_ = 0;
        rsDist = nav::openShared(query.sql, query.values);
        // Attached after the open, so the move to the first row does not arrive through this
        // handler. The last step of this method makes that call itself.
        moveToken_ = rsDist->onMoveComplete(
            [this](const ado::MoveCompleteEvent&) { rsDist_MoveComplete(); });
    });
    proc.step([&] { dgLEA->setDataSource(rsDist); });
    // The entry screens listed belong to the list before: a new current LEA lists its own below,
    // and an empty list leaves none.
    proc.step([&] {
        rsForm.reset();
        refresh_dgForms();
    });
    // Widths and formats are set again after each binding of the grid; dgLEA_Click and
    // cmdSelection_Click do the same after theirs.
    proc.step([&] { applyLeaLayout(); });
    proc.step([&] {
        // With no rows the two LEA buttons are disabled and hidden. With exactly one row they are
        // enabled but still hidden, since marking all would do no more than marking that one.
        const bool rows = rsDist && !rsDist->IsEOF();
        for (int i : {2, 3}) {
            cmdSelection[i]->setEnabled(rows);
            cmdSelection[i]->setVisible(rows && rsDist->RecordCount() > 1);
        }
    });
    proc.step([&] { SelpaRefreshGrid(); });
    // Opening made the first row current: it is the current LEA now.
    proc.step([&] {
        if (rsDist && !rsDist->IsEOF()) rsDist_MoveComplete();
    });
}

// Hides helper columns by width, so their fields stay in the grid, and pads the ids with zeros:
// county 7 shows as 07 and school 123456 as 0123456.
void frmMain::applyLeaLayout() {
    for (const char* hidden : {"FISCAL_YEAR", "LOCATION_COUNTY_ID", "lea_type"}) {
        dgLEA->Columns(QString::fromLatin1(hidden))->setWidth(0);
    }
    dgLEA->Columns(QStringLiteral("COUNTY_ID"))->setNumberFormat("00");
    dgLEA->Columns(QStringLiteral("SCHOOL_ID"))->setNumberFormat("0000000");
    dgLEA->Columns(QStringLiteral("CORRECTED"))->setWidth(priorYearCorrection() ? 1100 : 0);
}

// Switches the column widths between the SELPA view of working group 5 and the school view of the
// other groups. The else branch restores widths that the group 5 branch set to 0, so it has to run
// after a change of group too.
void frmMain::SelpaRefreshGrid() {
    auto width = [&](const char* column, int twips) {
        dgLEA->Columns(QString::fromLatin1(column))->setWidth(twips);
    };
    if (globalParam().UserGroup == 5) {
        for (const char* c : {"HIGHEST_GRADE", "LOWEST_GRADE", "SELPA_AU_REGION", "DISTRICT_TYPE",
                              "SCHOOL_NAME", "SCHOOL_ID"}) {
            width(c, 0);
        }
        width("SELPA_ID", 2100);
        width("SELPA_COUNTY", 1500);
        dgLEA->Columns(QStringLiteral("SELPA_COUNTY"))->setNumberFormat("00");
        width("DISTRICT_NAME", 2500);
        width("SELPA_NAME", 2500);
    } else {
        for (const char* c : {"HIGHEST_GRADE", "LOWEST_GRADE", "DISTRICT_TYPE", "SCHOOL_NAME"}) {
            width(c, 1500);
        }
        width("SCHOOL_ID", 1000);
        width("DISTRICT_NAME", 2500);
        width("SELPA_AU_REGION", 0);
        width("SELPA_ID", 0);
    }
}

// Makes the current row of the LEA grid the current LEA of the program and then lists its entry
// screens. It is called by the recordset after each move and directly by refresh_LEA.
void frmMain::rsDist_MoveComplete() {
    // In batch mode cmdSelection_Click walks over all rows; without this test each step would
    // change the current LEA and query its entry screens again.
    if (mblnLEABathMode || !rsDist || rsDist->State() != ado::adStateOpen || rsDist->IsEOF() ||
        rsDist->IsBOF()) {
        return;
    }
    // It runs inside the grid's own row change, so no window events are let in here.
    vb::Procedure proc(kModule, "rsDist_MoveComplete");
    proc.step([&] {
        if (rsDist->RecordCount() < 1) return;
        clsGlobalParam& g = globalParam();
        const int32_t group = g.UserGroup;
        // For other working groups the ids of the program-wide record are left alone, though the
        // entry screens are still refreshed below.
        if (group == 2 || group == 3 || group == 4 || group == 5 || group == 7) {
            auto id = [&](const char* field) {
                const vb::Variant v = rsDist->Value(field);
                // A Null id becomes 0, so no id of the row before is carried over.
                return v.isNull() ? 0 : vb::CLng(v);
            };
            g.CountyID = id("COUNTY_ID");
            g.DistrictID = id("DISTRICT_ID");
            g.SchoolId = id("SCHOOL_ID");
            const vb::Variant type = rsDist->Value("DISTRICT_TYPE");
            // A district without a type reads as "".
            const std::string text = type.isNull() ? std::string() : vb::CStr(type);
            // Group 3 keeps the first four characters, so a type "ABCDEF" is stored as "ABCD"; the
            // other groups keep the full text.
            g.DistrictType = group == 3 ? vb::Left(text, 4) : text;
        }
    });
    proc.step([&] {
        // Needs the ids stored by the step before, since the list queries take the LEA from the
        // program-wide record.
        if (rsDist->RecordCount() >= 1) Refresh_Forms_By_Category();
    });
    // The name is read under a handler that resumes, so a failure here does not disturb the LEA
    // already set. A Null name is not stored.
    vb::Procedure name(kModule, "rsDist_MoveComplete", vb::Procedure::ResumeNext);
    name.step([&] {
        const vb::Variant v = rsDist->Value("DISTRICT_NAME");
        if (!v.isNull()) globalParam().DistrictName = vb::CStr(v);
    });
}

// ---- LEA selection --------------------------------------------------------------------------

void frmMain::dgLEA_MouseDown(int Button, int Shift, int X, int Y) {
    (void)Button;
    (void)Shift;
    // Notes the pressed cell for dgLEA_Click, which cannot tell from its own arguments where the
    // press was. Column -1 stands for the record-selector strip and 0 for the first column.
    vb::Procedure proc(kModule, "dgLEA_MouseDown");
    proc.step([&] {
        const int16_t previous = dgLEARowValue;
        const int row = dgLEA->RowContaining(Y);
        // A press outside every row keeps the row pressed before.
        dgLEARowValue = row < 0 ? previous : static_cast<int16_t>(row);
        dgLEAColValue = static_cast<int16_t>(dgLEA->ColContaining(X));
    });
}

// Acts on two places of a row: the record-selector strip chooses the LEA to work with, and the
// first column turns its mark on or off. A press in a further column has a value above 0 and ends
// at the test of act.
void frmMain::dgLEA_Click() {
    vb::Procedure proc(kModule, "dgLEA_Click");
    bool act = false;
    proc.step([&] {
        dgLEA->Columns(QStringLiteral("lea_type"))->setWidth(0);
        // The recordset is tested for null and for being open before its count and position are
        // read, so the order of these conditions matters.
        act = dgLEA->Row() >= 0 && dgLEARowValue >= 0 && rsDist &&
              rsDist->State() == ado::adStateOpen && rsDist->RecordCount() > 0 &&
              rsDist->AbsolutePosition() >= 1 && dgLEAColValue <= 0;
    });
    if (!act) return;
    const bool recordSelector = dgLEAColValue == -1;
    if (recordSelector) {
        proc.step([&] {
            setEntryListEnabled(true);
            // Saves the chosen LEA, counted from 1. RefreshTopandBottomGrid, SyncRS2SavedValues
            // and AfterDataWindow go by this position later.
            appState().gintLeaGridPosition = static_cast<int16_t>(rsDist->AbsolutePosition());
            if (rsForm && rsForm->State() == ado::adStateOpen && !rsForm->IsEOF()) {
                rsForm->MoveFirst();
            }
        });
    }
    proc.step([&] { ShowWaitMsg("Please wait..."); });
    // A press in the record-selector strip leaves the grid without a current cell: the row's
    // school becomes the program's current school (its name is what a charter school's screens
    // need before they open).
    if (recordSelector || dgLEA->Row() < 0 || dgLEA->Col() < 0) {
        proc.step([&] {
            clsGlobalParam& g = globalParam();
            const vb::Variant school = rsDist->Value("SCHOOL_ID");
            g.SchoolId = school.isNull() ? 0 : vb::CLng(school);
            const vb::Variant name = rsDist->Value("SCHOOL_NAME");
            // School id 0 means that the row has no school of its own, so the name is emptied
            // instead of keeping one that does not belong to it.
            g.SchoolName = g.SchoolId == 0 || name.isNull() ? std::string() : vb::CStr(name);
        });
        proc.step([&] {
            for (const char* item :
                 {"mnuPeriod", "mnuNew_Import", "mnuNew_Export", "mnuNew_Print"}) {
                mnu(item).setEnabled(true);
            }
        });
    } else if (!rsDist->IsEOF() && dgLEAColValue == 0) {
        proc.step([&] {
            // The pressed row is made current first, since the flag is then read from and written
            // to the current record.
            dgLEA->setRow(dgLEARowValue);
            const vb::Variant flag = rsDist->Value("SELECTED");
            // The match is exact: "Yes" turns into "No", while Null, "No" and any other text turn
            // into "Yes".
            const bool on = !flag.isNull() && vb::CStr(flag) == "Yes";
            rsDist->setValue("SELECTED", vb::Variant(on ? "No" : "Yes"));
            rsDist->Update();
        });
        proc.step([&] {
            // Binding again shows the changed mark, after which the layout and the group's column
            // widths have to be applied once more.
            dgLEA->setDataSource(rsDist);
            applyLeaLayout();
            SelpaRefreshGrid();
        });
    }
    proc.step([&] { ShowWaitMsg(""); });
    proc.step([&] { SetFocus(); });
    proc.step([&] { RefreshTitle(); });
}

// Locks or unlocks the entry-screen grid together with buttons 0 and 1, which mark its rows.
// Buttons 2 and 3 belong to the LEA grid and are handled by refresh_LEA.
void frmMain::setEntryListEnabled(bool on) {
    dgForms->setEnabled(on);
    cmdSelection[0]->setEnabled(on);
    cmdSelection[1]->setEnabled(on);
}

void frmMain::AfterDataWindow() {
    const int16_t chosen = appState().gintLeaGridPosition;
    // The entry list opens again if the current row is still the chosen one: saved 3 and current 3
    // unlock it, saved 3 and current 1 do not. A saved position of 0 or less counts as no choice
    // and locks it.
    setEntryListEnabled(chosen > 0 && rsDist && rsDist->State() == ado::adStateOpen &&
                        !rsDist->IsEOF() && !rsDist->IsBOF() &&
                        rsDist->AbsolutePosition() == chosen);
    for (const char* item : {"mnuSelpaReports", "mnuCertSELPA", "mnuSELPACalc", "mnuBatchProcess"})
        mnu(item).setVisible(false);
}

// Marks or unmarks a whole list. Buttons 0 and 1 work on the entry screens, 2 and 3 on the LEAs;
// the even ones write "Yes" and the odd ones "No".
void frmMain::cmdSelection_Click(int Index) {
    vb::Procedure proc(kModule, "cmdSelection_Click");
    proc.step([&] {
        // The window is disabled for the whole walk, so no other click can move the recordset
        // under it. The last step enables it again.
        setEnabled(false);
        ShowWaitMsg("Please wait...");
    });
    const bool select = Index == 0 || Index == 2;
    const char* const wanted = select ? "Yes" : "No";
    // Every row whose flag is another text gets the wanted one, saved at once; Null stays.
    auto walk = [&](ado::Recordset& rs) {
        // The walk starts from the first row wherever the user stood and leaves the recordset at
        // its end, so both callers reposition it afterwards.
        if (rs.AbsolutePosition() != 1) rs.MoveFirst();
        while (!rs.IsEOF()) {
            const vb::Variant flag = rs.Value("selected");
            // Rows that already hold the wanted text in any letter case are not written, which
            // saves an update for each of them.
            if (!flag.isNull() && vb::UCase(vb::CStr(flag)) != vb::UCase(wanted)) {
                rs.setValue("selected", vb::Variant(wanted));
                rs.Update();
            }
            rs.MoveNext();
        }
    };
    if (Index == 0 || Index == 1) {
        proc.step([&] {
            // The return leaves this step alone; the window is still enabled again at the end.
            if (!nav::hasRows(rsForm)) return;
            walk(*rsForm);
            rsForm->MoveFirst();
            dgForms->Refresh();
        });
    } else {
        long position = 0;
        proc.step([&] {
            if (!nav::hasRows(rsDist)) return;
            position = rsDist->AbsolutePosition();
            // The grid is unbound and batch mode switched on before the walk, so that neither the
            // display nor the current LEA follows each row.
            dgLEA->setDataSource(nullptr);
            mblnLEABathMode = true;
            walk(*rsDist);
            rsDist->MoveFirst();
            // Move counts from the current record: a user on row 5 gets MoveFirst and then
            // Move(4), which lands on row 5 again. Batch mode is still on, so this return does not
            // refill the entry screens.
            if (position > 1) rsDist->Move(position - 1);
        });
        proc.step([&] {
            // Cleared in a step separate from the walk, so that it does not depend on the walk
            // having finished. If it stayed set, rsDist_MoveComplete would ignore later row
            // changes.
            mblnLEABathMode = false;
            if (!rsDist) return;
            dgLEA->setDataSource(rsDist);
            applyLeaLayout();
        });
    }
    proc.step([&] { SelpaRefreshGrid(); });
    proc.step([&] {
        setEnabled(true);
        ShowWaitMsg("");
    });
}

}  // namespace app
