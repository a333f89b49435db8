#pragma once
// The fixture of the desktop walks: the staged program on a desktop of the test's own
// (harness/Desktop.h), a screen of README's table (Walks.h) opened as its contact, and the steps a
// clerk takes on it, by clicks or by keys alone. Every step waits for what the program shows (its
// windows, the focus, its journal) with the one default deadline, and sends one fixed sequence of
// keys; what a step expects comes from the table, the window's open controls and what the walk
// typed, and every query of the database is keyed by the walk's LEA.

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/Walks.h"
#include "gui/harness/Desktop.h"
#include "gui/harness/Load.h"

namespace gui {

class DesktopWalk : public ::testing::Test {
  protected:
    DesktopWalk() = default;
    // On a desktop of `screen`'s size (else Desktop's).
    explicit DesktopWalk(QSize screen) : desktop_(screen) {}
    void SetUp() override;
    void TearDown() override;

    // ---- Opening

    // Starts the program, logs on as the walk's contact, chooses P-2 (or Annual) by the Period
    // menu's keys, makes the LEA current and opens the screen: by clicks in the rows' selectors,
    // or by keys alone (Enter on the rows). The screen window once its notices are answered with
    // Enter and its activation is dealt with; a step that did not come about is named in a
    // failure. `beforeLogOn` runs while the Logon window shows (a row stored for the screen).
    std::optional<Window> openScreen(const Walk& w);
    // The main window listing the walk's screen: a click in its row's selector, and the screen's
    // window.
    std::optional<Window> clickScreenRow(const Walk& w);
    // Logged on with the period chosen and the LEA made current by a click: the main window once
    // its screen list lists the walk's screen and the "Please Wait" of making the LEA current is
    // over.
    std::optional<Window> mainWithTheScreenListed(const Walk& w);
    // mainWithTheScreenListed with a row of the screen stored for the LEA (`figure` in `column`),
    // and the LEA and the screen marked in their lists by a click on each one's flag, as a print
    // run prints them: the main window once it is active again with no "Please Wait" up.
    std::optional<Snapshot> mainWithTheScreenMarked(const Walk& w, const std::string& column,
                                                    const std::string& figure);
    std::optional<Window> openScreenByKeys(const Walk& w, bool annual = false,
                                           const std::function<void()>& beforeLogOn = {});
    // Its first steps: logged on, the period chosen and the LEA made current by keys; the main
    // window once its screen list lists the walk's screen.
    std::optional<Window> mainWithTheScreenListedByKeys(
        const Walk& w, bool annual = false, const std::function<void()>& beforeLogOn = {});
    // From the main window listing the walk's screen, active: Enter on the screen's row, its
    // notices answered, and the screen active.
    std::optional<Window> enterScreenRow(const Walk& w);
    // The walk's notices answered with Enter, each once: the screen has dealt with its activation
    // and with its coming back from the last box, and shows no box more. A screen opened again:
    // what came before it opened (`boxes` shown, `lines` of the journal) is not counted.
    bool answerNotices(const Walk& w, size_t boxes = 0, size_t lines = 0);
    // openScreen, its notices answered, and the screen active again.
    std::optional<Window> openScreenPastNotices(const Walk& w);
    // openScreenPastNotices, its first row added where the walk adds rows, the focus on a box.
    std::optional<Window> screenWithABox(const Walk& w);
    // The screen's first row added where the walk adds rows, and Tab from a control that is no
    // box (a question) on to the first box; true once a box has the focus.
    bool focusOnABox(const Window& screen, const Walk& w);

    // ---- By keys (the harness's steps: Program::waitForFocus, keyMovingFocus, tabTo, enterRow)

    // The add-record dialog by keys: Alt+A, each choice typed into its list (Enter takes an
    // entry of a list that opened), Enter for Add Record; back in the screen.
    bool addRowByKeys(const Window& screen, const NewRow& row);

