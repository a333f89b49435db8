// The class size penalties screen: the grade tabs by grade span, the entry check, the excluded
// small schools, the delete of the last class row, the K-3 tab driven through its controls, and
// the focus among the controls of each tab.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/screens/class_size/frmBRL_SD_CSP_NEW.h"
#include "forms/BoxTip.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Containers.h"
#include "forms/ListBox.h"
#include "forms/Menu.h"
#include "forms/NumBox.h"
#include "forms/TabStrip.h"
#include "forms/TextBox.h"
#include "support/ParamRecord.h"

namespace {

using app::ClassSizeTab;
using app::Grade;

// Each grade adds one letter to the span: K for 0, L for 1 to 3, M for 4 to 8, H for 9 to 12, so 1
// to 6 gives "LLLMMM". Each tab is then expected to open when the span holds a letter of its own
// grades.
TEST(ClassSizeRules, GradeTabsByGradeSpan) {
    struct Case {
        int low, high;
        const char* span;
        bool kindergarten, grades1to3, grades4to8, smallSchools;
    };
    // The last two spans open nothing: 9 to 12 has only H grades, and the reversed 6 to 2 gives an
    // empty span. The 0 to 3 span separates the small schools tab from grades 4-8, since it opens
    // the first without the second.
    const Case cases[] = {
        {0, 8, "KLLLMMMMM", true, true, true, true},
        {0, 12, "KLLLMMMMMHHHH", true, true, true, true},
        {1, 8, "LLLMMMMM", false, true, true, true},
        {0, 3, "KLLL", true, true, false, true},
        {1, 6, "LLLMMM", false, true, true, true},
        {9, 12, "HHHH", false, false, false, false},
        {6, 2, "", false, false, false, false},
    };
    for (const Case& c : cases) {
        const QString span = app::gradeSpanString(c.low, c.high);
        EXPECT_EQ(span.toStdString(), c.span);
        EXPECT_EQ(app::spanOpens(span, ClassSizeTab::GradesKto3, Grade::Kindergarten),
                  c.kindergarten) << c.span;
        EXPECT_EQ(app::spanOpens(span, ClassSizeTab::GradesKto3, Grade::Grades1to3), c.grades1to3)
            << c.span;
        // Asked without a grade, the K-3 tab stays closed for every span here, even "KLLL". It
        // opens by the grade chosen on it, so the caller has to pass one.
        EXPECT_FALSE(app::spanOpens(span, ClassSizeTab::GradesKto3));
        EXPECT_EQ(app::spanOpens(span, ClassSizeTab::Grades4to8), c.grades4to8) << c.span;
        EXPECT_EQ(app::spanOpens(span, ClassSizeTab::SmallSchools), c.smallSchools) << c.span;
    }
}

TEST(ClassSizeRules, EntryCheckByValue) {
    const std::string invalid = "Invalid data. Cannot save";
    const std::string two = "Average Class Enrollment Size cannot have more than two digits";
    const std::string four = "Number of Classes of this Size cannot have more than four digits";
    const std::string fraction =
        "Fraction of period in session for less than full second period should be greater than 0 "
        "and less than 1";
    struct Case {
        double size, classes, fraction;
        bool lessThanFull;
        std::string message;
    };
    // An empty message means the row is accepted. The pairs sit on the limits: size 99 passes and
    // 100 does not, 9999 classes pass and 10000 do not. The fraction counts only when the last
    // flag is set: 0 and 1 are then refused and 0.01 passes, while 0 with the flag off is
    // accepted.
    const Case cases[] = {
        {24, 3, 1, false, ""},       {0, 3, 1, false, invalid},    {24, 0, 1, false, invalid},
        {99, 9999, 1, false, ""},    {100, 3, 1, false, two},      {24, 10000, 1, false, four},
        {24, 1234, 1, false, ""},    {24, 3, 0.5, true, ""},       {24, 3, 0, true, fraction},
        {24, 3, 1, true, fraction},  {24, 3, 0.01, true, ""},      {24, 3, 0, false, ""},
    };
    for (const Case& c : cases) {
        // The three figures are printed on failure because several rows share the same expected
        // message, which alone would not tell which row failed.
        EXPECT_EQ(app::classRowRefusal(c.size, c.classes, c.fraction, c.lessThanFull).toStdString(),
                  c.message)
            << c.size << " " << c.classes << " " << c.fraction;
    }
}

// Ties the parameters handed to the app code and the rows put in the table to one key: year 2004,
// period 1, county 98, district 98765. A change to the key in one helper has to be made in the
// others, or the app code will not find the rows.
class ClassSizeData : public apptest::DataTest {
  protected:
    // The screen is destroyed before the base fixture is torn down, so it does not outlive what
    // the base set up for it. Tests that open no screen reset an empty pointer, which does
    // nothing.
    void TearDown() override {
        screen_.reset();
        DataTest::TearDown();
    }
    // Form 24 here is the FORM_NO of the status row that open() inserts. Pass true for a small
    // district, which may exclude schools without having any class rows.
    app::clsGlobalParam gp(bool small = false) {
        return rwtest::ParamRecord(1)
            .lea(98, 98765, 0)
            .form(24, "BRL_SD_CSP_NEW", "Class Size Penalties")
            .with([small](app::clsGlobalParam& g) {
                // Grades 0 to 12 give "KLLLMMMMMHHHH", the span that opens all three tabs, so a
                // tab found closed in a screen test was closed by the screen's state and not by
                // the grades.
                g.GradeEditLow = 0;
                g.GradeEditHigh = 12;
                g.SmallDistrict = small;
            })
            .intoProgram();
    }
    // Writes a full period row (FULL_PERIOD 0) with 2 classes and fraction 1. The school can be
    // chosen because an excluded school is a row of grade 'S' under its own school number, while
    // class and pupil rows use school 0.
    void row(const char* grade, int32_t school, double size) {
        execute("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, "
                "NO_CLASSES_SIZE, FRACTION_IN_SESSION) VALUES (2004, 1, 98, 98765, " +
                std::to_string(school) + ", '" + grade + "', 0, " + std::to_string(size) +
                ", 2, 1)");
    }
    // Unlike row(), this fixes the school at 0 and lets the period and fraction vary: period 0 is
    // full, 1 is less than full.
    void classRow(const char* grade, int period, double size, double fraction) {
        execute(
            "INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, "
            "NO_CLASSES_SIZE, FRACTION_IN_SESSION) VALUES (2004, 1, 98, 98765, 0, '" +
            std::string(grade) + "', " + std::to_string(period) + ", " + std::to_string(size) +
            ", 2, " + std::to_string(fraction) + ")");
    }
    long excluded() { return count("BRL_SD_CSP_NEW", "GRADE = 'S' AND SCHOOL_DISTRICT_ID = 98765"); }

