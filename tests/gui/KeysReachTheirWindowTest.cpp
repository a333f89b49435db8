// Keys a fast clerk types right after the key, command or click that opens a window reach that
// window once it has the focus, in order, and never the window beneath; a click given while the
// "Please Wait" of a busy spell is up acts on what the clerk sees after it. One table: each row
// gets the program to where the opening key is given, sends it and the keys typed after it at
// once (5 ms a key, through the X server), and then waits for what the window that got them must
// hold, and for the window beneath to be as it was.

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "gui/DesktopWalk.h"
#include "support/SqliteQuery.h"

namespace gui {
namespace {

struct Row;

class KeysReachTheirWindow : public DesktopWalk, public ::testing::WithParamInterface<size_t> {
  public:
    // ---- The steps the rows take (the fixture's own are protected)

    // Logged on as the walk's contact: the main window.
    std::optional<Window> loggedOn(const Walk& w) {
        if (!program_.start()) return failed("the program did not start");
        const auto main = program_.logOn(w.contact);
        if (!main) return failed("no main window after the logon");
        main_ = *main;
        return main_;
    }
    // The program started: its logon window.
    std::optional<Window> logonShown() {
        if (!program_.start()) return failed("the program did not start");
        const auto logon = program_.logonWindow();
        if (!logon) return failed("no logon window");
        return logon;
    }
    // The logon window with the walk's contact picked in its list, before the Enter.
    std::optional<Window> logonPicked(const Walk& w) {
        const auto logon = logonShown();
        if (!logon) return std::nullopt;
        desktop_.type(w.contact, 5);
        if (!program_.waitForSnapshot([&](const Snapshot& s) {
                const Control* list = s.control(logon->id, "dcmUser");
                return list && list->text == w.contact;
            }))
            return failed("the logon's list did not pick the contact");
        return logon;
    }
    std::optional<Window> screenOpen(const Walk& w) { return openScreenPastNotices(w); }
    // The window manager held, `opening` sent; once the program shows a window whose title holds
    // `title` (the window manager has not mapped it yet), `text` typed and `keys` struck, then the
    // window manager let go.
    void whileUnmapped(const char* opening, const char* title, const char* text, const char* keys) {
        ASSERT_TRUE(desktop_.holdWindowManager(true));
        desktop_.key(opening, 5);
        EXPECT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
            return std::any_of(s.windows.begin(), s.windows.end(), [&](const Snapshot::Top& w) {
                return w.title.contains(QString::fromUtf8(title));
            });
        })) << "the program did not show " << title;
        if (*text) desktop_.type(text, 5);
        if (*keys) desktop_.key(keys, 5);
        ASSERT_TRUE(desktop_.holdWindowManager(false));
    }
    // Logged on, and the window that the File menu's keys open (`keys`, its title `title`),
    // active.
    std::optional<Window> openedByKeys(const Walk& w, const char* keys, const char* title) {
        if (!loggedOn(w)) return std::nullopt;
        desktop_.key(keys, 5);
        const auto window = desktop_.waitForWindow(
            QRegularExpression("^" + QRegularExpression::escape(title) + "$"));
        if (!window) return failed(std::string("no window ") + title + " after " + keys);
        return window;
    }
    const Window& mainWindow() const { return main_; }
    Program& program() { return program_; }
    // The journal's lines up to the activation of the row's window, with it.
    size_t activatedAt() const { return activatedAt_; }
    Desktop& desktop() { return desktop_; }

    // The rows of the walk's table for its LEA.
    int rowsOf(const Walk& w) const {
        const auto rows = rwtest::query(program_.database(),
                                        "select count(*) from " + std::string(w.table) + leaKey(w));
        return rows.empty() ? -1 : std::stoi(rows[0][0]);
    }

    // The main window is active again, the only window, its title ends with `titleEnd`, and the
    // program shows no box after the first `boxes`.
    void expectMainAloneAndActive(size_t boxes, const QString& titleEnd = {}) {
        EXPECT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
            const Snapshot::Top* t = s.window(main_.id);
            return s.windows.size() == 1 && t && t->active && t->title.endsWith(titleEnd);
        })) << "the main window is not alone and active" << (titleEnd.isEmpty() ? "" : " with ")
            << titleEnd.toStdString();
        EXPECT_EQ(program_.boxes().size(), boxes) << "a box came";
    }

    std::optional<Window> mainListing(const Walk& w) { return mainWithTheScreenListed(w); }

    // The row's click was dropped with one beep: once the main window is alone and active again,
    // and a key struck after the click has been handled (the menu it opens closed again).
    void expectTheClickDropped() {
        desktop_.key("alt+p", 5);
        desktop_.key("Escape", 5);
        EXPECT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
            return s.windows.size() == 1 && s.window(main_.id) && s.window(main_.id)->active;
        }));
        EXPECT_EQ(program_.linesOf("beep", journaled_), 1u) << "not one beep for the click";
        EXPECT_TRUE(desktop_.windows(QRegularExpression("^(School District|Supplemental) Att"))
                        .empty())
            << "the click opened a screen";
    }

    // The walk's screen opened again from the main window's list, with no row stored for its
    // LEA (deleted first): its notices answered, active.
    std::optional<Window> reopened(const Walk& w) {
        rwtest::query(program_.database(), "DELETE FROM " + std::string(w.table) + leaKey(w));
        // The main window's refresh after the screen closed is over.
        if (!program_.waitForSnapshot([&](const Snapshot& s) {
                const Control* forms = s.control(main_.id, "dgForms");
                return s.windows.size() == 1 && forms && forms->enabled &&
                       s.row(main_.id, "dgForms", w.screen);
            })) {
            return failed("the screen list did not list the screen again");
        }
        const size_t shown = program_.boxes().size();
        const size_t journaled = program_.journal().size();
        const auto screen = clickScreenRow(w);
        if (!screen || !answerNotices(w, shown, journaled)) return std::nullopt;
        if (!program_.waitActiveInProgram(screen->id)) return failed("the screen is not active");
        return screen;
    }

    // Add New Record closed by the keys that picked its choices, the screen `beneath` active
    // again and holding the new row: Ctrl+S stores it.
    void expectTheAddedRowSaved(const Window& beneath, const Walk& w) {
        EXPECT_TRUE(desktop_.waitForNoWindow(QRegularExpression("^Add New Record$")))
            << "the dialog did not close";
        ASSERT_TRUE(program_.waitActiveInProgram(beneath.id));
        desktop_.key("ctrl+s", 5);
        EXPECT_TRUE(waitFor([&] { return rowsOf(w) == 1; })) << "no row was added";
    }

    // `window` is the active window and stacked over every other, and the program holds it as
    // its active one.
    void expectActiveOnTop(const Window& window, const char* what) {
        EXPECT_TRUE(desktop_.waitActiveOnTop(window.id)) << what << " is not active and on top";
        EXPECT_TRUE(program_.waitActiveInProgram(window.id)) << what << " is not active";
    }

  protected:
    void TearDown() override {
        desktop_.holdWindowManager(false);
        if (HasFailure()) {
            std::cerr << "program output:\n" << program_.output().toStdString();
            // What the window manager holds: the active window and the stacking order.
            std::cerr << "active: " << desktop_.activeWindow() << "\n";
            for (const Window& w : desktop_.windows(QRegularExpression(".*")))
                std::cerr << "window " << w.id << " " << w.title.toStdString() << "\n";
            std::cerr << desktop_.run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}).toStdString();
        }
        DesktopWalk::TearDown();
    }

    size_t activatedAt_ = 0;
    size_t journaled_ = 0;  // the journal's lines before the opening key
};

