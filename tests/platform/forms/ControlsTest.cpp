// The common control properties: the Controls collection, tab order, colours; and the events
// that the controls raise when code sets their values.

#include <gtest/gtest.h>

#include <QKeyEvent>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include "forms/BoxTip.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Containers.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/MaskedBox.h"
#include "forms/NumBox.h"
#include "forms/focus/PageFocus.h"
#include "forms/TextBox.h"
#include "support/TestPresenter.h"
#include <QClipboard>
#include "support/ErrNumber.h"
#include "vb/Err.h"

using namespace forms;

namespace {

// T needs a constructor that takes the parent widget, and setName and setIndex. The new control
// belongs to `parent`, so a caller keeps the pointer no longer than the form lives. Without an
// index it gets -1; members of a control array are made with 0 and up.
template <class T>
T* make(QWidget* parent, const char* name, int index = -1) {
    auto* c = new T(parent);
    c->setName(name);
    c->setIndex(index);
    return c;
}

using rwtest::errNumber;

}  // namespace

// A form's collection reaches into a frame but stops at a user control, which answers for what it
// holds through its own Controls(). Names are matched without regard to case; a failed lookup
// raises a numbered error, except through find, which gives null.
TEST(Controls, ByNameWithoutCaseAndByIndex) {
    Form form;
    auto* frame = make<Frame>(&form, "fraFields");
    // The labels share one name and differ by index. The caption repeats the index, so the lookup
    // of index 3 below can prove it found the right label.
    for (int i = 0; i < 5; ++i) make<Label>(frame, "lblFields", i)->setCaption(QString::number(i));
    make<CommandButton>(&form, "cmdSelection", 0);
    make<CommandButton>(&form, "cmdSelection", 1);
    auto* page = make<UserControl>(&form, "ctlPage");
    make<NumBox>(page, "txtInside");

    ControlCollection c = form.Controls();
    EXPECT_EQ(c.Count(), 9);  // the frame, five labels, two buttons, the page
    EXPECT_EQ(c.get<Label>("LBLFIELDS", 3)->Caption(), "3");
    // Two ways to one control: name with index, and the array's own list. Position 0 in the list
    // is index 0 here because the indexes start at 0.
    EXPECT_EQ(c("cmdselection", 0), c.Array("cmdSelection").at(0));
    EXPECT_EQ(c.Array("lblFields").size(), 5);
    EXPECT_EQ(c.find("txtInside"), nullptr);  // the page keeps its own controls
    EXPECT_NE(page->Controls().find("TXTINSIDE"), nullptr);
    EXPECT_EQ(errNumber([&] { c.Item("cmdMissing"); }), 730);
    // Positions count from 0, so with nine controls the last is 8, and 9 is the first past the
    // end. The expected 9 is the error's number, not the position asked for.
    EXPECT_EQ(errNumber([&] { c.Item(9); }), 9);
}

// Setting one TabIndex renumbers the siblings so that the numbers stay 0 to 3 without gap or
// duplicate. The focus chain is a separate matter, brought into line later by
// applyPendingTabOrder.
TEST(Controls, TabIndexMovesAndShifts) {
    Form form;
    std::vector<CommandButton*> b;
    for (const char* n : {"a", "b", "c", "d"}) b.push_back(make<CommandButton>(&form, n));
    // The string gives the index of a, b, c and d in that fixed order: "1230" reads a at 1, b at
    // 2, c at 3 and d at 0. It is not the order in which Tab visits them.
    auto order = [&] {
        QString s;
        for (auto* x : b) s += QString::number(x->TabIndex());
        return s;
    };
    EXPECT_EQ(order(), "0123");
    // d goes from 3 to 0, and the three it passes move up by one.
    b[3]->setTabIndex(0);
    EXPECT_EQ(order(), "1230");
    b[3]->setTabIndex(1000);  // past the last: to the end
    EXPECT_EQ(order(), "0123");
    // a goes from 0 to 2: b and c drop to 0 and 1 to fill the place it left, and d, beyond the
    // move, keeps 3.
    b[0]->setTabIndex(2);
    EXPECT_EQ(order(), "2013");

    // The focus chain follows once the pending order is applied.
    applyPendingTabOrder();
    // The walk starts at b, whose TabIndex is now 0. Qt's focus chain is a ring that also holds
    // widgets that are no controls, the form among them; the inner loop steps over those, for
    // which Control::of gives null.
    QStringList chain;
    QWidget* w = b[1];
    for (int i = 0; i < 4; ++i, w = w->nextInFocusChain()) {
        while (!Control::of(w)) w = w->nextInFocusChain();
        chain << Control::of(w)->Name();
    }
    // The indexes "2013" sorted by number: b 0, c 1, a 2, d 3.
    EXPECT_EQ(chain.join(""), "bcad");
}

