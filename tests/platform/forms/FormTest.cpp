// Window events: activation, the message boxes that must not count as one, and the focus.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/LogView.h"
#include "forms/Menu.h"
#include "forms/NumBox.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/focus/TypeAhead.h"
#include "forms/focus/WindowLevel.h"
#include "support/Wait.h"
#include "support/WindowSystemKeys.h"

using namespace forms;

namespace {

class Counting : public Form {
  public:
    void Form_Activate() override { ++activations; }
    int activations = 0;
};

bool activate(QWidget* w) {
    w->show();
    w->activateWindow();
    const bool active = QTest::qWaitForWindowActive(w);
    QApplication::processEvents();  // Form_Activate follows the activation
    return active;
}

}  // namespace

TEST(Form, ClosingAMessageBoxIsNoNewActivation) {
    Counting form;
    ASSERT_TRUE(activate(&form));
    EXPECT_EQ(form.activations, 1);

    QDialog box;  // stands for a message box of the presenter
    markPresenterDialog(&box);
    ASSERT_TRUE(activate(&box));
    box.hide();
    ASSERT_TRUE(activate(&form));
    EXPECT_EQ(form.activations, 1);

    QDialog other;  // another window of the program
    ASSERT_TRUE(activate(&other));
    other.hide();
    ASSERT_TRUE(activate(&form));
    EXPECT_EQ(form.activations, 2);
}

TEST(Form, ActivateRunsOnceTheActivationIsCompleteWithTheFocusInPlace) {
    // A message box shown from Form_Activate in the middle of the activation takes no key or
    // click under a window manager; once it is complete, the focus is where the keys go.
    struct Seeing : Form {
        void Form_Activate() override { seen = QApplication::focusWidget(); }
        QWidget* seen = nullptr;
    } form;
    auto* box = new NumBox(&form);
    ASSERT_TRUE(activate(&form));
    box->SetFocus();
    QDialog other;
    ASSERT_TRUE(activate(&other));
    other.hide();
    form.seen = nullptr;
    ASSERT_TRUE(activate(&form));
    EXPECT_EQ(form.seen, box);
}

TEST(Form, MenusByNameAndTheirClick) {
    Form form;
    MenuItem* file = form.Menus()->AddMenu("mnuFile", "&File");
    MenuItem* close = file->AddItem("mnuFile_Close", "Clos&e");
    file->AddItem("mnuSep", "-");
    MenuItem* annual = file->AddItem("mnuPY_Annual", "&Annual");
    int clicks = 0;
    QObject::connect(annual, &MenuItem::Click, [&] { ++clicks; });
    EXPECT_EQ(form.Menu("MNUFILE_CLOSE"), close);
    EXPECT_TRUE(form.Menu("mnuSep")->action()->isSeparator());

    annual->setChecked(true);
    annual->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(annual->Checked());  // a click does not toggle the mark; the program sets it
    EXPECT_TRUE(annual->action()->isChecked());
    annual->setChecked(false);  // its mark taken off, it looks like an item never marked
    EXPECT_FALSE(annual->Checked());
    EXPECT_EQ(annual->action()->isCheckable(), close->action()->isCheckable());
    EXPECT_FALSE(annual->action()->isChecked());
    annual->setChecked(true);
    annual->setEnabled(false);
    annual->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(form.client(), &form);  // with menus, the controls go below the menu bar
}

namespace {

// A window with three boxes in a row, shown and active.
struct BoxWindow {
    Form form;
    NumBox* boxes[3];
    int lostFocus = 0;
    int gotFocus = 0;

    BoxWindow() {
        for (int i = 0; i < 3; ++i) {
            boxes[i] = new NumBox(&form);
            boxes[i]->Move(120, 120 + i * 400, 1200, 300);
            QObject::connect(boxes[i], &NumBox::LostFocus, [this] { ++lostFocus; });
            QObject::connect(boxes[i], &NumBox::GotFocus, [this] { ++gotFocus; });
        }
        form.resize(200, 200);
    }
};

// The same window with a button "Go" that counts its clicks.
struct GoWindow : BoxWindow {
    CommandButton* button = new CommandButton(&form);
    int clicks = 0;

    GoWindow() {
        button->setCaption("Go");
        button->Move(1500, 120, 900, 300);
        QObject::connect(button, &CommandButton::Click, [this] { ++clicks; });
    }
};

}  // namespace