// What a row does and expects.
struct Row {
    const char* name;
    // Up to where the opening key is given: the window the keys are typed in (beneath the one
    // they open), or nullopt when a step failed (the step says which).
    std::function<std::optional<Window>(KeysReachTheirWindow&)> before;
    // The opening key (or keys), then at once the text typed and the keys pressed after it.
    const char* opening;
    const char* text;
    const char* keys;
    // A click given once the "Please Wait" shows after the opening key: on the row of the main
    // window's grid that reads `rowText`, or on the main window's control `rowText` when `grid`
    // is "control" (none when empty).
    const char* grid;
    const char* rowText;
    // The window the keys (or the click) must reach: the start of its title, as the journal
    // holds its activations (a file dialog: its showing) after the opening key.
    const char* window;
    // What it must hold afterwards, and that the window beneath is as it was before the opening
    // key (`was`: the snapshot then).
    std::function<void(KeysReachTheirWindow&, const Window& beneath, const Snapshot& was)> after;
    // Instead of an opening key: what the clerk does (a double-click), on the window beneath as
    // it was.
    std::function<void(KeysReachTheirWindow&, const Window& beneath, const Snapshot& was)> act = {};
    // The race forced: the window manager held from before the opening key until every key is
    // sent, so that the window opened shows and takes the focus only after them.
    bool held = false;
};

constexpr const char* kDistrict = "School District Attendance";
// A charter school's certified export file, as the export names it.
constexpr const char* kExportFile = "RollwerkV4_05_2_98_98765_9801001_Dec_29_2026_10_15_00";
constexpr const char* kSupplemental = "Supplemental Attendance";
// School District Attendance's first box.
constexpr const char* kFirstBox = "txtELEM_REGSCHL_KINDER";

