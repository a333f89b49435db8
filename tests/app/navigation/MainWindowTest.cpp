// The main window's two grids clicked as a user clicks them: the current LEA, the marks of LEAs
// and entry screens, the categories of the LEA menu, the opening of entry screens and the
// prior-year correction.

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <algorithm>

#include "NavFixture.h"
#include "app/navigation/ScreenWindows.h"
#include "app/shell/frmMain.h"
#include "app/status/frmCORRECTION_REASON.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/DataGrid.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/NumBox.h"
#include "forms/TextBox.h"

namespace navtest {
namespace {

using app::frmMain;

class MainWindowTest : public NavTest {
  protected:
    void SetUp() override {
        NavTest::SetUp();
        registerComponents();
        savedWindows_ = app::screenWindows();
    }
    void TearDown() override {
        app::screenWindows() = savedWindows_;
        NavTest::TearDown();
    }

    frmMain& logOn(const char* contact) {
        logOnAs(contact);
        return frmMain::Instance();
    }
    static void pressCell(forms::DataGrid* grid, int row, int col) {
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // A press in the record-selector strip of a row.
    static void pressSelector(forms::DataGrid* grid, int row) {
        QHeaderView* strip = grid->verticalHeader();
        const int y = strip->sectionViewportPosition(row) + strip->sectionSize(row) / 2;
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, QPoint(strip->width() / 2, y));
    }
    // The entry-screen grid's row of a form code.
    static int rowOf(frmMain& main, const char* code) {
        const std::vector<std::string> codes = column(main.rsForm, "FORM_NAME");
        for (size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] == code) return static_cast<int>(i);
        }
        ADD_FAILURE() << code << " is not listed";
        return 0;
    }
    std::string formFlag(int formNo) {
        return vb::CStr(
            value("select SELECTED from OSB_VEMO_FORMS where FORM_NO = " + std::to_string(formNo)));
    }
    // Opens the row's screen expecting one information box.
    void openExpecting(frmMain& main, const char* code, const std::string& message) {
        presenter_.answerMsgBox(forms::vbOK);
        pressSelector(main.dgForms, rowOf(main, code));
        EXPECT_EQ(presenter_.last().text.toStdString(), message);
        EXPECT_EQ(presenter_.last().buttons, forms::vbInformation);
        EXPECT_TRUE(main.isEnabled());
    }

    std::vector<app::ScreenWindow> savedWindows_;
};

