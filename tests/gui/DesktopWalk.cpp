// The steps of the desktop walks; what each does is in DesktopWalk.h.
#include "gui/DesktopWalk.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <utility>

#include "support/SqliteQuery.h"

namespace gui {

namespace {

// These steps drive the program through its windows by mouse and keys and then read its database
// to see what arrived there. The opening steps log on, choose a period, make an LEA current and
// wait for the screen list, and they record the main window in main_, which the later steps need.
// learnStops tabs through an open screen and gives each box a figure, typeStops types those
// figures, and expectStored compares them with the table row. Most steps act once and then wait on
// snapshots, the journal or the database until the effect shows, since the program runs on its
// own. A step that fails records a test failure and returns an empty or false result, or ends
// early by an ASSERT, so callers must check before going on.
QRegularExpression titleOf(const Walk& w) {
    return QRegularExpression("^" + QRegularExpression::escape(w.screen) + " \\\\");
}

// The program's report of a box that is no answer of the walk.
std::string boxesSince(const Program& p, size_t from) {
    // The caller passes the number of boxes it counted before its step, so only boxes shown since
    // then are listed; with none since, the result is empty.
    std::string out;
    const std::vector<Box> all = p.boxes();
    for (size_t i = from; i < all.size(); ++i) out += " [" + all[i].text.toStdString() + "]";
    return out;
}

// Controls that are no part of a page: the window's buttons, its tab strip, the record list's
// navigator.
bool outsidePages(const Control& c) {
    // learnStops ends its round at such a control, so a name that matches here is never recorded
    // as a stop.
    return c.name.startsWith(QLatin1String("cmd")) || c.name == "tabCtl" || c.name == "Text2" ||
           c.name == "cmdCombo";
}

}  // namespace

void DesktopWalk::SetUp() {
    ASSERT_TRUE(desktop_.ok()) << desktop_.error().toStdString();
    // Reached only with a working desktop, because the ASSERT above leaves SetUp. load_ keeps the
    // object alive for the steps that follow.
    if (runningUnderLoad()) load_ = std::make_unique<BusyCores>();
}

// Everything here is printed only for a failed test, fatal or not.
void DesktopWalk::TearDown() {
    if (!HasFailure()) return;
    // What the program showed, to tell why a step did not come about.
    for (const Box& b : program_.journal())
        std::cerr << "journal: " << b.kind.toStdString() << " [" << b.title.toStdString() << "] "
                  << b.text.toStdString() << "\n";
    // There may be no snapshot to be had; the program's output and the screenshot below are still
    // produced then.
    if (const auto s = program_.snapshot()) {
        for (const Snapshot::Top& t : s->windows) {
            std::cerr << "window: " << t.title.toStdString() << (t.active ? " (active)" : "")
                      << "\n";
            if (const Control* f = s->focused(t.id))
                std::cerr << "  focus: " << f->name.toStdString() << "\n";
        }
    }
    std::cerr << program_.output().toStdString();
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
        // A parameterized test has slashes in its name, which would read as folders in the
        // screenshot's path: "Keys/3" becomes "Keys-3".
        if (c == '/') c = '-';
    }
    shot("failed-" + name);
}

// Lets a step record its failure and return empty in one statement. ADD_FAILURE does not stop the
// test, so the caller has to look at the result.
std::optional<Window> DesktopWalk::failed(const std::string& why) {
    ADD_FAILURE() << why;
    return std::nullopt;
}

// ---- Opening

std::optional<Window> DesktopWalk::logOnAndChoosePeriod(const Walk& w, bool annual,
                                                        const std::function<void()>& beforeLogOn) {
    if (!program_.start()) return failed("the program did not start");
    // Runs while the program is up but nobody is logged on, for a caller that has to prepare
    // something at just that point.
    if (beforeLogOn) beforeLogOn();
    const auto main = program_.logOn(w.contact);
    if (!main) return failed("no main window after the logon");
    // Set before any further step, because the steps on the grids and the return from a screen all
    // find the main window by main_.id.
    main_ = *main;
    // The Period menu by its keys: P-2 is its "2", Annual its "A".
    desktop_.key(annual ? "alt+p a" : "alt+p 2");
    const QString period = annual ? QStringLiteral("\\ Annual") : QStringLiteral("\\ P-2");
    // The title alone is not enough: the window must also be active and the program no longer
    // waiting, or the next click or key could come too early.
    if (!program_.waitForSnapshot([&](const Snapshot& s) {
            const Snapshot::Top* t = s.window(main_.id);
            return !s.waiting() && t && t->active && t->title.endsWith(period);
        })) {
        return failed("the Period menu's keys did not make " + period.mid(2).toStdString() +
                      " the period");
    }
    return main_;
}

std::optional<Window> DesktopWalk::mainWithTheScreenListed(const Walk& w) {
    // This way always takes P-2; the annual period is open only to the walks by keys.
    if (!logOnAndChoosePeriod(w, false)) return std::nullopt;
    if (!program_.clickRow(main_.id, "dgLEA", w.lea)) return failed("no LEA row to click");
    return screenListed(w);
}