// Rows whose keys or clicks open, close or reach the main window, the logon and the screens.
const std::vector<Row>& screenRows() {
    static const std::vector<Row> table = {
        {"LogoutThenTheUserNameAndReturn",
         [](KeysReachTheirWindow& t) { return t.loggedOn(walkOf(kDistrict)); }, "alt+f l",
         "Dana Whitfield", "Return", "", "", "Logon",
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot& was) {
             // The logon window had the name: its Return logged on again, and asked nothing.
             EXPECT_TRUE(t.program().waitForActivation("Rollwerk MAIN MENU", t.activatedAt()))
                 << "no main window after the logon";
             for (const Box& b : t.program().boxes())
                 EXPECT_FALSE(b.text.contains("Please select Username")) << "the name was lost";
             EXPECT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Logon$")));
             // The main window comes back where it was, not a frame's width lower and righter.
             const Snapshot::Top* before = was.window(beneath.id);
             ASSERT_TRUE(before);
             const auto main = t.desktop().waitForWindow(QRegularExpression("MAIN MENU"));
             ASSERT_TRUE(main);
             const auto back = t.program().waitForSnapshot([&](const Snapshot& s) {
                 const Snapshot::Top* w = s.window(main->id);
                 return w && w->active;
             });
             ASSERT_TRUE(back);
             const auto at = [](const QRect& r) {
                 return QStringLiteral("%1,%2 %3x%4")
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height())
                     .toStdString();
             };
             EXPECT_EQ(at(back->window(main->id)->rect), at(before->rect));
             EXPECT_EQ(at(t.desktop().geometry(main->id)), at(before->rect));
         }},
        // The main window is shown in the logon's place: the keys struck behind the Enter are
        // its own, never lost in between.
        {"TheLogonsReturnThenThePeriodMenusKeys",
         [](KeysReachTheirWindow& t) { return t.logonPicked(walkOf(kDistrict)); }, "Return", "",
         "alt+p 2", "", "", "Rollwerk MAIN MENU",
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             EXPECT_TRUE(t.desktop().waitForWindow(QRegularExpression("MAIN MENU .* P-2$")))
                 << "the keys behind the Enter did not reach the main window";
             EXPECT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Logon$")));
         }},
        // The same keys struck once the program has shown the main window and before the window
        // manager (held) has mapped it: the logon, still up, takes them for it.
        {"TheLogonsReturnThenThePeriodMenusKeysBeforeTheMainWindowIsMapped",
         [](KeysReachTheirWindow& t) { return t.logonPicked(walkOf(kDistrict)); }, "", "", "", "",
         "", "Rollwerk MAIN MENU",
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             EXPECT_TRUE(t.desktop().waitForWindow(QRegularExpression("MAIN MENU .* P-2$")))
                 << "the keys behind the Enter did not reach the main window";
         },
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             t.whileUnmapped("Return", "MAIN MENU", "", "alt+p 2");
         }},
        // New User is shown in the logon's place: the name typed before the window manager has
        // mapped it is in its first box.
        {"TheLogonsNewUserThenANameBeforeItIsMapped",
         [](KeysReachTheirWindow& t) { return t.logonShown(); }, "", "", "", "", "", "New User",
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             const auto user = t.desktop().waitForWindow(QRegularExpression("^New User$"));
             ASSERT_TRUE(user);
             EXPECT_TRUE(t.program().waitForSnapshot([&](const Snapshot& s) {
                 const Control* name = s.control(user->id, "txtContact");
                 return name && name->focus && name->text == "Pat Rowe";
             })) << "the name typed behind Alt+N was lost";
         },
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             t.whileUnmapped("alt+n", "New User", "Pat Rowe", "");
         }},
        {"AScreenClosedThenThePeriodMenusKeysDuringThePleaseWait",
         [](KeysReachTheirWindow& t) { return t.screenOpen(walkOf(kDistrict)); }, "ctrl+e", "",
         "alt+p 1", "", "", "Rollwerk MAIN MENU",
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             t.expectMainAloneAndActive(walkOf(kDistrict).notices.size(), "\\ P-1");
         }},
        // A click on a row of the screen list while the "Please Wait" of the list's refresh is up
        // is dropped with one beep once the refresh is over: it opens neither that row's screen,
        // seconds late, nor the screen closed before it.
        {"AScreenClosedThenAClickOnTheScreenListDuringThePleaseWait",
         [](KeysReachTheirWindow& t) { return t.screenOpen(walkOf(kDistrict)); }, "ctrl+e", "", "",
         "dgForms", kSupplemental, "Rollwerk MAIN MENU",
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             t.expectMainAloneAndActive(walkOf(kDistrict).notices.size());
             t.expectTheClickDropped();
         }},
        // A double-click on the screen row's selector opens the screen over the main window.
        {"ADoubleClickOnAScreenRowOpensTheScreenOnTop",
         [](KeysReachTheirWindow& t) { return t.mainListing(walkOf(kDistrict)); }, "", "", "", "",
         "", kDistrict,
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot&) {
             const Walk& w = walkOf(kDistrict);
             const auto screen =
                 t.desktop().waitForWindow(QRegularExpression("^" + QString(kDistrict) + " \\\\"));
             ASSERT_TRUE(screen) << "no screen";
             for (size_t i = 0; i < w.notices.size(); ++i)
                 ASSERT_TRUE(t.program().answerBox(QString::fromStdString(w.notices[i]), i));
             t.expectActiveOnTop(*screen, "the screen");
             EXPECT_TRUE(t.desktop().above(screen->id, beneath.id))
                 << "the screen opened behind the main window";
         },
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot& was) {
             const GridRow* r = was.row(beneath.id, "dgForms", kDistrict);
             ASSERT_TRUE(r) << "no row of the screen";
             t.desktop().doubleClick(r->selector.center());
         }},
        // A click on Deselect All (of the screen list) during the "Please Wait" of the main
        // window's refresh is dropped with one beep: the list it refreshed from the stored rows,
        // every screen selected, shows them all still selected, there and in the catalogue.
        {"AScreenClosedThenDeselectAllDuringThePleaseWait",
         [](KeysReachTheirWindow& t) -> std::optional<Window> {
             const auto screen = t.screenOpen(walkOf(kDistrict));
             if (screen)
                 rwtest::query(t.program().database(),
                               "UPDATE OSB_VEMO_FORMS SET SELECTED = 'Yes'");
             return screen;
         },
         "ctrl+e", "", "", "control", "cmdSelection(1)", "Rollwerk MAIN MENU",
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             t.expectMainAloneAndActive(walkOf(kDistrict).notices.size());
             t.expectTheClickDropped();
             const auto listed = t.program().waitForSnapshot([&](const Snapshot& s) {
                 return s.row(t.mainWindow().id, "dgForms", kDistrict) != nullptr;
             });
             ASSERT_TRUE(listed);
             for (const GridRow& r : listed->rows) {
                 if (r.window != t.mainWindow().id || r.grid != "dgForms") continue;
                 EXPECT_TRUE(r.cells.startsWith("Yes")) << r.cells.toStdString();
             }
             EXPECT_EQ(rwtest::scalar(t.program().database(),
                                      "SELECT count(*) FROM OSB_VEMO_FORMS WHERE SELECTED <> 'Yes'"),
                       "0")
                 << "the click on Deselect All acted";
         }},
        // A click on the main window beneath a screen and a digit at once: the screen comes back
        // with its figure as typed, and the digit goes on after it.
        {"AClickOnTheMainWindowBeneathAScreenKeepsItsFigure",
         [](KeysReachTheirWindow& t) -> std::optional<Window> {
             const auto screen = t.screenOpen(walkOf(kDistrict));
             if (screen && !t.program().typeInto(screen->id, "txtELEM_REGSCHL_KINDER", "12")) {
                 ADD_FAILURE() << "no figure typed";
                 return std::nullopt;
             }
             return screen;
         },
         "", "", "", "", "", kDistrict,
         [](KeysReachTheirWindow& t, const Window& screen, const Snapshot&) {
             EXPECT_TRUE(t.program().waitActiveInProgram(screen.id));
             EXPECT_TRUE(t.program().waitForSnapshot([&](const Snapshot& s) {
                 const Control* c = s.control(screen.id, "txtELEM_REGSCHL_KINDER");
                 return c && c->text == "123";
             })) << "the digit did not go on after the figure";
         },
         [](KeysReachTheirWindow& t, const Window& screen, const Snapshot&) {
             // Where the main window shows beside the screen.
             const QRect main = t.desktop().frameGeometry(t.mainWindow().id);
             const QRect over = t.desktop().frameGeometry(screen.id);
             QPoint at = main.topLeft() + QPoint(40, 40);
             if (over.contains(at)) at = QPoint(main.left() + 5, main.bottom() - 5);
             t.desktop().click(at);
             t.desktop().key("3", 5);
         }},
        // After File > Import > Certified Data has been opened and closed, the entry-screen list
        // is active for the LEA still current, and a click on a screen's selector opens that
        // screen, not the one that was current before.
        {"AfterTheImportWindowAClickOnAScreenRowOpensThatScreen",
         [](KeysReachTheirWindow& t) -> std::optional<Window> {
             // Supplemental Attendance opened and closed: its row is the current one.
             const auto screen = t.screenOpen(walkOf(kSupplemental));
             if (!screen) return std::nullopt;
             t.desktop().key("ctrl+e", 5);
             const bool back = t.program().waitForSnapshot([&](const Snapshot& s) {
                 const Control* forms = s.control(t.mainWindow().id, "dgForms");
                 return s.windows.size() == 1 && forms && forms->enabled && forms->focus;
             }).has_value();
             if (!back) {
                 ADD_FAILURE() << "not back in the main window";
                 return std::nullopt;
             }
             return t.mainWindow();
         },
         "alt+f i c", "", "Escape", "", "", "Importing Certified Data",
         [](KeysReachTheirWindow& t, const Window& main, const Snapshot&) {
             ASSERT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Importing Certified")))
                 << "Escape did not close the import window";
             const auto listed = t.program().waitForSnapshot([&](const Snapshot& s) {
                 const Control* forms = s.control(main.id, "dgForms");
                 const Snapshot::Top* top = s.window(main.id);
                 return forms && forms->enabled && top && top->active &&
                        s.row(main.id, "dgForms", kDistrict);
             });
             ASSERT_TRUE(listed) << "the entry-screen list is not active for the current LEA";
             t.desktop().click(listed->row(main.id, "dgForms", kDistrict)->selector.center());
             const auto opened =
                 t.desktop().waitForWindow(QRegularExpression("^" + QString(kDistrict) + " \\\\"));
             EXPECT_TRUE(opened) << "the click opened no School District Attendance";
             EXPECT_TRUE(t.desktop()
                             .windows(QRegularExpression("^" + QString(kSupplemental) + " \\\\"))
                             .empty())
                 << "the click opened the screen that was current before";
         }},
        // A press on the "Please Wait" notice, a move and a release on it: the clerk's input
        // reaches the window beneath once the wait is over, on what it shows then; the screen just
        // closed does not open again.
        {"ADragOnTheWaitNoticeOpensNothingAgain",
         [](KeysReachTheirWindow& t) { return t.screenOpen(walkOf(kDistrict)); }, "ctrl+e", "", "",
         "", "", "Rollwerk MAIN MENU",
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             t.expectMainAloneAndActive(walkOf(kDistrict).notices.size());
             // Once the drag has been taken: a key typed after it is handled after it.
             // What opened is what the journal holds beside its beeps.
             const auto opened = [&t] {
                 const std::vector<Box> journal = t.program().journal();
                 return std::count_if(journal.begin(), journal.end(),
                                      [](const Box& b) { return b.kind != "beep"; });
             };
             const auto journaled = opened();
             t.desktop().key("alt+p", 5);
             t.desktop().key("Escape", 5);
             EXPECT_TRUE(t.program().waitForSnapshot([&](const Snapshot& s) {
                 return s.windows.size() == 1 && s.window(t.mainWindow().id) &&
                        s.window(t.mainWindow().id)->active;
             }));
             EXPECT_EQ(opened(), journaled) << "something opened";
             EXPECT_TRUE(
                 t.desktop().windows(QRegularExpression("^School District Attendance \\\\")).empty())
                 << "the screen just closed opened again";
         },
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             t.desktop().key("ctrl+e", 5);
             const auto notice = t.desktop().waitForWindow(QRegularExpression("^Please Wait"));
             ASSERT_TRUE(notice) << "no \"Please Wait\"";
             const QRect on = t.desktop().geometry(notice->id);
             t.desktop().drag(on.topLeft() + QPoint(10, 8), on.center());
         }},
    };
    return table;
}

