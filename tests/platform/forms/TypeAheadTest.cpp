// What becomes of keys typed ahead, row by row of the table in forms/focus/TypeAhead.h: a clerk at
// an opener window clicks a button whose command opens a window and types on at once, before and
// while that window loads, the keys given as the window system gives them (WindowSystemKeys).
// Each row says what the command does and where each key must end, and how many beeps the keys
// dropped give.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>

#include "forms/Application.h"
#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/NumBox.h"
#include "forms/QtPresenter.h"
#include "forms/Screen.h"
#include "forms/focus/TypeAhead.h"
#include "support/Wait.h"
#include "support/WindowSystemKeys.h"
#include "vb/ErrorHandler.h"

using namespace forms;

namespace {

// The toolkit's dialogs and beeps, the beeps counted.
class CountingPresenter : public QtPresenter {
  public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// A window with one box, a Close button and a button "&Next" (Alt+N) that runs `next`.
class BoxForm : public Form {
  public:
    BoxForm() {
        box = new NumBox(this);
        box->Move(120, 120, 1200, 300);
        auto* close = new CommandButton(this);
        close->setCaption(QStringLiteral("Close"));
        close->Move(120, 600, 900, 300);
        close->setFocusPolicy(Qt::NoFocus);
        connect(close, &CommandButton::Click, this, [this] { Unload(); });
        auto* nextButton = new CommandButton(this);
        nextButton->setCaption(QStringLiteral("&Next"));
        nextButton->Move(1200, 600, 900, 300);
        nextButton->setFocusPolicy(Qt::NoFocus);
        connect(nextButton, &CommandButton::Click, this, [this] {
            if (next) next();
        });
        resize(200, 120);
    }
    std::function<void(BoxForm&)> load;
    std::function<void()> next;
    NumBox* box;

  protected:
    void Form_Load() override {
        if (load) load(*this);
    }
};

// The window system gives `w` its focus once the toolkit has activated it.
bool activeNow(QWidget* w) {
    return rwtest::waitFor([w] {
        return QApplication::activeWindow() == w &&
               QGuiApplication::focusWindow() == w->windowHandle();
    });
}

bool activate(QWidget* w) {
    w->show();
    w->activateWindow();
    return activeNow(w);
}

// The active window once it is a message box; nullptr when none comes.
QMessageBox* waitForBox() {
    QMessageBox* box = nullptr;
    rwtest::waitFor([&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
        return box && QGuiApplication::focusWindow() == box->windowHandle();
    });
    return box;
}

struct Outcome {
    QString opener;     // the opener's box
    QString opened;     // the opened window's box
    int boxAnswer = 0;  // what a box the command showed answered (0: none showed)
    int beeps = 0;
    QString inner{};  // the box of a window over the opened one
};

struct Fixture {
    CountingPresenter presenter;
    PresenterScope scope{presenter};
    // An error a command lets out is answered Ignore at the event boundary.
    vb::ScopedErrorHandler ignore{
        [](const vb::Err&, std::string_view, std::string_view) { return vb::ErrAction::Ignore; }};
    // The window system's clock stands until a row moves it on.
    rwtest::WindowSystemKeys keys{rwtest::WindowSystemKeys::Driven};
    BoxForm opener;
    BoxForm opened;
    BoxForm inner;
    Outcome out;
    // Typed while the window opens: the window system gives them to the window it has focused.
    void typeAhead(const char* text) { keys.type(opener, text); }
    // A box answered by `key` typed to it once it takes the keys that answer it.
    int box(const QString& text, int buttons, Qt::Key key) {
        QTimer::singleShot(0, [this, key] {
            if (QMessageBox* b = waitForBox()) {
                keys.advance(focus::kBoxReadyMs);
                keys.key(*b, key);
            }
        });
        return MsgBox(text, buttons);
    }
    // The inner window shown modally over the opened one, `text` typed to it once it is active.
    void innerShown(const char* text) {
        QTimer::singleShot(0, [this, text] {
            if (!activeNow(&inner)) return;
            keys.type(inner, text);
            // Given again, after the keys held before them that wait for another window.
            rwtest::waitFor([this, text] { return inner.box->text() == text; });
            out.inner = inner.box->text();
            inner.Unload();
        });
        inner.Show(vbModal);
    }
    // The inner window shown modally over the opened one, which takes what was typed ahead for
    // it: closed once its box reads `text`.
    void innerTakes(const char* text) {
        QTimer::singleShot(0, [this, text] {
            rwtest::waitFor([this, text] { return inner.box->text() == text; });
            out.inner = inner.box->text();
            inner.Unload();
        });
        inner.Show(vbModal);
    }
    // The opened window shown, refused by the window manager, which leaves the activation on the
    // opener (`marked`: marking it as demanding attention), while its load types ahead.
    void refusedWhileTyping(bool marked) {
        keys.decline(opened, opener, marked);
        opened.load = [this](BoxForm&) { typeAhead("12"); };
        opened.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened));
        ASSERT_TRUE(rwtest::waitFor([this] { return QApplication::activeWindow() == &opener; }));
    }
};