// Shared by the mouse and the key walks, which differ only in how they reach the LEA row.
std::optional<Window> DesktopWalk::screenListed(const Walk& w) {
    // The screen list is open, and the "Please Wait" of making the LEA current is over: keys
    // typed before then would reach the main window in the middle of it.
    if (!program_.waitForSnapshot([&](const Snapshot& s) {
            // The list must be enabled and hold the walk's row, and the main window must be
            // active. A list that is filled but still disabled does not count.
            const Control* forms = s.control(main_.id, "dgForms");
            const Snapshot::Top* main = s.window(main_.id);
            return !s.waiting() && forms && forms->enabled && main && main->active &&
                   s.row(main_.id, "dgForms", w.screen);
        })) {
        return failed("the screen list did not list the screen");
    }
    return main_;
}

std::optional<Snapshot> DesktopWalk::mainWithTheScreenMarked(const Walk& w,
                                                             const std::string& column,
                                                             const std::string& figure) {
    if (!mainWithTheScreenListed(w)) return std::nullopt;
    // The row goes straight into the database, past the program, for period 2, the P-2 chosen at
    // the logon. column and figure are pasted into the statement as they stand, so figure has to
    // be a valid SQL literal.
    rwtest::query(program_.database(),
                  "INSERT INTO " + std::string(w.table) +
                      " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, " +
                      column + ") VALUES (2004, 2, " + std::to_string(w.county) + ", " +
                      std::to_string(w.district) + ", " + std::to_string(w.school) + ", " + figure +
                      ")");
    // The LEA's row is marked first, then the screen's, and each mark must show before the next
    // click.
    for (const auto& [grid, text] : {std::pair{"dgLEA", w.lea}, std::pair{"dgForms", w.screen}}) {
        // A fresh snapshot for each grid, as the first click may have changed the window. It has
        // to outlive r, which points into it.
        const auto s = program_.snapshot();
        if (!s) return std::nullopt;
        const GridRow* r = s->row(main_.id, grid, text);
        if (!r) {
            failed(std::string("no row ") + text);
            return std::nullopt;
        }
        // The click lands in the first cell, 12 pixels right of the row's selector and at half its
        // height: a selector ending at x 20 with its centre at y 105 gives a click at (32, 105).
        desktop_.click(QPoint(r->selector.right() + 12, r->selector.center().y()));
        if (!program_.waitForSnapshot([&](const Snapshot& s) {
                const GridRow* r = s.row(main_.id, grid, text);
                // The row's cells begin with the mark, so a marked row's text starts with "Yes".
                return r && r->cells.startsWith("Yes");
            })) {
            failed(std::string(text) + " is not marked");
            return std::nullopt;
        }
    }
    // Both marks can be shown while the program is still busy, so the snapshot handed back is one
    // taken when it is idle and active. It is empty if that never comes.
    const auto marked = program_.waitForSnapshot([&](const Snapshot& s) {
        return !s.waiting() && s.window(main_.id) && s.window(main_.id)->active;
    });
    if (!marked) failed("the main window is not active again after the marks");
    return marked;
}

// Ends as soon as the window exists. Notices are left unanswered, which openScreenPastNotices does
// on top of this.
std::optional<Window> DesktopWalk::openScreen(const Walk& w) {
    if (!mainWithTheScreenListed(w)) return std::nullopt;
    return clickScreenRow(w);
}

// Needs main_ and a listed screen row, as mainWithTheScreenListed leaves them. It can be called
// again after closeToMainWindow to open a screen a second time.
std::optional<Window> DesktopWalk::clickScreenRow(const Walk& w) {
    if (!program_.clickRow(main_.id, "dgForms", w.screen)) return failed("no screen row to click");
    const auto screen = desktop_.waitForWindow(titleOf(w));
    if (!screen) return failed("the click on the screen's row opened no window");
    return screen;
}

// The key counterpart of openScreen, but it goes further: enterScreenRow also answers the notices
// and waits for the screen to be active.
std::optional<Window> DesktopWalk::openScreenByKeys(const Walk& w, bool annual,
                                                    const std::function<void()>& beforeLogOn) {
    if (!mainWithTheScreenListedByKeys(w, annual, beforeLogOn)) return std::nullopt;
    return enterScreenRow(w);
}

std::optional<Window> DesktopWalk::mainWithTheScreenListedByKeys(
    const Walk& w, bool annual, const std::function<void()>& beforeLogOn) {
    if (!logOnAndChoosePeriod(w, annual, beforeLogOn)) return std::nullopt;
    if (!program_.enterRow(main_.id, "dgLEA", w.lea)) return failed("the LEA row was not reached");
    return screenListed(w);
}

// The notices are answered before the wait for the active screen, because a box that is still open
// holds the activation.
std::optional<Window> DesktopWalk::enterScreenRow(const Walk& w) {
    if (!program_.enterRow(main_.id, "dgForms", w.screen))
        return failed("the screen row was not reached");
    const auto screen = desktop_.waitForWindow(titleOf(w));
    if (!screen) return failed("Enter on the screen row opened no window");
    if (!answerNotices(w)) return std::nullopt;
    if (!program_.waitActiveInProgram(screen->id))
        return failed("the screen did not become active");
    return screen;
}

// The screen is returned only when its notices are gone and it is active again, so the caller can
// send keys at once.
std::optional<Window> DesktopWalk::openScreenPastNotices(const Walk& w) {
    const auto screen = openScreen(w);
    if (!screen) return failed(std::string("no window ") + w.screen);
    // Back in the screen: a closed box is no new activation, so none comes again.
    if (!answerNotices(w)) return failed(std::string("the notices of ") + w.screen);
    if (!program_.waitActiveInProgram(screen->id))
        return failed(std::string(w.screen) + " was not active again after its notices");
    return screen;
}

