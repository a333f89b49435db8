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

#include <QPointer>
#include <QString>
#include <QWindow>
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
#include "forms/Scoped.h"
#include "forms/entry/EntryPage.h"
#include "interfaces/ParamCollection.h"

namespace app {

class ctlTabCombo;

struct EntryPageSlot {
    QString caption;       // the tab's caption
    QString instanceName;  // the page's name on the screen ("ctlATT_SD_11")
    int32_t helpContext = 0;
    std::function<forms::entry::EntryPage*(QWidget* parent)> create;
    // Whether a Tab walk from another page stops on the page (default: always); one that does
    // not passes over it as over a page with every control closed.
    std::function<bool(const clsGlobalParam& gp)> tabOnEnter{};
    // The room the page leaves below it, above the button panel (twips).
    int heightAllowance = 20;
    // The help context by the record (its user group), where it is not the same for everyone; 0
    // opens nothing.
    std::function<int32_t(const clsGlobalParam& gp)> helpContextFor{};
    // Whether the page shows the screen's record (default). Off, it shows the rows of another
    // table (a RecordTab of the screen): the record's fill, save and cancel pass it over.
    bool recordPage = true;
};

struct EntryScreenSpec {
    std::string module;  // the screen's name in error reports ("frmATT_SD")
    std::string table;   // its table, also its form code ("ATT_SD")
    int32_t formNo = 0;  // its form number, when the opener's record has none
    int widthPixels = 740;
    int heightPixels = 520;
    // The page switcher's top (twips): room above it for a header of the screen's own.
    int stripTop = 0;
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
    // Whether the File menu's Check/Save follows the button; off, the menu item stays disabled
    // and the button alone runs the check.
    bool checkSaveInMenu = true;
    // Whether every save records the edit check as passed: no errors or warnings, dated with
    // the save.
    bool saveRecordsCheck = false;
    // Forms whose edit-check results every save (before the screen's own status) and every
    // delete (after it) reset: counts 0 where the status row has records, Null where it has none.
    std::vector<int32_t> checkResetOnSaveAndDelete;
    // Whether the screen keeps a status row: off, a save stamps no keys or certificate number,
    // writes no status row and clears no edit checks; it writes the row alone.
    bool statusRow = true;
    // Whether rows are added (Add New) and deleted (Delete); off, those commands stay disabled.
    bool addsRows = true;
    bool deletesRows = true;
    // Whether the rows are rows by district of residence (their header shows it, a new row takes
    // the chosen residence).
    bool residenceRows = true;
    // Whether the delete of the LEA's last row takes the screen's notes with it.
    bool deleteNotesWithLastRow = true;
    // Whether a save in correction mode asks for the correction reason when the screen closes.
    bool correctionOnClose = true;
    // Whether Print refuses while the screen holds unsaved edits; off, Print prints what is
    // stored and the edits stay on the screen.
    bool printRefusedWhileChanged = true;
    // The columns of a new row that take its residence's county and district names ("" for a
    // table without them).
    std::string residenceCountyNameColumn = "RES_COUNTY_NAME";
    std::string residenceDistrictNameColumn = "RES_SCHOOL_DISTRICT_NAME";
    // The order of a record list's rows: its key columns after the record's own (empty: the
    // record list's row key columns).
    std::string rowOrder;
    // The key columns of a table whose rows a save writes through the wide-row writer, each row
    // found by its own keys (a new row is inserted by its keys first); empty: the recordset's
    // batch writes them.
    std::vector<std::string> wideRowKeys;
    // The window's caption; empty: the record's form, year, period, county and district.
    std::string caption;
    // The certificate number of the rows, which also puts their record count into the record's
    // NumRecord; empty: the checksum of the table's rows in key order.
    std::function<int32_t(clsGlobalParam& gp, const ado::RecordsetPtr& rows)> groupCertKey;
    // A dialog over part of its opener's form, whose status row (the record's FormNo) it
    // shares: the window has only the Help menu and no Check/Save button; a save writes only
    // the status row's certificate number, record count and change date (adding the row when
    // it is missing), a delete the same whatever rows are left (adding no row, deleting no
    // notes); it records no prior-year correction and leaves the opener's pending one alone.
    bool ownerFormDialog = false;
    // Whether the layout runs the pages' SetLEAType (screens whose pages keep their design
    // states turn it off).
    bool setsLeaType = true;
    // Whether a save resets the edit-check results of the screen's own form in the later periods
    // of the year (P-2 and Annual after P-1, Annual after P-2) where they hold records.
    bool laterPeriodsCheckCleared = false;
};

// Why a page is filled from the row: the row shown (a load, a move, a delete), the page emptied
// (no row, a new row), the row just saved, or the row shown again by Cancel.
enum class RowFill { Show, Clear, Saved, Cancelled };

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