TEST_F(MainWindowTest, DistrictMarksItsScreensAndSwitchesCategory) {
    frmMain& main = logOn("Dana Whitfield");
    EXPECT_EQ(main.lblLeaList->Caption(), "District(s)");
    ASSERT_EQ(main.rsDist->RecordCount(), 1);
    EXPECT_EQ(column(main.rsForm, "FORM_NAME"),
              (std::vector<std::string>{"ATT_SD", "ATT_SD_BS", "ATT_SD_SUPP"}));
    EXPECT_EQ(main.dgForms->Columns(1)->Caption(), "ENTRY SCREEN NAME");
    EXPECT_FALSE(main.dgForms->Enabled());
    // The record-selector strip of the LEA row activates the entry screens.
    pressSelector(main.dgLEA, 0);
    EXPECT_TRUE(main.dgForms->Enabled());
    EXPECT_TRUE(main.cmdSelection[0]->Enabled());
    EXPECT_EQ(app::appState().gintLeaGridPosition, 1);
    EXPECT_EQ(g().DistrictID, 98765);
    EXPECT_EQ(g().DistrictType, "UNIF");

    // The selection column toggles a screen's mark at once.
    pressCell(main.dgForms, rowOf(main, "ATT_SD_BS"), 0);
    EXPECT_EQ(formFlag(22), "Yes");
    EXPECT_EQ(app::navigationState().SavedFormPosition, 2);
    pressCell(main.dgForms, rowOf(main, "ATT_SD_BS"), 0);
    EXPECT_EQ(formFlag(22), "No");
    // A press on the display name does nothing.
    pressCell(main.dgForms, 0, 1);
    EXPECT_TRUE(presenter_.calls().empty());

    main.cmdSelection[0]->click();
    EXPECT_EQ(count("OSB_VEMO_FORMS where SELECTED = 'Yes' and FORM_NO in (21, 22, 25)"), 3);
    main.SelectedProgramCount = 0;
    const app::SelectionList programs = main.GetSelectedProgram();
    ASSERT_EQ(programs.size(), 3u);
    EXPECT_EQ(programs[1][2], "ATT_SD_BS");
    EXPECT_EQ(main.SelectedProgramCount, 3);
    main.cmdSelection[1]->click();
    EXPECT_EQ(count("OSB_VEMO_FORMS where SELECTED = 'Yes'"), 0);
    EXPECT_TRUE(main.GetSelectedProgram().empty());

    // No LEA marked: the current LEA is the list; the first column marks it.
    main.SelectedLeaCount = 0;
    app::SelectionList leas = main.GetSelected();
    ASSERT_EQ(leas.size(), 1u);
    EXPECT_EQ(leas[0], (std::vector<std::string>{
                           "98765", "0000000", "Larchmere Unified School District",
                           "Larchmere Unified School District", "98", "No", "3", "SR98-01", ""}));
    EXPECT_TRUE(main.GetExportSelected().empty());
    pressCell(main.dgLEA, 0, 0);
    EXPECT_EQ(vb::CStr(value("select SELECTED from QVN_LEAS where SCHOOL_DISTRICT_ID = 98765 and "
                             "LEA_TYPE = 3")),
              "Yes");
    EXPECT_EQ(main.GetExportSelected().size(), 1u);

    // The revenue category lists the district's revenue screens and waits for an LEA again.
    main.mnuLEA_SD_Revenue_Click();
    EXPECT_TRUE(main.mnu("mnuLEA_SD_Revenue").Checked());
    EXPECT_FALSE(main.mnu("mnuLEA_SD_Attendance").Checked());
    EXPECT_FALSE(main.dgForms->Enabled());
    EXPECT_TRUE(main.isEnabled());
    const std::vector<std::string> revenue = column(main.rsForm, "FORM_NAME");
    EXPECT_NE(std::find(revenue.begin(), revenue.end(), "BRL_SD_CSP_NEW"), revenue.end());
    EXPECT_EQ(std::find(revenue.begin(), revenue.end(), "ATT_SD"), revenue.end());
    EXPECT_FALSE(main.mnu("mnuSelpaReports").Visible());
}

// The hint between the grids says what is true: it asks for an LEA while the entry-screen list
// waits for one, names the LEA once one is made current, and asks again when a category command
// closes the list. A busy spell of the window is no change of the list.
TEST_F(MainWindowTest, TheHintBetweenTheGridsAsksForAnLeaOnlyWhileTheEntryScreensWaitForOne) {
    const QString ask = QStringLiteral("You must select an LEA to activate the Entry Screens");
    frmMain& main = logOn("Dana Whitfield");
    EXPECT_EQ(main.lblBottomCaption->Caption(), ask);
    pressSelector(main.dgLEA, 0);
    EXPECT_EQ(main.lblBottomCaption->Caption(),
              QStringLiteral("Entry Screens of Larchmere Unified School District"));
    main.setEnabled(false);
    main.setEnabled(true);
    EXPECT_EQ(main.lblBottomCaption->Caption(),
              QStringLiteral("Entry Screens of Larchmere Unified School District"));
    main.mnuLEA_SD_Revenue_Click();
    ASSERT_FALSE(main.dgForms->Enabled());
    EXPECT_EQ(main.lblBottomCaption->Caption(), ask);
}

TEST_F(MainWindowTest, TheHintNamesACharterSchoolByTheSchool) {
    frmMain& main = logOn("Robin Ostrander");
    pressSelector(main.dgLEA, 0);
    EXPECT_EQ(main.lblBottomCaption->Caption(),
              QStringLiteral("Entry Screens of Sycamore Ridge Charter Academy"));
}

TEST_F(MainWindowTest, AnEmptyLeaListShowsNoEntryScreensOfTheListBefore) {
    frmMain& main = logOn("Dana Whitfield");
    ASSERT_TRUE(main.dgForms->DataSource());
    // The next refill finds no LEA of this contact's scope.
    exec("delete from QVN_LEAS where SCHOOL_DISTRICT_ID = 98765");
    main.RefreshLEAs();
    EXPECT_EQ(main.rsDist->RecordCount(), 0);
    EXPECT_FALSE(main.dgForms->DataSource());
    EXPECT_TRUE(column(main.rsForm, "FORM_NAME").empty());
}

