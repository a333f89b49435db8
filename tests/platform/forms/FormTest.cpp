// Window events: activation, and the message boxes that must not count as one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "forms/Form.h"
#include "forms/Menu.h"
#include "forms/Presenter.h"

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
    return QTest::qWaitForWindowActive(w);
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
    annual->setEnabled(false);
    annual->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(form.client(), &form);  // with menus, the controls go below the menu bar
}
