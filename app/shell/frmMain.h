#pragma once
// frmMain: the window a contact works in after logging on. It carries the LEA list, the list of
// entry screens, the menus of the contact's user group and the status bar. There is one main
// window for the whole run: a logout unloads it and the next logon loads it again from its
// design, with a new GParam, while members such as mintForecastFY keep their values.
//
// The menu rules live in MainMenus.cpp, the Period menu in Period.cpp. The navigation members
// (the two grids, the current LEA, the entry-screen opener, the categories of the LEA menu and
// the selection lists) are defined in app/navigation/frmMain*.cpp.

#include <QPoint>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "ado/Recordset.h"
#include "app/data/clsGlobalParam.h"
#include "app/navigation/SelectionLists.h"
#include "forms/CommonDialog.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class DataGrid;
class Label;
class MenuItem;
class StatusBar;
}  // namespace forms

namespace app {

class MainWindowLink;

class frmMain : public forms::Form {
  public:
    // The one main window, made on first use.
    static frmMain& Instance();
    // The main window when one was made, else nullptr.
    static frmMain* Existing();
    // Deletes the main window (tests, between cases).
    static void DestroyInstance();

    ~frmMain() override;

    // Public members, in their declared order.
    clsGlobalParam GParam;  // the window's own record, copied from the program-wide one at load
    int16_t dgLEARowValue = 0;
    int16_t dgLEAColValue = 0;
    int16_t dgFormsRowValue = 0;
    int16_t dgFormsColValue = 0;
    bool mblnLEABathMode = false;
    // The forecasting year last chosen (0 to 3), -1 after a forced return to certification.
    int16_t mintForecastFY = 0;

    // Controls.
    forms::CommonDialog dlgImportExport;
    std::array<forms::CommandButton*, 4> cmdSelection{};
    forms::DataGrid* dgForms = nullptr;
    forms::StatusBar* StBarMain = nullptr;
    forms::DataGrid* dgLEA = nullptr;
    forms::Label* lblBottomCaption = nullptr;
    forms::Label* lblTopCaption = nullptr;
    forms::Label* lblEntryScreens = nullptr;
    forms::Label* lblLeaList = nullptr;

    // The LEA grid's and the entry-screen grid's rows.
    ado::RecordsetPtr rsDist;
    ado::RecordsetPtr rsForm;

    // A menu item by name (vb::Err 730 when there is none).
    forms::MenuItem& mnu(const char* name) const;

    // Caption, status bar panels 2 to 4 and the mode-dependent menu items.
    void RefreshTitle();

    // File and Help commands.
    void mnuNew_Exit_Click();
    void mnuNew_Logout_Click();
    void mnuNew_PrinterSetup_Click();
    void mnuHelp_About_Click();
    void mnuHelp_Help_Click();

    // Menus by user group (MainMenus.cpp).
    void CountyTaxOnlyMenu();
    void mnuTools_UserInfo_Click();
    void mnuTools_ContactInfo_Click();
    void AB602_Click();

    // The Period menu (Period.cpp).
    void mnuPeriod_P1_Click();
    void mnuPeriod_P2_Click();
    void mnuPeriod_Annual_Click();
    void mnu_PY_P2_Click();
    void mnu_PY_Annual_Click();
    // True while Period > Corrected > P-2 or Annual carries the check mark.
    bool priorYearCorrection() const;

    // ---- Navigation: the LEA grid and the current LEA (frmMainLeaGrid.cpp)
    // Heading and category defaults of the working group, then the LEA list of its scope; the
    // first row becomes the current LEA and its entry screens are listed.
    void RefreshLEAs();
    // LEA selection: the mouse press and click of the LEA grid, Select All / Deselect All of both
    // grids (index 0 and 1 the entry screens, 2 and 3 the LEAs).
    void dgLEA_MouseDown(int Button, int Shift, int X, int Y);
    void dgLEA_Click();
    void cmdSelection_Click(int Index);
    // What a command leaves after a window that can change data (an import): the entry-screen
    // list and its selection buttons are active while an LEA is current (the LEA grid on the row
    // chosen last), and inactive with "You must select an LEA" until one is chosen otherwise; the
    // SELPA and batch items are hidden.
    void AfterDataWindow();