    // Held by the fixture, so the reference open() returns stays valid until TearDown.
    std::unique_ptr<app::frmBRL_SD_CSP_NEW> screen_;
};

TEST_F(ClassSizeData, ExcludedSchoolsAreReplacedWholeOrNotAtAll) {
    // Without any row of the period a district that is not small may not exclude schools.
    EXPECT_EQ(app::saveExcludedSchools(gp(), {9802005}, false), app::ExcludedSave::Refused);
    // A refusal must leave the table untouched, not just return the refused result.
    EXPECT_EQ(excluded(), 0);
    // The same call passes for a small district, so the missing rows alone were not the reason for
    // the refusal above.
    EXPECT_EQ(app::saveExcludedSchools(gp(true), {9802005}, false), app::ExcludedSave::Saved);
    EXPECT_EQ(excluded(), 1);
    app::SchoolLists lists = app::loadSchoolLists(gp());
    ASSERT_EQ(lists.excluded.size(), 1u);
    EXPECT_EQ(lists.excluded[0].text().toStdString(), "9802005     Larchmere Elementary School");
    // The district's one available school has moved to the excluded list; a school is not offered
    // in both.
    EXPECT_TRUE(lists.available.empty());

    // An insert refused half-way leaves the exclusions as they were.
    // (the second 42 repeats the first row's key)
    EXPECT_ANY_THROW(app::saveExcludedSchools(gp(true), {42, 9802005, 42}, false));
    // The failing call had already been given 42 and 9802005 before the repeated 42. A count of 1
    // shows that its rows were taken back and that the earlier exclusion was not lost.
    EXPECT_EQ(excluded(), 1);
    // The count above would also be 1 if a lone row for 42 had replaced the old one, so the school
    // itself is checked.
    EXPECT_EQ(count("BRL_SD_CSP_NEW", "SCHOOL_ID = 9802005"), 1);
}

// The question depends on whether the exclusions would lose the rows they rest on. With one K row
// left, its delete takes the excluded schools along in a district that is not small; a small
// district keeps them, as it needs no such rows.
TEST_F(ClassSizeData, TheLastClassRowsDeleteAsksAboutTheExcludedSchools) {
    row("K", 0, 24);
    row("S", 9802005, 0);
    EXPECT_TRUE(app::deleteTakesExcludedSchools(gp()));
    EXPECT_FALSE(app::deleteTakesExcludedSchools(gp(true)));
    // With a grades 4-8 row present the K row is no longer the last, so its delete leaves the
    // exclusions standing.
    row("F", 0, 120);
    EXPECT_FALSE(app::deleteTakesExcludedSchools(gp()));
}

// The control that `w` belongs to (a text box's inner editor is its own), by name.
std::string nameOf(const QWidget* w) {
    while (w && w->objectName().isEmpty()) w = w->parentWidget();
    // A null widget, or one without a named ancestor, yields a text, so a lost focus shows up as a
    // failed comparison and not as a crash.
    return w ? w->objectName().toStdString() : std::string("(none)");
}

// Adds the screen itself and helpers that work it as a user would. Tests put their rows in before
// they call open(), then choose a grade and period to bring the class rows up.
class ClassSizeScreen : public ClassSizeData {
  protected:
    app::frmBRL_SD_CSP_NEW& open() {
        app::ScreenContext c;
        c.param = gp();
        // This is the form's status row, whose error count, record count and check date are read
        // back after a save.
        execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, PY_REASON_CODE, PY_FORMS_CORRECTED) "
                "VALUES (2004, 1, 98, 98765, 0, 24, 0, 'No')");
        screen_ = std::make_unique<app::frmBRL_SD_CSP_NEW>(std::move(c));
        screen_->Show();
        // Pending show and layout events are handled here, so that visibility, sizes and focus can
        // be tested as soon as open() returns.
        QApplication::processEvents();
        return *screen_;
    }
    // The screen over a kindergarten class of each period and a grades 4-8 row.
    app::frmBRL_SD_CSP_NEW& openWithRowsOnEveryTab() {
        // One row for each period means that choose(0) and choose(1) both find a row, and no
        // "Click Add New" notice comes up to be answered.
        classRow("K", 0, 24, 1);
        classRow("K", 1, 24, 0.5);
        row("F", 0, 120);
        return open();
    }
    // Chooses Kindergarten and a period (0 full, 1 less than full) on the K-3 tab.
    void choose(int period, bool expectNotice = false) {
        if (expectNotice) presenter_.answerMsgBox(forms::vbOK);
        // Item 0 of the grade list is Kindergarten. The grade alone brings nothing up; the rows
        // come once the period is chosen as well.
        screen_->cboGrade->setListIndex(0);
        screen_->cboFullPeriod->setListIndex(period);
    }
    // One flag per tab in the strip's order: K-3, grades 4-8, small schools. {false, false, true}
    // means that only small schools can be chosen.
    std::vector<bool> tabsOpen() const {
        std::vector<bool> open;
        for (int i = 0; i < screen_->SSTabGrade->TabCount(); ++i)
            open.push_back(screen_->SSTabGrade->isTabEnabled(i));
        return open;
    }
    void type(forms::NumBox* box, const char* text) {
        // A fatal assertion ends this helper only; the calling test goes on, so its later checks
        // may fail as a consequence.
        ASSERT_TRUE(box->isEnabled()) << box->Name().toStdString();
        box->SetFocus();
        // The old text is selected whole so that the keys replace it: "5" typed over "24" gives 5,
        // not a longer number. Real key presses are used so that the box's own key handling and
        // the screen's change tracking run.
        box->setSelStart(0);
        box->setSelLength(box->Text().size());
        QTest::keyClicks(box, text);
    }
};