TEST(Controls, EnterAsTabMovesTheFocusAtOnceLikeTab) {
    Form form;
    auto* a = make<NumBox>(&form, "txtA");
    auto* l = make<Label>(&form, "lblB");  // takes no focus
    auto* c = make<NumBox>(&form, "txtC");
    (void)l;
    form.show();
    form.activateWindow();
    // hasFocus is true in the active window alone, so the checks below mean nothing until the form
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    a->setFocus();
    // No key is sent: no filter or key handler hears a Tab.
    struct TabHeard : QObject {
        int tabs = 0;
        // Qt offers a key as ShortcutOverride before it sends the KeyPress, so both are counted.
        // Returning false lets the event go on to its receiver: the filter listens and changes
        // nothing.
        bool eventFilter(QObject*, QEvent* e) override {
            if ((e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
                static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab)
                ++tabs;
            return false;
        }
    } heard;
    // Installed on the application, the filter sees the events of any widget, whichever one a Tab
    // might be sent to.
    qApp->installEventFilter(&heard);
    // The focus is checked straight after the call, with no event loop run between, so the move
    // has to be made within the call itself.
    focus::enterAsTab(a);
    EXPECT_TRUE(c->hasFocus());
    focus::enterAsTab(c);  // round to the first
    EXPECT_TRUE(a->hasFocus());
    qApp->removeEventFilter(&heard);
    EXPECT_EQ(heard.tabs, 0);
}

// Return or Enter presses a button set to be pressed by it while it has the focus, as Space does;
// on another button it is the window's: its Default button is clicked, never the focused one.
TEST(Controls, ReturnPressesAFocusedButtonSetForItAndElsewhereTheDefault) {
    Form form;
    auto* add = make<CommandButton>(&form, "cmdAddNew");
    auto* print = make<CommandButton>(&form, "cmdPrint");
    auto* ok = make<CommandButton>(&form, "cmdOK");
    add->setReturnPresses(true);
    ok->setDefault(true);
    int adds = 0, prints = 0, oks = 0;
    QObject::connect(add, &CommandButton::Click, [&] { ++adds; });
    QObject::connect(print, &CommandButton::Click, [&] { ++prints; });
    QObject::connect(ok, &CommandButton::Click, [&] { ++oks; });
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    add->setFocus();
    // Both keys are tried, which makes two clicks. The count of `oks` must stay 0 as well: a key
    // that the focused button takes must not go on to the Default button.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(add, key);
    EXPECT_EQ(adds, 2);
    EXPECT_EQ(oks, 0);
    // `print` has the focus but was not set to be pressed by Return, so the key passes it by and
    // clicks `ok`, the Default button.
    print->setFocus();
    QTest::keyClick(print, Qt::Key_Return);
    EXPECT_EQ(prints, 0);
    EXPECT_EQ(oks, 1);
}

TEST(Controls, OleAndSystemColours) {
    Form form;
    auto* box = make<NumBox>(&form, "txtA");
    box->setBackColor(0x00C0C0C0);
    EXPECT_EQ(box->BackColor(), 0x00C0C0C0u);
    // The colour has to be in the Disabled group of the palette too, or a disabled box would fall
    // back to another background. 0xC0 is 192, the same for the three parts, so this value says
    // nothing of their order.
    EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Base), QColor(192, 192, 192));
    // With the high bit set the number names a system colour and is no longer a mix of blue, green
    // and red. BackColor returns the number as it was set, while the palette holds the colour it
    // stands for.
    box->setBackColor(0x80000005);
    EXPECT_EQ(box->BackColor(), 0x80000005u);
    EXPECT_EQ(box->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(toQColor(0x000000FF), QColor(255, 0, 0));  // BGR: &HFF is red
    EXPECT_EQ(toQColor(0x8000000F), QApplication::palette().color(QPalette::Button));
}

