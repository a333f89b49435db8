// The numeric entry box: a small form of boxes built from a table, typing, the value read back,
// refused keys, and the display format's sections.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <span>

#include "forms/BoxTip.h"
#include "forms/Containers.h"
#include "forms/Form.h"
#include "forms/NumBox.h"
#include "forms/focus/PageFocus.h"
#include "support/QueuedKeys.h"
#include "support/TestPresenter.h"

using forms::NumBox;

namespace {

struct BoxSpec {
    const char* name;
    const char* tag;
    int left, top, width, height;  // twips
    const char* format;
};

const BoxSpec kBoxes[] = {
    {"txtELEM_REG_ADA", "1", 6825, 1440, 1500, 300, "#,##0.00;(#,##0.00)"},
    {"txtHIGH_REG_ADA", "M", 8445, 1440, 1500, 300, "#,##0;(#,##0)"},
    {"txtELEM_EXT_ADA", "", 6825, 1920, 1500, 300, "#,##0.00; (#,##0.00)"},
};

// A window with one box per table row, in tab order.
class BoxForm : public forms::Form {
  public:
    explicit BoxForm(std::span<const BoxSpec> table = kBoxes) {
        int tab = 0;
        for (const BoxSpec& s : table) {
            auto* box = new NumBox(this);
            box->setName(s.name);
            box->setTag(s.tag);
            box->Move(s.left, s.top, s.width, s.height);
            box->setFormat(s.format);
            box->setTabOnEnter(true);
            box->setTabIndex(tab++);
            QObject::connect(box, &NumBox::Change, [this, box] { changes[box->Name()]++; });
        }
        Move(0, 0, 12000, 4000);
    }
    NumBox* box(const QString& name) const { return Controls().get<NumBox>(name); }
    QMap<QString, int> changes;
};

// Types `input` key by key into the box; the first tip the box showed ("" when none).
std::string typeNotingTip(NumBox* box, const QString& input) {
    std::string tip;
    for (QChar c : input) {
        QTest::keyClick(box, c.toLatin1());
        if (tip.empty()) tip = forms::shownTip(box).toStdString();
    }
    return tip;
}

class NumBoxForm : public ::testing::Test {
  protected:
    void SetUp() override {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    NumBox* focus(const char* name) {
        NumBox* b = form.box(name);
        b->setFocus();
        QCoreApplication::processEvents();
        return b;
    }
    BoxForm form;
};

}  // namespace

TEST_F(NumBoxForm, TableBuildsBoxesWithTheirSettings) {
    for (const BoxSpec& s : kBoxes) {
        NumBox* b = form.box(QString(s.name).toLower());  // found without regard to case
        ASSERT_NE(b, nullptr) << s.name;
        EXPECT_EQ(b->Tag(), s.tag);
        EXPECT_EQ(b->Left(), s.left);
        EXPECT_EQ(b->Top(), s.top);
        EXPECT_EQ(b->Width(), s.width);
        EXPECT_EQ(b->Height(), s.height);
        EXPECT_EQ(b->geometry(), QRect(s.left / 15, s.top / 15, s.width / 15, s.height / 15));
        EXPECT_EQ(b->Format(), s.format);
    }
}

TEST_F(NumBoxForm, TypedValueRaisesChangeAndReadsBack) {
    NumBox* b = focus("txtELEM_REG_ADA");
    QTest::keyClicks(b, "1234.5");
    EXPECT_EQ(form.changes["txtELEM_REG_ADA"], 6);
    EXPECT_EQ(b->Text(), "1234.5");
    EXPECT_DOUBLE_EQ(b->number(), 1234.5);
    EXPECT_EQ(b->text(), "1234.5");  // edit form while focused

    focus("txtHIGH_REG_ADA");
    EXPECT_EQ(b->text(), "1,234.50");  // display form without the focus
    EXPECT_EQ(b->Text(), "1234.5");
}

// A screen reader reads what the box shows as one run of attributes: one that ended where it
// began would leave each run's last character out, and a box holding "0" unheard.
TEST_F(NumBoxForm, AScreenReaderReadsTheShownFigureWhole) {
    NumBox* b = form.box("txtELEM_REG_ADA");
    b->setText("1234.5");
    focus("txtHIGH_REG_ADA");
    // Without the focus, then with it.
    for (const char* shown : {"1,234.50", "1234.5"}) {
        if (QString(shown) == "1234.5") focus("txtELEM_REG_ADA");
        QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(b)->textInterface();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->text(0, read->characterCount()).toStdString(), shown);
        int start = -1;
        int end = -1;
        read->attributes(2, &start, &end);
        EXPECT_EQ(start, 0) << shown;
        EXPECT_EQ(end, read->characterCount()) << shown;
    }
}