struct Row {
    const char* name;
    // What the button's click does: it opens the window, whose load may type ahead.
    std::function<void(Fixture&)> command;
    // Keys typed once the command is done and the opener is active again (nothing when empty).
    const char* after;
    Outcome expected;
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // coming, then ready: the keys typed while it loads are given to it once it has the focus.
        {"AWindowBeingOpenedTakesTheKeysTypedDuringItsLoad",
         [](Fixture& f) {
             f.opened.load = [&f](BoxForm&) { f.typeAhead("12"); };
             f.opened.Show();
         },
         "",
         {"", "12", 0, 0}},
        // never: the load unloads it; what waited is dropped with one beep and the keys typed
        // then reach the opener at once.
        {"AKeyForAWindowThatNeverComesIsDroppedAndTheNextKeysGoOn",
         [](Fixture& f) {
             f.opened.load = [&f](BoxForm& w) {
                 f.typeAhead("56");
                 w.Unload();
             };
             f.opened.Show();
         },
         "7",
         {"7", "", 0, 1}},
        // never, too: its load fails (the error answered Ignore); what waited for it is dropped
        // with one beep and the keys typed to the opener after go on.
        {"KeysTypedToTheOpenerGoOnAfterTheLoadOfTheWindowOpenedFails",
         [](Fixture& f) {
             f.opened.load = [&f](BoxForm&) {
                 f.typeAhead("5");
                 throw vb::Err(5, "Invalid procedure call");
             };
             f.opened.Show();
         },
         "7",
         {"7", "", 0, 1}},
        // The window came and had the focus with no key typed meanwhile, and the clerk went
        // back to the opener: what is typed to the opener a moment later (by the window system's
        // clock) is the opener's; what is struck as the focus comes back was struck for the
        // window opened, and is dropped with one beep.
        {"KeysTypedToTheOpenerAfterTheOpenedWindowCameAndWasLeftReachTheOpener",
         [](Fixture& f) {
             f.opened.Show();
             ASSERT_TRUE(activeNow(&f.opened));
             ASSERT_TRUE(activate(&f.opener));
             f.keys.advance(focus::kKeptForItMs);
         },
         "7",
         {"7", "", 0, 0}},
        {"KeysStruckAsTheFocusComesBackFromTheOpenedWindowAreDropped",
         [](Fixture& f) {
             f.opened.Show();
             ASSERT_TRUE(activeNow(&f.opened));
             ASSERT_TRUE(activate(&f.opener));
             f.keys.advance(focus::kKeptForItMs - 1);
         },
         "7",
         {"", "", 0, 1}},
        // Left for the opener, then clicked by the clerk, the window opened has the focus, and the
        // window manager gives it back to the opener a moment later: what is struck then was
        // struck for that window, and is dropped with one beep; the clerk's keys a moment later
        // reach the opener.
        {"KeysStruckAsTheFocusIsTakenFromTheWindowTheClerkClickedAreDropped",
         [](Fixture& f) {
             f.opened.Show();
             ASSERT_TRUE(activeNow(&f.opened));
             ASSERT_TRUE(activate(&f.opener));
             f.keys.advance(focus::kRefusedAfterMs);
             focus::clicked(&f.opened, f.keys.now());
             ASSERT_TRUE(activate(&f.opened));
             ASSERT_TRUE(activate(&f.opener));
             f.typeAhead("34");
             QApplication::processEvents();
             f.keys.advance(focus::kKeptForItMs);
         },
         "7",
         {"7", "", 0, 1}},
        // The clerk's click on the opener is the clerk's own move: the keys struck at once reach
        // it.
        {"KeysStruckRightAfterTheClerksClickOnTheOpenerReachIt",
         [](Fixture& f) {
             f.opened.Show();
             ASSERT_TRUE(activeNow(&f.opened));
             focus::clicked(&f.opener, f.keys.now());
             ASSERT_TRUE(activate(&f.opener));
         },
         "7",
         {"7", "", 0, 0}},
        // left: shown, busy, and the clerk goes back to the opener before it had them.
        {"KeysForAWindowTheClerkLeftAreDropped",
         [](Fixture& f) {
             f.opened.load = [&f](BoxForm&) { f.typeAhead("34"); };
             f.opened.Show();
             f.opened.setEnabled(false);
             ASSERT_TRUE(activate(&f.opener));
             f.opened.setEnabled(true);
         },
         "",
         {"", "", 0, 1}},
        // covered: shown and busy, and a window its keys did not open comes over it; that window
        // takes the keys typed to it.
        {"KeysForAWindowAnotherWindowCoversAreDroppedAndItTakesItsOwn",
         [](Fixture& f) {
             f.opened.load = [&f](BoxForm&) { f.typeAhead("34"); };
             f.opened.Show();
             f.opened.setEnabled(false);
             f.innerShown("5");
             f.opened.setEnabled(true);
         },
         "",
         {"", "", 0, 1, "5"}},
        // refused: shown, and the window manager leaves the activation on the opener, marking the
        // window as demanding attention: the keys typed while it loaded were typed for it, and
        // are dropped with one beep, never given to the opener.
        {"KeysForAWindowTheWindowManagerMarksAsDemandingAttentionAreDropped",
         [](Fixture& f) { f.refusedWhileTyping(true); },
         "",
         {"", "", 0, 1}},
        // refused: shown and left without the focus, unmarked: they wait two seconds of the
        // window system's clock after it was mapped, not one moment less, and are then dropped
        // with one beep, never given to the opener.
        {"KeysForAWindowLeftWithoutTheFocusAreDroppedTwoSecondsAfterItShowed",
         [](Fixture& f) {
             f.refusedWhileTyping(false);
             f.keys.advance(focus::kRefusedAfterMs - 1);
             QApplication::processEvents();
             EXPECT_EQ(heldKeyCount(), 4) << "the keys did not wait for the window";
             f.keys.advance(1);
         },
         "",
         {"", "", 0, 1}},
        // refused, by the window system's times: the two seconds run from its map, not from
        // when the toolkit first saw it exposed (a window mapped beneath another never is).
        {"KeysForAWindowLeftWithoutTheFocusAreDroppedTwoSecondsAfterItsMap",
         [](Fixture& f) {
             f.refusedWhileTyping(false);
             f.keys.mapAt(f.opened, f.keys.now() - 1500);
             f.keys.advance(focus::kRefusedAfterMs - 1500 - 1);
             QApplication::processEvents();
             EXPECT_EQ(heldKeyCount(), 4) << "the keys did not wait for the window";
             f.keys.advance(1);
         },
         "",
         {"", "", 0, 1}},
        // refused, never mapped (a window manager that keeps it unmapped): the two seconds run
        // from the window system's time of the program's show of it.
        {"KeysForAWindowNeverMappedAreDroppedTwoSecondsAfterItsShow",
         [](Fixture& f) {
             f.refusedWhileTyping(false);
             f.keys.mapAt(f.opened, 0);
             f.keys.advance(focus::kRefusedAfterMs - 1);
             QApplication::processEvents();
             EXPECT_EQ(heldKeyCount(), 4) << "the keys did not wait for the window";
             f.keys.advance(1);
         },
         "",
         {"", "", 0, 1}},
        // A key given again whose echo never comes (the window's id gone at the window system)
        // is dropped with one beep, and the next keys go on.
        {"AKeyGivenAgainThatNeverComesBackIsDroppedAndTheNextGoOn",
         [](Fixture& f) {
             f.opened.load = [&f](BoxForm&) {
                 f.keys.loseNextEcho();
                 f.typeAhead("123");
             };
             f.opened.Show();
         },
         "",
         {"", "23", 0, 1}},
        // Two windows opened one after another by the keys: what is typed after the key that
        // opens the second (a button's access key, clicked a moment later) is the second's, what
        // was typed before it the first's.
        {"KeysTypedAfterTheKeyThatOpensASecondWindowReachTheSecond",
         [](Fixture& f) {
             f.opened.next = [&f] { f.innerTakes("56"); };
             f.opened.load = [&f](BoxForm&) {
                 f.typeAhead("4");
                 f.keys.key(f.opener, Qt::Key_N, Qt::AltModifier);
                 f.typeAhead("56");
             };
             f.opened.Show();
         },
         "",
         {"", "4", 0, 0, "56"}},
        // gone: a modal window whose own key closes it (Escape, its Close); the key typed after
        // that one is for the window that follows it.
        {"KeysTypedAfterTheKeyThatClosesAWindowGoToTheWindowThatFollows",
         [](Fixture& f) {
             f.opened.load = [&f](BoxForm&) {
                 f.typeAhead("8");
                 f.keys.key(f.opener, Qt::Key_Escape);
                 f.typeAhead("9");
             };
             f.opened.Show(vbModal);
         },
         "",
         {"9", "8", 0, 0}},
        // A box the load raises (a notice during a load) takes none of what was typed ahead; it
        // is dropped with one beep, and the box is answered by the key typed to it after it shows.
        {"ABoxShownDuringALoadDropsWhatWasTypedAheadAndTakesOnlyKeysTypedToIt",
         [](Fixture& f) {
             f.opened.load = [&f](BoxForm&) {
                 f.typeAhead("12");
                 f.out.boxAnswer = f.box(QStringLiteral("Add a new record?"), vbYesNo, Qt::Key_N);
             };
             f.opened.Show();
         },
         "",
         {"", "", vbNo, 1}},
        // A box over the next window: keys typed while the notice of a busy spell is up wait for
        // the window after it, and a box that shows meanwhile drops them.
        {"ABoxOverTheNextWindowDropsWhatWaitsForIt",
         [](Fixture& f) {
             Form notice;
             notice.setAttribute(Qt::WA_ShowWithoutActivating);
             notice.setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
             notice.show();
             f.typeAhead("6");
             f.out.boxAnswer = f.box(QStringLiteral("Replace the file?"), vbYesNo, Qt::Key_N);
             notice.hide();
         },
         "",
         {"", "", vbNo, 1}},
        // A window shown during a load takes the keys typed to it at once, while what was typed
        // ahead waits for the window being loaded.
        {"AWindowShownDuringALoadTakesItsOwnKeysAndTheLoadedWindowWhatWasTypedAhead",
         [](Fixture& f) {
             f.opened.load = [&f](BoxForm&) {
                 f.typeAhead("34");
                 f.innerShown("5");
             };
             f.opened.Show();
         },
         "",
         {"", "34", 0, 0, "5"}},
    };
    return table;
}

}  // namespace

