// An entry page built from a table: enabling by grade span, the focus coming into the page and
// going on from it, the column properties and the suppress flag, and the viewport in the page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include "forms/Buttons.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/entry/BoxLook.h"
#include "forms/entry/EntryPage.h"
#include "forms/entry/GradeSpan.h"
#include "forms/focus/PageFocus.h"
#include "vb/Err.h"

using forms::entry::BoxSpec;
using forms::entry::EntryPage;
using forms::entry::LeaFacts;
using forms::entry::PageSpec;

namespace {

constexpr const char* kElem = "K;O;T;3;4;5;6;7;8";
constexpr const char* kHigh = "9;A;B;C";

PageSpec testPage() {
    PageSpec spec;
    spec.module = "ctlTEST_1";
    spec.boxes = {
        {"ELEM_K", "", "Kindergarten", "K", 1, 6820, 960, "Kindergarten:"},
        {"ELEM_9TO12", "", "Grades 9 - 12", "disabled", 2, 6820, 1380, "Grades 9 - 12:"},
        {"ELEM_78", "", "Grades 7 - 8", "7;8", 3, 6820, 1800, "Grades 7 - 8:"},
        {"ELEM_EXT", "", "Extended", kElem, 4, 6825, 8000, "Extended"},
        {"HIGH_9TO12", "", "Grades 9 - 12", kHigh, 5, 8440, 960, "Grades 9 - 12:"},
        {"HIGH_EXT", "", "Extended", kHigh, 6, 8445, 8000, "Extended"},
        {"ELEM_HOURS", "", "Hours", "", 7, 6825, 8400, "Hours", forms::entry::kHoursFormat, 1500,
         300, BoxSpec::Design::Closed},
    };
    spec.labels = {{"lblFields", 1, "Kindergarten", 180, 960, 5805, 300, "Kindergarten:"}};
    return spec;
}

TEST(GradeSpan, CodesOfASpan) {
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{0, 8}, "KOT345678"}, {{9, 12}, "9ABC"}, {{0, 12}, "KOT3456789ABC"},
        {{13, 13}, "13"},      {{8, 7}, ""},      {{3, 3}, "3"},
    };
    for (const auto& [span, codes] : cases) {
        EXPECT_EQ(forms::entry::gradeSpanCodes(span.first, span.second), codes) << codes;
    }
    EXPECT_TRUE(forms::entry::tagMatchesSpan("O;T;3", "3"));
    EXPECT_FALSE(forms::entry::tagMatchesSpan("4;5;6", "3"));
    EXPECT_FALSE(forms::entry::tagMatchesSpan("a", "9ABC"));   // case counts
    EXPECT_FALSE(forms::entry::tagMatchesSpan(" A", "9ABC"));  // elements as written
    EXPECT_FALSE(forms::entry::tagMatchesSpan("disabled", "KOT3456789ABC"));
    EXPECT_FALSE(forms::entry::tagMatchesSpan("   ", "KOT3456789ABC"));
}

TEST(EntryPage, SetLEATypeEnablesTheBoxesOfTheSpan) {
    EntryPage page(testPage());
    struct Case {
        int low, high;
        const char* open;  // columns enabled, in table order
    };
    const Case cases[] = {
        {0, 8, "ELEM_K ELEM_78 ELEM_EXT"},
        {9, 12, "HIGH_9TO12 HIGH_EXT"},
        {0, 12, "ELEM_K ELEM_78 ELEM_EXT HIGH_9TO12 HIGH_EXT"},
        {7, 9, "ELEM_78 ELEM_EXT HIGH_9TO12 HIGH_EXT"},
        {8, 8, "ELEM_78 ELEM_EXT"},
        {12, 12, "HIGH_9TO12 HIGH_EXT"},
        {9, 8, ""},
        {0, 12, "ELEM_K ELEM_78 ELEM_EXT HIGH_9TO12 HIGH_EXT"},  // wider again after narrower
    };
    for (const Case& c : cases) {
        for (int repeat = 0; repeat < 2; ++repeat) {  // a second call gives the same
            page.SetLEAType(LeaFacts{c.low, c.high});
            QStringList open;
            for (const QString& column : page.Columns()) {
                forms::NumBox* box = page.Box(column);
                if (box->Enabled()) open << column;
                EXPECT_EQ(box->BackColor(),
                          box->Enabled() ? forms::syscolor::WindowBackground : forms::kDisabledGrey)
                    << column.toStdString();
            }
            EXPECT_EQ(open.join(' '), c.open) << c.low << "-" << c.high;
        }
    }
    // Tips stay; the untagged box keeps its design look; the label is not touched.
    EXPECT_EQ(page.Box("ELEM_K")->ToolTipText(), "Kindergarten:");
    EXPECT_FALSE(page.Box("ELEM_HOURS")->Enabled());
    EXPECT_TRUE(page.Controls().get<forms::Label>("lblFields", 1)->Enabled());
}