// Enabled() tells the control's own setting, and Qt's isEnabled() tells whether it can be used,
// which also depends on its containers.
TEST(Controls, EnabledAndVisibleAreTheControlsOwn) {
    Form form;
    auto* frame = make<Frame>(&form, "fra");
    auto* box = make<NumBox>(frame, "txt");
    frame->setEnabled(false);
    EXPECT_TRUE(box->Enabled());
    EXPECT_FALSE(box->isEnabled());
    box->setVisible(false);
    EXPECT_FALSE(box->Visible());
    // The call goes through the base class and is made while the frame is still disabled, when it
    // changes nothing that can be seen. The box must remember it all the same: enabling the frame
    // afterwards must not enable the box.
    Control* asControl = box;
    asControl->setEnabled(false);
    frame->setEnabled(true);
    EXPECT_FALSE(box->isEnabled());
}

TEST(Controls, ValuesSetByCodeRaiseTheirEvents) {
    Form form;
    auto* yes = make<OptionButton>(&form, "optYes");
    auto* no = make<OptionButton>(&form, "optNo");
    auto* check = make<CheckBox>(&form, "chk");
    auto* list = make<ComboBox>(&form, "cbo");
    list->setStyle(ComboBox::DropdownList);
    auto* combo = make<ComboBox>(&form, "cboTyped");
    // A name not counted yet reads as 0 in the map, so a control that never raised its event needs
    // no entry of its own.
    QMap<QString, int> clicks;
    // `o` is captured by value because the loop variable changes with each round; a reference
    // would not outlast it.
    for (auto* o : {yes, no}) {
        QObject::connect(o, &OptionButton::Click, [&, o] { clicks[o->Name()]++; });
    }
    QObject::connect(check, &CheckBox::Click, [&] { clicks["chk"]++; });
    QObject::connect(list, &ComboBox::Click, [&] { clicks["cbo"]++; });
    QObject::connect(combo, &ComboBox::Change, [&] { clicks["cboTyped.Change"]++; });

    // An unanswered question: no option chosen; choosing one by code raises Click.
    EXPECT_FALSE(yes->Value() || no->Value());
    yes->setValue(true);
    // Choosing `no` clears `yes` without a Click from `yes`, and clearing `no` by code raises none
    // either. That is why both counts end at 1 after three calls.
    no->setValue(true);
    EXPECT_FALSE(yes->Value());
    no->setValue(false);
    EXPECT_FALSE(yes->Value() || no->Value());
    EXPECT_EQ(clicks["optYes"], 1);
    EXPECT_EQ(clicks["optNo"], 1);

    // The box starts at 0, so 1, 2 and 0 are three changes. The last 0 sets what is already there
    // and raises nothing.
    for (int v : {1, 2, 0, 0}) check->setValue(v);
    EXPECT_EQ(clicks["chk"], 3);
    EXPECT_EQ(check->Value(), 0);
    EXPECT_EQ(errNumber([&] { check->setValue(3); }), 380);

    list->AddItem("Elementary");
    // NewIndex is the place of the item just added, so the number has to be attached before
    // another item is added.
    list->setItemData(list->NewIndex(), 101);
    list->AddItem("High");
    list->setItemData(list->NewIndex(), 202);
    EXPECT_EQ(list->ListIndex(), -1);  // adding chooses nothing
    EXPECT_EQ(clicks["cbo"], 0);
    list->setListIndex(1);
    // The text is matched without regard to case and chooses item 0, which raises the second
    // Click. A dropdown list cannot hold text that is not among its items, hence the error for
    // "Middle".
    list->setText("elementary");
    EXPECT_EQ(clicks["cbo"], 2);
    EXPECT_EQ(list->ItemData(list->ListIndex()), 101);
    EXPECT_EQ(errNumber([&] { list->setText("Middle"); }), 383);

    // The other combo box was left at its default style and takes text that is in no list, with
    // one Change for the whole text.
    combo->setText("typed");
    EXPECT_EQ(clicks["cboTyped.Change"], 1);
    EXPECT_EQ(combo->Text(), "typed");
}