std::optional<Window> DesktopWalk::screenWithABox(const Walk& w) {
    const auto screen = openScreenPastNotices(w);
    if (!screen || !focusOnABox(*screen, w)) return std::nullopt;
    return screen;
}

// A walk with rows needs its first one added before there is a box to type in. After that, Tab
// goes on until the focused control has decimals of 0 or more, which is what marks a box.
bool DesktopWalk::focusOnABox(const Window& screen, const Walk& w) {
    if (!w.rows.empty() && !addRowByKeys(screen, w.rows.front())) {
        ADD_FAILURE() << "Add New on " << w.screen;
        return false;
    }
    // From a control that is no box (a question), Tab on to the first box.
    auto s = program_.waitForSnapshot(
        [&](const Snapshot& x) { return x.focused(screen.id) != nullptr; });
    // At most 40 Tabs, so a screen without a box ends in a failure instead of an endless round. s
    // is tested first each time, as a Tab that moves nothing leaves it empty.
    for (int i = 0; s && s->focused(screen.id)->decimals < 0 && i < 40; ++i)
        s = program_.keyMovingFocus(screen.id, "Tab", s->focused(screen.id)->name);
    if (!s || s->focused(screen.id)->decimals < 0) {
        ADD_FAILURE() << w.screen << " has no box with the focus";
        return false;
    }
    return true;
}

// boxes is the number of boxes shown before the screen opened and lines the journal position to
// search from. Notice i must be box number boxes + i: with 2 boxes before and two notices, they
// are numbers 2 and 3, and the count must end at 4. Order matters, and a notice too many fails as
// much as one missing.
bool DesktopWalk::answerNotices(const Walk& w, size_t boxes, size_t lines) {
    for (size_t i = 0; i < w.notices.size(); ++i) {
        if (!program_.answerBox(QString::fromStdString(w.notices[i]), boxes + i)) {
            ADD_FAILURE() << "no notice " << w.notices[i]
                          << "; shown:" << boxesSince(program_, boxes);
            return false;
        }
    }
    // The activation the notices came with is dealt with, and so is the one back from the last
    // box: only then would a notice that came again be in the journal.
    size_t after = lines;
    // The search starts on the line after the last notice. The index can be dereferenced because
    // the loop above has just answered that very box. Without notices the caller's own position is
    // used.
    if (!w.notices.empty()) after = *program_.journalIndexOfBox(boxes + w.notices.size() - 1) + 1;
    const auto activated = program_.waitForActivation(w.screen, after);
    if (!activated) {
        ADD_FAILURE() << "the screen's activation was not dealt with; shown after the notices:"
                      << boxesSince(program_, boxes + w.notices.size());
        return false;
    }
    // With notices there are two activations to wait for, and the search starts one line past the
    // first so that it is not counted twice.
    if (!w.notices.empty() && !program_.waitForActivation(w.screen, *activated + 1, true)) {
        ADD_FAILURE() << "coming back from the last notice was not dealt with; shown again:"
                      << boxesSince(program_, boxes + w.notices.size());
        return false;
    }
    const size_t shown = boxes + w.notices.size();
    // The EXPECT puts the surplus boxes in the report; the return value tells the caller of the
    // same mismatch.
    EXPECT_EQ(program_.boxes().size(), shown) << "shown again:" << boxesSince(program_, shown);
    return program_.boxes().size() == shown;
}

// ---- By keys

