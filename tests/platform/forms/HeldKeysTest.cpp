// What becomes of keys typed ahead, by their owner and the state of its window (the table in
// forms/focus/HeldKeys.h): a clerk at an opener window clicks a button whose command opens a
// window, and types on at once, before and while that window loads. Each row says what the load
// does and where each key must end, and how many beeps the keys dropped give.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/NumBox.h"
#include "forms/QtPresenter.h"
#include "forms/focus/HeldKeys.h"
#include "forms/focus/WindowLevel.h"
#include "support/Wait.h"

using namespace forms;

namespace {

// The toolkit's dialogs and beeps, the beeps counted.
class CountingPresenter : public QtPresenter {
  public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// A window with one box.
class BoxForm : public Form {
  public:
    BoxForm() {
        box = new NumBox(this);
        box->Move(120, 120, 1200, 300);
        resize(200, 120);
    }
    std::function<void(BoxForm&)> load;
    NumBox* box;

  protected:
    void Form_Load() override {
        if (load) load(*this);
    }
};

bool activate(QWidget* w) {
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// The active window once it is a message box; nullptr when none comes.
QMessageBox* waitForBox() {
    QMessageBox* box = nullptr;
    rwtest::waitFor([&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
        return box != nullptr;
    });
    return box;
}

struct Outcome {
    QString opener;     // the opener's box
    QString opened;     // the opened window's box
    int boxAnswer = 0;  // what a box the load showed answered (0: none showed)
    int beeps = 0;
    QString inner{};  // the box of a window the load showed
};

struct Fixture {
    CountingPresenter presenter;
    PresenterScope scope{presenter};
    BoxForm opener;
    BoxForm opened;
    Outcome out;
    // Typed to the opener while the opened window loads.
    void typeAhead(const char* text) { QTest::keyClicks(opener.box, QString::fromLatin1(text)); }
};

struct HeldCase {
    const char* name;
    // The opened window's load (it may type ahead, show a box, unload itself).
    std::function<void(Fixture&, BoxForm&)> load;
    bool modal;  // shown modally (a dialog) or not (a screen)
    // Once the command is done (and the window opened, if it opened): keys typed now.
    std::function<void(Fixture&)> after;
    Outcome expected;
};

const std::vector<HeldCase>& cases() {
    static const std::vector<HeldCase> table = {
        {"AWindowBeingOpenedTakesTheKeysTypedDuringItsLoad",
         [](Fixture& f, BoxForm&) { f.typeAhead("12"); }, false, {}, {"", "12", 0, 0}},
        // A box the load raises (a notice during a load) takes none of them; they are dropped with
        // one beep, and the box is answered by the key typed to it after it shows.
        {"ABoxShownDuringALoadDropsWhatWasTypedAheadAndTakesOnlyKeysTypedToIt",
         [](Fixture& f, BoxForm&) {
             f.typeAhead("12");
             QTimer::singleShot(0, [] {
                 if (QMessageBox* box = waitForBox()) QTest::keyClick(box, Qt::Key_Escape);
             });
             f.out.boxAnswer = MsgBox(QStringLiteral("Click Add New to add a new record"),
                                      vbOKCancel);
         },
         false, {}, {"", "", vbCancel, 1}},
        // Its twin: the load opens a window instead of a box. That window takes the keys typed to
        // it at once, while what was typed ahead waits for the window being loaded.
        {"AWindowShownDuringALoadTakesItsOwnKeysAndTheLoadedWindowWhatWasTypedAhead",
         [](Fixture& f, BoxForm&) {
             f.typeAhead("34");
             BoxForm inner;
             QTimer::singleShot(0, [&f, &inner] {
                 if (!QTest::qWaitForWindowActive(&inner)) return;
                 QTest::keyClicks(inner.box, QStringLiteral("5"));
                 f.out.inner = inner.box->text();
                 inner.Unload();
             });
             inner.Show(vbModal);
         },
         false, {}, {"", "34", 0, 0, "5"}},
        // A window whose load unloads it never comes: what waited for it is dropped with a beep,
        // and the keys typed then reach the opener at once.
        {"AKeyForAWindowThatNeverComesIsDroppedAndTheNextKeysGoOn",
         [](Fixture& f, BoxForm& w) {
             f.typeAhead("56");
             w.Unload();
         },
         false, [](Fixture& f) { f.typeAhead("7"); }, {"7", "", 0, 1}},
        // A modal window that its own key closes: the keys typed after that key are for the
        // window that follows it.
        {"KeysTypedAfterTheKeyThatClosesAWindowGoToTheWindowThatFollows",
         [](Fixture& f, BoxForm& w) {
             auto* close = new CommandButton(&w);
             close->setCaption(QStringLiteral("Close"));
             close->Move(120, 600, 900, 300);
             QObject::connect(close, &CommandButton::Click, &w, [&w] { w.Unload(); });
             QTest::keyClicks(f.opener.box, QStringLiteral("8"));
             QTest::keyClick(f.opener.box, Qt::Key_Escape);
             QTest::keyClicks(f.opener.box, QStringLiteral("9"));
         },
         true, {}, {"9", "8", 0, 0}},
    };
    return table;
}

}  // namespace

class HeldKeys : public ::testing::TestWithParam<size_t> {};

TEST_P(HeldKeys, KeysTypedAheadReachTheirOwnerOrAreDroppedWithABeep) {
    const HeldCase& c = cases().at(GetParam());
    Fixture f;
    f.opener.setName(QStringLiteral("opener"));
    f.opened.setName(QStringLiteral("opened"));
    auto* button = new CommandButton(&f.opener);
    button->setCaption(QStringLiteral("&Open"));
    button->Move(1500, 120, 900, 300);
    // The opener's box keeps the focus: the keys that come back to the opener land there.
    button->setFocusPolicy(Qt::NoFocus);
    f.opened.load = [&](BoxForm& w) { c.load(f, w); };
    bool done = false;
    QObject::connect(button, &CommandButton::Click, [&] {
        f.opened.Show(c.modal ? vbModal : vbModeless);
        done = true;
    });
    ASSERT_TRUE(activate(&f.opener));
    f.opener.box->SetFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(rwtest::waitFor([&] { return done; }));
    // The window manager's part: the window opened has the activation, or, gone, its opener.
    if (f.opened.isVisible()) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f.opened));
    } else {
        ASSERT_TRUE(activate(&f.opener));
    }
    if (c.after) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f.opener));
        c.after(f);
    }
    EXPECT_TRUE(rwtest::waitFor([] { return heldKeyCount() == 0; }));
    QApplication::processEvents();
    EXPECT_EQ(f.opener.box->text(), c.expected.opener);
    EXPECT_EQ(f.opened.box->text(), c.expected.opened);
    EXPECT_EQ(f.out.boxAnswer, c.expected.boxAnswer);
    EXPECT_EQ(f.presenter.beeps, c.expected.beeps);
    EXPECT_EQ(f.out.inner, c.expected.inner);
    f.opened.hide();
}

INSTANTIATE_TEST_SUITE_P(Table, HeldKeys, ::testing::Range<size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(cases().at(info.param).name);
                         });