TEST(EntryPage, FramePanelsTakeTheFrameTagAndPageRulesFollowTheGradeSpan) {
    PageSpec spec = testPage();
    spec.frame.frameTag = "P";
    spec.leaRules.push_back([](EntryPage& page, const LeaFacts& facts) {
        if (facts.flag("Ceased") != 0) forms::entry::EnableControl(*page.picParent());
    });
    EntryPage page(spec);
    EXPECT_EQ(page.picParent()->Tag(), "P");
    page.SetLEAType(LeaFacts{0, 12, 3});
    EXPECT_FALSE(page.picParent()->Enabled());  // tagged, and "P" is no grade code
    page.SetLEAType(LeaFacts{0, 12, 3, {{"Ceased", -1}}});
    EXPECT_TRUE(page.picParent()->Enabled());
}

// A page given as lines: each line's caption, line label and boxes, the boxes in column order
// (first boxes of all lines, then second ones) with later members after them, and what a line or
// a box states for itself over the page's line layout.
TEST(EntryPage, LinesMakeTheirLabelsAndBoxes) {
    using forms::entry::LineSpec;
    PageSpec spec;
    spec.labels = {{"lblFieldsH", 0, "Heading", 180, 300, 8000, 300}};
    spec.lines = {
        {"X-1", "First", "First:", 540, {{"ELEM_A", kElem, 1}, {"HIGH_A", kHigh, 4}}},
        {"X-2",
         "Second",
         "Second:",
         960,
         {{"ELEM_B", kElem, 2, 6825, nullptr, {}, 2}, {"HIGH_B", kHigh, 5, 0, "Own tip", {}, 1}},
         600,
         6105,
         "Second",
         forms::entry::kHoursFormat,
         4000,
         900},
        {"X-3", "Third", "Third:", 1380, {{"ELEM_C", kElem, 3}}},
    };
    spec.lineLayout.spacers = true;
    EntryPage page(spec);

    EXPECT_EQ(page.Columns(), QStringList({"ELEM_A", "ELEM_C", "HIGH_A", "HIGH_B", "ELEM_B"}));
    struct BoxCase {
        const char* column;
        int left, top;
        const char* tip;
        const char* format;
    };
    const BoxCase boxes[] = {
        {"ELEM_A", 6820, 540, "First:", forms::entry::kAdaFormat},
        {"HIGH_A", 8440, 540, "First:", forms::entry::kAdaFormat},
        {"ELEM_B", 6825, 900, "Second:", forms::entry::kHoursFormat},
        {"HIGH_B", 8440, 900, "Own tip", forms::entry::kHoursFormat},
    };
    for (const BoxCase& c : boxes) {
        forms::NumBox* box = page.Box(c.column);
        EXPECT_EQ(box->Name(), QString("txt") + c.column);
        EXPECT_EQ(box->Left(), c.left) << c.column;
        EXPECT_EQ(box->Top(), c.top) << c.column;
        EXPECT_EQ(box->ToolTipText(), c.tip) << c.column;
        EXPECT_EQ(box->Format(), c.format) << c.column;
    }

    QStringList labels;
    for (forms::Control* c : page.Controls()) {
        auto* l = dynamic_cast<forms::Label*>(c);
        if (!l) continue;
        labels << QString("%1(%2) '%3' %4,%5 %6x%7 '%8'")
                      .arg(l->Name())
                      .arg(l->Index())
                      .arg(l->Caption())
                      .arg(l->Left())
                      .arg(l->Top())
                      .arg(l->Width())
                      .arg(l->Height())
                      .arg(l->ToolTipText());
    }
    const QStringList expected = {
        "lblFieldsH(0) 'Heading' 180,300 8000x300 ''",
        "lblFields(1001) 'First' 180,540 5800x300 'First:'",
        "lblFields1(1501) 'X-1' 6100,540 600x300 ''",
        "lblFields2(1501) '' 6700,540 120x300 ''",
        "lblFields(1002) 'Second' 180,960 4000x600 'Second'",
        "lblFields1(1502) 'X-2' 6105,960 600x300 ''",
        "lblFields2(1502) '' 6705,960 120x300 ''",
        "lblFields(1003) 'Third' 180,1380 5800x300 'Third:'",
        "lblFields1(1503) 'X-3' 6100,1380 600x300 ''",
        "lblFields2(1503) '' 6700,1380 120x300 ''",
    };
    EXPECT_EQ(labels.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST(EntryPage, ColumnPropertiesReadTheNumberAndWriteWithoutPropChanged) {
    EntryPage page(testPage());
    int propChanged = 0;
    QStringList notified;
    QObject::connect(&page, &EntryPage::PropChanged, [&] { ++propChanged; });
    QObject::connect(&page, &EntryPage::PropertyChanged,
                     [&](const QString& column) { notified << column; });

    page.setColumnValue("elem_k", 12.5);  // names without regard to case
    EXPECT_EQ(page.ColumnValue("ELEM_K"), 12.5);
    EXPECT_EQ(propChanged, 0);
    EXPECT_EQ(notified, QStringList{"ELEM_K"});
    EXPECT_FALSE(page.suppressFlag());

    // A write that changes nothing leaves no flag behind: the next change is reported.
    page.setColumnValue("ELEM_K", 12.5);
    EXPECT_FALSE(page.suppressFlag());
    page.Box("HIGH_EXT")->setText("3");
    EXPECT_EQ(propChanged, 1);

    const std::pair<const char*, double> texts[] = {
        {"(1.50)", -1.5}, {"1,234.50", 1234.5}, {"", 0}, {"12.5", 12.5}};
    for (const auto& [text, value] : texts) {
        page.Box("ELEM_K")->setText(text);
        EXPECT_EQ(page.ColumnValue("ELEM_K"), value) << text;
    }
    page.setColumnValue("ELEM_K", 1234.5);
    EXPECT_EQ(page.Box("ELEM_K")->DisplayText(), "1,234.50");
    page.setColumnValue("ELEM_K", -1.5);
    EXPECT_EQ(page.Box("ELEM_K")->DisplayText(), "(1.50)");

    try {
        page.ColumnValue("NO_SUCH_COLUMN");
        ADD_FAILURE() << "no error";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, 438);
    }
    EXPECT_EQ(page.RES_COUNTY_ID(), "0");
    page.ResidenceIds = [] { return std::pair<long, long>(19, 64774); };
    EXPECT_EQ(page.RES_SCHOOL_DISTRICT_ID(), "64774");
}

// A window hosting the page as a screen does.
class PageWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        before = new forms::CommandButton(&form);
        before->setName("cmdBefore");
        before->Move(0, 6100, 1200, 300);
        page = new EntryPage(testPage(), &form);
        page->setName("ctlTEST_11");
        page->Move(0, 0, 12000, 6000);
        after = new forms::CommandButton(&form);
        after->setName("cmdAfter");
        after->Move(1300, 6100, 1200, 300);
        QObject::connect(page, &EntryPage::OnEnter, [this] { ++entered; });
        QObject::connect(page, &EntryPage::OnReachEnd, [this] { ++reachedEnd; });
        QObject::connect(page, &EntryPage::PropChanged, [this] { ++propChanged; });
        page->BoxKeyPress = [this](int& key) { keys << key; };
        form.Move(0, 0, 12300, 6600);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    QString focusedName() const {
        for (QWidget* w = focused(); w; w = w->parentWidget()) {
            if (auto* c = forms::Control::of(w)) return c->Name();
        }
        return {};
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(focused(), static_cast<Qt::Key>(k), mods);
    }
    // Tab from the control before the page, as the screen's tab strip would.
    void enterPage() {
        before->SetFocus();
        key(Qt::Key_Tab);
    }

    forms::Form form;
    forms::CommandButton* before = nullptr;
    forms::CommandButton* after = nullptr;
    EntryPage* page = nullptr;
    int entered = 0, reachedEnd = 0, propChanged = 0;
    QList<int> keys;
};