TEST_F(NumBoxForm, NonNumericKeysAreRefused) {
    NumBox* b = focus("txtELEM_REG_ADA");
    QTest::keyClicks(b, "1a2,b-3");
    EXPECT_EQ(b->Text(), "123");
    EXPECT_EQ(form.changes["txtELEM_REG_ADA"], 3);
    QTest::keyClicks(b, ".456");  // two decimals at most, from the format
    EXPECT_EQ(b->Text(), "123.45");
    b->setText("");
    QTest::keyClicks(b, "-7");
    EXPECT_DOUBLE_EQ(b->number(), -7);
}

TEST_F(NumBoxForm, DigitLimitsAndCancelledKeys) {
    NumBox* b = focus("txtHIGH_REG_ADA");  // no decimals in its format
    b->setIntegerDigits(3);
    EXPECT_EQ(typeNotingTip(b, "12345.6"), "At most 3 digits");
    EXPECT_EQ(b->Text(), "123");

    // Taking the point out would join the digits around it beyond the limit.
    NumBox* ada = focus("txtELEM_REG_ADA");
    ada->setIntegerDigits(3);
    ada->setText("123.45");
    ada->setSelStart(4);
    QTest::keyClick(ada, Qt::Key_Backspace);
    EXPECT_EQ(ada->Text(), "123.45");
    EXPECT_EQ(forms::shownTip(ada), "At most 3 digits before the decimal point");
    QTest::keyClick(ada, Qt::Key_Delete);
    EXPECT_EQ(ada->Text(), "123.5");
    EXPECT_EQ(forms::shownTip(ada), "");
    focus("txtHIGH_REG_ADA");

    QObject::connect(b, &NumBox::KeyPress, [](int& key) {
        if (key == '2') key = 0;    // swallowed
        if (key == '9') key = '8';  // replaced
    });
    b->setText("");
    QTest::keyClicks(b, "292");
    EXPECT_EQ(b->Text(), "8");
}

// A Double holds 15 significant digits, so 999999999999999.99 would be saved as 1e15; a Currency
// keeps 4 decimals within +-922,337,203,685,477.5807. What the column cannot hold is refused when
// typed or pasted, and a text set by code that holds such a number empties the box.
TEST_F(NumBoxForm, TakesOnlyWhatItsColumnHoldsExactly) {
    struct Case {
        const char* what;
        forms::StoredAs type;
        const char* typed;
        const char* kept;
        const char* tip;  // shown at the first key refused
    };
    const Case cases[] = {
        {"15 integer digits leave no decimal", forms::StoredAs::Double, "999999999999999.99",
         "999999999999999.", "At most 15 digits in all"},
        {"14 integer digits leave one", forms::StoredAs::Double, "99999999999999.99",
         "99999999999999.9", "At most 15 digits in all"},
        {"a trailing zero is no digit more", forms::StoredAs::Double, "1234567890123.40",
         "1234567890123.40", ""},
        {"leading zeros are none either", forms::StoredAs::Double, "-0.05", "-0.05", ""},
        {"the largest Currency", forms::StoredAs::Currency, "922337203685477.58",
         "922337203685477.58", ""},
        {"just beyond it", forms::StoredAs::Currency, "922337203685477.59", "922337203685477.5",
         "Figures up to 922,337,203,685,477.58"},
        {"the most negative", forms::StoredAs::Currency, "-922337203685477.58",
         "-922337203685477.58", ""},
        {"too large a whole number", forms::StoredAs::Currency, "922337203685478",
         "92233720368547", "Figures up to 922,337,203,685,477.58"},
    };
    NumBox* b = focus("txtELEM_REG_ADA");  // two decimals
    for (const Case& c : cases) {
        b->setStoredAs(c.type);
        b->setText("");
        EXPECT_EQ(typeNotingTip(b, c.typed), c.tip) << c.what;
        EXPECT_EQ(b->Text(), c.kept) << c.what;

        b->setText("");
        b->insert(c.typed);  // as pasted
        EXPECT_EQ(b->Text(), QString(c.typed) == c.kept ? c.typed : "") << c.what;

        b->setText(c.typed);
        EXPECT_EQ(b->Text(), QString(c.typed) == c.kept ? c.typed : "") << c.what;
    }
    b->setStoredAs(forms::StoredAs::Double);
    b->setText("(1,234,567,890,123.45)");
    EXPECT_DOUBLE_EQ(b->number(), -1234567890123.45);
    b->setAllowNull(false);
    b->setText("999999999999999.99");
    EXPECT_EQ(b->Text(), "0");
}