    // ---- The entry-screen grid (frmMainFormsGrid.cpp)
    // The entry screens of the current LEA for a category code ("A", "R", "CA", "T", "S"), or
    // for a list of form numbers ("29,30"); the missing status rows are made first.
    void refreshForms(const std::string& categoryCode);
    void refreshFormsByNumbers(const std::string& formNoList);
    // refreshForms for the category whose item of the LEA menu is checked.
    void Refresh_Forms_By_Category();
    void refresh_dgForms();
    // Rolls the prior-year correction flags up into the LEA list, re-reads both grids and puts
    // the LEA grid back on SavedLeaPosition.
    void RefreshTopandBottomGrid(bool bNoWaitMessage);
    // Puts both grids back on their saved rows; false (after a warning) when one is negative.
    bool SyncRS2SavedValues();
    void DisconnectTopandBottomGrid();
    void ConnectTopandBottomGrid();
    // The menus that need an LEA, by the LEA list and the reconciliation mode.
    void EnableDisableMenu();
    // Hourglass and a disabled window while work runs (false), the default pointer after (true).
    void EnableMouse(bool bEnabled);
    // The missing status rows of the current LEA for the logon group's forms of the period.
    void Initialize_Forms_status();

    // ---- The entry-screen opener and the prior-year correction (frmMainOpener.cpp)
    void dgForms_MouseDown(int Button, int Shift, int X, int Y);
    void dgForms_Click();

    // ---- The categories of the LEA menu (frmMainCategories.cpp)
    void mnuLEA_COE_Attendance_Click();
    void mnuLEA_COE_Revenue_Click();
    void mnuLEA_SD_Attendance_Click();
    void mnuLEA_SD_Revenue_Click();
    void mnuLEA_Charter_Attendance_Click();
    void mnuTAX_SD_Click();
    void mnuSelpa_Click();

    // ---- Selection lists of the print and export runs (frmMainSelectionLists.cpp)
    // Rows of the last LEA list and of the last entry-screen list.
    int16_t SelectedLeaCount = 0;
    int16_t SelectedProgramCount = 0;
    // The marked LEAs, or the current LEA when none is marked.
    SelectionList GetSelected();
    // The marked LEAs; empty when none is.
    SelectionList GetExportSelected();
    // Every LEA of the logon scope.
    SelectionList GetSelectedALL();
    // The marked entry screens; empty when none is.
    SelectionList GetSelectedProgram();
    // Every entry screen of the logon group's catalogue.
    SelectionList GetSelectedProgramALL();

    // The Forecasting year items run this with the year in mintForecastFY (True forces the
    // return to certification mode). Empty until forecasting mode is wired in.
    static std::function<void(frmMain&, bool)>& forecastingSwitch();
    void ToggleForecastingMode(bool force);

    // Shown again (a new logon after Logout), the window comes back where its frame stood when
    // it was hidden.
    void setVisible(bool visible) override;

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    void hideEvent(QHideEvent* event) override;

  private:
    frmMain();
    void connectMenus();
    // Each menu item's Click runs its handler.
    struct MenuCommand {
        const char* item;
        void (frmMain::*handler)();
    };
    void connectMenuCommands(std::initializer_list<MenuCommand> commands);
    void applyLoadTimeMenuRules();
    void ToggleMenu();
    bool countyCheck();
    void closeOtherWindows();

    // Navigation.
    void connectNavigation();
    // The entry-screen list and its two selection buttons, active or not together.
    void setEntryListEnabled(bool on);
    void refresh_LEA();
    void applyLeaLayout();
    void SelpaRefreshGrid();
    void rsDist_MoveComplete();
    void refreshFormsFor(const std::string& formNoList, const std::string& categoryCode);
    void toggleFormSelection();
    void openEntryScreen();
    // Makes the entry-screen list's row of that form current (the list stays as it is when the
    // form is not listed).
    void backToScreenRow(int32_t formNo);
    void correctPriorYear();
    void notApplicable();
    struct CategoryCommand;
    void runCategoryCommand(const CategoryCommand& command);
    void SwitchEntryCategory();
    void MenuUnCheck();
    // The main window as the status routines see it (installed while the window exists).
    std::unique_ptr<MainWindowLink> link_;

    struct PeriodCommand;
    void runPeriodCommand(const PeriodCommand& command);

    int moveToken_ = 0;
    // The client area's top left corner when the window was last hidden, given back as the
    // client's place (the window system keeps it where it is, frame aside). Not the frame's: the
    // toolkit reads a frame of a pixel for a moment now and then, and a frame's place given back
    // before the frame is known puts the client area there instead.
    std::optional<QPoint> hiddenAt_;
};

// Unloads every loaded window of the program but `except`, one after the other, letting pending
// events run after each.
void UnloadOtherWindows(const forms::Form* except);

// Ends the program's own process with the exit code (win::EndProcess). Tests install a
// replacement that records the code and returns; the callers then simply return too.
void EndOwnProcess(int exitCode);
std::function<void(int)> setEndOwnProcess(std::function<void(int)> replacement);

}  // namespace app
