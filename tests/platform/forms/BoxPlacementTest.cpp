// A box the program raises opens over the middle of the window it belongs to, at the size it
// takes for its text, whatever the owner's place on the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "forms/Form.h"
#include "forms/Presenter.h"
#include "support/Wait.h"

using namespace forms;

namespace {

struct Placement {
    const char* name;
    QString prompt;
};

class BoxPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(BoxPlacement, ABoxOpensOverTheMiddleOfItsOwner) {
    const QRect room = QApplication::primaryScreen()->availableGeometry();
    Form owner;
    // Away from the screen's middle, so that a box centred on the screen is seen to miss it.
    owner.setGeometry(room.left() + 20, room.top() + 30, room.width() / 2, room.height() / 2);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(rwtest::waitFor([&] { return QApplication::activeWindow() == &owner; }));

    QRect box;
    QRect ownerFrame;
    QTimer::singleShot(0, [&] {
        rwtest::waitFor([&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!shown || !shown->isVisible()) return false;
            box = shown->frameGeometry();
            ownerFrame = owner.frameGeometry();
            shown->done(QMessageBox::Ok);
            return true;
        });
    });
    presenter().msgBox(GetParam().prompt, 0, QStringLiteral("Rollwerk"));

    ASSERT_FALSE(box.isEmpty()) << "no box showed";
    EXPECT_TRUE(ownerFrame.contains(box)) << "the box hangs off its owner";
    EXPECT_LE(std::abs(box.center().x() - ownerFrame.center().x()), 2);
    EXPECT_LE(std::abs(box.center().y() - ownerFrame.center().y()), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BoxPlacement,
    ::testing::Values(
        Placement{"AShortNotice", QStringLiteral("Record saved.")},
        Placement{"ALongMessageThatWraps",
                  QStringLiteral("The print system cannot be reached: no printer can be chosen now. "
                                 "Until it answers, reports are saved as PDF files in "
                                 "/home/clerk/.local/share/Rollwerk/Printouts")}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

}  // namespace