// Enter moves on at once, and once, whether the box moves itself or its key-press handler moves
// on first (the pages' key routine does); keys queued behind the Enter land in the next box.
TEST_F(NumBoxForm, EnterMovesOnOnceAndAtOnce) {
    for (const bool handlerMoves : {false, true}) {
        SCOPED_TRACE(handlerMoves ? "the handler moves on" : "the box moves on");
        NumBox* first = focus("txtELEM_REG_ADA");
        NumBox* next = form.box("txtHIGH_REG_ADA");
        first->setText("");
        next->setText("");
        const auto hook = QObject::connect(first, &NumBox::KeyPress, [handlerMoves](int& key) {
            if (handlerMoves && key == 13) forms::focus::enterAsTab(QApplication::focusWidget());
        });
        rwtest::queueKeys(form.windowHandle(), {{Qt::Key_Return, "\r"}, {Qt::Key_7, "7"}});
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();  // anything the keys left queued
        EXPECT_TRUE(next->hasFocus());
        EXPECT_EQ(next->Text(), "7");
        EXPECT_EQ(first->Text(), "");
        QObject::disconnect(hook);
    }
}

TEST_F(NumBoxForm, CodeWritesRaiseChangeSynchronously) {
    NumBox* b = form.box("txtELEM_REG_ADA");
    int seen = 0;
    QString textInHandler;
    QObject::connect(b, &NumBox::Change, [&] {
        ++seen;
        textInHandler = b->Text();
    });
    b->setValue(2.5);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(textInHandler, "2.5");
    b->setValue(2.5);  // the same text: no change
    EXPECT_EQ(seen, 1);
    b->setText("");
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(b->Value().isNull());
}

TEST(NumBox, TextsReadAsNumbers) {
    struct Case {
        const char* in;
        const char* text;
        double number;
    } cases[] = {
        {"(1.50)", "-1.50", -1.5},
        {"1,234.50", "1234.50", 1234.5},
        {" -2 ", "-2", -2},
        {"12abc", "12", 12},
        {"abc", "", 0},
        {"", "", 0},
        {".5", "0.5", 0.5},
        {"(0)", "0", 0},
    };
    NumBox b;
    for (const Case& c : cases) {
        b.setText(c.in);
        EXPECT_EQ(b.Text(), c.text) << c.in;
        EXPECT_DOUBLE_EQ(b.number(), c.number) << c.in;
    }
    b.setAllowNull(false);
    b.setText("abc");
    EXPECT_EQ(b.Text(), "0");
}

TEST(NumBox, DisplayFormatSections) {
    struct Case {
        const char* format;
        double value;
        const char* shown;
    } cases[] = {
        {"#,##0.00;(#,##0.00)", -1.5, "(1.50)"},
        {"#,##0.00;(#,##0.00)", 1234567.891, "1,234,567.89"},
        {"#,##0;(#,##0)", -1234, "(1,234)"},
        {"#,##0;(#,##0)", 0, "0"},
        {"#,##0.00; (#,##0.00)", -0.25, " (0.25)"},
        {"#,##0.00; (#,##0.00)", 12, "12.00"},
    };
    NumBox b;
    for (const Case& c : cases) {
        b.setFormat(c.format);
        b.setValue(c.value);
        EXPECT_EQ(b.DisplayText(), c.shown) << c.format << " " << c.value;
        EXPECT_EQ(b.text(), c.shown);  // what the unfocused box shows
        EXPECT_DOUBLE_EQ(b.number(), c.value);
    }
    b.setText("");
    EXPECT_EQ(b.DisplayText(), "");
}

namespace {

// One box of each display format the pages use, and one that takes no negatives.
const BoxSpec kKinds[] = {
    {"txtAda", "", 600, 300, 1500, 300, "#,##0.00;(#,##0.00)"},
    {"txtHours", "", 600, 720, 1500, 300, "#,##0;(#,##0)"},
    {"txtBlankSection", "", 600, 1140, 1500, 300, "#,##0.00; (#,##0.00)"},
    {"txtWhole", "", 600, 1560, 1500, 300, "#,##0"},
    {"txtPositive", "", 600, 1980, 1500, 300, "#,##0.00;(#,##0.00)"},
    {"txtOther", "", 600, 2400, 1500, 300, "#,##0.00;(#,##0.00)"},
};

class KindsForm : public BoxForm {
  public:
    KindsForm() : BoxForm(kKinds) { box("txtPositive")->setAllowNegative(false); }
};

class NumBoxKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    rwtest::TestPresenter presenter;
    KindsForm form;
};

}  // namespace

