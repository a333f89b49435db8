#pragma once
// The one flow of the single-record entry screens: a window of tab pages over one row of its
// table for the LEA and period of its record, with Save, Check/Save, Delete, Cancel and Close,
// Print, Printer Setup, Help and Add Note. A screen is an EntryScreenSpec (its table, pages,
// help topics and dependent forms) plus the rules it adds through the virtual steps below.
//
// Saving: the pages are written into the row, the row totals are calculated on the recordset
// (the calculation is handed the row; it reads only other tables from the database), the
// certification keys stamped and the certificate number put into the record. Then, in one
// transaction on the shared connection, the dependent forms lose their edit-check status, the
// status row is written and the row submitted. A failed calculation or a refused write stops
// there (the user has been told) and leaves the database as it was: no row without its status
// row, no status row for a row that is not there. The recordset keeps its pending changes, so
// that Save can be tried again or Cancel goes back to the row as last saved.
//
// Check/Save runs the edit check after that commit (the validation component reads the saved
// row through its own connection and writes the error log through another), then writes the
// counts into the status row in a transaction of its own; until then the status row reads as a
// row saved and not checked. Delete takes the row and, with the LEA's last row, its status, the
// dependent forms' edit checks and the screen's notes in one transaction as well.
//
// The record's rows are handled through LoadQuery, SetNewRowKeys and the current row of the
// recordset, so that a navigator over several rows can take the recordset's position over.

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "app/data/ParamQuery.h"
#include "app/screens/common/ScreenContext.h"
#include "forms/Buttons.h"
#include "forms/Containers.h"
#include "forms/Form.h"
#include "forms/entry/EntryPage.h"
#include "interfaces/ParamCollection.h"

namespace app {

class ctlTabCombo;

struct EntryPageSlot {
    QString caption;       // the tab's caption
    QString instanceName;  // the page's name on the screen ("ctlATT_SD_11")
    int32_t helpContext = 0;
    std::function<forms::entry::EntryPage*(QWidget* parent)> create;
    // Whether the focus entering the page is moved on into its first box (default: always).
    std::function<bool(const clsGlobalParam& gp)> tabOnEnter;
};

struct EntryScreenSpec {
    std::string module;  // the screen's name in error reports ("frmATT_SD")
    std::string table;   // its table, also its form code ("ATT_SD")
    int32_t formNo = 0;  // its form number, when the opener's record has none
    int widthPixels = 740;
    int heightPixels = 520;
    std::vector<EntryPageSlot> pages;
    // Forms whose edit-check status a save clears at every period, and at P-1 and P-2 only.
    std::vector<int32_t> clearedOnSave;
    std::vector<int32_t> clearedOnSaveBeforeAnnual;
    // Forms whose edit-check status a delete clears.
    std::vector<int32_t> clearedOnDelete;
    // Whether a save calculates the row totals; off, the figures are stored as entered.
    bool calculate = true;
    // Whether the caption ends with the school's name (the screens of a charter school).
    bool captionWithSchool = false;
    // Whether the File menu holds the hidden ASCII entries (and their separator).
    bool hiddenAsciiEntries = true;
    // Whether the page switcher is off while the screen shows no row (screens with a record list).
    bool switcherOffWithoutRows = false;
    // Whether the screen has an edit check; off, Check/Save (button and menu) is disabled.
    bool checkSave = true;
    // Whether every save records the edit check as passed: no errors or warnings, dated with
    // the save.
    bool saveRecordsCheck = false;
    // Forms whose edit-check results every save (before the screen's own status) and every
    // delete (after it) reset: counts 0 where the status row has records, Null where it has none.
    std::vector<int32_t> checkResetOnSaveAndDelete;
    // The columns of a new row that take its residence's county and district names.
    std::string residenceCountyNameColumn = "RES_COUNTY_NAME";
    std::string residenceDistrictNameColumn = "RES_SCHOOL_DISTRICT_NAME";
};

class EntryScreen : public forms::Form {
  public:
    EntryScreen(EntryScreenSpec spec, ScreenContext context, QWidget* parent = nullptr);
    ~EntryScreen() override;