class TypeAhead : public ::testing::TestWithParam<size_t> {};

TEST_P(TypeAhead, KeysTypedAheadReachTheirOwnerOrAreDroppedWithABeep) {
    const Row& row = rows().at(GetParam());
    Fixture f;
    f.opener.setName(QStringLiteral("opener"));
    f.opened.setName(QStringLiteral("opened"));
    f.inner.setName(QStringLiteral("inner"));
    auto* button = new CommandButton(&f.opener);
    button->setCaption(QStringLiteral("&Open"));
    button->Move(1500, 120, 900, 300);
    // The opener's box keeps the focus: the keys that come back to the opener land there.
    button->setFocusPolicy(Qt::NoFocus);
    bool done = false;
    QObject::connect(button, &CommandButton::Click, [&] {
        // Done also where the command's error leaves the click.
        const auto ended = qScopeGuard([&] { done = true; });
        row.command(f);
    });
    ASSERT_TRUE(activate(&f.opener));
    f.opener.box->SetFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(rwtest::waitFor([&] { return done; }));
    // The window system's part: with the window opened gone, its opener has the focus again.
    if (!f.opened.isVisible()) {
        ASSERT_TRUE(activate(&f.opener));
    }
    if (*row.after) {
        ASSERT_TRUE(activate(&f.opener));
        f.typeAhead(row.after);
    }
    EXPECT_TRUE(rwtest::waitFor([] { return heldKeyCount() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(f.opener.box->text(), row.expected.opener);
    EXPECT_EQ(f.opened.box->text(), row.expected.opened);
    EXPECT_EQ(f.out.boxAnswer, row.expected.boxAnswer);
    EXPECT_EQ(f.presenter.beeps, row.expected.beeps);
    EXPECT_EQ(f.out.inner, row.expected.inner);
    f.opened.hide();
}

INSTANTIATE_TEST_SUITE_P(Table, TypeAhead, ::testing::Range<size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(rows().at(info.param).name);
                         });

namespace {

struct Window {
    CountingPresenter presenter;
    PresenterScope scope{presenter};
    rwtest::WindowSystemKeys keys{rwtest::WindowSystemKeys::Driven};
    BoxForm form;
};

}  // namespace

// Keys typed to a window beneath a box were typed before the box showed: dropped, one beep for
// the box however many; Return struck on the box before it could be read (the window system's
// clock a moment short of it) is refused too (one beep), and answers it once the box takes keys.
TEST(TypeAheadBox, KeysBeforeABoxCouldBeReadAreDroppedWithOneBeepAndReturnAnswersItAMomentLater) {
    Window w;
    ASSERT_TRUE(activate(&w.form));
    w.form.box->SetFocus();
    int answer = 0;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = waitForBox();
        ASSERT_TRUE(box);
        w.keys.type(w.form, "12");
        w.keys.advance(focus::kBoxReadyMs - 1);
        w.keys.key(*box, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(box->isVisible()) << "the Return struck at once answered the box";
        EXPECT_EQ(w.presenter.beeps, 1);
        EXPECT_FALSE(focus::boxTakesKeys(box));
        w.keys.advance(1);
        EXPECT_TRUE(focus::boxTakesKeys(box));
        w.keys.key(*box, Qt::Key_Return);
    });
    answer = MsgBox(QStringLiteral("Invalid date provided"), vbOKOnly);
    EXPECT_EQ(answer, vbOK);
    EXPECT_EQ(w.form.box->text(), "");
    EXPECT_EQ(w.presenter.beeps, 1);
}

// The box's guard on the window system's times, by the time each key carries: a key that answers
// the box (Return, Enter, Space, Escape, an arrow that moves its choice, a button's letter with
// Alt or without, which a message box takes as its click) struck after the box's map but before it
// could be read, and read when the window system's clock is 300 ms past the map, or struck before
// the box mapped and held by the toolkit (as through a pass of events that takes no input) until
// the clock is past kBoxReadyMs of the map, is refused (one beep); the same key struck kBoxReadyMs
// after the map answers the box (an arrow moves the choice, and Return then answers that).
TEST(TypeAheadBox, AKeyStruckBeforeTheBoxCouldBeReadIsRefusedHoweverLateItIsRead) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        qint64 struck;        // after the map (ms)
        bool toolkitHoldsIt;  // the toolkit delivers it once the clock is past the box's moment
        const char* text;
        int buttons;
        int answer;
        Qt::Key then = Qt::Key_unknown;  // struck after it to answer the box (none: it answers)
    };
    // "Save Data?": Yes (the default, with the focus), No, Cancel.
    const char* const save = "Do you want to save the data?";
    const int ync = vbYesNoCancel | vbQuestion;
    const Case cases[] = {
        {"a Return read late", Qt::Key_Return, Qt::NoModifier, 50, false, "Invalid date provided",
         vbOKOnly, vbOK},
        {"a Return struck before the map, delivered late", Qt::Key_Return, Qt::NoModifier, -10,
         true, "Invalid date provided", vbOKOnly, vbOK},
        {"an access key struck before the map, delivered late", Qt::Key_N, Qt::AltModifier, -10,
         true, "Replace the file?", vbYesNo, vbNo},
        {"an access key struck just after the map", Qt::Key_N, Qt::AltModifier, 14, false,
         "Replace the file?", vbYesNo, vbNo},
        {"a letter struck before the map, delivered late", Qt::Key_N, Qt::NoModifier, -10, true,
         save, ync, vbNo},
        // Each key that answers "Save Data?", struck 14 ms after its map.
        {"Return", Qt::Key_Return, Qt::NoModifier, 14, false, save, ync, vbYes},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, 14, false, save, ync, vbYes},
        {"Space", Qt::Key_Space, Qt::NoModifier, 14, false, save, ync, vbYes},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, 14, false, save, ync, vbCancel},
        {"Right", Qt::Key_Right, Qt::NoModifier, 14, false, save, ync, vbNo, Qt::Key_Return},
        {"Left", Qt::Key_Left, Qt::NoModifier, 14, false, save, ync, vbCancel, Qt::Key_Return},
        {"Down", Qt::Key_Down, Qt::NoModifier, 14, false, save, ync, vbNo, Qt::Key_Return},
        {"Up", Qt::Key_Up, Qt::NoModifier, 14, false, save, ync, vbCancel, Qt::Key_Return},
        {"Y", Qt::Key_Y, Qt::NoModifier, 14, false, save, ync, vbYes},
        {"Alt+Y", Qt::Key_Y, Qt::AltModifier, 14, false, save, ync, vbYes},
        {"N", Qt::Key_N, Qt::NoModifier, 14, false, save, ync, vbNo},
        {"Shift+N", Qt::Key_N, Qt::ShiftModifier, 14, false, save, ync, vbNo},
        {"C", Qt::Key_C, Qt::NoModifier, 14, false, save, ync, vbCancel},
        {"Alt+C", Qt::Key_C, Qt::AltModifier, 14, false, save, ync, vbCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        ASSERT_TRUE(activate(&w.form));
        QTimer::singleShot(0, [&] {
            QMessageBox* box = waitForBox();
            ASSERT_TRUE(box);
            QWidget* choice = box->focusWidget();
            const qint64 mapped = w.keys.now();
            w.keys.holdDeliveries(c.toolkitHoldsIt);
            w.keys.advance(300);
            w.keys.keyAt(*box, c.key, mapped + c.struck, c.modifiers);
            // The queue's own turns pass while the toolkit holds the key.
            for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
            w.keys.holdDeliveries(false);
            QApplication::processEvents();
            EXPECT_TRUE(box->isVisible()) << "a key struck before its moment answered the box";
            EXPECT_EQ(box->focusWidget(), choice) << "a key struck before its moment moved it";
            EXPECT_EQ(w.presenter.beeps, 1);
            w.keys.keyAt(*box, c.key, mapped + focus::kBoxReadyMs, c.modifiers);
            if (c.then != Qt::Key_unknown) w.keys.key(*box, c.then);
            if (!rwtest::waitFor([&] { return !box->isVisible(); })) {
                ADD_FAILURE() << "the key struck in its moment did not answer the box";
                box->reject();
            }
        });
        EXPECT_EQ(MsgBox(QString::fromLatin1(c.text), c.buttons), c.answer);
        EXPECT_EQ(w.presenter.beeps, 1);
    }
}

