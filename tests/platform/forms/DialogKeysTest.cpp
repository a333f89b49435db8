// Keys typed right after the access key of a button that opens a dialog of the toolkit, while the
// button still shows itself pressed (before its click runs and the dialog shows): a file dialog
// that its opener announced takes them; any other dialog of the toolkit (a message box) takes none
// of them, so that a stray Return answers no box the clerk never saw.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/Scoped.h"
#include "forms/focus/HeldKeys.h"
#include "support/Wait.h"

using namespace forms;

namespace {

struct DialogCase {
    const char* name;
    // What the button's click opens (its window busy meanwhile), and what the dialog answered.
    std::function<QString()> open;
    // Typed right after the access key; '\n' is Return.
    const char* typed;
    const char* answer;
};

const std::vector<DialogCase>& cases() {
    static const std::vector<DialogCase> table = {
        {"AFileDialogTakesTheNameAndTheReturn",
         [] {
             FileDialogRequest r;
             r.title = QStringLiteral("Import Data File");
             r.initDir = QDir::tempPath();
             const FileDialogResult chosen = presenter().fileDialog(r);
             return chosen.accepted ? QFileInfo(chosen.fileName).fileName()
                                    : QStringLiteral("(cancelled)");
         },
         "abc\n", "abc"},
        {"AMessageBoxTakesNoReturnHeldForNoWindow",
         [] {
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
    Form opener;
    opener.resize(300, 200);
    auto* button = new CommandButton(&opener);
    button->setCaption(QStringLiteral("&Open"));
    button->Move(120, 120, 1200, 375);
    QString answer;
    bool answered = false;
    QObject::connect(button, &CommandButton::Click, [&] {
        BusySpell busy(opener);
        answer = c.open();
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

    QTest::keyClick(&opener, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(button->isDown()) << "the access key did not press the button";
    for (const char* k = c.typed; *k; ++k) {
        if (*k == '\n') {
            QTest::keyClick(&opener, Qt::Key_Return);
        } else {
            QTest::keyClicks(&opener, QString(QLatin1Char(*k)));
        }
    }
    ASSERT_TRUE(rwtest::waitFor([&] { return answered; }));
    EXPECT_EQ(answer.toStdString(), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogKeys, ::testing::Range<size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(cases().at(info.param).name);
                         });

}  // namespace
