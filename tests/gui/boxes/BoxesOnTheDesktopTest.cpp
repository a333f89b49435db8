// The boxes under the window manager, driven through the X server as a clerk drives them: the
// contact window's phone and fax boxes take the digits typed after a click at their left, middle
// or right end; a refused figure and a paste past a text box's limit show their tip beside the
// box, drawn on the screen and written to the journal.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "app/data/AppState.h"
#include "app/data/DataFixture.h"
#include "app/shell/frmNewUser.h"
#include "forms/BoxTip.h"
#include "forms/Form.h"
#include "forms/MaskedBox.h"
#include "forms/NumBox.h"
#include "forms/TextBox.h"
#include "gui/recordlist/OwnDesktop.h"

namespace {

// A point of `w` on the screen.
QPoint onScreen(const QWidget* w, QPoint local) {
    return w->mapToGlobal(local);
}

class BoxesOnTheDesktop : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        QFile::remove(gui::ownJournal);
    }
    static QString journal() {
        QFile f(gui::ownJournal);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        return QString::fromUtf8(f.readAll());
    }
    static bool shownOnTheDesktop(QWidget& w) {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
};

TEST_F(BoxesOnTheDesktop, ThePhoneAndFaxBoxesTakeTheDigitsTypedAfterAClickAnywhere) {
    const gui::Desktop& d = *gui::ownDesktop;
    app::appState().ContactWindowMode = "New User";
    app::frmNewUser& w = app::frmNewUser::Shared();
    ASSERT_TRUE(shownOnTheDesktop(w));
    enum Where { Left, Middle, RightEnd };
    struct Case {
        forms::MaskedBox* box;
        Where where;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {w.txtPhone, Left, "9165550199", "(916) 555-0199 x ____"},
        {w.txtPhone, Middle, "9165550199", "(916) 555-0199 x ____"},
        {w.txtPhone, RightEnd, "9165550199", "(916) 555-0199 x ____"},
        {w.txtFax, Left, "9165550124", "(916) 555-0124"},
        {w.txtFax, Middle, "9165550124", "(916) 555-0124"},
        {w.txtFax, RightEnd, "9165550124", "(916) 555-0124"},
    };
    for (const Case& c : cases) {
        const std::string what = c.box->Name().toStdString() + " " + std::to_string(c.where);
        c.box->setText({});
        // The click brings the focus from another box, as it does for the clerk.
        w.txtContact->SetFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.txtContact->hasFocus(); })) << what;
        const int y = c.box->height() / 2;
        const int w = c.box->width();
        const int x = c.where == Left ? 3 : c.where == Middle ? w / 2 : w - 3;
        d.click(onScreen(c.box, QPoint(x, y)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->hasFocus(); })) << what;
        d.type(c.typed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.box->Text() == c.text; }))
            << what << ": " << c.box->Text().toStdString();
    }
    app::frmNewUser::DestroyShared();
}

TEST_F(BoxesOnTheDesktop, ARefusalShowsItsTipBesideTheBoxOnTheScreen) {
    const gui::Desktop& d = *gui::ownDesktop;
    forms::Form form;
    auto* hours = new forms::NumBox(&form);
    hours->setName("txtHours");
    hours->setFormat("#,##0");
    hours->Move(300, 300, 1500, 300);
    auto* comment = new forms::TextBox(&form);
    comment->setName("txtComment");
    comment->setMaxLength(10);
    comment->Move(300, 900, 3000, 300);
    form.Move(0, 0, 6000, 2000);
    ASSERT_TRUE(shownOnTheDesktop(form));

    struct Case {
        QWidget* box;
        const char* keys;   // xdotool keys after a click into the box
        const char* clip;   // the clipboard's text
        const char* tip;
        const char* journaled;
    };
    const Case cases[] = {
        {hours, "1 2 3 4 period 5", "", "Whole numbers only", "tip\ttxtHours\tWhole numbers only"},
        {comment, "ctrl+v", "a comment too long", "At most 10 characters",
         "tip\ttxtComment\tAt most 10 characters"},
    };
    QTemporaryDir shots;
    for (const Case& c : cases) {
        QApplication::clipboard()->setText(c.clip);
        d.click(onScreen(c.box, QPoint(c.box->width() / 2, c.box->height() / 2)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.box->isAncestorOf(QApplication::focusWidget()) ||
                                                 c.box == QApplication::focusWidget(); }))
            << c.journaled;
        d.key(c.keys);
        ASSERT_TRUE(QTest::qWaitFor([&] { return forms::shownTip(c.box) == c.tip; }))
            << c.journaled;
        EXPECT_TRUE(journal().contains(c.journaled)) << journal().toStdString();

        // Beside the box on the screen, and drawn there: its background colour fills it.
        const QWidget* tip = form.findChild<QWidget*>("boxTip");
        ASSERT_NE(tip, nullptr);
        const QRect box(onScreen(c.box, QPoint(0, 0)), c.box->size());
        const QRect at(onScreen(tip, QPoint(0, 0)), tip->size());
        EXPECT_GT(at.left(), box.right()) << c.journaled;
        EXPECT_TRUE(at.top() < box.bottom() && at.bottom() > box.top()) << c.journaled;
        const QColor background = tip->palette().color(QPalette::Window);
        const QString png = shots.filePath(QStringLiteral("screen.png"));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (!d.screenshot(png)) return false;
            const QImage screen(png);
            int filled = 0;
            const QRect inside = at.adjusted(3, 3, -3, -3);
            for (int y = inside.top(); y <= inside.bottom(); ++y) {
                for (int x = inside.left(); x <= inside.right(); ++x) {
                    if (screen.pixelColor(x, y) == background) ++filled;
                }
            }
            // The text takes a part of it; the rest is the tip's own.
            return filled * 2 > inside.width() * inside.height();
        })) << c.journaled;
    }
}

}  // namespace