// A key given again is judged again as it comes back: one whose window was deleted meanwhile, or
// that a box came over (it was typed before the box showed), is dropped with one beep, and the
// queue goes on; one whose window was hidden meanwhile is the next window's.
TEST(TypeAheadEcho, AKeyIsJudgedAgainByWhatBecameOfItsWindowBeforeItCameBack) {
    {
        SCOPED_TRACE("deleted");
        Window w;
        auto* form = new BoxForm;
        ASSERT_TRUE(activate(form));
        form->box->SetFocus();
        form->setEnabled(false);
        w.keys.type(*form, "1");
        w.keys.beforeNextEcho([](QWidget& window) { delete &window; });
        form->setEnabled(true);
        ASSERT_TRUE(rwtest::waitFor([&] { return w.presenter.beeps > 0; }))
            << "the key was lost without a beep";
        // Its release goes on to the window that is active next.
        ASSERT_TRUE(activate(&w.form));
        EXPECT_TRUE(rwtest::waitFor([] { return heldKeyCount() == 0; }));
        EXPECT_EQ(w.presenter.beeps, 1);
    }
    {
        SCOPED_TRACE("covered");
        Window w;
        ASSERT_TRUE(activate(&w.form));
        w.form.box->SetFocus();
        w.form.setEnabled(false);
        w.keys.type(w.form, "1");
        int answer = 0;
        w.keys.beforeNextEcho([&](QWidget&) {
            QTimer::singleShot(0, [&] {
                QMessageBox* box = waitForBox();
                ASSERT_TRUE(box);
                w.keys.advance(focus::kBoxReadyMs);
                w.keys.key(*box, Qt::Key_Return);
            });
            answer = MsgBox(QStringLiteral("Invalid date provided"), vbOKOnly);
        });
        w.form.setEnabled(true);
        ASSERT_TRUE(rwtest::waitFor([&] { return answer != 0; }));
        // This platform took the activation away with the box; a desktop gives it back.
        ASSERT_TRUE(activate(&w.form));
        EXPECT_TRUE(rwtest::waitFor([] { return heldKeyCount() == 0; }));
        EXPECT_EQ(answer, vbOK);
        EXPECT_EQ(w.form.box->text(), "");
        EXPECT_EQ(w.presenter.beeps, 1) << "the key typed before the box was lost without a beep";
    }
    {
        SCOPED_TRACE("hidden");
        Window w;
        ASSERT_TRUE(activate(&w.form));
        w.form.box->SetFocus();
        BoxForm other;
        ASSERT_TRUE(activate(&other));
        other.box->SetFocus();
        other.setEnabled(false);
        w.keys.type(other, "1");
        w.keys.beforeNextEcho([](QWidget& window) { window.hide(); });
        other.setEnabled(true);
        ASSERT_TRUE(rwtest::waitFor([&] { return !other.isVisible(); }));
        ASSERT_TRUE(activate(&w.form));
        EXPECT_TRUE(rwtest::waitFor([] { return heldKeyCount() == 0; }));
        EXPECT_EQ(other.box->text(), "");
        EXPECT_EQ(w.form.box->text(), "1") << "the key did not go on to the window active next";
        EXPECT_EQ(w.presenter.beeps, 0);
    }
}

