// The masked box under the mouse: a click anywhere in it puts the caret on the first open place,
// also where its GotFocus handler selects the text and pumps events, as the contact window's phone
// box does. The clicks come as the window system delivers them: the release is already waiting
// when the press that gives the focus is handled.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "forms/Form.h"
#include "forms/MaskedBox.h"

using forms::MaskedBox;

namespace {

class MaskedBoxClicks : public ::testing::Test {
  protected:
    void SetUp() override {
        phone = new MaskedBox(&form);
        other = new MaskedBox(&form);
        phone->setMask("(999) 000-0000 x 9999");
        other->setMask("(999) 000-0000");
        phone->setName("txtPhone");
        other->setName("txtOther");
        phone->Move(0, 0, 4500, 330);
        other->Move(0, 600, 4500, 330);
        // The contact window's handler: the whole number selected, pending events let through.
        QObject::connect(phone, &MaskedBox::GotFocus, [this] {
            phone->setSelStart(0);
            phone->setSelLength(21);
            QCoreApplication::processEvents();
        });
        form.Move(0, 0, 5000, 1500);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // A click at `x` as the window system sends it: the release queued behind the press.
    void click(MaskedBox* box, int x) {
        const QPoint at(x, box->height() / 2);
        QCoreApplication::postEvent(
            box, new QMouseEvent(QEvent::MouseButtonRelease, at, box->mapToGlobal(at),
                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }

    forms::Form form;
    MaskedBox* phone = nullptr;
    MaskedBox* other = nullptr;
};

}  // namespace

TEST_F(MaskedBoxClicks, DigitsTypedAfterAClickAnywhereFillTheFirstOpenPlaces) {
    enum Where { Left, Middle, RightEnd };
    struct Case {
        Where where;
        bool focused;  // the box has the focus before the click
        const char* start;
        const char* typed;
        const char* text;
    };
    constexpr const char* kEmpty = "(___) ___-____ x ____";
    const Case cases[] = {
        {Left, false, kEmpty, "9165550199", "(916) 555-0199 x ____"},
        {Middle, false, kEmpty, "9165550199", "(916) 555-0199 x ____"},
        {RightEnd, false, kEmpty, "9165550199", "(916) 555-0199 x ____"},
        {RightEnd, true, kEmpty, "9165550199", "(916) 555-0199 x ____"},
        {Left, false, "(916) 555-____ x ____", "0199", "(916) 555-0199 x ____"},
        {RightEnd, false, "(916) 555-0199 x ____", "45", "(916) 555-0199 x 45__"},
        {Middle, true, "(916) 555-____ x ____", "0199", "(916) 555-0199 x ____"},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.where) + (c.focused ? " focused " : " ") + c.start;
        phone->setText(c.start);
        (c.focused ? phone : other)->SetFocus();
        QCoreApplication::processEvents();
        const int w = phone->width();
        const int x = c.where == Left ? 3 : c.where == Middle ? w / 2 : w - 3;
        click(phone, x);
        ASSERT_TRUE(phone->hasFocus()) << what;
        QTest::keyClicks(phone, c.typed);
        EXPECT_EQ(phone->Text().toStdString(), c.text) << what;
    }
}

// A full box keeps the caret where the click was, and a selection dragged stays selected.
TEST_F(MaskedBoxClicks, AFullBoxTakesTheCaretWhereClickedAndADragSelects) {
    phone->setText("(916) 555-0199 x 1234");
    other->SetFocus();
    QCoreApplication::processEvents();
    click(phone, phone->width() - 3);
    EXPECT_EQ(phone->SelLength(), 0);
    EXPECT_EQ(phone->SelStart(), 21);

    const QPoint from(3, phone->height() / 2);
    const QPoint to(phone->width() / 2, phone->height() / 2);
    QTest::mousePress(phone, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, phone->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(phone, &move);
    QTest::mouseRelease(phone, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_GT(phone->SelLength(), 0);
}