// What a clerk types or pastes: the figure kept while typing, the value, what the box shows
// afterwards, and the tip beside the box, with a beep, where a key or the paste was refused. No
// refused key changes the size or the sign of the figure around it; a paste is one unit, taken
// whole or refused whole.
TEST_F(NumBoxKinds, TypedAndPastedFiguresAreTakenAsShownOrRefusedVisibly) {
    enum How { Typed, Pasted };
    struct Case {
        const char* box;
        How how;
        const char* start;  // the box's value before, wholly selected
        const char* input;
        const char* text;   // the plain text kept
        const char* shown;  // without the focus
        const char* tip;    // at the first refusal, "" where nothing is refused
    };
    const Case cases[] = {
        {"txtAda", Typed, "", "(1,234.50)", "-1234.50", "(1,234.50)", ""},
        {"txtAda", Typed, "", "-1234.50", "-1234.50", "(1,234.50)", ""},
        {"txtAda", Typed, "", "1,234.50", "1234.50", "1,234.50", ""},
        {"txtAda", Typed, "", "12.345", "12.34", "12.34", "At most 2 decimals"},
        {"txtAda", Typed, "", "1a2", "12", "12.00", "Figures only"},
        {"txtAda", Typed, "", "1.2,3", "1.2", "1.20", "No comma after the decimal point"},
        {"txtAda", Typed, "", "12(3", "123", "123.00", "The minus sign goes in front"},
        {"txtAda", Typed, "", "12)", "12", "12.00", "A bracket closes a negative figure only"},
        {"txtAda", Pasted, "", "1,234.50", "1234.50", "1,234.50", ""},
        {"txtAda", Pasted, "7", " 42 ", "42", "42.00", ""},
        {"txtAda", Pasted, "", "(1,234.50)", "-1234.50", "(1,234.50)", ""},
        {"txtAda", Pasted, "7", "12abc", "7", "7.00", "Figures only"},
        // One unit: the paste is refused whole, where the same keys typed keep "1.23".
        {"txtAda", Pasted, "7", "1.234", "7", "7.00", "At most 2 decimals"},
        {"txtHours", Typed, "", "131.25", "131", "131", "Whole numbers only"},
        {"txtHours", Typed, "", "(1,234)", "-1234", "(1,234)", ""},
        {"txtHours", Pasted, "", "131.25", "", "", "Whole numbers only"},
        {"txtHours", Pasted, "", "1,234", "1234", "1,234", ""},
        {"txtBlankSection", Typed, "", "(2.5)", "-2.5", " (2.50)", ""},
        {"txtWhole", Typed, "", "-5", "-5", "-5", ""},
        {"txtWhole", Typed, "", "2.5", "2", "2", "Whole numbers only"},
        {"txtPositive", Typed, "", "(1,234.50)", "", "", "No negative figures"},
        {"txtPositive", Typed, "", "-1234.50", "", "", "No negative figures"},
        {"txtPositive", Typed, "", "12-3", "123", "123.00", "No negative figures"},
        {"txtPositive", Pasted, "", "(5)", "", "", "No negative figures"},
        {"txtPositive", Pasted, "3", "-5", "3", "3.00", "No negative figures"},
    };
    for (const Case& c : cases) {
        NumBox* b = form.box(c.box);
        const std::string what = std::string(c.box) + (c.how == Typed ? " typed " : " pasted ") +
                                 c.input;
        b->setText(c.start);
        b->SetFocus();
        QCoreApplication::processEvents();
        b->selectAll();
        presenter.clear();
        std::string tip;
        if (c.how == Typed) {
            tip = typeNotingTip(b, c.input);
        } else {
            QApplication::clipboard()->setText(c.input);
            QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
            tip = forms::shownTip(b).toStdString();
        }
        EXPECT_EQ(b->Text().toStdString(), c.text) << what;
        EXPECT_EQ(tip, c.tip) << what;
        EXPECT_EQ(presenter.beeps() > 0, *c.tip != 0) << what;
        form.box("txtOther")->SetFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(b->text().toStdString(), c.shown) << what;
        EXPECT_DOUBLE_EQ(b->number(), QString(c.text).toDouble()) << what;
    }
}