// Keys typed to a window busy in a spell of its own (disabled), or while the notice of a spell
// is up, reach the window once the spell is over, and not while the command's last steps let
// events through without input (DoEvents): given again then, the window system's echo of a key
// would wait behind the pass, and the key be taken for lost.
TEST(TypeAheadSpell, KeysTypedDuringABusySpellOrItsNoticeReachTheWindowAfterIt) {
    Window w;
    ASSERT_TRUE(activate(&w.form));
    w.form.box->SetFocus();
    w.form.setEnabled(false);
    w.keys.type(w.form, "12");
    QApplication::processEvents();
    EXPECT_EQ(w.form.box->text(), "");
    w.form.setEnabled(true);
    for (int pass = 0; pass < 3; ++pass) DoEvents();
    EXPECT_EQ(w.form.box->text(), "") << "a key was given again inside the passes";
    ASSERT_TRUE(rwtest::waitFor([] { return heldKeyCount() == 0; }));
    EXPECT_EQ(w.form.box->text(), "12");

    Form notice;
    notice.setAttribute(Qt::WA_ShowWithoutActivating);
    notice.setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    notice.show();
    w.keys.type(w.form, "3");
    QApplication::processEvents();
    EXPECT_EQ(w.form.box->text(), "12");
    notice.hide();
    // This platform took the activation away with the notice; a desktop leaves it.
    ASSERT_TRUE(activate(&w.form));
    ASSERT_TRUE(rwtest::waitFor([] { return heldKeyCount() == 0; }));
    EXPECT_EQ(w.form.box->text(), "123");
    EXPECT_EQ(w.presenter.beeps, 0);
}