bool DesktopWalk::addRowByKeys(const Window& screen, const NewRow& row) {
    // Adds one record through the Add New dialog by keys alone, and succeeds only when the dialog
    // is gone and the screen has the activation back.
    desktop_.key("alt+a", 5);
    const auto add = desktop_.waitForWindow(QRegularExpression("^Add New Record$"));
    if (!add || !program_.waitActiveInProgram(add->id)) return false;
    // An open drop-down list shows up as a top-level window of its own, active and without a
    // title.
    const auto listOpen = [](const Snapshot& s) {
        for (const Snapshot::Top& x : s.windows)
            if (x.title.isEmpty() && x.active) return true;
        return false;
    };
    for (const NewRow::Choice& choice : row.choices) {
        const QString combo = QString::fromLatin1(choice.list);
        const QString text = QString::fromLatin1(choice.entry);
        if (!program_.tabTo(add->id, combo)) {
            ADD_FAILURE() << "Tab did not reach " << choice.list;
            return false;
        }
        // A choice may bring its own keys in place of typing the entry. They must leave the combo
        // showing the entry with its list closed, so no Enter follows.
        if (choice.keys) {
            desktop_.key(choice.keys, 5);
            if (!program_.waitForSnapshot([&](const Snapshot& s) {
                    const Control* c = s.control(add->id, combo);
                    return c && c->text == text && !listOpen(s);
                })) {
                ADD_FAILURE() << choice.keys << " did not choose \"" << choice.entry << "\" in "
                              << choice.list;
                return false;
            }
            continue;
        }
        desktop_.type(text, 5);
        // A list box of the data (DataCombo) opens its list on the first key typed, a plain
        // list (ComboBox) on the first Space, and the keys typed then find the entry in the
        // list; Enter takes it. A plain list takes a text without a blank as it is typed.
        const auto opens = [&](const Control& c) {
            // So "High School" opens the list of either kind, while "Elementary" opens that of a
            // DataCombo but not of a plain ComboBox.
            return c.className == "forms::DataCombo" || text.contains(' ');
        };
        // The list has to be open before Enter is sent where it will open at all. An Enter that
        // came sooner would go to the dialog, where it means Add Record.
        const auto typed = program_.waitForSnapshot([&](const Snapshot& s) {
            const Control* c = s.control(add->id, combo);
            return c && c->text == text && (!opens(*c) || listOpen(s));
        });
        if (!typed) {
            ADD_FAILURE() << choice.list << " did not take \"" << choice.entry << "\"";
            return false;
        }
        // Where no list opened the entry already stands, and an Enter here would add the record
        // before the other choices are made.
        if (opens(*typed->control(add->id, combo))) {
            desktop_.key("Return", 5);
            // The dialog must be active again with the list gone, or the next Tab, or the final
            // Enter, would still go to the list.
            if (!program_.waitForSnapshot([&](const Snapshot& s) {
                    const Control* c = s.control(add->id, combo);
                    const Snapshot::Top* t = s.window(add->id);
                    return c && c->text == text && t && t->active && !listOpen(s);
                })) {
                ADD_FAILURE() << "Enter did not take \"" << choice.entry << "\" from the list of "
                              << choice.list;
                return false;
            }
        }
    }
    // Enter is Add Record's.
    desktop_.key("Return", 5);
    return waitFor([&] { return !desktop_.exists(add->id); }) &&
           program_.waitActiveInProgram(screen.id);
}

// Picks an answer for the question the focus is on, and returns whether its button ended up
// checked.
bool DesktopWalk::answerQuestion(qulonglong window, const Walk& w, const Control& at) {
    // The walk's answer to this question where the table gives one, else the button Tab reached.
    const auto s = program_.snapshot();
    if (!s) return false;
    const Control* answer = nullptr;
    // An answer counts only if its button is enabled and belongs to the question at hand;
    // w.answers covers the whole screen. If several fit, the last one is taken. answer points into
    // s, which therefore stays alive to the end.
    for (const char* a : w.answers) {
        if (const Control* c = s->control(window, QLatin1String(a));
            c && c->enabled && c->question == at.question)
            answer = c;
    }
    QString on = at.name;
    if (answer && answer->name != at.name) {
        // The arrows go round a question's answers in their tab order.
        for (int i = 0; on != answer->name && i < 10; ++i) {
            const auto moved = program_.keyMovingFocus(window, "Right", on);
            const Control* now = moved ? moved->focused(window) : nullptr;
            if (!now || now->question != at.question) {
                ADD_FAILURE() << "Right from " << on.toStdString() << " left the question of "
                              << at.name.toStdString();
                return false;
            }
            on = now->name;
        }
        if (on != answer->name) {
            ADD_FAILURE() << "the arrows from " << at.name.toStdString() << " do not reach "
                          << answer->name.toStdString();
            return false;
        }
    }
    // Counted before the Space, so that a box the answer brings up is noticed.
    const size_t shown = program_.boxes().size();
    desktop_.key("space", 5);
    const bool picked = program_
                            .waitForSnapshot([&](const Snapshot& x) {
                                const Control* c = x.control(window, on);
                                return c && c->checked == "1";
                            })
                            .has_value();
    EXPECT_TRUE(picked) << "Space did not pick " << on.toStdString();
    // A box shown by the answer fails the test but not this step: the result says only whether the
    // button was picked.
    EXPECT_EQ(program_.boxes().size(), shown) << "the answer showed" << boxesSince(program_, shown);
    return picked;
}

// Walks the screen by Tab and returns its stops in order, answering each question on the way. The
// figures are only assigned here; typeStops types them.
std::vector<DesktopWalk::Stop> DesktopWalk::learnStops(const Window& screen, const Walk& w,
                                                       size_t first) {
    std::vector<Stop> stops;
    auto s = program_.waitForSnapshot(
        [&](const Snapshot& x) { return x.focused(screen.id) != nullptr; });
    // The round normally ends at a control outside the pages or back at a known stop; 400 is the
    // bound if neither comes.
    for (int i = 0; s && i < 400; ++i) {
        const Control* at = s->focused(screen.id);
        if (outsidePages(*at)) break;
        // Names are copied out of the snapshot, since at points into it and s is replaced further
        // down.
        const Stop stop{at->name, at->className, at->decimals, at->question, {}};
        const auto met = std::find_if(stops.begin(), stops.end(),
                                      [&](const Stop& x) { return x.key() == stop.key(); });
        // Coming back to the first stop closes the round. Coming back to a later one means that
        // Tab circles within part of the screen, which is a failure.
        if (met != stops.end()) {
            EXPECT_TRUE(met == stops.begin())
                << "Tab came back to " << at->name.toStdString() << " after "
                << stops.back().name.toStdString() << ", not round to the first stop "
                << stops.front().name.toStdString();
            break;
        }
        stops.push_back(stop);
        QString from = at->name;
        if (stop.isQuestion()) {
            // Picking an answer can move the focus to another button of the same question, so the
            // next Tab has to be measured from there and not from the button first reached.
            if (!answerQuestion(screen.id, w, *at)) break;
            // The answer's button has the focus now.
            s = program_.snapshot();
            if (const Control* now = s ? s->focused(screen.id) : nullptr) from = now->name;
        }
        s = program_.keyMovingFocus(screen.id, "Tab", from);
    }
    if (!s) ADD_FAILURE() << "Tab left the focus nowhere after " << stops.size() << " stops";
    size_t n = first;
    // Only boxes use up a number: with first 0, the stops box, question, box get figureFor(0),
    // nothing and figureFor(1). A question's typed text stays empty.
    for (Stop& stop : stops) {
        if (stop.box()) stop.typed = figureFor(n++, stop.decimals);
    }
    return stops;
}