// The tip stands beside the box on the window, and goes with the next key the box takes or when
// the focus leaves; a key refused again shows it again.
TEST_F(NumBoxKinds, ARefusalTipStandsBesideTheBoxUntilTheNextKeyOrTheFocusLeaves) {
    NumBox* b = form.box("txtHours");
    b->SetFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(b, "12.");
    ASSERT_EQ(forms::shownTip(b), "Whole numbers only");
    const QWidget* tip = form.findChild<QWidget*>("boxTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    const QRect box(b->mapTo(&form, QPoint(0, 0)), b->size());
    const QRect at(tip->mapTo(&form, QPoint(0, 0)), tip->size());
    EXPECT_GT(at.left(), box.right());
    EXPECT_TRUE(at.top() < box.bottom() && at.bottom() > box.top());
    EXPECT_TRUE(form.rect().contains(at));

    QTest::keyClick(b, Qt::Key_Backspace);
    EXPECT_EQ(forms::shownTip(b), "");
    EXPECT_FALSE(tip->isVisible());
    QTest::keyClicks(b, "x");
    EXPECT_EQ(forms::shownTip(b), "Figures only");
    form.box("txtOther")->SetFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(forms::shownTip(b), "");
    EXPECT_FALSE(tip->isVisible());
}

// After a refused decimal point the digits are refused too, until the clerk edits: then typing
// goes on from there.
TEST_F(NumBoxKinds, ARefusedRunEndsWhenTheClerkEdits) {
    NumBox* b = form.box("txtHours");
    b->SetFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(b, "131.25");
    EXPECT_EQ(b->Text(), "131");
    EXPECT_EQ(presenter.beeps(), 3);
    QTest::keyClick(b, Qt::Key_Backspace);
    QTest::keyClicks(b, "5");
    EXPECT_EQ(b->Text(), "135");
    EXPECT_EQ(presenter.beeps(), 3);
}

// A refused run ends with the same keys whichever character began it, a minus sign in front or a
// decimal point in a whole-number box: any key that is no figure's character (Ctrl+A, Home, the
// arrows), whether or not it moves the caret; a modifier pressed alone does not.
TEST_F(NumBoxKinds, ARefusedRunEndsWithTheSameKeysWhicheverCharacterBeganIt) {
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* what;
        const char* box;
        const char* typed;  // the last character is refused
        std::vector<Key> then;
        const char* text;  // after the keys and a "5"
    };
    const Key selectAll{Qt::Key_A, Qt::ControlModifier};
    const Key home{Qt::Key_Home, Qt::NoModifier};
    const Key shift{Qt::Key_Shift, Qt::ShiftModifier};
    const Case cases[] = {
        {"a minus, then the digit", "txtPositive", "-", {}, ""},
        {"a point, then the digit", "txtHours", "12.", {}, "12"},
        {"a minus, Ctrl+A", "txtPositive", "-", {selectAll}, "5"},
        {"a point, Ctrl+A", "txtHours", "12.", {selectAll}, "5"},
        {"a minus, Home", "txtPositive", "-", {home}, "5"},
        {"a point, Home", "txtHours", "12.", {home}, "512"},
        {"a minus, Shift alone", "txtPositive", "-", {shift}, ""},
        {"a point, Shift alone", "txtHours", "12.", {shift}, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NumBox* b = form.box(c.box);
        b->setText("");
        b->SetFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(b, c.typed);
        ASSERT_FALSE(forms::shownTip(b).isEmpty());
        for (const Key& k : c.then) QTest::keyClick(b, k.key, k.modifiers);
        QTest::keyClicks(b, "5");
        EXPECT_EQ(b->Text().toStdString(), c.text);
        form.box("txtOther")->SetFocus();
        QCoreApplication::processEvents();
    }
}

// A figure wider than the box is shown whole in a smaller font; one that fits keeps the font.
TEST_F(NumBoxKinds, AFigureWiderThanTheBoxIsShownWhole) {
    NumBox* b = form.box("txtAda");
    form.box("txtOther")->SetFocus();
    QCoreApplication::processEvents();
    const QFont normal = b->font();
    auto fits = [b] {
        return QFontMetrics(b->font()).horizontalAdvance(b->text()) < b->contentsRect().width() - 4;
    };
    b->setValue(1234567890123.0);
    EXPECT_EQ(b->text(), "1,234,567,890,123.00");
    EXPECT_EQ(b->Text(), "1234567890123");
    EXPECT_TRUE(fits());
    EXPECT_LT(QFontInfo(b->font()).pixelSize(), QFontInfo(normal).pixelSize());

    b->SetFocus();
    QCoreApplication::processEvents();
    b->selectAll();
    QTest::keyClicks(b, "-123456789012345");
    EXPECT_EQ(b->Text(), "-123456789012345");
    EXPECT_TRUE(fits());
    form.box("txtOther")->SetFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(b->text(), "(123,456,789,012,345.00)");
    EXPECT_TRUE(fits());

    b->setValue(12.5);
    EXPECT_EQ(b->font(), normal);
}