// The same through the program's one nested wait without input, however it ends: keys held for
// a window are not given again inside it (their echo would wait behind it, and the key be taken
// for lost), and reach the window once it is over, with no beep.
TEST(TypeAheadSpell, KeysHeldForAWindowWaitThroughTheProgramsNestedWait) {
    struct Wait {
        const char* name;
        std::function<void()> run;
    };
    const Wait waits[] = {
        {"a bounded wait", [] { waitWithoutInput(50); }},
        {"a wait for an answer",
         [] {
             bool answered = false;
             QTimer::singleShot(50, [&] { answered = true; });
             waitWithoutInput(-1, [&] { return answered; });
         }},
    };
    for (const Wait& wait : waits) {
        SCOPED_TRACE(wait.name);
        Window w;
        ASSERT_TRUE(activate(&w.form));
        w.form.box->SetFocus();
        w.form.setEnabled(false);
        w.keys.type(w.form, "12");
        QApplication::processEvents();
        w.form.setEnabled(true);
        wait.run();
        EXPECT_EQ(w.form.box->text(), "") << "a key was given again inside the wait";
        ASSERT_TRUE(rwtest::waitFor([] { return heldKeyCount() == 0; }));
        EXPECT_EQ(w.form.box->text(), "12");
        EXPECT_EQ(w.presenter.beeps, 0);
    }
}