// For a question any of its buttons will do, because the focus rests on the picked answer and not
// always on the button met first.
bool DesktopWalk::waitForStop(qulonglong window, const Stop& stop) const {
    return program_
        .waitForSnapshot([&](const Snapshot& s) {
            const Control* c = s.focused(window);
            return c && (stop.isQuestion() ? c->question == stop.question : c->name == stop.name);
        })
        .has_value();
}

// Collects what is enabled on all open pages by turning through them once, as a check on
// learnStops that does not depend on Tab.
DesktopWalk::OpenControls DesktopWalk::openControls(qulonglong window) {
    // The pages are the tabs of the window's strip ("*" the current one, "-" a closed one);
    // Ctrl+PgDn turns to the next open one, from the last to the first.
    const auto current = [&](const Snapshot& s) -> std::optional<QString> {
        // Gives the current tab's text without its star, or nothing if the window has no strip.
        const Control* strip = s.control(window, "tabCtl");
        if (!strip) return std::nullopt;
        for (const QString& tab : strip->text.split(QStringLiteral(" | ")))
            if (tab.startsWith('*')) return tab.mid(1);
        return std::nullopt;
    };
    OpenControls open;
    auto s = program_.snapshot();
    if (!s) return open;
    // A window without a strip counts as one page. With the strip "*A | B | -C" the count is 2 and
    // the current page is "A".
    int pages = 1;
    if (const Control* strip = s->control(window, "tabCtl")) {
        pages = 0;
        for (const QString& tab : strip->text.split(QStringLiteral(" | ")))
            if (!tab.startsWith('-') && !tab.startsWith(QLatin1String("*-"))) ++pages;
    }
    const std::optional<QString> first = current(*s);
    for (int page = 0; page < pages; ++page) {
        for (const Control* c : s->controlsOf(window)) {
            if (!c->enabled) continue;
            if (c->decimals >= 0) open.boxes.push_back(c->name);
            if (!c->question.isEmpty()) {
                // Entered once for each button, so a question with three answers stands here three
                // times; expectEveryOpenControlReached folds them into a set.
                open.questions.push_back(c->question);
                open.answers.push_back({c->name, c->checked == "1"});
            }
        }
        // With a single page Ctrl+PgDn would have nowhere to go, and the wait for another tab
        // would fail.
        if (pages == 1) break;
        const std::optional<QString> was = current(*s);
        desktop_.key("ctrl+Next", 5);
        // Compared with the tab before the key, so the next round cannot read the old page a
        // second time.
        s = program_.waitForSnapshot([&](const Snapshot& x) { return current(x) != was; });
        if (!s) {
            ADD_FAILURE() << "Ctrl+PgDn did not turn the page " << was.value_or("?").toStdString();
            return open;
        }
    }
    // The key is pressed once per page, also after the last, so the window should be back on the
    // page it started with.
    if (pages > 1 && current(*s) != first) {
        ADD_FAILURE() << "Ctrl+PgDn from the last of the " << pages
                      << " open pages did not come back to the first";
    }
    return open;
}

// Compares both ways: an open control that Tab misses fails, and so does a stop that is not open
// on any page. open should be read after learnStops, since the walk's answers must be picked by
// then.
void DesktopWalk::expectEveryOpenControlReached(const Walk& w, const std::vector<Stop>& stops,
                                                const OpenControls& open) {
    std::set<QString> boxes, questions;
    for (const Stop& s : stops) {
        if (s.box()) boxes.insert(s.name);
        if (s.isQuestion()) questions.insert(s.question);
        EXPECT_TRUE(s.box() || s.isQuestion())
            << "Tab stops on " << s.name.toStdString() << ", which is neither a box nor a question";
    }
    const auto expectSame = [](const std::set<QString>& reached, const std::vector<QString>& all,
                               const char* what) {
        const std::set<QString> openSet(all.begin(), all.end());
        for (const QString& c : openSet)
            EXPECT_TRUE(reached.count(c))
                << "Tab never reaches the open " << what << " " << c.toStdString();
        for (const QString& c : reached)
            EXPECT_TRUE(openSet.count(c)) << "Tab reaches the " << what << " " << c.toStdString()
                                          << ", which is not open on any page";
    };
    expectSame(boxes, open.boxes, "box");
    expectSame(questions, open.questions, "question");
    // Two empty sets would agree, so a screen with no open box has to fail on its own.
    EXPECT_FALSE(open.boxes.empty()) << "no open box";
    for (const char* answer : w.answers) {
        for (const auto& [button, picked] : open.answers) {
            // Reads as an implication: if the button is the one the walk answers with, it must be
            // picked. Names are compared without regard to case.
            EXPECT_TRUE(button.compare(QLatin1String(answer), Qt::CaseInsensitive) != 0 || picked)
                << "the question answered by " << answer << " was not answered";
        }
    }
}

