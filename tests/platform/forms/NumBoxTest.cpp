// The numeric entry box: a small form of boxes built from a table, typing, the value read back,
// refused keys, and the display format's sections.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "forms/Containers.h"
#include "forms/Form.h"
#include "forms/NumBox.h"
#include "forms/PushKeys.h"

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
    BoxForm() {
        int tab = 0;
        for (const BoxSpec& s : kBoxes) {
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
    QTest::keyClicks(b, "12345.6");
    EXPECT_EQ(b->Text(), "123");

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
    };
    const Case cases[] = {
        {"15 integer digits leave no decimal", forms::StoredAs::Double, "999999999999999.99",
         "999999999999999."},
        {"14 integer digits leave one", forms::StoredAs::Double, "99999999999999.99",
         "99999999999999.9"},
        {"a trailing zero is no digit more", forms::StoredAs::Double, "1234567890123.40",
         "1234567890123.40"},
        {"leading zeros are none either", forms::StoredAs::Double, "-0.05", "-0.05"},
        {"the largest Currency", forms::StoredAs::Currency, "922337203685477.58",
         "922337203685477.58"},
        {"just beyond it", forms::StoredAs::Currency, "922337203685477.59", "922337203685477.5"},
        {"the most negative", forms::StoredAs::Currency, "-922337203685477.58",
         "-922337203685477.58"},
        {"too large a whole number", forms::StoredAs::Currency, "922337203685478",
         "92233720368547"},
    };
    NumBox* b = focus("txtELEM_REG_ADA");  // two decimals
    for (const Case& c : cases) {
        b->setStoredAs(c.type);
        b->setText("");
        QTest::keyClicks(b, c.typed);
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

TEST_F(NumBoxForm, EnterMovesOnOnceEvenWhenTheHandlerPushesTab) {
    NumBox* first = focus("txtELEM_REG_ADA");
    // The pages' key-press handlers push a Tab for Enter themselves.
    QObject::connect(first, &NumBox::KeyPress, [](int& key) {
        if (key == 13) forms::pushTab();
    });
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(first->hasFocus());  // the Tab is queued, not sent at once
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.box("txtHIGH_REG_ADA")->hasFocus());
    EXPECT_EQ(forms::pendingPushedKeys(), 0);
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
