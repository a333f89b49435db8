// Keys typed before a dialog of the toolkit shows: right after the access key of the button that
// opens it (while the button still shows itself pressed, before its click runs), or while its
// command lets events through before making it. A file dialog that its opener announced takes
// them, commands (Ctrl+A) too; any other dialog of the toolkit (a message box) takes none of them,
// so that a stray Return answers no box the clerk never saw.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/Scoped.h"
#include "forms/Screen.h"
#include "forms/focus/TypeAhead.h"
#include "support/Wait.h"
#include "support/WindowSystemKeys.h"

using namespace forms;

namespace {

// The file name chosen in a file dialog opened at once (or "(cancelled)").
QString chosenName() {
    FileDialogRequest r;
    r.title = QStringLiteral("Import Data File");
    r.initDir = QDir::tempPath();
    const FileDialogResult chosen = presenter().fileDialog(r);
    return chosen.accepted ? QFileInfo(chosen.fileName).fileName() : QStringLiteral("(cancelled)");
}

struct DialogCase {
    const char* name;
    // What the button's click does and opens, and what the dialog answered; `type` types the
    // keys, where the click types them.
    std::function<QString(QWidget& window, const std::function<void()>& type)> open;
    // '\n' is Return, '\x01' Ctrl+A.
    const char* typed;
    const char* answer;
    // Typed while the click is under way (by `open`), not right after the access key.
    bool typedInClick = false;
};

const std::vector<DialogCase>& cases() {
    static const std::vector<DialogCase> table = {
        {"AFileDialogTakesTheNameACommandAndTheReturn",
         [](QWidget& window, const std::function<void()>&) {
             BusySpell busy(window);
             return chosenName();
         },
         "x\x01" "abc\n", "abc"},
        // The window stays enabled while its command lets events through (a download) before
        // it opens the dialog.
        {"AFileDialogAnnouncedBeforeItsCommandLetsEventsThroughTakesWhatWasTypedMeanwhile",
         [](QWidget&, const std::function<void()>& type) {
             focus::DialogComing coming;
             type();
             DoEvents();
             return chosenName();
         },
         "abc\n", "abc", true},
        {"AMessageBoxTakesNoReturnHeldForNoWindow",
         [](QWidget& window, const std::function<void()>&) {
             BusySpell busy(window);
             return MsgBox(QStringLiteral("Replace the file?"), vbYesNo) == vbYes
                        ? QStringLiteral("Yes")
                        : QStringLiteral("No");
         },
         "\n", "No"},
    };
    return table;
}

class DialogKeys : public ::testing::TestWithParam<size_t> {};

TEST_P(DialogKeys, KeysTypedBeforeTheDialogShowsReachOnlyADialogItsOpenerAnnounced) {
    const DialogCase& c = cases().at(GetParam());
    rwtest::WindowSystemKeys keys;
    Form opener;
    opener.resize(300, 200);
    auto* button = new CommandButton(&opener);
    button->setCaption(QStringLiteral("&Open"));
    button->Move(120, 120, 1200, 375);
    QString answer;
    bool answered = false;
    // Typed to the opener, the window the window system has focused.
    const auto type = [&] {
        for (const char* k = c.typed; *k; ++k) {
            if (*k == '\n') {
                keys.key(opener, Qt::Key_Return);
            } else if (*k == '\x01') {
                keys.key(opener, Qt::Key_A, Qt::ControlModifier);
            } else {
                keys.key(opener, QTest::asciiToKey(*k));
            }
        }
    };
    QObject::connect(button, &CommandButton::Click, [&] {
        answer = c.open(opener, type);
        answered = true;
    });
    // A dialog still up once no key is held any more did not take them: it is closed without a
    // button (a file dialog cancelled, a Yes/No box answers No); so is one that keeps them held
    // past the tests' wait, rather than the test hanging on it.
    QTimer closer;
    std::optional<QDeadlineTimer> giveUp;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeWindow());
        if (!d || d == &opener || !d->isVisible()) return;
        if (!giveUp) giveUp.emplace(rwtest::kWaitMs);
        if (focus::heldKeyCount() == 0 || giveUp->hasExpired()) d->reject();
    });
    closer.start(0);
    opener.show();
    opener.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));

    keys.key(opener, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(button->isDown()) << "the access key did not press the button";
    // Before the click runs, unless the case types them while it is under way.
    if (!c.typedInClick) type();
    ASSERT_TRUE(rwtest::waitFor([&] { return answered; }));
    EXPECT_EQ(answer.toStdString(), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogKeys, ::testing::Range<size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(cases().at(info.param).name);
                         });

}  // namespace