// to counts stops, not boxes: for box, question, box and a to of 2, one box is returned. A to
// beyond the end takes them all.
std::vector<DesktopWalk::Stop> DesktopWalk::boxesOf(const std::vector<Stop>& stops, size_t to) {
    std::vector<Stop> boxes;
    for (size_t i = 0; i < stops.size() && i < to; ++i) {
        if (stops[i].box()) boxes.push_back(stops[i]);
    }
    return boxes;
}

// Every fifth figure of a box with decimals is over a thousand, to have a comma typed too. For n =
// 4 and 2 decimals that is 1000 + 148 and 52 cents, "1,148.52"; for n = 5 it is "8.65", and for n
// = 5 without decimals "8".
QString DesktopWalk::figureFor(size_t n, int decimals) {
    // A whole-number box counts days or hours: its figures stay within a year's days.
    const int whole = n % 5 == 4 && decimals > 0 ? 1000 + 37 * static_cast<int>(n)
                                                 : 3 + static_cast<int>(n % 300);
    QString text = QString::number(whole);
    if (whole >= 1000) text.insert(text.size() - 3, ',');
    if (decimals > 0) {
        const int cents = static_cast<int>(n * 13 % 100);
        // Padded to two digits before it is cut: n = 8 gives 4 cents, "11.04", where an unpadded 4
        // would have meant 40. A box with one decimal keeps the first digit, and more than two are
        // never typed.
        text += '.' + QString::number(cents).rightJustified(2, '0').left(std::min(decimals, 2));
    }
    return text;
}

// Learns the next count boxes by Tab and goes back to the first by Shift+Tab, so typing can start
// there. count must be at least 1, and a control that is no box ends it with an empty result.
std::vector<DesktopWalk::Stop> DesktopWalk::boxesByTab(qulonglong window, size_t count) {
    std::vector<Stop> boxes;
    auto s =
        program_.waitForSnapshot([&](const Snapshot& x) { return x.focused(window) != nullptr; });
    while (s && boxes.size() < count) {
        const Control* c = s->focused(window);
        if (c->decimals < 0) {
            ADD_FAILURE() << "Tab went from box to " << c->name.toStdString();
            return {};
        }
        boxes.push_back(
            {c->name, c->className, c->decimals, {}, figureFor(boxes.size(), c->decimals)});
        // No Tab after the last box, so the way back starts from it: for three boxes there are two
        // Tabs forward and two Shift+Tabs back.
        if (boxes.size() < count) s = program_.keyMovingFocus(window, "Tab", c->name);
    }
    for (size_t i = boxes.size(); s && i > 1; --i)
        s = program_.keyMovingFocus(window, "shift+Tab", boxes[i - 1].name);
    if (!s || boxes.size() < count || s->focused(window)->name != boxes.front().name) {
        ADD_FAILURE() << "Shift+Tab did not lead back over the " << boxes.size() << " boxes";
        return {};
    }
    return boxes;
}

// Sends the stops from from up to, but not including, to in one run with a Tab between them and
// none after the last, so the focus stays on the last stop. A question adds no text and is just
// tabbed past. tabFirst carries on from a stretch typed before.
void DesktopWalk::typeStops(const std::vector<Stop>& stops, size_t from, size_t to, bool tabFirst) {
    QString text = tabFirst ? QStringLiteral("\t") : QString();
    for (size_t i = from; i < to; ++i) {
        if (i > from) text += '\t';
        text += stops[i].typed;
    }
    desktop_.type(text, 5);
}

void DesktopWalk::typeAllWithASaveBetween(const Walk& w, const std::vector<Stop>& stops,
                                          const std::string& rowKey) {
    // The save comes after the sixth stop, or after the last on a shorter screen.
    const size_t middle = std::min<size_t>(6, stops.size());
    typeStops(stops, 0, middle, false);
    desktop_.key("ctrl+s", 5);
    // Typed right behind Ctrl+S without waiting for the save, so keys reach the screen while it
    // may still be under way. The leading Tab leaves the stop where the first part ended.
    typeStops(stops, middle, stops.size(), true);
    // The save stored what was typed before it.
    const size_t shown = program_.boxes().size();
    ASSERT_TRUE(waitFor([&] { return status(w, "LAST_MODIFIED_DATE") != "<null>"; }))
        << "the save in the middle stored nothing:" << boxesSince(program_, shown);
    // Only the boxes before the save are compared; storing the rest is left to a later save.
    expectStored(w, boxesOf(stops, middle), rowKey);
}

void DesktopWalk::checkPrintAndCloseByKeys(const Window& screen, const Walk& w) {
    if (w.editCheck) checkByKeys(screen, w);
    // An ASSERT in checkByKeys leaves only that method, so the failure has to be looked for here
    // before going on to print.
    if (HasFatalFailure()) return;
    printAndCloseByKeys(screen, w);
}

