// A notice window (the wait) is one wait said once: its showing is told to a screen reader when
// its text is new, not when it comes back from stepping aside for a window that asks the clerk,
// nor when a run takes it down and puts it up again with the same text in one pass of the event
// loop; a later wait with the same text is told again.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include "forms/Form.h"
#include "forms/Notice.h"

using namespace forms;

namespace {

struct Wait : Form {
    Wait() {
        setCaption(QStringLiteral("Please Wait ... "));
        text = new QLabel(this);
        markAsNoticeWindow(this, text);
    }
    // As the program puts its notice up: loaded, its text told, shown.
    void up(const QString& notice) {
        text->setText(notice);
        Load();
        announceNoticeWindow(this);
        show();
    }
    QLabel* text = nullptr;
};

TEST(NoticeWindow, AWaitIsToldOnceAndALaterWaitAgain) {
    Wait wait;
    wait.up(QStringLiteral("Printing Reports"));
    EXPECT_TRUE(noteShowing(&wait)) << "the wait's first showing";

    // Stepped aside for a window that asks the clerk, and back.
    wait.hide();
    QCoreApplication::processEvents();
    wait.show();
    EXPECT_FALSE(noteShowing(&wait)) << "back from stepping aside";

    // Taken down and put up again with its text between two steps of the run.
    wait.Unload();
    wait.up(QStringLiteral("Printing Reports"));
    EXPECT_FALSE(noteShowing(&wait)) << "put up again in the same pass";

    // A new text is told.
    wait.up(QStringLiteral("Waiting for 1 print job: 0 of 1 printed"));
    EXPECT_TRUE(noteShowing(&wait)) << "a new text";

    // The wait over, a later one with the same text is a wait of its own.
    wait.Unload();
    QCoreApplication::processEvents();
    wait.up(QStringLiteral("Waiting for 1 print job: 0 of 1 printed"));
    EXPECT_TRUE(noteShowing(&wait)) << "a later wait";
}

TEST(NoticeWindow, AWindowThatIsNoNoticeIsAlwaysTold) {
    Form window;
    window.show();
    EXPECT_TRUE(noteShowing(&window));
    EXPECT_TRUE(noteShowing(&window));
}

}  // namespace