    // The commands (a screen with record tabs routes them by tab).
    virtual void cmdRecalculate_Click();  // Save
    virtual void cmdEditCheck_Click();    // Check/Save
    virtual void cmdDelete_Click();
    virtual void cmdCancel_Click();
    void cmdClose_Click();
    virtual void mnuFile_Print_Click();
    // Print with the print engine's flag (Print gives false; a screen's second print command,
    // such as a summary, true).
    void printForm(bool flag);
    void mnuPrinterSetup_Click();
    void mnuNote_Add_Click();
    void mnuHelp_Help_Click();

    // The save: the pages into the row, RunCalculation, then the one transaction. False when a
    // step stopped it; the database is then as it was.
    bool bSaveRecord();
    // The row totals calculated and the keys and certificate number made, on the recordset
    // alone: writes nothing.
    bool RunCalculation();

    // While an operation runs: the hourglass, and the window disabled so that no second command
    // begins.
    using Busy = forms::BusySpell;

    // A further button row that the layout keeps centred at the bottom like the first.
    void addButtonRow(forms::PictureBox* row);
    // Shows one button row (nullptr: the first) and hides the others.
    void showButtonRow(forms::PictureBox* row);
    // The changed mark (the record tabs of a screen keep it too).
    void markChanged(bool on) { changed_ = on; }
    // The edit check of the saved record and its counts into the status row.
    void runEditCheck();
    // The edit-check results of the screen's form in the later periods reset (a save inside its
    // transaction; see laterPeriodsCheckCleared).
    void clearLaterPeriods();

    // Lays the window out and sets the pages up for the record's LEA.
    void Resize();
    void UseCtl();
    // SetLEAType of every page with its facts (PageFacts).
    void SetPagesUp();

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
    // The query of the screen's rows for the record's LEA and period.
    virtual Statement LoadQuery() const;
    // The keys of a row the first save adds.
    virtual void SetNewRowKeys(ado::Recordset& rs);
    // A notice for each real activation of the window (none by default): not for its coming back
    // from its own box, nor from help.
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
    // Delete found no row to delete, after its message: the screen's own resets (none by
    // default).
    virtual void NothingToDelete() {}
    // Print, once the record is saved: the screen's report through the print engine by default.
    virtual void PrintReport(bool flag);
    // Check/Save after its save and before the edit check; false ends the command there (the
    // row and its status row stay saved).
    virtual bool CheckPrerequisite() { return true; }
    // The parameters the edit check is given (none by default).
    virtual ParamCollectionPtr CheckParameters() { return nullptr; }
    // The screen's own refusals of a save, before the save changes anything; false ends the save
    // (the screen has told the user why).
    virtual bool SaveAllowed() { return true; }
    // Inside the transaction of a save (after the row was put into the recordset) and of a
    // delete: the screen's own resets of other forms' edit checks. A refused statement raises,
    // and the save or delete is undone whole.
    virtual void ResetDependentChecks(bool /*deleting*/) {}
    // A second set of rows that the screen keeps beside its table's rows (a school's track rows)
    // and binds itself. ReadOwnRows reads it whenever the flow has read or written the table's
    // rows (opening, after every save and every delete, committed or not), so that what the
    // screen holds is what the database holds. WriteOwnRows writes it inside the save's
    // transaction, before the status row (a certificate number that reads these rows takes what
    // is written); DeleteOwnRows deletes it inside the delete's transaction. False or a refused
    // statement undoes the save or delete whole.
    virtual void ReadOwnRows() {}
    virtual bool WriteOwnRows() { return true; }
    virtual bool DeleteOwnRows() { return true; }
    // Delete's question; false ends the command (by default DeleteQuestion, Yes or No).
    virtual bool ConfirmDelete();
    // The rows the status row counts and certifies, given the rows the screen holds (after a
    // save's edits, or read again after a delete): by default those rows. A screen that shows
    // part of its form's rows (one provider type) answers all of them; the delete of the last
    // row shown then resets the status only when none is left.
    virtual ado::RecordsetPtr StatusRows(const ado::RecordsetPtr& shown) { return shown; }