// A key given again and still on its way back when the program's nested wait without input
// begins (the window system's echo of it waits behind the wait, the answer sent after it does not)
// is not lost: it goes back to the queue, judged as any key held, and reaches its window once the
// wait is over, in its place among the keys, with no beep.
TEST(TypeAheadSpell, AKeyOnItsWayBackWhenTheNestedWaitBeginsReachesItsWindowAfterIt) {
    Window w;
    ASSERT_TRUE(activate(&w.form));
    w.form.box->SetFocus();
    w.form.setEnabled(false);
    w.keys.type(w.form, "12");
    QApplication::processEvents();
    bool waited = false;
    w.keys.passWhileNextKeyInFlight([&] {
        waitWithoutInput(50);
        waited = true;
    });
    w.form.setEnabled(true);
    ASSERT_TRUE(rwtest::waitFor([&] { return waited && heldKeyCount() == 0; }));
    EXPECT_EQ(w.form.box->text(), "12");
    EXPECT_EQ(w.presenter.beeps, 0) << "the key on its way back was taken for lost";
}

// A key typed to a busy window, or under a notice, stays that window's: the clerk going to another
// window drops it with one beep, never giving it there; the window closing hands it to the window
// that has the focus after it, as a key typed after a command that closes a window goes.
TEST(TypeAheadBusy, AKeyTypedToABusyWindowIsItsOwnTillItClosesAndDroppedIfTheClerkLeavesIt) {
    struct Case {
        const char* name;
        bool notice;    // typed under a notice, the window not busy
        bool closes;    // the window closes; else the clerk goes to the other one
        QString other;  // what the other window's box holds after
        int beeps;
    };
    const Case cases[] = {
        {"busy, left", false, false, "", 1},
        {"under a notice, left", true, false, "", 1},
        {"busy, closed", false, true, "1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        BoxForm other;
        ASSERT_TRUE(activate(&other));
        other.box->SetFocus();
        ASSERT_TRUE(activate(&w.form));
        w.form.box->SetFocus();
        Form notice;
        notice.setAttribute(Qt::WA_ShowWithoutActivating);
        notice.setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
        if (c.notice) {
            notice.show();
        } else {
            w.form.setEnabled(false);
        }
        w.keys.type(w.form, "1");
        QApplication::processEvents();
        if (c.closes) {
            w.form.hide();
        } else {
            ASSERT_TRUE(activate(&other));
        }
        w.form.setEnabled(true);
        notice.hide();
        ASSERT_TRUE(activate(&other));
        EXPECT_TRUE(rwtest::waitFor([] { return heldKeyCount() == 0; }));
        QApplication::processEvents();
        EXPECT_EQ(other.box->text(), c.other);
        EXPECT_EQ(w.form.box->text(), "");
        EXPECT_EQ(w.presenter.beeps, c.beeps);
    }
}

// A window the program shows while a wait's notice is up asks the clerk (a print run's choice of
// report): the notice steps aside while it is up, what was typed during the wait is dropped with
// one beep, the keys typed to it once it shows are its own, and the notice comes back after it,
// the wait going on.
TEST(TypeAheadWait, AWindowThatAsksDuringAWaitTakesOnlyItsOwnKeysAndTheNoticeStepsAsideForIt) {
    Window w;
    ASSERT_TRUE(activate(&w.form));
    w.form.box->SetFocus();
    Form notice;
    notice.setAttribute(Qt::WA_ShowWithoutActivating);
    notice.setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    notice.Load();
    notice.show();
    w.keys.type(w.form, "3");
    QApplication::processEvents();
    BoxForm asks;
    bool uncovered = false;
    QTimer::singleShot(0, [&] {
        if (!activeNow(&asks)) {
            asks.Unload();
            return;
        }
        uncovered = !notice.isVisible();
        w.keys.type(asks, "45");
        rwtest::waitFor([&] { return asks.box->text() == "45"; });
        asks.Unload();
    });
    asks.Show(vbModal);
    EXPECT_TRUE(uncovered) << "the notice stood over the window that asks";
    EXPECT_EQ(asks.box->text(), "45");
    EXPECT_TRUE(rwtest::waitFor([&] { return notice.isVisible(); }))
        << "the notice did not come back once the window had closed";
    EXPECT_EQ(w.form.box->text(), "") << "a key typed during the wait reached the window beneath";
    EXPECT_EQ(w.presenter.beeps, 1);
}

// The toolkit's bridge to a screen reader holds each key the window system gives a window while
// it asks the screen reader whether it takes the key, and posts a copy to that window on the answer
// (or on no answer in time); a key the toolkit takes as a shortcut it never sees, so one typed
// after a key it holds would act first. This one answers a moment later, in order, and takes (never
// posts) the keys of `taken`.
class ScreenReaderBridge : public QObject {
  public:
    ScreenReaderBridge(rwtest::WindowSystemKeys& keys, std::set<int> taken = {})
        : keys_(keys), taken_(std::move(taken)) {
        keys_.screenReaderListens(true);
        qApp->installEventFilter(this);
    }
    ~ScreenReaderBridge() override {
        qApp->removeEventFilter(this);
        keys_.screenReaderListens(false);
    }
    int held = 0;
    int most = 0;  // the most keys it held at once

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        ++held;
        if (taken_.count(k->key())) return true;
        auto* copy = new QKeyEvent(k->type(), k->key(), k->modifiers(), k->nativeScanCode(),
                                   k->nativeVirtualKey(), k->nativeModifiers(), k->text(),
                                   k->isAutoRepeat(), k->count());
        most = std::max(most, ++holding_);
        QTimer::singleShot(20, this, [this, to = QPointer<QObject>(target), copy] {
            --holding_;
            if (to)
                QCoreApplication::postEvent(to, copy);
            else
                delete copy;
        });
        return true;
    }

  private:
    rwtest::WindowSystemKeys& keys_;
    std::set<int> taken_;
    int holding_ = 0;
};