TEST_F(MainWindowTest, OpeningAScreenGivesItsWindowOrANotice) {
    app::ScreenContext seen;
    int opened = 0;
    app::screenWindows() = {{"ATT_SD", [&](app::ScreenContext context, QWidget* owner) {
                                 EXPECT_EQ(owner, nullptr);
                                 seen = std::move(context);
                                 ++opened;
                                 forms::Form window;
                                 window.setName("frmATT_SD");
                                 window.Show(forms::vbModal);
                             }}};
    frmMain& main = logOn("Dana Whitfield");
    pressSelector(main.dgLEA, 0);

    openExpecting(main, "ATT_SD_BS",
                  "This entry screen is not applicable for Larchmere Unified School District");
    presenter_.answerModal([](forms::Form& window) { window.Unload(); });
    pressSelector(main.dgForms, rowOf(main, "ATT_SD"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seen.param.formname, "ATT_SD");
    EXPECT_EQ(seen.param.FormNo, 21);
    EXPECT_EQ(seen.param.GradeEditLow, 0);
    EXPECT_EQ(seen.param.GradeEditHigh, 12);
    EXPECT_FALSE(seen.correctionMode);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(main.dgLEA->Row(), 0);

    main.mnuLEA_SD_Revenue_Click();
    pressSelector(main.dgLEA, 0);
    // A catalogue screen the opener does not know, and one whose window is not built yet.
    openExpecting(main, "RocpDistrict", "ROC/P District Allocation currently under process!");
    openExpecting(main, "BRL_SD_NSCHS_ADA",
                  "New Necessary Small Continuation High School - ADA currently under process!");
    // A code without a window: no notice; the grids are read again.
    const size_t calls = presenter_.calls().size();
    pressSelector(main.dgForms, rowOf(main, "MIGRANTCERT"));
    EXPECT_EQ(presenter_.calls().size(), calls);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(g().formname, "MIGRANTCERT");
}

TEST_F(MainWindowTest, EnterOnAGridRowDoesWhatAClickInItsRecordSelectorDoes) {
    int opened = 0;
    app::screenWindows() = {{"ATT_SD", [&](app::ScreenContext, QWidget*) { ++opened; }}};
    frmMain& main = logOn("Dana Whitfield");
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    main.dgLEA->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main.dgLEA, Qt::Key_Return);
    EXPECT_TRUE(main.dgForms->Enabled());
    EXPECT_EQ(app::appState().gintLeaGridPosition, 1);
    // The window's focus stays on a control, where it shows (the offscreen platform gives the
    // activation to the wait window and does not give it back).
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(QApplication::focusWidget(), main.dgLEA);

    QTest::keyClick(main.dgLEA, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), main.dgForms);
    for (int i = 0; i < rowOf(main, "ATT_SD"); ++i) QTest::keyClick(main.dgForms, Qt::Key_Down);
    QTest::keyClick(main.dgForms, Qt::Key_Return);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(g().formname, "ATT_SD");
    EXPECT_EQ(formFlag(21), "No");  // Enter opens; it marks nothing
}