// The steps build on one another: the row saved first is the one then duplicated, changed and
// deleted, so a step cannot be moved or dropped alone.
TEST_F(ClassSizeScreen, ClassRowsAddedRefusedAsDuplicatesAndDeleted) {
    app::frmBRL_SD_CSP_NEW& s = open();
    // There is nothing to add to until both a grade and a period are chosen.
    EXPECT_FALSE(s.cmdAddNew->isEnabled());
    s.cboGrade->setListIndex(0);
    // The answer is queued first because the notice comes up inside the period choice on the next
    // line. The same order holds wherever a message is expected.
    presenter_.answerMsgBox(forms::vbOK);
    s.cboFullPeriod->setListIndex(0);
    EXPECT_EQ(presenter_.last().text.toStdString(), "Click Add New to add a new record");
    EXPECT_EQ(s.Text2->Text().toStdString(), "0 of 0");

    s.cmdAddNew->click();
    type(s.txtAVG_CLASS_ENROLL_SIZE, "24");
    type(s.txt_NO_CLASSES_SIZE, "3");
    // While an entry is unsaved the grade is locked, so the figures cannot end up under another
    // grade.
    EXPECT_FALSE(s.cboGrade->isEnabled());
    s.cmdSave->click();
    // No fraction was typed; a full period row is stored with fraction 1.
    EXPECT_EQ(count("BRL_SD_CSP_NEW", "GRADE = 'K' AND AVG_CLASS_ENROLL_SIZE = 24 AND "
                                      "NO_CLASSES_SIZE = 3 AND FRACTION_IN_SESSION = 1"),
              1);
    auto status = query("SELECT * FROM LEA_FORMS_STATUS WHERE FORM_NO = 24 AND "
                        "SCHOOL_DISTRICT_ID = 98765");
    EXPECT_EQ(vb::CLng(status->Value("NUM_ERROR")), 0);
    EXPECT_EQ(vb::CLng(status->Value("NUM_RECORD")), 1);
    EXPECT_FALSE(status->Value("LAST_EDIT_CHECK_DATE").isNull());
    EXPECT_EQ(s.Text2->Text().toStdString(), "1 of 1");

    // The same size again: refused, the entries kept.
    s.cmdAddNew->click();
    // Size 24 repeats the saved row while the count differs, 5 against 3, so it is the size within
    // the grade and period that makes a duplicate.
    type(s.txtAVG_CLASS_ENROLL_SIZE, "24");
    type(s.txt_NO_CLASSES_SIZE, "5");
    presenter_.answerMsgBox(forms::vbOK);
    s.cmdSave->click();
    EXPECT_EQ(presenter_.last().text.toStdString(), "Record already exists. Cannot save");
    EXPECT_EQ(s.txt_NO_CLASSES_SIZE->number(), 5);
    s.cmdCancel->click();
    // Cancel drops the refused new entry and shows the saved row again, with its 3 classes.
    EXPECT_EQ(s.txt_NO_CLASSES_SIZE->number(), 3);

    // Saving the shown row unchanged is refused; a changed count is stored.
    type(s.txt_NO_CLASSES_SIZE, "3");
    presenter_.answerMsgBox(forms::vbOK);
    s.cmdSave->click();
    EXPECT_EQ(presenter_.last().text.toStdString(), "Record already exists. Cannot update");
    type(s.txt_NO_CLASSES_SIZE, "7");
    s.cmdSave->click();
    EXPECT_EQ(count("BRL_SD_CSP_NEW", "GRADE = 'K' AND NO_CLASSES_SIZE = 7"), 1);
    // Together with the line above this shows that the change to 7 updated the row in place: one K
    // row exists, not an old and a new one.
    EXPECT_EQ(count("BRL_SD_CSP_NEW", "GRADE = 'K'"), 1);

    // A count that cannot be read stops the delete before its question.
    const size_t before = reports_.size();
    // With the table renamed away, the count made by the delete fails. No answer is queued, since
    // the delete must stop before it asks anything. The name is put back before the row is looked
    // for.
    execute("ALTER TABLE BRL_SD_CSP_NEW RENAME TO CSP_AWAY");
    s.cmdDelete->click();
    execute("ALTER TABLE CSP_AWAY RENAME TO BRL_SD_CSP_NEW");
    EXPECT_EQ(count("BRL_SD_CSP_NEW", "GRADE = 'K'"), 1);

    // Two answers are queued in the order they are used: Yes to the delete question, then OK to
    // the message after it.
    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    s.cmdDelete->click();
    EXPECT_EQ(count("BRL_SD_CSP_NEW", "GRADE = 'K'"), 0);
    EXPECT_EQ(s.Text2->Text().toStdString(), "0 of 0");
    // One new report, from the failed delete; the delete that went through added none.
    ASSERT_EQ(reports_.size(), before + 1);
    EXPECT_EQ(reports_.back().procedure, "cmdDelete_Click");
}