void DesktopWalk::checkByKeys(const Window& screen, const Walk& w) {
    const size_t shown = program_.boxes().size();
    desktop_.key("ctrl+k", 5);
    std::optional<Window> findings;
    // The check answers either with a window of findings or with a box, and which of the two is
    // not known beforehand.
    ASSERT_TRUE(waitFor([&] {
        findings = windowBeside(screen, w);
        return findings || program_.boxes().size() > shown;
    })) << "Check/Save showed nothing";
    if (findings) {
        ASSERT_TRUE(program_.waitActiveInProgram(findings->id));
        // The report lies within the screen it covers, once the window manager has framed both
        // (each read of a frame takes the window's place and the manager's frame apart).
        QRect over, report;
        // The two frames are read again on each try until the report lies inside. Failing this
        // does not end the method, so the report is still closed below.
        EXPECT_TRUE(waitFor([&] {
            over = desktop_.frameGeometry(screen.id);
            report = desktop_.frameGeometry(findings->id);
            return over.contains(report);
        }))
            << "the edit-check report (" << report.x() << "," << report.y() << " " << report.width()
            << "x" << report.height() << ") does not lie within its screen (" << over.x() << ","
            << over.y() << " " << over.width() << "x" << over.height() << ")";
        desktop_.key("Escape");
        ASSERT_TRUE(waitFor([&] { return !desktop_.exists(findings->id); }));
    } else if (!w.checkRefused.empty()) {
        ASSERT_TRUE(program_.answerBox(QString::fromStdString(w.checkRefused), shown))
            << boxesSince(program_, shown);
        // A refused check must leave no date behind.
        EXPECT_EQ(status(w, "LAST_EDIT_CHECK_DATE"), "<null>");
    } else {
        ASSERT_TRUE(program_.answerBox("The data has passed the edit check process", shown))
            << boxesSince(program_, shown);
    }
    // A check with findings has to be recorded as well as one that passed; only a walk that
    // expects a refusal is left out.
    if (w.checkRefused.empty()) {
        EXPECT_TRUE(waitFor([&] { return status(w, "LAST_EDIT_CHECK_DATE") != "<null>"; }))
            << "Check/Save recorded no check";
    }
    ASSERT_TRUE(program_.waitActiveInProgram(screen.id));
}

void DesktopWalk::printAndCloseByKeys(const Window& screen, const Walk& w) {
    // Counted before the first key, so that a box shown at any point of the printing is found and
    // reported.
    const size_t before = program_.boxes().size();
    desktop_.key("ctrl+p", 5);
    // An empty reportChoice means that the screen prints without asking; otherwise these keys pick
    // the report in the Reports window.
    if (*w.reportChoice) {
        const auto reports = desktop_.waitForWindow(QRegularExpression("^Reports$"));
        ASSERT_TRUE(reports && program_.waitActiveInProgram(reports->id))
            << "no choice of report:" << boxesSince(program_, before);
        desktop_.key(w.reportChoice, 5);
    }
    std::optional<Window> preview;
    // With a preview Ctrl+P is needed twice: the first opens the preview, the second prints from
    // it.
    if (w.preview) {
        ASSERT_TRUE(waitFor([&] { return (preview = windowBeside(screen, w)).has_value(); }))
            << "no print preview:" << boxesSince(program_, before);
        ASSERT_TRUE(program_.waitActiveInProgram(preview->id));
        desktop_.key("ctrl+p", 5);
    }
    // No print system (the test's own): the print is a PDF file, and the box says where.
    const auto told = program_.waitForBox("saved as", before);
    ASSERT_TRUE(told) << "the print said nothing:" << boxesSince(program_, before);
    // The files, each on a line of its own between the first line and the reason's.
    QStringList files = told->text.section('\n', 1).split('\n', Qt::SkipEmptyParts);
    if (!files.isEmpty() && files.back().trimmed().startsWith('(')) files.removeLast();
    // Without a file the loop below would check nothing and pass.
    ASSERT_FALSE(files.isEmpty()) << told->text.toStdString();
    for (const QString& file : files) {
        EXPECT_TRUE(file.trimmed().startsWith(QString::fromStdString(program_.folder().string())));
        QFile pdf(file.trimmed());
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << file.toStdString();
        // A PDF file begins with these five characters, so an empty or foreign file fails here.
        EXPECT_EQ(pdf.read(5), "%PDF-");
    }
    // The box goes first, then the preview, then the screen: each has to hand the activation back
    // before the next key is sent.
    ASSERT_TRUE(program_.answerBox(told->text, before));
    if (preview) {
        ASSERT_TRUE(program_.waitActiveInProgram(preview->id));
        desktop_.key("Escape");
        ASSERT_TRUE(waitFor([&] { return !desktop_.exists(preview->id); }));
    }
    ASSERT_TRUE(program_.waitActiveInProgram(screen.id));

    closeToMainWindow(screen);
}

// Closes the screen and makes sure that the next one can be opened by keys: the main window is the
// only one left, and its screen list is enabled and has the focus.
void DesktopWalk::closeToMainWindow(const Window& screen) {
    desktop_.key("ctrl+e", 5);
    ASSERT_TRUE(waitFor([&] { return !desktop_.exists(screen.id); })) << "Ctrl+E closed nothing";
    ASSERT_TRUE(desktop_.waitActive(main_.id));
    ASSERT_TRUE(program_.waitForSnapshot([&](const Snapshot& s) {
        const Snapshot::Top* t = s.window(main_.id);
        const Control* list = s.control(main_.id, "dgForms");
        return s.windows.size() == 1 && t && t->active && list && list->enabled && list->focus;
    })) << "the main window did not take the keys again on its screen list";
}