// Back from a screen opened by keys, the clerk goes on from its row of the screen list: the list
// has the focus and the screen's row is current, however the screen was closed. The block grant
// screen is listed twice (forms 45 and 43), so the row is the form's, not the first of its table.
TEST_F(MainWindowTest, AfterAScreenClosesTheFocusIsOnItsRowOfTheScreenList) {
    struct Case {
        const char* name;
        int row;  // of the screen list
        int formNo;
        const char* typed;  // typed into the screen's first box before it is closed
        int saveAnswer;     // the answer to "Save Data?"
    };
    const Case cases[] = {
        {"closed as opened", 2, 48, nullptr, 0},
        {"Save Data? No", 2, 48, "7", forms::vbNo},
        {"the second row of a table listed twice", 4, 43, nullptr, 0},
    };
    // The block grant screen's stand-in; the additional funding screen is the program's own.
    app::screenWindows().insert(app::screenWindows().begin(),
                                {"ATT_CS_BG_U", [](app::ScreenContext, QWidget*) {
                                     forms::Form window;
                                     window.Show(forms::vbModal);
                                 }});
    frmMain& main = logOn("Robin Ostrander");
    pressSelector(main.dgLEA, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter_.answerModal([&](forms::Form& screen) {
            if (c.typed) {
                auto* box = screen.findChild<forms::NumBox*>(QStringLiteral("txtPUPIL_FREE_MEAL"));
                ASSERT_NE(box, nullptr);
                screen.show();
                screen.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
                box->SetFocus();
                box->selectAll();
                QTest::keyClicks(box, c.typed);
                presenter_.answerMsgBox(c.saveAnswer);
            }
            screen.Unload();
        });
        main.dgForms->setFocus(Qt::TabFocusReason);
        QTest::keyClick(main.dgForms, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < c.row; ++i) QTest::keyClick(main.dgForms, Qt::Key_Down);
        QTest::keyClick(main.dgForms, Qt::Key_Return);
        EXPECT_EQ(presenter_.pending(), 0u);
        if (c.typed) {
            EXPECT_EQ(presenter_.last().title, "Save Data?");
        }
        EXPECT_EQ(main.focusWidget(), main.dgForms);
        EXPECT_EQ(main.dgForms->currentIndex().row(), c.row);
        EXPECT_EQ(vb::CLng(main.rsForm->Value("FORM_NO")), c.formNo);
    }
}

TEST_F(MainWindowTest, TheFundingModelWorksOnTheMainWindowsOwnRecord) {
    app::clsGlobalParam given;
    int opened = 0;
    // In front of the program's own row, which would show the dialog.
    app::screenWindows().insert(
        app::screenWindows().begin(),
        {"SMALL SCHOOL FUNDING MODEL", [&](app::ScreenContext context, QWidget*) {
             given = context.param;
             ++opened;
         }});
    frmMain& main = logOn("Dana Whitfield");
    main.mnuLEA_SD_Revenue_Click();
    pressSelector(main.dgLEA, 0);
    main.GParam.DistrictName = "As logged on";
    pressSelector(main.dgForms, rowOf(main, "SMALL SCHOOL FUNDING MODEL"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(given.DistrictName, "As logged on");
    EXPECT_EQ(given.CountyID, main.GParam.CountyID);
    EXPECT_EQ(g().DistrictName, "Larchmere Unified School District");

    // Putting the grids back without an entry-screen list fails quietly.
    main.rsForm.reset();
    app::navigationState().SavedFormPosition = 1;
    app::appState().gintLeaGridPosition = 1;
    EXPECT_FALSE(main.SyncRS2SavedValues());
}

TEST_F(MainWindowTest, PriorYearCorrectionMarksTheFormAndItsLea) {
    frmMain& main = logOn("Dana Whitfield");
    main.mnu_PY_Annual_Click();
    ASSERT_TRUE(main.priorYearCorrection());
    EXPECT_EQ(main.dgLEA->Columns(QStringLiteral("CORRECTED"))->Width(), 1100);
    EXPECT_EQ(main.dgForms->Columns(QStringLiteral("CORRECTED"))->Width(), 1100);
    // An LEA outside the logon scope keeps its flag whatever the scope's rows say.
    exec("update QVN_LEAS set PY_LEA_CORRECTED = 'Yes' where SCHOOL_DISTRICT_ID = 98711");
    exec("update LEA_FORMS_STATUS set NUM_RECORD = 3 where FORM_NO = 21 and PERIOD_ID = 3");
    main.Refresh_Forms_By_Category();
    pressSelector(main.dgLEA, 0);

    // A form without data opens no dialog.
    pressCell(main.dgForms, rowOf(main, "ATT_SD_BS"), 2);
    EXPECT_TRUE(presenter_.calls().empty());

    presenter_.answerModal([&](forms::Form& f) {
        auto& dialog = dynamic_cast<app::frmCORRECTION_REASON&>(f);
        dialog.cboRCode->setListIndex(1);
        dialog.txtnotes->setText("Attendance recounted");
        presenter_.answerMsgBox(forms::vbOK);
        dialog.cmdSave_Click();
        dialog.cmdClose_Click();
    });
    pressCell(main.dgForms, rowOf(main, "ATT_SD"), 2);
    EXPECT_EQ(vb::CStr(value("select PY_FORMS_CORRECTED & '/' & PY_REASON_CODE from "
                             "LEA_FORMS_STATUS where FORM_NO = 21 and PERIOD_ID = 3")),
              "Yes/2");
    EXPECT_EQ(vb::CStr(value("select PY_LEA_CORRECTED from QVN_LEAS where SCHOOL_DISTRICT_ID = "
                             "98765 and LEA_TYPE = 3")),
              "Yes");
    EXPECT_EQ(main.dgLEA->Columns(QStringLiteral("CORRECTED"))->Text(), "Yes");
    EXPECT_EQ(column(main.rsForm, "CORRECTED")[0], "Yes");
    EXPECT_EQ(vb::CStr(value("select PY_LEA_CORRECTED from QVN_LEAS where SCHOOL_DISTRICT_ID = "
                             "98711 and LEA_TYPE = 3")),
              "Yes");
}

TEST_F(MainWindowTest, CharterSchoolScreensFollowTheCharterRule) {
    frmMain& main = logOn("Robin Ostrander");
    // The block grant form of a unified district's school and that of an elementary or high
    // school district's, the same screen.
    EXPECT_EQ(column(main.rsForm, "FORM_NAME"),
              (std::vector<std::string>{"ATT_CS_RL", "ATT_CS_BG_U", "EDS_CS", "CS_BA",
                                        "ATT_CS_BG_U"}));
    pressSelector(main.dgLEA, 0);
    EXPECT_EQ(g().SchoolId, 9801001);
    EXPECT_EQ(g().SchoolName, "Sycamore Ridge Charter Academy");
    // The charter rule admits the additional funding screen; without its window the notice
    // says so.
    auto& windows = app::screenWindows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [](const app::ScreenWindow& w) {
                                     return std::string(w.code) == "EDS_CS";
                                 }),
                  windows.end());
    openExpecting(main, "EDS_CS", "Charter School Additional Funding currently under process!");
    openExpecting(main, "ATT_CS_RL",
                  "This entry screen is not applicable for Sycamore Ridge Charter Academy");
    // Without a school chosen nothing of the grid works.
    g().SchoolName.clear();
    presenter_.answerMsgBox(forms::vbOK);
    pressCell(main.dgForms, 0, 0);
    EXPECT_EQ(presenter_.last().text, "Please re-select the LEA.");
    EXPECT_EQ(formFlag(41), "No");
}

