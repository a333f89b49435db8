#pragma once
// A record tab: a page of an entry screen that lists the rows of a further table of the screen's
// record (its LEA and period), one row at a time, with a RecordNavigator on a button row of its
// own. Rows are read in key order and may be filtered; Add New asks the screen for the new row's
// choice; Save writes the shown row, and Delete removes it, each in one transaction with the
// screen's status row (and, on a save, the reset of the later periods' edit checks). A write the
// database refuses changes nothing stored: the rows keep the edits, the changed mark stays, and
// Save can be tried again or Cancel shows the row as it was.
//
// States (the navigator's table): no rows read or none shown (the page emptied and closed, only
// Add New open), browsing (a current row), adding (NewRow(): the page open on cleared boxes),
// editing (the screen's changed mark; moves, Add New and Delete closed until Save or Cancel).

#include <functional>
#include <memory>
#include <string>

#include "ado/Recordset.h"
#include "app/screens/common/RecordNavigator.h"

namespace forms::entry {
class EntryPage;
}

namespace app {

class EntryScreen;

struct RecordTabSpec {
    std::string table;     // the rows' table ("InfantFundingAllocation")
    std::string certName;  // its name for the certification keys ("INFANTFUNDINGALLOCATION")
    std::string orderBy;   // the key columns after the record's, for a stable order
    QString suffix;        // of the button row's names ("2")
};

class RecordTab {
  public:
    RecordTab(EntryScreen& screen, forms::entry::EntryPage& page, RecordTabSpec spec);
    ~RecordTab();

    RecordNavigator& navigator() { return *navigator_; }
    forms::PictureBox* row() const { return row_; }
    forms::entry::EntryPage& page() const { return page_; }
    const ado::RecordsetPtr& rows() const { return rows_; }
    bool NewRow() const { return newRow_; }
    // A current row among the rows as filtered.
    bool hasRow() const;

    // Reads the rows of the record again (the filter is applied again).
    void load();
    // " TrType = 1" style filter; "" for none.
    void setFilter(const std::string& filter);
    // The current row on the page (or the page emptied and closed), then the position box.
    void show();
    // The page emptied and closed, the position box left empty and every command closed (a tab
    // whose rows are not chosen yet).
    void showNothing();
    void ShowRecordPosition();

    void move(RecordNavigator::Move m);
    void addNew();
    // The shown row written with the screen's status row; false when nothing was written.
    bool save();
    void saveAndCheck();
    void cancel();
    void remove();
    // A row being added is given up (nothing was written for it).
    void dropNew() { newRow_ = false; }
    // A typed change on the page.
    void edited();

    // The new row's own columns besides the record's keys.
    std::function<void(ado::Recordset& rs)> setNewRowKeys;
    // The page's header for a row (nullptr: emptied).
    std::function<void(const ado::Recordset* row)> showHeader;
    // Add New's choice: true when one was made (the header then shows it).
    std::function<bool()> choose;
    // The record's certificate number and record count into the screen's record.
    std::function<void()> certify;

  private:
    void emptyPage();
    bool write(const std::function<void()>& change, bool clearsLater);

    EntryScreen& screen_;
    forms::entry::EntryPage& page_;
    RecordTabSpec spec_;
    forms::PictureBox* row_;
    std::unique_ptr<RecordNavigator> navigator_;
    ado::RecordsetPtr rows_;
    std::string filter_;
    bool newRow_ = false;
    // A write was refused: the rows hold changes the database does not have.
    bool pending_ = false;
};

}  // namespace app