// The list opened from the keyboard: the first Down takes the first item when nothing is chosen,
// and the one after the choice when one is, in both kinds of dropdown.
TEST(Controls, TheFirstDownInAnOpenedListTakesTheItemAfterTheChoice) {
    // `chosen` is the ListIndex before the list opens, with -1 for none, and `expected` the one
    // after Down and Return: -1 gives 0, 0 gives 1, and 1 gives 2, the last of the three items.
    struct Case {
        int style, chosen, expected;
    } cases[] = {{ComboBox::DropdownList, -1, 0},
                 {ComboBox::DropdownCombo, -1, 0},
                 {ComboBox::DropdownList, 0, 1},
                 {ComboBox::DropdownList, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", chosen " << c.chosen);
        Form form;
        auto* list = make<ComboBox>(&form, "cbo");
        list->setStyle(c.style);
        for (const char* t : {"School District", "Charter School", "County Office"}) list->AddItem(t);
        list->setListIndex(c.chosen);
        form.show();
        list->setFocus();
        // Alt+Down opens the list and must not count as a step itself. If it moved the choice, the
        // results below would be one too high.
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
        QTest::keyClick(list->view(), Qt::Key_Down);
        // Return takes the highlighted item and closes the list; the wait that follows lets this
        // finish before ListIndex is read.
        QTest::keyClick(list->view(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->view()->isVisible(); }));
        EXPECT_EQ(list->ListIndex(), c.expected);
    }
}

TEST(Controls, ListBoxItemOperations) {
    ListBox list;
    list.setMultiSelect(ListBox::MultiSelectExtended);
    for (const char* t : {"Alpha", "beta", "Gamma", "beta"}) list.AddItem(t);
    EXPECT_EQ(list.ListCount(), 4);
    // The list is now Alpha, Delta, beta, Gamma, beta, at 0 to 4; the indexes in the checks below
    // refer to this order.
    EXPECT_EQ(list.InsertItem(1, "Delta"), 1);
    EXPECT_EQ(list.List(1), "Delta");
    EXPECT_EQ(list.TextLength(1), 5);
    EXPECT_EQ(list.TextLength(9), ListBox::kNotFound);
    EXPECT_EQ(list.FindStringExact("BETA"), 2);
    EXPECT_EQ(list.FindStringExact("beta", 2), 4);  // searches after the index
    EXPECT_EQ(list.FindStringExact("beta", 4), 2);  // and wraps
    // The exact search wants the whole text, so "bet" misses "beta", while FindString is content
    // with the beginning and finds Gamma from "gam".
    EXPECT_EQ(list.FindStringExact("bet"), ListBox::kNotFound);
    EXPECT_EQ(list.FindString("gam"), 3);
    list.setSelected(0, true);
    list.setSelected(3, true);
    EXPECT_EQ(list.SelCount(), 2);
    // Moving the selected items, from the last index down (the two-list move).
    ListBox target;
    // Removing an item moves the later ones down by one. Going from the last index down leaves the
    // indexes still to be visited unchanged; going up would skip the item after each one removed.
    // The target therefore receives Gamma before Alpha.
    for (int i = list.ListCount() - 1; i >= 0; --i) {
        if (!list.Selected(i)) continue;
        target.AddItem(list.List(i));
        list.RemoveItem(i);
    }
    EXPECT_EQ(target.List(0), "Gamma");
    EXPECT_EQ(target.List(1), "Alpha");
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.TopIndex(), 0);
    // Two of the five items have gone, so the valid indexes are 0 to 2 and 3 is just past the end.
    EXPECT_EQ(errNumber([&] { list.RemoveItem(3); }), 5);
}