    const EntryScreenSpec& spec() const { return spec_; }
    clsGlobalParam& GParam() { return context_.param; }
    const ScreenContext& context() const { return context_; }
    const ado::RecordsetPtr& recordset() const { return rs_; }
    bool Changed() const { return changed_; }
    // The pages in tab order.
    const std::vector<forms::entry::EntryPage*>& pages() const { return pages_; }
    forms::entry::EntryPage* page(const QString& instanceName) const;

    // The commands.
    void cmdRecalculate_Click();  // Save
    void cmdEditCheck_Click();    // Check/Save
    void cmdDelete_Click();
    void cmdCancel_Click();
    void cmdClose_Click();
    void mnuFile_Print_Click();
    void mnuPrinterSetup_Click();
    void mnuNote_Add_Click();
    void mnuHelp_Help_Click();

    // The save: the pages into the row, RunCalculation, then the one transaction. False when a
    // step stopped it; the database is then as it was.
    bool bSaveRecord();
    // The row totals calculated and the keys and certificate number made, on the recordset
    // alone: writes nothing.
    bool RunCalculation();

    // Lays the window out and sets the pages up for the record's LEA.
    void Resize();
    void UseCtl();

    ctlTabCombo* ctlTabCombo1 = nullptr;
    forms::PictureBox* picFormheader = nullptr;
    forms::PictureBox* picControl = nullptr;
    forms::CommandButton* cmdRecalculate = nullptr;
    forms::CommandButton* cmdEditCheck = nullptr;
    forms::CommandButton* cmdDelete = nullptr;
    forms::CommandButton* cmdCancel = nullptr;
    forms::CommandButton* cmdClose = nullptr;

  protected:
    // The screen's own rule before a Check/Save writes anything; false ends the command.
    virtual bool BeforeCheckSave() { return true; }
    // The screen's own checks at the start of every save (Save, Check/Save, the save on close),
    // before anything reaches the recordset; false refuses the save (the user has been told).
    virtual bool BeforeSave() { return true; }
    // The query of the screen's rows for the record's LEA and period.
    virtual Statement LoadQuery() const;
    // The keys of a row the first save adds.
    virtual void SetNewRowKeys(ado::Recordset& rs);
    // A notice for each real activation of the window (none by default).
    virtual void ActivationNotice() {}
    // Whether the next save adds a row (by default: when the recordset holds none).
    virtual bool AddsRow() const { return !hasRow(); }
    // After the pages were filled from the current row (or reset).
    virtual void RowShown() {}
    // The user changed a box.
    virtual void Edited() {}
    // Cancel, before the pages are filled again.
    virtual void Cancelled() {}
    // After a committed delete, the pages filled; rowsLeft: the recordset still holds rows.
    virtual void Deleted(bool /*rowsLeft*/) {}
    // Check/Save after its save and before the edit check; false ends the command there (the
    // row and its status row stay saved).
    virtual bool CheckPrerequisite() { return true; }
    // The parameters the edit check is given (none by default).
    virtual ParamCollectionPtr CheckParameters() { return nullptr; }

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // The pages filled from the current row, or reset when the recordset holds no row; the
    // changed mark is cleared afterwards.
    void fillPages();
    bool hasRow() const;
    void setChanged(bool on) { changed_ = on; }
    std::string module() const { return spec_.module; }

    // While an operation runs: the hourglass, and the window disabled so that no second command
    // begins.
    class Busy {
      public:
        explicit Busy(EntryScreen& screen);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        EntryScreen& screen_;
    };

  private:
    void buildMenus();
    void buildControls();
    void clearEditCheckStatus(const std::vector<int32_t>& forms);
    void resetEditCheckResults();
    ado::RecordsetPtr readRows();
    bool submit();
    bool saveOnClose();
    // Asks for the prior-year correction reason and records the LEA's corrected state.
    void recordCorrection();

    EntryScreenSpec spec_;
    ScreenContext context_;
    ado::RecordsetPtr rs_;
    std::vector<forms::entry::EntryPage*> pages_;
    bool changed_ = false;
    // A write was refused: the recordset holds changes the database does not have.
    bool pendingWrite_ = false;
    bool built_ = false;
};

}  // namespace app