TEST_F(ClassSizeScreen, TheListViewChoosesTabsAsTheStripDoes) {
    app::frmBRL_SD_CSP_NEW& s = open();
    // The two view buttons take turns: cmdCombo shows with the strip, cmdTab with the list.
    EXPECT_TRUE(s.cmdCombo->isVisible());
    EXPECT_FALSE(s.cmdtabcomb->isVisible());
    EXPECT_FALSE(s.cmdTab->isVisible());
    ASSERT_EQ(s.cmdtabcomb->ListCount(), 3);
    EXPECT_EQ(s.cmdtabcomb->List(2).toStdString(), "Small Schools");

    // The strip counts its tabs from 1 and the list from 0: strip tab 2 is "Grades 4-8", while
    // list item 2 is "Small Schools".
    s.SSTabGrade->setSelectedTab(2);
    s.cmdCombo->click();
    EXPECT_TRUE(s.cmdtabcomb->isVisible());
    EXPECT_TRUE(s.cmdTab->isVisible());
    EXPECT_FALSE(s.cmdCombo->isVisible());
    EXPECT_EQ(s.cmdtabcomb->Text().toStdString(), "Grades 4-8");
    EXPECT_EQ(s.shownTab(), ClassSizeTab::Grades4to8);  // showing the list switches nothing

    s.cmdtabcomb->setListIndex(2);
    EXPECT_EQ(s.shownTab(), ClassSizeTab::SmallSchools);
    EXPECT_TRUE(s.lstAvailableSchools->isVisible());
    EXPECT_TRUE(s.cmdSave3->isVisible());
    EXPECT_FALSE(s.cmdSave2->isVisible());
    EXPECT_TRUE(s.cmdtabcomb->isVisible());

    // A move leaves only its own tab open, in the list too.
    ASSERT_GT(s.lstAvailableSchools->ListCount(), 0);
    s.cmdRightAll->click();
    EXPECT_EQ(tabsOpen(), (std::vector<bool>{false, false, true}));
    // Item 0 is a closed tab now, so the choice is turned down: the tab shown stays, and the list
    // goes back to its name.
    s.cmdtabcomb->setListIndex(0);
    EXPECT_EQ(s.shownTab(), ClassSizeTab::SmallSchools);
    EXPECT_EQ(s.cmdtabcomb->Text().toStdString(), "Small Schools");
    // Cancelling the move ends the unsaved state before the view is switched back.
    s.cmdCancel3->click();

    s.cmdTab->click();
    EXPECT_FALSE(s.cmdtabcomb->isVisible());
    EXPECT_FALSE(s.cmdTab->isVisible());
    EXPECT_TRUE(s.cmdCombo->isVisible());
    // Going back to the strip keeps the tab that was chosen through the list.
    EXPECT_EQ(s.shownTab(), ClassSizeTab::SmallSchools);
}

