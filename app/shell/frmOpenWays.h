#pragma once
// frmOpenWays ("Open the Database"): the window a start shows for a working database it cannot
// open as a saved state as it lies (rwdb::DatabaseCheck::Outcome::Unsettled), or finds damaged or
// of a later layout with copies kept beside it (Refusals.h says which refusals show it). It says
// what the start found in a clerk's words, then tries each way of opening the database on copies
// of the files (rwdb::workOutWays, on a thread of its own, the window saying that it works) and
// lists every way, in a list that scrolls, with what it would hold: the moment of the clerk's work
// (the last save it holds, or the saves it lacks), the rows of the clerk's tables, SQLite's check;
// ways that hold one moment alike are one row. The way that holds the latest save and passes the
// check is chosen first; a way that cannot be chosen is listed with why. A click on a way's
// description chooses it. "&Open" (Return) takes the way chosen; "&Details..." shows the files,
// the log's commits and SQLite's own words; "&Cancel" (Escape, the close box) ends the work and
// the start, every file left as it lay. A screen reader hears what the start found as the window
// opens (after its title), and as the focus first comes into the list its heading, the ways that
// cannot be chosen with why, and what Open and Cancel do, then the way with the focus; each way the
// arrows reach is heard with its figures. Where the files show that another program completed the
// database holding the program's last save (rwdb::OpenWays::unasked), the window closes as soon
// as the ways are worked out, taking that way with no question.

#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "forms/Form.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/OpenWays.h"

class QScrollArea;

namespace forms {
class CommandButton;
class Label;
class OptionButton;
class PictureBox;
}  // namespace forms

namespace app {

// A way with what it holds, in a clerk's words, as the window lists it (what the start found is
// RefusalFound's, Refusals.h).
QString OpenWayText(const rwdb::OpenWay& way, const rwdb::OpenWays& ways);

// What lies behind the ways, for the clerk who asks (Details): the refusal in SQLite's and the
// record's terms, the files, and each way's commits, mark and SQLite's words.
QString OpenWaysDetails(const QString& path, const rwdb::DatabaseCheck& refused,
                        const rwdb::OpenWays& ways);

class frmOpenWays : public forms::Form {
  public:
    // The window for `path`, refused as `refused`; the copies are made in `workFolder`, and
    // `shipped` (the program's template) tells the look-ups from the clerk's tables. The work
    // begins as the window loads.
    frmOpenWays(const QString& path, const rwdb::DatabaseCheck& refused,
                const std::string& workFolder, const std::string& shipped,
                QWidget* parent = nullptr);
    ~frmOpenWays() override;

    forms::Label* lblFound = nullptr;
    forms::Label* lblWays = nullptr;
    // The list and, beneath it, what the window is doing, then what Open and Cancel do.
    forms::PictureBox* picList = nullptr;
    forms::Label* lblWork = nullptr;
    QScrollArea* scrWays = nullptr;
    forms::PictureBox* picWays = nullptr;
    // One per way listed (a way of the same moment as one before it is that one's row), with the
    // line of its figures beneath it, in the order of Ways().ways; wayOf: the way each stands for.
    std::vector<forms::OptionButton*> optWay;
    std::vector<forms::Label*> lblWay;
    std::vector<size_t> wayOf;
    forms::CommandButton* cmdOpen = nullptr;
    forms::CommandButton* cmdDetails = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    // Whether the work is over (every way worked out or said why not).
    bool WorkedOut() const { return workedOut_; }
    const rwdb::OpenWays& Ways() const { return ways_; }
    // The way taken once the window has closed (with the kept copy chosen, for one): none after
    // Cancel.
    std::optional<rwdb::CheckChoice> Chosen() const { return chosen_; }
    // The way was taken with no question (rwdb::OpenWays::unasked).
    bool TakenUnasked() const { return unasked_; }

    void cmdOpen_Click();
    void cmdDetails_Click();
    void cmdCancel_Click();

  protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool event(QEvent* event) override;

  private:
    void showWays();
    // What a reader hears after the window's title as it is activated: what the start found, and
    // `more`.
    void describe(const QString& more);
    void stopWork();

    QString path_;
    rwdb::DatabaseCheck refused_;
    std::string workFolder_;
    std::string shipped_;
    std::thread work_;
    std::atomic<bool> stop_{false};
    bool workedOut_ = false;
    bool unasked_ = false;
    rwdb::OpenWays ways_;
    std::optional<rwdb::CheckChoice> chosen_;
};

// The way the clerk took, and whether it was taken with no question.
struct WayTaken {
    rwdb::CheckChoice choice;
    bool unasked = false;
};

// Shows the window for `path`, refused as `refused`, and answers the way the clerk took; none
// when the clerk cancelled (or no way can be taken). The copies go into a private folder of the
// temporary folder, removed again before it returns. `first`: what the window says before what
// the start found (why it comes while the program runs, or again).
std::optional<WayTaken> ChooseWayToOpen(const QString& path, const rwdb::DatabaseCheck& refused,
                                        const QString& first = {});

// The way to open `path`, refused as `refused` by `check` (the start's check of the database with
// the choice it is given), chosen in the window or, `byDefault`, the one it would choose first,
// and taken: `refused` becomes what the check made of that way. The database is held against
// other programs (rwdb::DatabaseHold) from here until the check that takes the way opens it;
// where its files changed meanwhile (a program that held it before the hold), they are judged
// again and the window comes again, never opened unchecked. False where no way was taken (Cancel,
// or none can be), every file as it lay; `unasked` says the way was taken with no question.
// `first`: what the window says first (ChooseWayToOpen).
bool TakeAWayToOpen(const QString& path, rwdb::DatabaseCheck& refused, bool byDefault,
                    const std::function<rwdb::DatabaseCheck(const rwdb::CheckChoice&)>& check,
                    bool* unasked = nullptr, const QString& first = {});

// The ways for `path` worked out without a window, and the one taken by default (the one the
// start takes unasked first); with `text`, the window's text as it would show it, the default
// marked. None where no way can be taken.
std::optional<WayTaken> DefaultWayToOpen(const QString& path, const rwdb::DatabaseCheck& refused,
                                         QString* text = nullptr);

}  // namespace app