TEST(Form, ABusySpellLeavesTheFocusOnItsBoxWithTheTypedTextAndSelection) {
    BoxWindow w;
    ASSERT_TRUE(activate(&w.form));
    NumBox* box = w.boxes[1];
    box->SetFocus();
    QTest::keyClicks(box, "1234");
    box->setSelection(1, 2);
    w.lostFocus = w.gotFocus = 0;

    w.form.setEnabled(false);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);  // the toolkit drops it
    w.form.setEnabled(true);

    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->text(), "1234");
    EXPECT_EQ(box->selectionStart(), 1);
    EXPECT_EQ(box->selectedText(), "23");
    EXPECT_EQ(w.lostFocus, 0);
    EXPECT_EQ(w.gotFocus, 0);
    // The next key goes on in the same box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "5");
    EXPECT_EQ(box->text(), "12345");
}

TEST(Form, TheFocusComesBackAfterAMessageBoxOrWindowOpenedDuringABusySpell) {
    for (bool enabledBeforeActivation : {false, true}) {
        SCOPED_TRACE(enabledBeforeActivation ? "enabled, then activated"
                                             : "activated, then enabled");
        BoxWindow w;
        ASSERT_TRUE(activate(&w.form));
        w.boxes[2]->SetFocus();
        w.form.setEnabled(false);
        QDialog box;  // a message box or report window the busy window opened
        markPresenterDialog(&box);
        ASSERT_TRUE(activate(&box));
        box.hide();
        if (enabledBeforeActivation) w.form.setEnabled(true);
        ASSERT_TRUE(activate(&w.form));
        if (!enabledBeforeActivation) w.form.setEnabled(true);
        EXPECT_EQ(QApplication::focusWidget(), w.boxes[2]);
    }
}

TEST(Form, ABoxClosedDuringABusySpellHandsTheFocusToTheNextOne) {
    BoxWindow w;
    ASSERT_TRUE(activate(&w.form));
    w.boxes[0]->SetFocus();
    w.form.setEnabled(false);
    w.boxes[0]->setEnabled(false);
    w.form.setEnabled(true);
    EXPECT_EQ(QApplication::focusWidget(), w.boxes[1]);
}

TEST(Form, AWindowGivesTheFocusToItsControlAndTheControlShowsIt) {
    BoxWindow w;
    auto* button = new CommandButton(&w.form);
    button->setCaption("&Save");
    button->Move(1500, 120, 1200, 400);
    ASSERT_TRUE(activate(&w.form));
    // Nothing focused yet: the first control in the tab order.
    w.form.SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), w.boxes[0]);
    w.boxes[2]->SetFocus();
    w.form.SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), w.boxes[2]);

    // A button focused by code looks otherwise than one without the focus.
    const QImage plain = button->grab().toImage();
    button->SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), button);
    EXPECT_NE(button->grab().toImage(), plain);
}

// Esc is the window's way out, whatever control has the focus: the button marked Cancel, else
// the window's Close, else its Cancel by caption; a button hidden or closed is none.
TEST(Form, EscapeClicksTheMarkedCancelElseCloseElseCancelAndNothingInAWindowWithoutThem) {
    struct Button {
        const char* caption;
        bool marked = false;
        bool open = true;
    };
    struct Case {
        const char* name;
        std::vector<Button> buttons;
        QString clicked;  // empty: Esc clicks nothing
    };
    const Case cases[] = {
        {"the marked one before a Close", {{"Clos&e"}, {"&OK", true}}, "&OK"},
        {"Close before Cancel (an entry screen)", {{"&Cancel"}, {"Clos&e"}}, "Clos&e"},
        {"Cancel by its caption", {{"&Save"}, {"&Cancel"}}, "&Cancel"},
        {"a closed Close is passed over", {{"&Close", false, false}, {"Cancel"}}, "Cancel"},
        {"no way out", {{"&Save"}, {"E&xit"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        // A locked log box has the focus, as in the status window.
        auto* log = new LogView(&form);
        log->setText("Export Operation Completed.");
        log->Move(120, 120, 4000, 1200);
        QString clicked;
        int left = 120;
        for (const Button& b : c.buttons) {
            auto* button = new CommandButton(&form);
            button->setCaption(b.caption);
            button->setCancel(b.marked);
            button->setEnabled(b.open);
            button->Move(left, 1500, 1200, 400);
            left += 1300;
            QObject::connect(button, &CommandButton::Click, [&clicked, b] { clicked = b.caption; });
        }
        ASSERT_TRUE(activate(&form));
        log->SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), log);
        QTest::keyClick(log, Qt::Key_Escape);
        EXPECT_EQ(clicked, c.clicked);
        EXPECT_TRUE(form.isVisible());  // the click decides; Esc itself closes nothing
    }
}

// A locked box with the focus shows it (its frame and its caret), and the arrow keys move it.
TEST(Form, ALockedLogBoxShowsThatItHasTheFocus) {
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);  // a caret that does not blink, for the picture
    Form form;
    auto* log = new LogView(&form);
    log->setText("Export Date & Time\nLEA: 10980-9801003");
    log->Move(120, 120, 4000, 1200);
    auto* close = new CommandButton(&form);
    close->setCaption("Clos&e");
    close->Move(120, 1500, 1200, 400);
    ASSERT_TRUE(activate(&form));
    close->SetFocus();
    QApplication::processEvents();
    const QImage unfocused = log->grab().toImage();
    const QImage unfocusedText = log->viewport()->grab().toImage();
    log->SetFocus();
    QApplication::processEvents();
    const QRect frameTop(0, 0, log->width(), 1);
    EXPECT_NE(log->grab().toImage().copy(frameTop), unfocused.copy(frameTop))
        << "no mark on the frame";
    EXPECT_NE(log->viewport()->grab().toImage(), unfocusedText) << "no caret";
    const int at = log->caret();
    QTest::keyClick(log, Qt::Key_Down);
    EXPECT_NE(log->caret(), at);
    QApplication::setCursorFlashTime(flash);
}