TEST(Controls, MaskedDateBox) {
    MaskedBox box;
    box.setMask("99/99/9999");
    box.setPromptChar("_");
    EXPECT_EQ(box.Text(), "__/__/____");
    int changes = 0;
    QObject::connect(&box, &MaskedBox::Change, [&] { ++changes; });
    box.setText("12/31/2004");
    EXPECT_EQ(box.Text(), "12/31/2004");
    // ClipText leaves out the slashes of the mask, which Text keeps.
    EXPECT_EQ(box.ClipText(), "12312004");
    EXPECT_EQ(changes, 1);
    // Text that does not fit the mask is refused whole: the error is raised and the date set
    // before stays.
    EXPECT_EQ(errNumber([&] { box.setText("2004-12-31"); }), 380);
    EXPECT_EQ(box.Text(), "12/31/2004");
    // The prompt characters in their places count as an empty date, so a box can be cleared by
    // setting what an empty one shows.
    box.setText("__/__/____");
    EXPECT_EQ(box.Text(), "__/__/____");
    box.setSelStart(0);
    // The caret passes the slashes by itself, so the digits are typed without them. The x finds a
    // place for a digit, is dropped and does not use the place up: 2005 still lands in the year.
    QTest::keyClicks(&box, "0704x2005");
    EXPECT_EQ(box.Text(), "07/04/2005");
}

// A question in the content panel and another in a frame inside it, as the entry pages lay them
// out: each holds at most one answer, by click or by code, and a click on the chosen answer keeps it.
TEST(Controls, OptionGroupsOfNestedContainersHoldOneAnswerEach) {
    Form form;
    auto* panel = make<PictureBox>(&form, "picChild");
    auto* frame = make<Frame>(panel, "Frame1");
    auto* dayYes = make<OptionButton>(frame, "OpDayYes");
    auto* dayNo = make<OptionButton>(frame, "OpDayNo");
    auto* yes = make<OptionButton>(panel, "Opt1");
    auto* no = make<OptionButton>(panel, "Opt2");
    for (auto* o : {dayYes, yes}) o->setCaption("Yes");
    for (auto* o : {dayNo, no}) o->setCaption("No");
    dayYes->Move(0, 0, 735, 255);
    dayNo->Move(800, 0, 735, 255);
    frame->Move(0, 0, 2000, 400);
    yes->Move(0, 600, 735, 255);
    no->Move(800, 600, 735, 255);
    panel->Move(0, 0, 4000, 2000);
    form.Move(0, 0, 5000, 3000);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // One digit for each button, 1 when chosen: first the pair in the frame, then the pair in the
    // panel. "0110" is No in the frame and Yes in the panel.
    auto answers = [&] {
        QString s;
        for (auto* o : {dayYes, dayNo, yes, no}) s += o->Value() ? '1' : '0';
        return s;
    };
    dayNo->setValue(true);
    yes->setValue(true);
    EXPECT_EQ(answers(), "0110");
    // Choosing No in the panel clears the panel's Yes alone; the frame's answer, the first two
    // digits, must stay as it was.
    QTest::mouseClick(no, Qt::LeftButton);
    EXPECT_EQ(answers(), "0101");
    QTest::mouseClick(no, Qt::LeftButton);  // the chosen answer stays chosen
    EXPECT_EQ(answers(), "0101");
    QTest::mouseClick(dayYes, Qt::LeftButton);
    EXPECT_EQ(answers(), "1001");
    QTest::mouseClick(dayYes, Qt::LeftButton);
    EXPECT_EQ(answers(), "1001");
    no->setValue(false);  // unanswered again, by code
    EXPECT_EQ(answers(), "1000");
    QTest::mouseClick(yes, Qt::LeftButton);
    EXPECT_EQ(answers(), "1010");
}