TEST_F(PageWindow, TabAndEnterRunThroughTheOpenBoxes) {
    page->SetLEAType(LeaFacts{0, 12});
    enterPage();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(focusedName(), "txtELEM_K");
    key(Qt::Key_Tab);  // the disabled box is passed over
    EXPECT_EQ(focusedName(), "txtELEM_78");
    key(Qt::Key_Return);  // Enter moves on as Tab does
    EXPECT_EQ(focusedName(), "txtELEM_EXT");
    EXPECT_EQ(keys, QList<int>{13});
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "txtHIGH_EXT");
    EXPECT_EQ(reachedEnd, 0);
    // Off the last box: the page's end; a window that does not move on leaves the focus on the
    // page's first box, never on its hidden end box.
    key(Qt::Key_Tab);
    EXPECT_EQ(reachedEnd, 1);
    EXPECT_EQ(focusedName(), "txtELEM_K");

    // Back from the first box of the only page: round to its last.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), "txtHIGH_EXT");
    EXPECT_EQ(entered, 1);

    // The frame controls now stand behind every other control, in their order.
    const auto controls = page->Controls();
    const int last = controls.Count() - 1;
    const char* tail[] = {"picParent", "picChild", "HScroll1", "VScroll1", "picDummy"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(controls.Item(tail[i])->TabIndex(), last - 4 + i) << tail[i];
    }
}