// A window shown modally is the toolkit's modal dialog of the window it belongs to: placed over
// its middle, and the window beneath takes no key or click of its own while it is up; a key typed
// to it is the modal window's.
TEST(Form, TheWindowBeneathAModalWindowTakesNoInputAndItsKeysGoToTheModalOne) {
    rwtest::WindowSystemKeys keys;
    GoWindow beneath;
    CommandButton* button = beneath.button;
    int& clicks = beneath.clicks;
    beneath.form.resize(400, 300);
    ASSERT_TRUE(activate(&beneath.form));
    beneath.boxes[0]->SetFocus();
    BoxWindow modal;
    const QPoint onButton = button->mapTo(&beneath.form, button->rect().center());
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&modal.form));
        EXPECT_EQ(QApplication::activeModalWidget(), &modal.form);
        EXPECT_EQ(modal.form.parentWidget(), &beneath.form) << "not the dialog of its owner";
        EXPECT_EQ(modal.form.geometry().center(), beneath.form.geometry().center());
        modal.boxes[1]->SetFocus();
        keys.type(beneath.form, "42");
        QTest::mouseClick(beneath.form.windowHandle(), Qt::LeftButton, {}, onButton);
        EXPECT_TRUE(rwtest::waitFor([] { return heldKeyCount() == 0; }));
        QApplication::processEvents();
        modal.form.hide();
    });
    focus::runModal(modal.form);
    EXPECT_EQ(modal.boxes[1]->text(), "42");
    EXPECT_EQ(beneath.boxes[0]->text(), "");
    EXPECT_EQ(clicks, 0) << "a click beneath the modal window acted";
    EXPECT_EQ(modal.form.parentWidget(), nullptr) << "the modal window kept its owner";
    QTest::mouseClick(beneath.form.windowHandle(), Qt::LeftButton, {}, onButton);
    EXPECT_EQ(clicks, 1) << "the window takes its clicks again";
}

// An assistive tool's press on a button beneath a modal window does nothing but beep, as a click
// there would; once the modal window is gone the same press clicks it.
TEST(Form, AnAccessiblePressOnAButtonBeneathAModalWindowDoesNothing) {
    GoWindow beneath;
    CommandButton* button = beneath.button;
    int& clicks = beneath.clicks;
    ASSERT_TRUE(activate(&beneath.form));
    const auto press = [button] {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(a && a->actionInterface());
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    BoxWindow modal;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&modal.form));
        press();
        // The press shows the button down, then its click runs (or not).
        EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }));
        QApplication::processEvents();
        modal.form.hide();
    });
    focus::runModal(modal.form);
    EXPECT_EQ(clicks, 0) << "the press beneath the modal window clicked";
    press();
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }));
}

// A window larger than the room its screen leaves (a design for 96 dpi on a screen of 144 dpi:
// 853 x 682 of the toolkit's pixels on a 1280 x 1024 screen) is shown at the size that fits, its
// frame included, but never below its least size; one sticking out is moved into the room.
TEST(FormOnItsScreen, AWindowLargerThanTheScreenFitsItDownToItsLeastSize) {
    const QRect room(0, 0, 853, 682);
    const QMargins frame(1, 13, 1, 3);
    struct Case {
        const char* name;
        QRect window;
        QSize least;
        QRect fitted;
    };
    const Case cases[] = {
        {"the main window of 900 x 640", {0, 0, 900, 640}, {}, {1, 13, 851, 640}},
        {"a window that fits stays", {80, 90, 600, 400}, {}, {80, 90, 600, 400}},
        {"one sticking out moves in", {500, 400, 600, 400}, {}, {252, 279, 600, 400}},
        {"the least size wins", {0, 0, 1000, 900}, {900, 700}, {1, 13, 900, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect got = forms::fittedToRoom(c.window, frame, room, c.least);
        EXPECT_EQ(got, c.fitted) << got.x() << "," << got.y() << " " << got.width() << "x"
                                 << got.height();
    }
}