    // A control as Tab reaches it; for an open box, the figure typed into it.
    struct Stop {
        QString name;
        QString className;
        int decimals = -1;  // -1: no box (Tab passes on)
        QString question;   // the question of an option button (Control::question)
        QString typed;
        bool box() const { return decimals >= 0; }
        bool isQuestion() const { return !question.isEmpty(); }
        // A question is one stop, whichever of its buttons Tab lands on.
        const QString& key() const { return isQuestion() ? question : name; }
    };
    // Where Tab leads from the control that has the focus, across the pages, until it comes
    // back round to the first stop or leaves the pages; a question met on the way is answered
    // with the walk's answer (arrows to it, Space). Each box is given its figure (`first` on).
    // Tab coming back to another stop than the first (a question met twice) fails.
    std::vector<Stop> learnStops(const Window& screen, const Walk& w, size_t first = 0);
    // Waits until the focus is on `stop` (a question: on any of its buttons).
    bool waitForStop(qulonglong window, const Stop& stop) const;
    // The open controls of every open page of the window's tab strip, page by page with
    // Ctrl+PgDn from the one shown until it shows again (the focus is then where the page's
    // entry puts it): its enabled numeric boxes, its questions with an enabled button, and its
    // enabled option buttons with whether each is picked.
    struct OpenControls {
        std::vector<QString> boxes;
        std::vector<QString> questions;
        std::vector<std::pair<QString, bool>> answers;
    };
    OpenControls openControls(qulonglong window);
    // The boxes and questions Tab reached are the open ones of the window: a box or question
    // Tab skips, one Tab reaches that is not open, or a stop that is neither, fails. Every
    // answer of the walk that the window holds open is picked.
    void expectEveryOpenControlReached(const Walk& w, const std::vector<Stop>& stops,
                                       const OpenControls& open);
    static std::vector<Stop> boxesOf(const std::vector<Stop>& stops, size_t to = SIZE_MAX);
    // The figure typed into the n-th box: decimals in a decimal box, every fifth of them past a
    // thousand with its group separator; a whole figure within a year's days in a whole-number
    // box.
    static QString figureFor(size_t n, int decimals);
    // The boxes Tab reaches from the one with the focus, `count` of them, each given its figure;
    // then Shift+Tab, one at a time, leads back to the first (a failure names a stop that is no
    // box).
    std::vector<Stop> boxesByTab(qulonglong window, size_t count);
    // The figures typed, Tab between them (and past the other controls), at 5 ms a key.
    void typeStops(const std::vector<Stop>& stops, size_t from, size_t to, bool tabFirst);
    // Types every stop's figure with a save in the middle of the first page and typing on at
    // once; the save stored what was typed before it.
    void typeAllWithASaveBetween(const Walk& w, const std::vector<Stop>& stops,
                                 const std::string& rowKey);
    // Check/Save, Escape on its report (or Enter on its box), the print preview with Ctrl+P (the
    // walk's keys answer the screen's choice of report where it asks one), its print with Ctrl+P,
    // Escape, and Ctrl+E: every step by key.
    void checkPrintAndCloseByKeys(const Window& screen, const Walk& w);
    void checkByKeys(const Window& screen, const Walk& w);
    void printAndCloseByKeys(const Window& screen, const Walk& w);
    // Ctrl+E: the screen goes, and the main window takes the keys again (active, the only
    // window, its screen list enabled with the focus).
    void closeToMainWindow(const Window& screen);

    // ---- What was stored

    // A column of the screen's status row of the walk's LEA and period.
    std::string status(const Walk& w, const std::string& column, int period = 2) const;
    // The figure of a column of the walk's LEA's row (`rowKey`: the row's own key beside it).
    std::string stored(const Walk& w, const std::string& column, const std::string& rowKey = {},
                       int period = 2) const;
    // Every box's stored figure equals the one typed into it.
    void expectStored(const Walk& w, const std::vector<Stop>& boxes, const std::string& rowKey = {},
                      int period = 2);

    // ---- Other windows

    // A window besides `other` whose title begins as the walk's screen's does (a report preview
    // carries its screen's name), as the desktop shows it now.
    std::optional<Window> windowBeside(const Window& other, const Walk& w) const {
        return desktop_.windowBeside(other.id, QString::fromLatin1(w.screen));
    }
    // Closes a report preview with its Close button; back in `screen`.
    bool closePreview(const Window& preview, const Window& screen);
    // Print: the preview, its Print without a printer writes a PDF and says where.
    void printAndClose(const Window& screen, const Walk& w);
    // With ROLLWERK_GUI_SHOTS set, a picture of the screen (or one window) into that folder.
    void shot(const std::string& name, qulonglong window = 0);

    // A step of a walk that did not come about, named in the test's failure.
    std::optional<Window> failed(const std::string& why);

    Desktop desktop_;
    Program program_{desktop_};
    // A busy loop on every core while a test instantiated as UnderLoad runs.
    std::unique_ptr<BusyCores> load_;
    Window main_;

  private:
    std::optional<Window> logOnAndChoosePeriod(const Walk& w, bool annual,
                                               const std::function<void()>& beforeLogOn = {});
    bool answerQuestion(qulonglong window, const Walk& w, const Control& at);
    // The main window once its screen list lists the walk's screen, its LEA made current.
    std::optional<Window> screenListed(const Walk& w);
};

}  // namespace gui