// The screen calls SetLEAType on every resize: the box being typed into keeps the focus, and
// closing and opening the boxes on the way neither runs the focus along the page nor off its end.
TEST_F(PageWindow, SetLEATypeLeavesTheFocusWhereItWas) {
    page->SetLEAType(LeaFacts{0, 12});
    page->Box("ELEM_78")->SetFocus();
    const int top = page->picParent()->picChild()->Top();
    page->SetLEAType(LeaFacts{0, 12});
    EXPECT_EQ(focusedName(), "txtELEM_78");
    EXPECT_EQ(reachedEnd, 0);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(page->picParent()->picChild()->Top(), top);
    // A span that closes the focused box leaves the focus on the page, not on a later box.
    page->SetLEAType(LeaFacts{9, 12});
    EXPECT_EQ(focused(), page);
    EXPECT_EQ(reachedEnd, 0);
    key(Qt::Key_Tab);  // on from there into the first open box
    EXPECT_EQ(focusedName(), "txtHIGH_9TO12");
}

// The window's own Tab and Shift+Tab come into the page through its focus policy, from either
// side, raising its entry once; a page with no box open is passed over onto the window's next
// control, its entry raised all the same. The page's end boxes never take the focus on the way.
TEST_F(PageWindow, TheWindowsTabComesIntoThePageAndNeverOntoItsEndBoxes) {
    struct Case {
        const char* name;
        LeaFacts span;
        forms::CommandButton* from;
        bool forward;
        const char* lands;
        int entries;
    } cases[] = {
        {"Tab from the control before the page: its first open box", {0, 12}, before, true,
         "txtELEM_K", 1},
        {"Shift+Tab from the control after it: its last open box", {0, 12}, after, false,
         "txtHIGH_EXT", 1},
        {"Tab from the window's last control: round to its first", {0, 12}, after, true,
         "cmdBefore", 0},
        {"Shift+Tab from the window's first control: round to its last", {0, 12}, before, false,
         "cmdAfter", 0},
        {"Tab over a page with no box open", {9, 8}, before, true, "cmdAfter", 1},
        {"Shift+Tab over a page with no box open", {9, 8}, after, false, "cmdBefore", 1},
    };
    std::vector<QPointer<QWidget>> focusedOnTheWay;
    QObject watching;
    QObject::connect(qApp, &QApplication::focusChanged, &watching,
                     [&](QWidget* old, QWidget* now) {
                         // A control that hands the focus on while taking it shows only as `old`.
                         focusedOnTheWay.emplace_back(old);
                         focusedOnTheWay.emplace_back(now);
                     });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->SetLEAType(c.span);
        c.from->SetFocus();
        ASSERT_EQ(focused(), c.from);
        entered = 0;
        focusedOnTheWay.clear();
        key(c.forward ? Qt::Key_Tab : Qt::Key_Backtab,
            c.forward ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_EQ(focusedName(), c.lands);
        EXPECT_EQ(entered, c.entries);
        EXPECT_EQ(reachedEnd, 0);
        for (const QPointer<QWidget>& w : focusedOnTheWay) {
            for (QWidget* end : {static_cast<QWidget*>(page->txtDUMMYOnReachEndFocus()),
                                 static_cast<QWidget*>(page->txtDUMMYOnReachEnd())}) {
                EXPECT_FALSE(w && (w == end || end->isAncestorOf(w))) << "an end box had the focus";
            }
        }
    }
    for (QWidget* end : {static_cast<QWidget*>(page->txtDUMMYOnReachEndFocus()),
                         static_cast<QWidget*>(page->txtDUMMYOnReachEnd())}) {
        EXPECT_EQ(end->focusPolicy(), Qt::NoFocus);
        EXPECT_NE(page->Controls().find(end->objectName()), nullptr);  // a control of the page
    }
}