// ---- What was stored

std::string DesktopWalk::status(const Walk& w, const std::string& column, int period) const {
    // leaKey supplies the where clause, which is why further conditions are added with "and". No
    // status row gives an empty string, which is not the same as "<null>", a row whose column is
    // unset.
    const auto rows = rwtest::query(
        program_.database(),
        "select " + column + " from LEA_FORMS_STATUS" + leaKey(w, period) +
            " and FORM_NO in (select FORM_NO from OSB_VEMO_FORMS where FORM_NAME = '" + w.table +
            "')");
    return rows.empty() ? std::string() : rows[0][0];
}

std::string DesktopWalk::stored(const Walk& w, const std::string& column, const std::string& rowKey,
                                int period) const {
    const auto rows = rwtest::query(program_.database(),
                                    "select " + column + " from " + w.table + leaKey(w, period) +
                                        (rowKey.empty() ? "" : " and " + rowKey));
    // Exactly one row is wanted. None and several both give an empty string, so a table with many
    // rows per LEA needs a rowKey that singles one out.
    return rows.size() == 1 ? rows[0][0] : std::string();
}

void DesktopWalk::expectStored(const Walk& w, const std::vector<Stop>& boxes,
                               const std::string& rowKey, int period) {
    if (boxes.empty()) return;
    std::string columns;
    for (const Stop& stop : boxes) {
        // The column's name is the box's without its first three characters, so a box "txtDAYS" is
        // read from DAYS.
        columns += (columns.empty() ? "" : ", ") + stop.name.mid(3).toStdString();
    }
    const std::string sql = "select " + columns + " from " + w.table + leaKey(w, period) +
                            (rowKey.empty() ? "" : " and " + rowKey);
    // The figures that differ from what was typed; a save on its way is waited for.
    const auto wrong = [&](rwtest::Rows& rows) {
        rows = rwtest::query(program_.database(), sql);
        std::vector<size_t> out;
        for (size_t i = 0; rows.size() == 1 && i < boxes.size(); ++i) {
            const double typed = QString(boxes[i].typed).remove(QLatin1Char(',')).toDouble();
            const double got = QString::fromStdString(rows[0][i]).toDouble();
            if (std::abs(typed - got) > 1e-9 || rows[0][i] == "<null>") out.push_back(i);
        }
        return out;
    };
    rwtest::Rows rows;
    // The row count is tested after wrong has filled rows; an empty list alone would also be true
    // of a missing row.
    if (waitFor([&] { return wrong(rows).empty() && rows.size() == 1; })) return;
    ASSERT_EQ(rows.size(), 1u) << w.table << " " << rowKey;
    // Read once more after the wait ran out, so the report names the figures as they stand now.
    const std::vector<size_t> differ = wrong(rows);
    for (size_t i : differ) {
        ADD_FAILURE() << boxes[i].name.toStdString() << ": typed " << boxes[i].typed.toStdString()
                      << ", stored " << rows[0][i];
    }
    EXPECT_TRUE(differ.empty()) << differ.size() << " of " << boxes.size() << " figures";
}

// ---- Other windows

bool DesktopWalk::closePreview(const Window& preview, const Window& screen) {
    // Each part runs only if the one before succeeded, so the wait for the screen does not start
    // while the preview is open.
    return program_.clickControl(preview.id, "cmdClose") &&
           waitFor([&] { return !desktop_.exists(preview.id); }) &&
           program_.waitActiveInProgram(screen.id);
}

// The mouse counterpart of printAndCloseByKeys, for walks with a preview and a single file. It
// closes only the preview; the screen stays open.
void DesktopWalk::printAndClose(const Window& screen, const Walk& w) {
    desktop_.key("ctrl+p");
    std::optional<Window> preview;
    ASSERT_TRUE(waitFor([&] { return (preview = windowBeside(screen, w)).has_value(); }))
        << "no print preview";
    const size_t shown = program_.boxes().size();
    ASSERT_TRUE(program_.clickControl(preview->id, "cmdPrint"));
    const auto told = program_.waitForBox("The report was saved as", shown);
    ASSERT_TRUE(told);
    // The second line of the box holds the path.
    const QString file = told->text.section('\n', 1, 1).trimmed();
    EXPECT_TRUE(file.startsWith(QString::fromStdString(program_.folder().string())));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << file.toStdString();
    EXPECT_EQ(pdf.read(5), "%PDF-");
    // The box is answered before the preview is closed, as it stands in front of it.
    ASSERT_TRUE(program_.answerBox("The report was saved as", shown));
    ASSERT_TRUE(closePreview(*preview, screen));
}

// Without the environment variable nothing is written, so shots can be asked for at any point of a
// walk at no cost. Shots of the same name go to the same file.
void DesktopWalk::shot(const std::string& name, qulonglong window) {
    const QString shots = qEnvironmentVariable("ROLLWERK_GUI_SHOTS");
    if (shots.isEmpty()) return;
    desktop_.screenshot(shots + "/" + QString::fromStdString(name) + ".png", window);
}

}  // namespace gui