// A box with a limit takes no more than it: a key past it is refused, and a paste is one unit,
// taken whole or refused whole, by the keys or by the menu's Paste; a refusal beeps and says the
// limit beside the box, and leaves the text and the caret as they were.
TEST(Controls, TextBoxesTakeNoMoreThanTheirLimitAndSaySo) {
    // This presenter counts the beeps, which is how a refusal is noticed below.
    rwtest::TestPresenter presenter;
    Form form;
    auto* line = make<TextBox>(&form, "txtLine");
    auto* lines = make<TextBox>(&form, "txtLines");
    lines->setMultiLine(true);
    auto* plain = make<MaskedBox>(&form, "txtPlain");
    line->Move(0, 0, 3000, 300);
    lines->Move(0, 400, 3000, 900);
    plain->Move(0, 1400, 3000, 300);
    form.Move(0, 0, 4000, 2400);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    line->setMaxLength(10);
    lines->setMaxLength(10);
    plain->setMaxLength(10);

    enum How { Typed, PasteKey, PasteMenu };
    // `start` and `caret` are the state before the input, `kept` and `caretAfter` the state after
    // it. `refused` is true as soon as part of the input was turned away, so also when the first
    // ten typed letters were taken.
    struct Case {
        QWidget* box;
        const char* start;
        int caret;
        How how;
        const char* input;
        const char* kept;
        int caretAfter;
        bool refused;
    };
    // Eight characters and a paste of three would make 11, so nothing is taken, though two would
    // fit. Three and three make 6 and go in. Of twelve typed letters the first ten stay and the
    // last two are refused one by one. In the box of several lines the line break counts too:
    // "ab\ncd" is 5, and 8 after the paste.
    const Case cases[] = {
        {line, "", 0, Typed, "abcdefghijkl", "abcdefghij", 10, true},
        {line, "abcdefgh", 4, PasteKey, "XYZ", "abcdefgh", 4, true},
        {line, "abcdefgh", 4, PasteMenu, "XYZ", "abcdefgh", 4, true},
        {line, "abc", 3, PasteKey, "XYZ", "abcXYZ", 6, false},
        {lines, "", 0, Typed, "abcdefghijkl", "abcdefghij", 10, true},
        {lines, "abcdefgh", 4, PasteKey, "XYZ", "abcdefgh", 4, true},
        {lines, "abcdefgh", 4, PasteMenu, "XYZ", "abcdefgh", 4, true},
        {lines, "ab\ncd", 2, PasteKey, "XYZ", "abXYZ\ncd", 5, false},
        {plain, "", 0, Typed, "abcdefghijkl", "abcdefghij", 10, true},
        {plain, "abcdefgh", 4, PasteKey, "XYZ", "abcdefgh", 4, true},
        {plain, "abcdefgh", 4, PasteMenu, "XYZ", "abcdefgh", 4, true},
    };
    for (const Case& c : cases) {
        const std::string what = c.box->objectName().toStdString() + " " + c.input;
        // The two kinds of box are read through their own classes. The cast after the check takes
        // anything that is no TextBox for a MaskedBox, so a case with a third kind of box needs a
        // branch here and in the two places below.
        auto text = [&] {
            if (auto* t = qobject_cast<TextBox*>(c.box)) return t->Text();
            return static_cast<MaskedBox*>(c.box)->Text();
        };
        auto caret = [&] {
            if (auto* t = qobject_cast<TextBox*>(c.box)) return t->SelStart();
            return static_cast<MaskedBox*>(c.box)->SelStart();
        };
        if (auto* t = qobject_cast<TextBox*>(c.box)) {
            t->setText(c.start);
            t->SetFocus();
            // The caret is placed last, after the text and the focus, so that neither of those
            // steps can move it again.
            t->setSelStart(c.caret);
        } else {
            auto* m = static_cast<MaskedBox*>(c.box);
            m->setText(c.start);
            m->SetFocus();
            m->setSelStart(c.caret);
        }
        // What the set-up left waiting is handled first and the presenter cleared after it, so
        // that the beeps counted belong to the input alone.
        QApplication::processEvents();
        presenter.clear();
        // The keys go to the widget that holds the focus, which may be an editor inside the box
        // and not the box itself.
        QWidget* target = QApplication::focusWidget();
        QApplication::clipboard()->setText(c.input);
        if (c.how == PasteKey) {
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        } else if (c.how == PasteMenu) {
            // What the context menu's Paste runs.
            if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->paste();
            // The focused editor is of one class or the other, so one of the two casts gives null
            // and a single paste is made.
            if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) edit->paste();
        } else {
            QTest::keyClicks(target, c.input);
        }
        EXPECT_EQ(text().toStdString(), c.kept) << what;
        EXPECT_EQ(caret(), c.caretAfter) << what;
        EXPECT_EQ(presenter.beeps() > 0, c.refused) << what;
        // An accepted input must also leave no tip showing. The fourth case tests this on a box
        // that refused a paste just before.
        EXPECT_EQ(forms::shownTip(c.box), c.refused ? "At most 10 characters" : "") << what;
    }
}

