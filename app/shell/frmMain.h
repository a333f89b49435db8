#pragma once
// frmMain: the window a contact works in after logging on. It carries the LEA list, the list of
// entry screens, the menus of the contact's user group and the status bar. There is one main
// window for the whole run: a logout unloads it and the next logon loads it again from its
// design, with a new GParam, while members such as mintForecastFY keep their values.
//
// The menu rules live in MainMenus.cpp, the Period menu in Period.cpp. The grids' contents and
// selection (RefreshLEAs, refreshForms, the current LEA) belong to the navigation; the members
// here fill them in the simplest way until it takes them over.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ado/Recordset.h"
#include "app/data/clsGlobalParam.h"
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

    // Navigation. RefreshLEAs reads the LEA list of the logon scope for the current category;
    // refreshForms, the entry-screen list, is left empty until the navigation fills it.
    void RefreshLEAs();
    void Refresh_Forms_By_Category();
    void refreshForms(const std::string& category);
    void RefreshTopandBottomGrid(bool noWaitMessage);

    // The Forecasting year items run this with the year in mintForecastFY (True forces the
    // return to certification mode). Empty until forecasting mode is wired in.
    static std::function<void(frmMain&, bool)>& forecastingSwitch();
    void ToggleForecastingMode(bool force);

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

  private:
    frmMain();
    void connectMenus();
    void applyLoadTimeMenuRules();
    void ToggleMenu();
    bool countyCheck();
    void closeOtherWindows();
    void rsDist_MoveComplete();

    struct PeriodCommand;
    void runPeriodCommand(const PeriodCommand& command);

    int moveToken_ = 0;
};

// Unloads every loaded window of the program but `except`, one after the other, letting pending
// events run after each.
void UnloadOtherWindows(const forms::Form* except);

// Ends the program's own process with the exit code (win::EndProcess). Tests install a
// replacement that records the code and returns; the callers then simply return too.
void EndOwnProcess(int exitCode);
std::function<void(int)> setEndOwnProcess(std::function<void(int)> replacement);

}  // namespace app