TEST_F(MainWindowTest, CountyOfficeMarksAllItsDistrictsAndKeepsTheCurrentOne) {
    app::clsGlobalParam& p = atLea(2, 2, 10980);
    p.Username = "County Clerk";
    frmMain& main = frmMain::Instance();
    main.Show();
    EXPECT_EQ(main.lblLeaList->Caption(), "County Offices of Education");
    EXPECT_TRUE(main.mnu("mnuLEA_COE_Attendance").Checked());
    main.mnuLEA_SD_Attendance_Click();
    ASSERT_EQ(main.rsDist->RecordCount(), 4);
    EXPECT_TRUE(main.cmdSelection[2]->isVisible());
    pressCell(main.dgLEA, 2, 3);
    const int32_t current = g().DistrictID;
    main.cmdSelection[2]->click();
    EXPECT_EQ(count("QVN_LEAS where LEA_TYPE = 3 and SELECTED = 'Yes'"), 4);
    EXPECT_EQ(main.rsDist->AbsolutePosition(), 3);
    EXPECT_EQ(g().DistrictID, current);
    main.SelectedLeaCount = 0;
    EXPECT_EQ(main.GetSelected().size(), 4u);
    EXPECT_EQ(main.SelectedLeaCount, 4);
    main.cmdSelection[3]->click();
    EXPECT_EQ(count("QVN_LEAS where SELECTED = 'Yes'"), 0);
    // Taxes are refused while the prior year's P-2 is corrected.
    main.mnu("mnu_PY_P2").setChecked(true);
    presenter_.answerMsgBox(forms::vbOK);
    main.mnuTAX_SD_Click();
    EXPECT_EQ(presenter_.last().text, "Corrections not applicable for this Period");
    EXPECT_TRUE(main.mnu("mnuLEA_SD_Attendance").Checked());
}

}  // namespace
}  // namespace navtest