// A window shown with no focus control of its own whose first control is a page: the focus comes
// into the page as Tab comes into it, the page's entry raised, not onto a box the toolkit picks.
TEST(EntryPageWindow, AWindowWhoseFirstControlIsAPageOpensInItsFirstOpenBox) {
    forms::Form form;
    auto* page = new EntryPage(testPage(), &form);
    page->Move(0, 0, 12000, 6000);
    auto* after = new forms::CommandButton(&form);
    after->Move(0, 6100, 1200, 300);
    int entered = 0;
    QObject::connect(page, &EntryPage::OnEnter, [&] { ++entered; });
    page->SetLEAType(LeaFacts{0, 12});
    form.Move(0, 0, 12300, 6600);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused == page->Box("ELEM_K") || page->Box("ELEM_K")->isAncestorOf(focused));
    EXPECT_EQ(entered, 1);
}

// A click on the page's frame, where no box is, from outside the page brings the focus in as Tab
// does; within the page it leaves the focus on its box.
TEST_F(PageWindow, AClickOnThePagesFrameFromOutsideBringsTheFocusIn) {
    page->SetLEAType(LeaFacts{0, 12});
    QWidget* content = page->picParent()->picChild();
    const QPoint blank(200, 200);  // below the caption, left of the boxes
    ASSERT_EQ(content->childAt(blank), nullptr);
    before->SetFocus();
    QTest::mouseClick(content, Qt::LeftButton, {}, blank);
    EXPECT_EQ(focusedName(), "txtELEM_K");
    EXPECT_EQ(entered, 1);
    page->Box("ELEM_78")->SetFocus();
    QTest::mouseClick(content, Qt::LeftButton, {}, blank);
    EXPECT_EQ(focusedName(), "txtELEM_78");
    EXPECT_EQ(entered, 1);
}

// Enter on the page's only open box passes the page's end once and comes round to the box,
// whether the box moves on itself or the page's key routine moves on first (as the program's
// does).
TEST_F(PageWindow, EnterOnTheOnlyOpenBoxPassesThePagesEndOnce) {
    for (const bool routineMoves : {false, true}) {
        SCOPED_TRACE(routineMoves ? "the key routine moves on" : "the box moves on");
        page->BoxKeyPress = [routineMoves](int& k) {
            if (routineMoves && k == 13) forms::focus::enterAsTab(QApplication::focusWidget());
        };
        page->SetLEAType(LeaFacts{0, 0});
        page->Box("ELEM_EXT")->setEnabled(false);
        page->Box("ELEM_K")->SetFocus();
        reachedEnd = 0;
        key(Qt::Key_Return);
        EXPECT_EQ(reachedEnd, 1);
        EXPECT_EQ(focusedName(), "txtELEM_K");
    }
}