    // Where the focus goes within and between the pages is the page focus policy's (EntryPage.h);
    // the screen's rules: whether a Tab walk from another page stops on the page (by default its
    // slot's tabOnEnter), and what Tab past the page's last open control does (its OnReachEnd;
    // by default the next page).
    virtual bool TabsIntoPage(const forms::entry::EntryPage& page, size_t index);
    virtual void PageEndReached(forms::entry::EntryPage& page, size_t index);
    // The walk off a page's end on to the next page (the strip's NextControl).
    void nextPage();

    // Per-page row binding. PageFromRow fills a page from the current row (or empties it, with
    // RowFill::Clear, when the recordset may hold no row); PageToRow writes the page into the
    // current row. By default both go by box name ("txt" + column, SetValuesFromRs and
    // SetValuesInRs); a page whose boxes have no column of their own name (a track page's shown
    // track, see TrackBinding.h) or whose answers the row keeps elsewhere is bound by the screen.
    virtual void PageFromRow(forms::entry::EntryPage& page, RowFill why);
    virtual void PageToRow(forms::entry::EntryPage& page);
    // The facts a page's SetLEAType follows: by default the record's grade span and period. A
    // screen whose pages follow its row (record type, answers, program flags) adds them here.
    virtual forms::entry::LeaFacts PageFacts(const forms::entry::EntryPage& page) const;
    // After the calculation and before the keys: the screen's own rule on the calculated row.
    virtual void Calculated() {}
    // The record's certificate number and record count into the record (by default: the rows of
    // the screen's table).
    virtual void Certify();
    // Inside the delete's transaction, before the row goes: the screen's other tables' rows of
    // the record. A raise undoes the whole delete.
    virtual void DeleteDependents() {}
    // The question before a delete.
    virtual QString DeleteQuestion() const;
    // The save that a Yes to the close question runs (by default the record's).
    virtual bool SaveForClose() { return bSaveRecord(); }
    // After the switcher showed another page (1-based).
    virtual void TabChanged(int /*tab*/) {}
    // The switcher's next or previous page, in either of its views.
    bool stepPage(int delta) override;

    // Whether the page (by position) shows the screen's record.
    bool isRecordPage(size_t index) const;

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

    // The pages filled from the current row (PageFromRow), or reset when the recordset holds no
    // row; then RowShown.
    void fillPages(RowFill why = RowFill::Show);
    bool hasRow() const;
    void setChanged(bool on) { changed_ = on; }
    // The rows read again with LoadQuery (after the screen changed them in the database), the
    // first row shown, nothing pending.
    void reloadRows();
    std::string module() const { return spec_.module; }


  private:
    void buildMenus();
    void buildControls();
    // The least size a clerk can give the window: every bottom row of buttons whole inside it,
    // with a few lines of the page above.
    void keepButtonRowsReachable();
    void clearEditCheckStatus(const std::vector<int32_t>& forms);
    void resetEditCheckResults();
    ado::RecordsetPtr readRows();
    bool submit();
    // The save's write of the rows: the batch, or the wide-row writer (the wideRowKeys setting).
    bool writeRows();
    bool saveOnClose();
    // Asks for the prior-year correction reason and records the LEA's corrected state.
    void recordCorrection();
    // The certificate number of `rows` (the groupCertKey setting), with NumRecord set.
    int32_t groupCertKey(const ado::RecordsetPtr& rows);
    // The status row after a save: the whole row, or its keys only for an owner form's dialog.
    bool writeSavedStatus();

    EntryScreenSpec spec_;
    ScreenContext context_;
    ado::RecordsetPtr rs_;
    std::vector<forms::entry::EntryPage*> pages_;
    std::vector<forms::PictureBox*> buttonRows_;
    bool changed_ = false;
    // A write was refused: the recordset holds changes the database does not have.
    bool pendingWrite_ = false;
    bool built_ = false;
    // The window the window system's focus came from last (nullptr: another program's).
    QPointer<QWindow> cameFrom_;
};

}  // namespace app