// Rows whose keys open a dialog of a window (Add New Record, the import windows, their file
// selection, Printer Setup) and go on into it.
const std::vector<Row>& dialogRows() {
    static const std::vector<Row> table = {
        {"AddNewThenThePicksAndReturn",
         [](KeysReachTheirWindow& t) { return t.screenOpen(walkOf(kSupplemental)); }, "alt+a", "",
         "Down Tab Down Down Return", "", "", "Add New Record",
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot& was) {
             const Walk& w = walkOf(kSupplemental);
             // Return added the row with both picks: without either the dialog would have said
             // which to select, and stayed.
             ASSERT_NO_FATAL_FAILURE(t.expectTheAddedRowSaved(beneath, w));
             const auto picked = rwtest::query(
                 t.program().database(),
                 "select count(*) from " + std::string(w.table) + leaKey(w) +
                     " and RES_COUNTY_ID > 0 and RES_SCHOOL_DISTRICT_ID > 0");
             EXPECT_EQ(picked.at(0).at(0), "1") << "the row has not both residence picks";
             EXPECT_TRUE(t.program().boxes().size() == w.notices.size())
                 << "a box came: " << t.program().boxes().back().text.toStdString();
             (void)was;
         }},
        {"ExportCertifiedDataThenEscape",
         [](KeysReachTheirWindow& t) { return t.loggedOn(walkOf(kDistrict)); }, "alt+f e c", "",
         "Escape", "", "", "Export Certified",
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot& was) {
             EXPECT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Export Certified")))
                 << "Escape did not close the export dialog";
             t.expectMainAloneAndActive(0);
             // The main window's focus is where it was.
             const Control* focusWas = was.focused(beneath.id);
             ASSERT_TRUE(focusWas);
             EXPECT_TRUE(t.program().waitForFocus(beneath.id, focusWas->name));
         }},
        {"SelectFileThenEscape",
         [](KeysReachTheirWindow& t) {
             return t.openedByKeys(walkOf(kDistrict), "alt+f i c", "Importing Certified Data");
         },
         "alt+s", "", "Escape", "", "", "Import Data File",
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot& was) {
             EXPECT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Import Data File$")))
                 << "Escape did not close the file dialog";
             // The import window as it was: active, no file chosen, its focus where it was, and
             // no box (a file chosen would have been imported or refused with one).
             ASSERT_TRUE(t.program().waitActiveInProgram(beneath.id));
             const Control* focusWas = was.focused(beneath.id);
             ASSERT_TRUE(focusWas);
             const auto now = t.program().waitForFocus(beneath.id, focusWas->name);
             ASSERT_TRUE(now);
             const Control* name = now->control(beneath.id, "txtFileName");
             ASSERT_TRUE(name);
             EXPECT_EQ(name->text.toStdString(), "");
             size_t boxes = 0;
             for (const Box& b : t.program().boxes()) boxes += b.kind == "box";
             EXPECT_EQ(boxes, 0u) << "a box came";
         }},
        {"SelectFileListsTheExportFileAlone",
         [](KeysReachTheirWindow& t) -> std::optional<Window> {
             auto window =
                 t.openedByKeys(walkOf(kDistrict), "alt+f i c", "Importing Certified Data");
             // Beside an export file (its name has no extension), a file with one and a file
             // of another name.
             const std::filesystem::path folder = t.program().folder() / "Import";
             for (const char* name : {kExportFile, "notes.txt", "Other_file"}) {
                 QFile f(QString::fromStdString((folder / name).string()));
                 if (!f.open(QIODevice::WriteOnly)) {
                     ADD_FAILURE() << "no file in " << folder;
                     return std::nullopt;
                 }
                 f.write("x");
             }
             return window;
         },
         "alt+s", "", "", "", "", "Import Data File",
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             const auto dialog =
                 t.desktop().waitForWindow(QRegularExpression("^Import Data File$"));
             ASSERT_TRUE(dialog);
             // From the name box back into the list, whose first entry Home and Space pick: the
             // name box then shows it. The dialog opens on the export files, and lists that one.
             ASSERT_TRUE(t.program().waitForFocus(dialog->id, "fileNameEdit"));
             t.desktop().key("shift+Tab");
             std::optional<Snapshot> picked;
             ASSERT_TRUE(waitFor([&] {
                 t.desktop().key("Home space");
                 picked = t.program().snapshot();
                 const Control* name =
                     picked ? picked->control(dialog->id, "fileNameEdit") : nullptr;
                 return name && !name->text.isEmpty();
             })) << "the list shows no file";
             EXPECT_EQ(picked->control(dialog->id, "fileNameEdit")->text.toStdString(),
                       kExportFile);
             t.desktop().key("Escape");
             EXPECT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Import Data File$")));
         }},
        // The keys after the Return that closes the dialog are the screen's: Ctrl+S typed as
        // soon as the dialog is gone saves the row, and the screen goes on taking its shortcuts.
        // A fault of this kind shows now and then: in the soak (ROLLWERK_SOAK_RUNS, set by the
        // soak's own entry in tests/gui/CMakeLists.txt) the screen is closed, its row deleted and
        // the same done again, that many times over; once in the unit run.
        {"AddNewThenThePicksReturnAndCtrlSAsSoonAsTheDialogIsGone",
         [](KeysReachTheirWindow& t) { return t.screenOpen(walkOf(kSupplemental)); }, "alt+a", "",
         "Down Tab Down Down Return", "", "", "Add New Record",
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot&) {
             const Walk& w = walkOf(kSupplemental);
             const int kRuns = std::max(1, qEnvironmentVariableIntValue("ROLLWERK_SOAK_RUNS"));
             std::optional<Window> screen = beneath;
             for (int run = 1; run <= kRuns; ++run) {
                 SCOPED_TRACE("run " + std::to_string(run) + " of " + std::to_string(kRuns));
                 if (run > 1) {
                     screen = t.reopened(w);
                     ASSERT_TRUE(screen);
                     const size_t journaled = t.program().journal().size();
                     t.desktop().key("alt+a Down Tab Down Down Return", 5);
                     ASSERT_TRUE(t.program().waitForActivation("Add New Record", journaled))
                         << "no dialog";
                 }
                 ASSERT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Add New Record$")))
                     << "the dialog did not close";
                 t.desktop().key("ctrl+s", 5);
                 EXPECT_TRUE(waitFor([&] { return t.rowsOf(w) == 1; })) << "Ctrl+S was lost";
                 t.expectActiveOnTop(*screen, "the screen");
                 // Its shortcuts still work: Ctrl+E closes it (saved, it asks nothing).
                 t.desktop().key("ctrl+e", 5);
                 ASSERT_TRUE(waitFor([&] { return !t.desktop().exists(screen->id); }))
                     << "Ctrl+E did not close the screen";
                 t.expectMainAloneAndActive(run * w.notices.size());
                 if (::testing::Test::HasFailure()) return;
             }
         }},
        // A double-click on Add New opens the dialog over the screen, and it takes the keys.
        {"ADoubleClickOnAddNewOpensTheDialogOnTop",
         [](KeysReachTheirWindow& t) { return t.screenOpen(walkOf(kSupplemental)); }, "", "", "",
         "", "", "Add New Record",
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot&) {
             const Walk& w = walkOf(kSupplemental);
             const auto dialog = t.desktop().waitForWindow(QRegularExpression("^Add New Record$"));
             ASSERT_TRUE(dialog);
             t.expectActiveOnTop(*dialog, "the dialog");
             EXPECT_TRUE(t.desktop().above(dialog->id, beneath.id))
                 << "the dialog is behind the screen";
             t.desktop().key("Down Tab Down Down Return", 5);
             EXPECT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Add New Record$")))
                 << "the keys did not reach the dialog";
             t.expectActiveOnTop(beneath, "the screen");
             t.desktop().key("ctrl+s", 5);
             EXPECT_TRUE(waitFor([&] { return t.rowsOf(w) == 1; })) << "no row was added";
         },
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot& was) {
             const Control* add = was.control(beneath.id, "cmdAddNew");
             ASSERT_TRUE(add) << "no Add New";
             t.desktop().doubleClick(add->rect.center());
         }},
        // Add New, the picks, Return and Ctrl+S in one run of keys, the dialog held from the
        // focus until all are typed: the row is added and saved, and the screen takes its
        // shortcuts after.
        {"AddNewThePicksReturnAndCtrlSInOneRunOfKeys",
         [](KeysReachTheirWindow& t) { return t.screenOpen(walkOf(kSupplemental)); },
         "alt+a",
         "",
         "Down Tab Down Down Return ctrl+s",
         "",
         "",
         "Add New Record",
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot&) {
             const Walk& w = walkOf(kSupplemental);
             EXPECT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Add New Record$")))
                 << "the dialog did not close";
             EXPECT_TRUE(waitFor([&] { return t.rowsOf(w) == 1; }))
                 << "the row was added and not saved";
             t.expectActiveOnTop(beneath, "the screen");
             t.desktop().key("ctrl+e", 5);
             EXPECT_TRUE(waitFor([&] { return !t.desktop().exists(beneath.id); }))
                 << "the screen takes no shortcut";
         },
         {},
         true},
        // Add New typed, and the picks and Return sent by another client (an on-screen keyboard)
        // to a window of the program before the dialog has the focus (the main window: the tool
        // sends to a window without the focus, and types to the one with it): they are the
        // clerk's keys, the dialog's.
        {"KeysAnotherClientSendsAreTheClerksAndReachTheDialog",
         [](KeysReachTheirWindow& t) { return t.screenOpen(walkOf(kSupplemental)); }, "", "", "",
         "", "", "Add New Record",
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot&) {
             t.expectTheAddedRowSaved(beneath, walkOf(kSupplemental));
         },
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot&) {
             (void)beneath;
             t.desktop().key("alt+a", 5);
             t.desktop().sendKeys(t.mainWindow().id, "Down Tab Down Down Return");
         },
         true},
        // Two windows opened one after the other by one run of keys from the main window, the
        // first held from the focus until all are typed: Importing ASCII Data, then its file
        // selection by the access key of Select File; the keys typed after that key are the file
        // selection's, none the import window's.
        {"TwoWindowsOpenedInARowEachTakeTheKeysTypedForThem",
         [](KeysReachTheirWindow& t) { return t.loggedOn(walkOf(kDistrict)); },
         "alt+f i a",
         "",
         "alt+s Z q 9 1 W",
         "",
         "",
         "Importing ASCII Data",
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot&) {
             const auto import =
                 t.desktop().waitForWindow(QRegularExpression("^Importing ASCII Data$"));
             ASSERT_TRUE(import);
             // The file selection: a window besides the main window and the import window.
             qulonglong dialog = 0;
             const auto typed = t.program().waitForSnapshot([&](const Snapshot& s) {
                 for (const Snapshot::Top& w : s.windows) {
                     const Control* name = s.control(w.id, "fileNameEdit");
                     if (w.id == beneath.id || w.id == import->id || !name) continue;
                     dialog = w.id;
                     return name->text == "Zq91W";
                 }
                 return false;
             });
             ASSERT_TRUE(typed) << "the file selection's name is not what was typed after Alt+S";
             const Control* file = typed->control(import->id, "txtFile");
             ASSERT_TRUE(file);
             EXPECT_EQ(file->text.toStdString(), "") << "keys reached the import window";
             t.desktop().key("Escape", 5);
             EXPECT_TRUE(waitFor([&] { return !t.desktop().exists(dialog); }))
                 << "Escape did not close the file selection";
             EXPECT_TRUE(t.program().waitActiveInProgram(import->id));
             t.desktop().key("alt+e", 5);
             EXPECT_TRUE(waitFor([&] { return !t.desktop().exists(import->id); }));
         },
         {},
         true},
        // File > Printer Setup and Return in one run of keys: the box that says the print
        // system cannot be reached stays up until a Return typed once it can be read.
        {"PrinterSetupAndReturnInOneRunOfKeysLeaveItsBoxUp",
         [](KeysReachTheirWindow& t) { return t.loggedOn(walkOf(kDistrict)); }, "alt+f u", "",
         "Return", "", "", "Rollwerk",
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             const auto box = t.program().waitForBox("");
             ASSERT_TRUE(box) << "no box";
             ASSERT_TRUE(t.program().waitForBoxKeys(box->text))
                 << "the box was answered before it could be read";
             ASSERT_TRUE(t.program().answerBox(box->text));
             t.expectMainAloneAndActive(1);
         }},
    };
    return table;
}