TEST_F(PageWindow, TypingMarksEveryChangeAndAFocusedBoxComesIntoView) {
    page->SetLEAType(LeaFacts{0, 12});
    forms::entry::Viewport* v = page->picParent();
    // The page's layout: 12000 x 6000 gives a viewport of 11900 x 5900 with the vertical bar.
    EXPECT_EQ(v->Left(), 50);
    EXPECT_EQ(v->Width(), 11900);
    EXPECT_EQ(v->Height(), 5900);
    EXPECT_TRUE(v->VScroll1()->Visible());
    EXPECT_FALSE(v->HScroll1()->Visible());
    EXPECT_EQ(v->VScroll1()->Max(), 9480 - 5900 + 255);
    EXPECT_EQ(v->VScroll1()->LargeChange(), 384);

    page->setColumnValue("ELEM_K", 5);  // a load by code
    page->Box("ELEM_K")->SetFocus();
    EXPECT_EQ(page->Box("ELEM_K")->SelLength(), 1);  // the whole text is selected
    QTest::keyClicks(focused(), "12");
    EXPECT_EQ(propChanged, 2);  // the first keystroke after the load counts
    EXPECT_EQ(page->ColumnValue("ELEM_K"), 12);

    // A box below the band pages the content on, no further than its bottom edge.
    page->Box("ELEM_EXT")->SetFocus();
    EXPECT_EQ(v->picChild()->Top(), 5900 - 9480);
    EXPECT_EQ(v->VScroll1()->Value(), 9480 - 5900);
    // Back up: one viewport, not past 0.
    page->Box("HIGH_9TO12")->SetFocus();
    EXPECT_EQ(v->picChild()->Top(), 0);
    EXPECT_EQ(v->VScroll1()->Value(), 0);
    // The bar moves the content.
    v->VScroll1()->setValue(1000);
    EXPECT_EQ(v->picChild()->Top(), -1000);
}

TEST(EntryPageWindow, AFocusedBoxCutByTheViewportIsBroughtIntoViewWhole) {
    for (const bool whole : {true, false}) {
        PageSpec spec;
        spec.module = "ctlTEST_2";
        spec.frame.wholeBoxIntoView = whole;
        // The box's top lies in the visible band (5900 high), its bottom below what shows.
        spec.boxes = {{"ELEM_A", "", "A", kElem, 1, 6820, 960, "A"},
                      {"ELEM_B", "", "B", kElem, 2, 6820, 5700, "B"}};
        forms::Form form;
        auto* page = new EntryPage(spec, &form);
        page->Move(0, 0, 12000, 6000);
        form.Move(0, 0, 12300, 6600);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        page->SetLEAType(LeaFacts{0, 12});
        forms::entry::Viewport* v = page->picParent();

        page->Box("ELEM_B")->SetFocus();
        // On by one viewport, held at the content's end (9480): the box shows from 2120.
        EXPECT_EQ(v->picChild()->Top(), whole ? 5900 - 9480 : 0) << whole;
        EXPECT_EQ(v->VScroll1()->Value(), whole ? 9480 - 5900 : 0) << whole;
        page->Box("ELEM_A")->SetFocus();
        EXPECT_EQ(v->picChild()->Top(), 0) << whole;
    }
}

}  // namespace

// The wheel over any part of the content scrolls the page as the wheel over its bar does. (A
// wheel over a box or a label reaches the viewport as the toolkit passes on what they leave.)
TEST_F(PageWindow, TheMouseWheelOverTheContentScrollsThePage) {
    page->SetLEAType(LeaFacts{0, 12});
    forms::entry::Viewport* v = page->picParent();
    ASSERT_TRUE(v->VScroll1()->Visible());
    auto wheel = [](QWidget* over, int notches) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
        return e.isAccepted();
    };
    wheel(v->VScroll1(), -1);
    const int oneNotch = v->VScroll1()->Value();
    ASSERT_GT(oneNotch, 0);
    v->VScroll1()->setValue(0);
    EXPECT_FALSE(wheel(page->Box("ELEM_K"), -1));  // the box leaves it to its containers
    EXPECT_TRUE(wheel(v, -1));
    EXPECT_EQ(v->VScroll1()->Value(), oneNotch);
    EXPECT_EQ(v->picChild()->Top(), -oneNotch);
    wheel(v, -1);
    EXPECT_EQ(v->VScroll1()->Value(), 2 * oneNotch);
    for (int i = 0; i < 3; ++i) wheel(v, 1);  // back up, not past the top
    EXPECT_EQ(v->VScroll1()->Value(), 0);
    EXPECT_EQ(v->picChild()->Top(), 0);
}