TEST_F(ClassSizeScreen, TheLayoutFollowsTheWindowsSize) {
    app::frmBRL_SD_CSP_NEW& s = open();
    struct Size {
        int width, height;
    };
    // Two sizes are used so that a position which merely fits one window, and does not follow it,
    // fails on the other.
    for (const Size size : {Size{11000, 8400}, Size{15000, 9600}}) {
        s.Move(s.Left(), s.Top(), size.width, size.height);
        // The resize is handled before anything is measured.
        QApplication::processEvents();
        // Most expected figures come from the inner size. The button panels' top is the exception,
        // taken from the form's outer height.
        const int w = s.ScaleWidth();
        const int h = s.ScaleHeight();
        SCOPED_TRACE(size.width);
        EXPECT_EQ(s.picParent->Width(), w);
        for (forms::Control* c : std::initializer_list<forms::Control*>{
                 s.picParent, s.picChild, s.SSTabGrade, s.Picture1, s.Picture2, s.Picture4,
                 s.Picture5}) {
            EXPECT_EQ(c->Height(), h - 700) << c->Name().toStdString();
        }
        for (forms::PictureBox* p : {s.picGradKto3, s.picGrade4to8, s.picSmallSchools}) {
            // At a form height of 8400 the panels start at 7100, and Picture3, placed 1300 above
            // them, at 5800; at 9600 these are 8300 and 7000.
            EXPECT_EQ(p->Top(), s.Height() - 1300);
            EXPECT_EQ(p->Width(), w - 100);
        }
        EXPECT_EQ(s.SSTabGrade->Width(), w);
        EXPECT_EQ(s.Picture2->Left(), w - 50);
        EXPECT_EQ(s.Picture3->Width(), w - 50);
        EXPECT_EQ(s.Picture3->Top(), s.picGrade4to8->Top() - 1300);
        EXPECT_EQ(s.cmdtabcomb->Width(), w - 500);
        // Both view buttons have the same left edge, which works because they are not shown
        // together.
        EXPECT_EQ(s.cmdCombo->Left(), w - 515);
        EXPECT_EQ(s.cmdTab->Left(), w - 515);
    }
}

TEST_F(ClassSizeScreen, AnUnsavedEditLeavesOnlyItsOwnTabOpen) {
    classRow("K", 0, 24, 1);
    row("F", 0, 120);
    app::frmBRL_SD_CSP_NEW& s = open();
    // The K-3 boxes need a chosen class before they can be typed into; the other two tabs need no
    // choice.
    choose(0);
    // The edit and end steps are run by the loop, one pair after the other. They hold the screen
    // by reference, so the cases must not outlive it.
    struct Case {
        ClassSizeTab tab;
        std::function<void()> edit, end;
        std::vector<bool> open;
    };
    const Case cases[] = {
        {ClassSizeTab::GradesKto3,
         [&] { type(s.txt_NO_CLASSES_SIZE, "5"); },
         [&] { s.cmdCancel->click(); },
         {true, false, false}},
        {ClassSizeTab::Grades4to8,
         [&] { type(s.txt_NO_PUPILS_ENROLL, "130"); },
         [&] { s.cmdCancel2->click(); },
         {false, true, false}},
        {ClassSizeTab::SmallSchools,
         [&] { s.cmdRightAll->click(); },
         [&] { s.cmdCancel3->click(); },
         {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tab));
        s.showTab(c.tab);
        c.edit();
        EXPECT_TRUE(s.Changed());
        // The strip as a whole stays enabled; the other tabs are closed one by one.
        EXPECT_TRUE(s.SSTabGrade->isEnabled());
        EXPECT_EQ(tabsOpen(), c.open);
        // The class and pupil edits close the view switch and the print and note commands too.
        const bool entry = c.tab != ClassSizeTab::SmallSchools;
        EXPECT_EQ(s.cmdCombo->isEnabled(), !entry);
        EXPECT_EQ(s.cmdtabcomb->isEnabled(), !entry);
        EXPECT_EQ(s.Menu("mnuFile_Print")->Enabled(), !entry);
        EXPECT_EQ(s.Menu("mnuNote_Add")->Enabled(), !entry);
        // Each edit is ended before the next case, because the next tab is closed as long as this
        // one has unsaved changes.
        c.end();
        EXPECT_FALSE(s.Changed());
        EXPECT_EQ(tabsOpen(), (std::vector<bool>{true, true, true}));
        EXPECT_TRUE(s.cmdCombo->isEnabled());
        EXPECT_TRUE(s.Menu("mnuFile_Print")->Enabled());
    }
}