// School District Attendance open, its first box clicked into.
std::optional<Window> firstBoxOfTheScreen(KeysReachTheirWindow& t) {
    const auto screen = t.screenOpen(walkOf(kDistrict));
    if (screen && !t.program().clickInto(screen->id, kFirstBox)) {
        ADD_FAILURE() << "no first box";
        return std::nullopt;
    }
    return screen;
}

// The help closed, the screen active again, and its first box holding "1234": the digits typed
// before F1 and after Escape.
void helpClosedOnAllFourDigits(KeysReachTheirWindow& t, const Window& beneath, const Snapshot&) {
    EXPECT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Rollwerk Help$")))
        << "Escape did not close the help";
    t.expectActiveOnTop(beneath, "the screen");
    if (!t.program().waitForSnapshot([&](const Snapshot& s) {
            const Control* c = s.control(beneath.id, kFirstBox);
            return c && c->text == "1234";
        })) {
        const auto now = t.program().snapshot();
        const Control* c = now ? now->control(beneath.id, kFirstBox) : nullptr;
        ADD_FAILURE() << "a digit was lost or doubled: the box holds \""
                      << (c ? c->text.toStdString() : std::string("(no box)")) << "\"";
    }
}

// Rows whose keys open and close the help.
const std::vector<Row>& helpRows() {
    static const std::vector<Row> table = {
        // F1 opens the help over the screen; Escape closes it, and the screen has the keys again.
        {"F1ThenEscapeClosesTheHelp",
         [](KeysReachTheirWindow& t) { return t.screenOpen(walkOf(kDistrict)); }, "F1", "", "", "",
         "", "Rollwerk Help",
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot&) {
             const auto help = t.desktop().waitForWindow(QRegularExpression("^Rollwerk Help$"));
             ASSERT_TRUE(help);
             EXPECT_TRUE(t.desktop().waitActiveOnTop(help->id)) << "the help is not on top";
             t.desktop().key("Escape", 5);
             EXPECT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Rollwerk Help$")))
                 << "Escape did not close the help";
             t.expectActiveOnTop(beneath, "the screen");
         }},
        // F1 and Escape in one run of keys, the help held from the focus until both are typed:
        // Escape closes the help, and the screen stays with the keys.
        {"F1AndEscapeInOneRunOfKeysCloseTheHelpAlone",
         [](KeysReachTheirWindow& t) { return t.screenOpen(walkOf(kDistrict)); },
         "F1",
         "",
         "Escape",
         "",
         "",
         kDistrict,
         [](KeysReachTheirWindow& t, const Window& beneath, const Snapshot&) {
             EXPECT_TRUE(t.desktop().waitForNoWindow(QRegularExpression("^Rollwerk Help$")))
                 << "Escape did not close the help";
             t.expectActiveOnTop(beneath, "the screen");
             EXPECT_TRUE(t.desktop().exists(beneath.id)) << "Escape closed the screen";
             EXPECT_EQ(t.program().boxes().size(), walkOf(kDistrict).notices.size())
                 << "a box came";
         },
         {},
         true},
        // Ctrl+A, two digits, F1, Escape and two digits in one burst from the screen's first box:
        // the help opens and closes, and the box holds all four digits.
        {"ABurstThroughTheHelpOpeningAndClosingKeepsEveryDigitInTheBox",
         firstBoxOfTheScreen,
         "ctrl+a 1 2 F1", "", "Escape 3 4", "", "", kDistrict, helpClosedOnAllFourDigits},
        // The same with the window manager held from the help's Escape until the digits after it
        // are struck once the help is gone: the program gives the focus back to the screen itself.
        {"DigitsStruckOnceTheHelpIsGoneBeforeTheWindowManagerActsReachTheBox",
         firstBoxOfTheScreen, "F1", "", "", "", "", kDistrict, helpClosedOnAllFourDigits,
         [](KeysReachTheirWindow& t, const Window&, const Snapshot&) {
             t.desktop().key("ctrl+a 1 2 F1", 5);
             const auto help = t.desktop().waitForWindow(QRegularExpression("^Rollwerk Help$"));
             ASSERT_TRUE(help);
             ASSERT_TRUE(t.desktop().waitActiveOnTop(help->id)) << "the help is not on top";
             // The pointer off the program's windows: a focus the X server falls back to would
             // follow it there.
             const QSize screen = t.desktop().screenSize();
             const QPoint away(screen.width() - 1, screen.height() - 1);
             const auto now = t.program().snapshot();
             ASSERT_TRUE(now);
             for (const Snapshot::Top& w : now->windows)
                 ASSERT_FALSE(w.rect.contains(away))
                     << w.title.toStdString() << " is under the pointer";
             t.desktop().run("xdotool", {"mousemove", QString::number(away.x()),
                                         QString::number(away.y())});
             ASSERT_TRUE(t.desktop().holdWindowManager(true));
             t.desktop().key("Escape", 5);
             EXPECT_TRUE(t.program().waitForSnapshot([](const Snapshot& s) {
                 return std::none_of(
                     s.windows.begin(), s.windows.end(),
                     [](const Snapshot::Top& w) { return w.title == "Rollwerk Help"; });
             })) << "Escape did not close the help";
             t.desktop().key("3 4", 5);
             ASSERT_TRUE(t.desktop().holdWindowManager(false));
         }},
    };
    return table;
}

