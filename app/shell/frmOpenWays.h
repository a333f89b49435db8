#pragma once
// frmOpenWays ("Open the Database"): the window a start shows for a working database it cannot
// open as a saved state as it lies (rwdb::DatabaseCheck::Outcome::Unsettled), or finds damaged
// with copies of it kept beside it (Damaged: each copy a way). It says what the start found, then
// tries each way of opening the database on copies of the files
// (rwdb::workOutWays, on a thread of its own, the window saying that it works) and lists each
// with what it would hold: the saves of the log it keeps, the rows, SQLite's check. The way that
// holds the most saves and passes the check is chosen first; "&Open" (Return) takes the way
// chosen; "Cancel" (Escape, the close box) ends the work and the start, every file left as it
// lay. A way that needs a file the program does not have is listed and cannot be chosen.

#include <QString>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "forms/Form.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/OpenWays.h"

namespace forms {
class CommandButton;
class Frame;
class Label;
class OptionButton;
}  // namespace forms

namespace app {

// A way with what it holds, in a clerk's words, as the window lists it (what the start found is
// RefusalFound's, Refusals.h).
QString OpenWayText(const rwdb::OpenWay& way, const rwdb::OpenWays& ways);

class frmOpenWays : public forms::Form {
  public:
    // The window for `path`, refused as `refused`; the copies are made in `workFolder`. The work
    // begins as the window loads.
    frmOpenWays(const QString& path, const rwdb::DatabaseCheck& refused,
                const std::string& workFolder, QWidget* parent = nullptr);
    ~frmOpenWays() override;

    forms::Label* lblFound = nullptr;
    forms::Label* lblWork = nullptr;  // what the window is doing, then what the choice keeps
    forms::Frame* fraWays = nullptr;
    std::vector<forms::OptionButton*> optWay;  // one per way, in the order of ways()
    forms::CommandButton* cmdOpen = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    // Whether the work is over (every way worked out or said why not).
    bool WorkedOut() const { return workedOut_; }
    const rwdb::OpenWays& Ways() const { return ways_; }
    // The way taken once the window has closed (with the kept copy chosen, for one): none after
    // Cancel.
    std::optional<rwdb::CheckChoice> Chosen() const { return chosen_; }

    void cmdOpen_Click();
    void cmdCancel_Click();

  protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

  private:
    void showWays();
    void stopWork();

    QString path_;
    rwdb::DatabaseCheck refused_;
    std::string workFolder_;
    std::thread work_;
    std::atomic<bool> stop_{false};
    bool workedOut_ = false;
    rwdb::OpenWays ways_;
    std::optional<rwdb::CheckChoice> chosen_;
};

// Shows the window for `path`, refused as `refused`, and answers the way the clerk took; none
// when the clerk cancelled (or no way can be taken). The copies go into a private folder of the
// temporary folder, removed again before it returns.
std::optional<rwdb::CheckChoice> ChooseWayToOpen(const QString& path,
                                                 const rwdb::DatabaseCheck& refused);

// The ways for `path` worked out without a window, and the one taken by default; with `text`, the
// window's text as it would show it. None where no way can be taken.
std::optional<rwdb::CheckChoice> DefaultWayToOpen(const QString& path,
                                                  const rwdb::DatabaseCheck& refused,
                                                  QString* text = nullptr);

}  // namespace app