// With a screen reader listening, the digits go to its bridge as they are typed, and a command's
// key behind them waits until they have reached their window: they act in the order typed; a key
// the screen reader takes for itself holds the next ones back a bounded time only.
TEST(TypeAheadScreenReader, KeysActInTheOrderTypedWhileTheScreenReaderHoldsEachAMoment) {
    Window w;
    ASSERT_TRUE(activate(&w.form));
    w.form.box->SetFocus();
    // A command of the window's own key, which acts as the key is struck (a menu's command).
    QString atCommand = QStringLiteral("(not run)");
    QAction command(&w.form);
    command.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    w.form.addAction(&command);
    QObject::connect(&command, &QAction::triggered, [&] { atCommand = w.form.box->text(); });
    {
        ScreenReaderBridge bridge(w.keys);
        w.keys.type(w.form, "12345678");
        w.keys.key(w.form, Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(
            rwtest::waitFor([&] { return atCommand != "(not run)" && heldKeyCount() == 0; }));
        EXPECT_EQ(atCommand, "12345678")
            << "the command's key acted before the digits typed ahead of it";
        EXPECT_GT(bridge.held, 0) << "the screen reader saw no key";
        // The digits' presses and releases went to the bridge as they came, not one per answer
        // of the screen reader.
        EXPECT_EQ(bridge.most, 16) << "the digits waited for the screen reader";
    }
    {
        ScreenReaderBridge bridge(w.keys, {Qt::Key_3});
        w.keys.type(w.form, "34");
        EXPECT_TRUE(rwtest::waitFor([&] { return w.form.box->text() == "123456784"; }))
            << "the box holds \"" << w.form.box->text().toStdString() << "\"";
    }
    EXPECT_EQ(w.presenter.beeps, 0);
}

// A Return the screen reader gives back to a box before the box could be read is refused (one
// beep), as one struck straight at it is; once the box takes keys, Return answers it.
TEST(TypeAheadScreenReader, AReturnGivenBackBeforeTheBoxCouldBeReadIsRefused) {
    Window w;
    ASSERT_TRUE(activate(&w.form));
    ScreenReaderBridge bridge(w.keys);
    QTimer::singleShot(0, [&] {
        QMessageBox* box = waitForBox();
        ASSERT_TRUE(box);
        w.keys.advance(focus::kBoxReadyMs - 1);
        w.keys.key(*box, Qt::Key_Return);
        ASSERT_TRUE(rwtest::waitFor([&] { return w.presenter.beeps == 1; }))
            << "the Return was not refused";
        EXPECT_TRUE(box->isVisible()) << "the Return struck at once answered the box";
        w.keys.advance(1);
        w.keys.key(*box, Qt::Key_Return);
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Invalid date provided"), vbOKOnly), vbOK);
    EXPECT_EQ(w.presenter.beeps, 1);
}

// Keys the window system gave a menu, taken once the command the menu ran has closed it and
// opened a window, are that window's.
TEST(TypeAheadMenu, KeysGivenToAMenuClosedByItsCommandReachTheWindowItOpened) {
    Window w;
    ASSERT_TRUE(activate(&w.form));
    QMenu menu(&w.form);
    menu.addAction("Open");
    menu.popup(w.form.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.hide();
    BoxForm opened;
    opened.load = [&](BoxForm&) { w.keys.key(menu, Qt::Key_7); };
    opened.Show();
    EXPECT_TRUE(rwtest::waitFor([&] { return opened.box->text() == "7"; }))
        << "the key was lost on the closed menu";
    EXPECT_EQ(heldKeyCount(), 0);
}