// Pupils, classes, teachers and a fraction of a period are never below zero (their boxes' format
// has no negative section): a minus typed into any of the five boxes is refused with its tip, and
// the figure stays as it was.
TEST_F(ClassSizeScreen, EveryBoxRefusesANegativeFigureWithItsTip) {
    app::frmBRL_SD_CSP_NEW& s = openWithRowsOnEveryTab();
    struct Case {
        ClassSizeTab tab;
        int period;  // of the K-3 tab
        forms::NumBox* box;
    };
    // The fraction box is tested with period 1, as it is closed for a full period and type() needs
    // an enabled box. The period of the grades 4-8 cases is not used.
    const Case cases[] = {
        {ClassSizeTab::GradesKto3, 0, s.txtAVG_CLASS_ENROLL_SIZE},
        {ClassSizeTab::GradesKto3, 0, s.txt_NO_CLASSES_SIZE},
        {ClassSizeTab::GradesKto3, 1, s.txt_FRACTION},
        {ClassSizeTab::Grades4to8, 0, s.txt_NO_PUPILS_ENROLL},
        {ClassSizeTab::Grades4to8, 0, s.txt_NO_FULLTIME_TEACHERS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->Name().toStdString());
        s.showTab(c.tab);
        if (c.tab == ClassSizeTab::GradesKto3) choose(c.period);
        const QString before = c.box->Text();
        type(c.box, "-3");
        // The 3 must be turned away along with the minus: type() had selected the whole text, so a
        // 3 let through would have replaced the figure.
        EXPECT_EQ(c.box->Text(), before);
        EXPECT_EQ(forms::shownTip(c.box).toStdString(), "No negative figures");
        if (c.tab == ClassSizeTab::GradesKto3) {
            s.cmdCancel->click();
        } else {
            s.cmdCancel2->click();
        }
    }
}

TEST_F(ClassSizeScreen, EnterMovesToTheNextBoxAndMarksTheScreenChanged) {
    app::frmBRL_SD_CSP_NEW& s = openWithRowsOnEveryTab();
    struct Case {
        ClassSizeTab tab;
        int period;  // of the K-3 tab
        forms::NumBox *box, *next;
    };
    // Enter goes round the open boxes of the tab. In a full period that is size, classes and back
    // to size; in a less than full one the fraction comes between classes and size.
    const Case cases[] = {
        {ClassSizeTab::GradesKto3, 0, s.txtAVG_CLASS_ENROLL_SIZE, s.txt_NO_CLASSES_SIZE},
        {ClassSizeTab::GradesKto3, 0, s.txt_NO_CLASSES_SIZE, s.txtAVG_CLASS_ENROLL_SIZE},
        {ClassSizeTab::GradesKto3, 1, s.txt_NO_CLASSES_SIZE, s.txt_FRACTION},
        {ClassSizeTab::GradesKto3, 1, s.txt_FRACTION, s.txtAVG_CLASS_ENROLL_SIZE},
        {ClassSizeTab::Grades4to8, 0, s.txt_NO_PUPILS_ENROLL, s.txt_NO_FULLTIME_TEACHERS},
        {ClassSizeTab::Grades4to8, 0, s.txt_NO_FULLTIME_TEACHERS, s.txt_NO_PUPILS_ENROLL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->Name().toStdString() + " " + std::to_string(c.period));
        s.showTab(c.tab);
        if (c.tab == ClassSizeTab::GradesKto3) choose(c.period);
        ASSERT_TRUE(c.box->isEnabled());
        c.box->SetFocus();
        const QString before = c.box->Text();
        QTest::keyClick(c.box, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.next);
        EXPECT_EQ(c.box->Text(), before);
        // Enter alone is an edit: the screen is changed and closed to other tabs.
        EXPECT_TRUE(s.Changed());
        EXPECT_FALSE(s.Menu("mnuFile_Print")->Enabled());
        if (c.tab == ClassSizeTab::GradesKto3) {
            EXPECT_FALSE(s.cboGrade->isEnabled());
            // Enter alone has locked the grade and the other tabs, so the change must be cancelled
            // before the next case can choose its own.
            s.cmdCancel->click();
        } else {
            s.cmdCancel2->click();
        }
    }

    // The box Enter led to takes no earlier Enter with it when it is left.
    s.showTab(ClassSizeTab::GradesKto3);
    choose(1);
    s.txtAVG_CLASS_ENROLL_SIZE->SetFocus();
    QTest::keyClick(s.txtAVG_CLASS_ENROLL_SIZE, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), s.txt_NO_CLASSES_SIZE);
    s.cmdCancel->SetFocus();
    // Enter in the classes box would have led to the fraction box. Leaving it by other means must
    // reach Cancel, so the Enter pressed in the size box may not still be in effect.
    EXPECT_EQ(QApplication::focusWidget(), s.cmdCancel);
}