// Ctrl+V, Ctrl+A and Escape are the box's and the window's keys in every kind of box, also where
// the box's KeyPress handler refuses every character but letters and digits (a name box): the keys as the X
// server sends them, with their control characters.
TEST(Controls, PasteSelectAllAndEscapeReachEveryBoxWhateverItsKeyPressRefuses) {
    struct Case {
        const char* name;
        std::function<Control*(QWidget*)> make;
        std::function<QString(Control*)> text;
        const char* pasted;
    };
    // A handler refuses a character by setting it to 0. The control characters sent below are
    // neither letters nor digits, so a box that passed them to its handler would lose the key.
    const auto letters = [](int& k) {
        if (!QChar(k).isLetterOrNumber()) k = 0;
    };
    // The handler is connected to the class's own KeyPress signal, so each kind of box needs its
    // own `make`. The numeric box is given digits to paste, which its handler lets through as
    // well.
    const Case cases[] = {
        {"text box",
         [&](QWidget* p) {
             auto* b = new TextBox(p);
             QObject::connect(b, &TextBox::KeyPress, letters);
             return b;
         },
         [](Control* c) { return static_cast<TextBox*>(c)->Text(); }, "Dana"},
        {"masked box",
         [&](QWidget* p) {
             auto* b = new MaskedBox(p);
             QObject::connect(b, &MaskedBox::KeyPress, letters);
             return b;
         },
         [](Control* c) { return static_cast<MaskedBox*>(c)->Text(); }, "Dana"},
        {"numeric box",
         [&](QWidget* p) {
             auto* b = new NumBox(p);
             b->setFormat("#,##0");
             QObject::connect(b, &NumBox::KeyPress, letters);
             return b;
         },
         [](Control* c) { return static_cast<NumBox*>(c)->Text(); }, "42"},
        {"combo box",
         [&](QWidget* p) {
             auto* b = new ComboBox(p);
             QObject::connect(b, &ComboBox::KeyPress, letters);
             return b;
         },
         [](Control* c) { return static_cast<ComboBox*>(c)->Text(); }, "Dana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        Control* box = c.make(&form);
        box->Move(120, 120, 3000, 330);
        auto* cancel = new CommandButton(&form);
        cancel->setCaption("&Cancel");
        // This makes the button the one that Escape clicks, so its Click shows that the key got
        // past the box to the window.
        cancel->setCancel(true);
        cancel->Move(120, 600, 1200, 400);
        int cancelled = 0;
        QObject::connect(cancel, &CommandButton::Click, [&] { ++cancelled; });
        form.Move(0, 0, 4000, 1500);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        box->SetFocus();
        QWidget* editor = QApplication::focusWidget();
        // In some boxes the focus lies on an inner editor, so the box itself or a widget inside it
        // is accepted; anything else would get the keys in the wrong place.
        ASSERT_TRUE(editor && (editor == box->asWidget() || box->asWidget()->isAncestorOf(editor)));
        QApplication::clipboard()->setText(c.pasted);
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_V, QString(QChar(0x16)),
                            Qt::ControlModifier);
        EXPECT_EQ(c.text(box).toStdString(), c.pasted) << "Ctrl+V pasted nothing";
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_A, QString(QChar(0x01)),
                            Qt::ControlModifier);
        // The 7 replaces the pasted text if that was selected; otherwise some of the old text
        // would still stand beside it.
        QTest::keyClicks(editor, "7");
        EXPECT_EQ(c.text(box).toStdString(), "7") << "Ctrl+A selected nothing";
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_Escape, QString(QChar(0x1b)),
                            Qt::NoModifier);
        EXPECT_EQ(cancelled, 1) << "Escape did not reach the window";
    }
}