// Every row, those of each kind one after another.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = [] {
        std::vector<Row> all;
        for (const auto* part : {&screenRows(), &dialogRows(), &helpRows()})
            all.insert(all.end(), part->begin(), part->end());
        return all;
    }();
    return table;
}

TEST_P(KeysReachTheirWindow, KeysAndClicksGivenRightAfterTheOpeningKeyReachTheWindowShownAfterIt) {
    const Row& row = rows().at(GetParam());
    const auto beneath = row.before(*this);
    ASSERT_TRUE(beneath);
    ASSERT_TRUE(program_.waitActiveInProgram(beneath->id));
    const auto was = program_.snapshot();
    ASSERT_TRUE(was);
    // Where the row's click goes: the grid row as the main window shows it now, beneath the
    // screen that is closed.
    QPoint clickAt;
    if (std::string(row.grid) == "control") {
        const Control* c = was->control(main_.id, row.rowText);
        ASSERT_TRUE(c) << "no control " << row.rowText;
        clickAt = c->rect.center();
    } else if (*row.grid) {
        const GridRow* r = was->row(main_.id, row.grid, row.rowText);
        ASSERT_TRUE(r) << "no row " << row.rowText << " in " << row.grid;
        clickAt = r->selector.center();
    }
    const size_t journaled = journaled_ = program_.journal().size();

    // Typed at once: keys after the opening key go in the same run of key presses, 5 ms apart,
    // unless text must be typed between them.
    if (row.held) {
        ASSERT_TRUE(desktop_.holdWindowManager(true));
    }
    if (row.act) {
        row.act(*this, *beneath, *was);
    } else if (!*row.text && *row.keys) {
        desktop_.key(QString::fromUtf8(row.opening) + " " + QString::fromUtf8(row.keys), 5);
    } else {
        desktop_.key(row.opening, 5);
        if (*row.text) desktop_.type(row.text, 5);
        if (*row.keys) desktop_.key(row.keys, 5);
    }
    if (row.held) {
        ASSERT_TRUE(desktop_.holdWindowManager(false));
    }
    if (*row.grid) {
        ASSERT_TRUE(desktop_.waitForWindow(QRegularExpression("^Please Wait")))
            << "no \"Please Wait\" after " << row.opening;
        desktop_.click(clickAt);
    }

    // Its activation in the journal (a file dialog: its showing), or the window itself (one that
    // opens with a box is journaled once the box is answered).
    const auto activated = [&]() -> std::optional<size_t> {
        const std::vector<Box> lines = program_.journal();
        for (size_t i = journaled; i < lines.size(); ++i) {
            if ((lines[i].kind == "activated" || lines[i].kind == "file") &&
                lines[i].title.startsWith(row.window))
                return i;
        }
        return std::nullopt;
    };
    const QRegularExpression shown("^" + QRegularExpression::escape(row.window));
    ASSERT_TRUE(waitFor([&] { return activated() || !desktop_.windows(shown).empty(); }))
        << "no window " << row.window << " after " << row.opening;
    activatedAt_ = activated().value_or(journaled) + 1;
    row.after(*this, *beneath, *was);
}

std::string nameOfRow(const ::testing::TestParamInfo<size_t>& info) {
    return rows().at(info.param).name;
}

// Every row quiet, and again with every core of the machine busy.
INSTANTIATE_TEST_SUITE_P(Table, KeysReachTheirWindow, ::testing::Range<size_t>(0, rows().size()),
                         nameOfRow);
INSTANTIATE_TEST_SUITE_P(UnderLoad, KeysReachTheirWindow,
                         ::testing::Range<size_t>(0, rows().size()), nameOfRow);

}  // namespace
}  // namespace gui