// Tab walks a tab's body and its button panel as one page: the open controls in the design's
// order, Close last, and from Close back to the tab strip; Shift+Tab from the first stop goes
// there too. With the strip closed Tab goes round the tab's stops.
TEST_F(ClassSizeScreen, TabWalksTheOpenStopsOfTheTabShownAndLeavesCloseForTheStrip) {
    // One full period row and two less than full ones: the second choice therefore has a next and
    // a last row to move to, which puts cmdMoveNext and cmdMoveLast among its stops.
    classRow("K", 0, 24, 1);
    classRow("K", 1, 20, 0.5);
    classRow("K", 1, 24, 0.5);
    row("F", 0, 120);
    app::frmBRL_SD_CSP_NEW& s = open();
    struct Case {
        const char* name;
        ClassSizeTab tab;
        int period;  // of the K-3 tab
        std::vector<std::string> stops;
    };
    const Case cases[] = {
        // One row of a full period: no fraction to enter, nowhere to move.
        {"K-3 full", ClassSizeTab::GradesKto3, 0,
         {"cboGrade", "cboFullPeriod", "txtAVG_CLASS_ENROLL_SIZE", "txt_NO_CLASSES_SIZE",
          "txtFIND", "cmdFIND", "Text2", "cmdAddNew", "cmdDelete", "cmdClose"}},
        // The first of two rows of a less than full period.
        {"K-3 less than full", ClassSizeTab::GradesKto3, 1,
         {"cboGrade", "cboFullPeriod", "txtAVG_CLASS_ENROLL_SIZE", "txt_NO_CLASSES_SIZE",
          "txt_FRACTION", "txtFIND", "cmdFIND", "Text2", "cmdMoveNext", "cmdMoveLast",
          "cmdAddNew", "cmdDelete", "cmdClose"}},
        {"4-8", ClassSizeTab::Grades4to8, 0,
         {"txt_NO_PUPILS_ENROLL", "txt_NO_FULLTIME_TEACHERS", "cmdSave2", "cmdDelete2",
          "cmdClose2"}},
        {"Small Schools", ClassSizeTab::SmallSchools, 0,
         {"lstAvailableSchools", "cmdRightAll", "cmdRight", "cmdLeft", "cmdLeftAll",
          "lstSelectedSchools", "cmdSave3", "cmdClose3"}},
    };
    auto focused = [] { return nameOf(QApplication::focusWidget()); };
    auto press = [](bool forward) {
        // The key goes to whatever has the focus at that moment, so each press continues from
        // where the last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.showTab(c.tab);
        if (c.tab == ClassSizeTab::GradesKto3) choose(c.period);
        QWidget* first = s.findChild<QWidget*>(QString::fromStdString(c.stops.front()));
        ASSERT_TRUE(first);
        first->setFocus(Qt::OtherFocusReason);
        std::vector<std::string> walked{focused()};
        // The bound ends a walk that misses the strip: with 10 expected stops at most 11 names are
        // gathered, and the comparison below then fails instead of the loop running on.
        while (walked.size() <= c.stops.size()) {
            press(true);
            if (QApplication::focusWidget() == s.SSTabGrade) break;
            walked.push_back(focused());
        }
        EXPECT_EQ(walked, c.stops);
        EXPECT_EQ(QApplication::focusWidget(), s.SSTabGrade) << focused();

        first->setFocus(Qt::OtherFocusReason);
        press(false);
        EXPECT_EQ(QApplication::focusWidget(), s.SSTabGrade) << focused();

        s.findChild<QWidget*>(QString::fromStdString(c.stops.back()))->setFocus();
        // With the strip disabled the stops form a ring: Tab from Close comes to the first stop,
        // and Shift+Tab from there returns to Close.
        s.SSTabGrade->setEnabled(false);
        press(true);
        EXPECT_EQ(focused(), c.stops.front());
        press(false);
        EXPECT_EQ(focused(), c.stops.back());
        // The next case expects to reach the strip again.
        s.SSTabGrade->setEnabled(true);
    }
}

// Only Tab leads from Close to the strip: a click into a control of the tab while Close has the
// focus, or a move by the program, leaves the focus where it was put.
TEST_F(ClassSizeScreen, LeavingACloseButtonOtherwiseThanByTabKeepsTheFocusWhereItWasPut) {
    classRow("K", 0, 24, 1);
    app::frmBRL_SD_CSP_NEW& s = open();
    // Without a chosen class the size box would be closed and could not take the click.
    choose(0);
    struct Case {
        ClassSizeTab tab;
        forms::CommandButton* close;
        QWidget* clicked;
        QWidget* moved;  // by the program
    };
    const Case cases[] = {
        {ClassSizeTab::GradesKto3, s.cmdClose, s.txtAVG_CLASS_ENROLL_SIZE, s.txtFIND},
        {ClassSizeTab::Grades4to8, s.cmdClose2, s.txt_NO_PUPILS_ENROLL, s.txt_NO_FULLTIME_TEACHERS},
        {ClassSizeTab::SmallSchools, s.cmdClose3, s.lstAvailableSchools, s.lstSelectedSchools}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close->Name().toStdString());
        s.showTab(c.tab);
        c.close->SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.close);
        QTest::mouseClick(c.clicked, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), c.clicked);
        // Close gets the focus back, so that the move by the program starts from it as the click
        // did.
        c.close->SetFocus();
        c.moved->setFocus(Qt::OtherFocusReason);
        // Compared by name, because the focus may rest in a text box's inner editor and not in the
        // control itself.
        EXPECT_EQ(nameOf(QApplication::focusWidget()), c.moved->objectName().toStdString());
    }
}

TEST_F(ClassSizeScreen, EnteringABoxSelectsItsWholeText) {
    classRow("K", 1, 24, 0.5);
    app::frmBRL_SD_CSP_NEW& s = open();
    choose(1);
    for (forms::NumBox* b : {s.txtAVG_CLASS_ENROLL_SIZE, s.txt_FRACTION}) {
        // The focus goes elsewhere first, so that each box is really entered.
        s.cmdFIND->SetFocus();
        b->SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), b);
        // An empty box would meet the selection checks with 0 and 0 and prove nothing.
        EXPECT_FALSE(b->Text().isEmpty());
        EXPECT_EQ(b->SelStart(), 0) << b->Name().toStdString();
        EXPECT_EQ(b->SelLength(), b->Text().size()) << b->Name().toStdString();
    }
}

TEST_F(ClassSizeScreen, TheFractionBoxIsOpenOnlyForALessThanFullPeriod) {
    classRow("K", 0, 24, 1);
    classRow("O", 1, 24, 0.5);
    app::frmBRL_SD_CSP_NEW& s = open();
    EXPECT_FALSE(s.txt_FRACTION->isEnabled());
    EXPECT_EQ(s.txt_FRACTION->BackColor(), forms::syscolor::WindowBackground);
    struct Case {
        int grade, period;
        bool rows, enabled;
        forms::OleColor color;
    };
    // Colour and access follow different rules: the box is grey for a full period, but it is open
    // only when the period is less than full and has rows. Kindergarten with period 1 has no rows,
    // so its box is closed and yet not grey.
    const Case cases[] = {
        {0, 0, true, false, forms::kDisabledGrey},
        {1, 1, true, true, forms::syscolor::WindowBackground},
        {0, 1, false, false, forms::syscolor::WindowBackground},
        {1, 0, false, false, forms::kDisabledGrey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.grade) + " " + std::to_string(c.period));
        if (!c.rows) presenter_.answerMsgBox(forms::vbOK);
        // The grade is cleared before the period changes, so that no unwanted pair is loaded in
        // between. Going from 0/0 to 1/1 by the period first would pass through 0/1, which has no
        // rows and would raise a notice nobody answers.
        s.cboGrade->setListIndex(-1);
        s.cboFullPeriod->setListIndex(c.period);
        s.cboGrade->setListIndex(c.grade);
        EXPECT_EQ(s.txt_FRACTION->isEnabled(), c.enabled);
        EXPECT_EQ(s.txt_FRACTION->BackColor(), c.color);
        // Add New opens the box as the period has it.
        s.cmdAddNew->click();
        EXPECT_EQ(s.txt_FRACTION->isEnabled(), c.period == 1);
        // Cancelling an Add New where no rows exist brings the notice up again, so it needs a
        // second answer.
        if (!c.rows) presenter_.answerMsgBox(forms::vbOK);
        s.cmdCancel->click();
    }
}

TEST_F(ClassSizeScreen, FindStepsThroughTheMatchesAndBeginsAgain) {
    // Three rows share size 24 and differ in their fraction, which tells in the results which of
    // them is shown.
    for (double fraction : {0.25, 0.5, 0.75}) classRow("K", 1, 24, fraction);
    classRow("K", 1, 20, 0.5);
    classRow("K", 1, 30, 0.5);
    app::frmBRL_SD_CSP_NEW& s = open();
    choose(1);  // rows by size: 20, 24 (0.25, 0.5, 0.75), 30
    ASSERT_EQ(s.Text2->Text().toStdString(), "1 of 5");
    // Clicks Find and returns the position and the fraction, such as "2 of 5 0.25". It also checks
    // that exactly one message came up if one was expected, and none otherwise.
    auto find = [&](const char* text, const char* message = nullptr) {
        if (message) presenter_.answerMsgBox(forms::vbOK);
        const size_t shown = presenter_.messages().size();
        // The text is set only if it differs, because a changed find box starts the search over
        // and the repeated searches below must carry on.
        if (s.txtFIND->Text() != text) s.txtFIND->setText(text);
        s.cmdFIND->click();
        if (message) {
            EXPECT_EQ(presenter_.messages().size(), shown + 1);
            EXPECT_EQ(presenter_.messages().back(), message);
        } else {
            EXPECT_EQ(presenter_.messages().size(), shown);
        }
        return s.Text2->Text().toStdString() + " " + s.txt_FRACTION->Text().toStdString();
    };
    // The first search for a size no row has: nothing moves.
    EXPECT_EQ(find("99", "Average Class Enrollment Size was not found"), "1 of 5 0.5");
    EXPECT_EQ(find("24"), "2 of 5 0.25");
    EXPECT_EQ(find("24"), "3 of 5 0.5");
    EXPECT_EQ(find("24"), "4 of 5 0.75");
    // Past the last match: the row shown before the click, and the next search begins again.
    EXPECT_EQ(find("24", "Average Class Enrollment Size search completed"), "4 of 5 0.75");
    EXPECT_EQ(find("24"), "2 of 5 0.25");
    EXPECT_EQ(find("24"), "3 of 5 0.5");
    // A move, or a changed find box, begins at the first row.
    s.cmdMoveLast->click();
    EXPECT_EQ(find("24"), "2 of 5 0.25");
    EXPECT_EQ(find("30"), "5 of 5 0.5");
    // Row 5 is shown, yet the match found is row 2: after a changed text the search starts from
    // the first row, not from the one shown.
    EXPECT_EQ(find("24"), "2 of 5 0.25");
}

}  // namespace
