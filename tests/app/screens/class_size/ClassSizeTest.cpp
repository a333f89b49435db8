// The class size penalties screen: the grade tabs by grade span, the entry check, the excluded
// small schools, the delete of the last class row, and the K-3 tab driven through its controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/data/DataFixture.h"
#include "app/screens/class_size/frmBRL_SD_CSP_NEW.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/ListBox.h"
#include "forms/NumBox.h"
#include "forms/TextBox.h"

namespace {

using app::ClassSizeTab;
using app::Grade;

TEST(ClassSizeRules, GradeTabsByGradeSpan) {
    struct Case {
        int low, high;
        const char* span;
        bool kindergarten, grades1to3, grades4to8, smallSchools;
    };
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
    const Case cases[] = {
        {24, 3, 1, false, ""},       {0, 3, 1, false, invalid},    {24, 0, 1, false, invalid},
        {99, 9999, 1, false, ""},    {100, 3, 1, false, two},      {24, 10000, 1, false, four},
        {24, 1234, 1, false, ""},    {24, 3, 0.5, true, ""},       {24, 3, 0, true, fraction},
        {24, 3, 1, true, fraction},  {24, 3, 0.01, true, ""},      {24, 3, 0, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::classRowRefusal(c.size, c.classes, c.fraction, c.lessThanFull).toStdString(),
                  c.message)
            << c.size << " " << c.classes << " " << c.fraction;
    }
}

class ClassSizeData : public apptest::DataTest {
  protected:
    void TearDown() override {
        screen_.reset();
        DataTest::TearDown();
    }
    app::clsGlobalParam gp(bool small = false) {
        app::clsGlobalParam g;
        g.ReportYear = 2004;
        g.ReportPeriod = 1;
        g.CountyID = 98;
        g.DistrictID = 98765;
        g.SchoolId = 0;
        g.FormNo = 24;
        g.formname = "BRL_SD_CSP_NEW";
        g.GradeEditLow = 0;
        g.GradeEditHigh = 12;
        g.SmallDistrict = small;
        g.FormDisplayName = "Class Size Penalties";
        g.CopyTo(app::globalParam());
        return g;
    }
    void row(const char* grade, int32_t school, double size) {
        execute("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, "
                "NO_CLASSES_SIZE, FRACTION_IN_SESSION) VALUES (2004, 1, 98, 98765, " +
                std::to_string(school) + ", '" + grade + "', 0, " + std::to_string(size) +
                ", 2, 1)");
    }
    long excluded() { return count("BRL_SD_CSP_NEW", "GRADE = 'S' AND SCHOOL_DISTRICT_ID = 98765"); }

    std::unique_ptr<app::frmBRL_SD_CSP_NEW> screen_;
};

TEST_F(ClassSizeData, ExcludedSchoolsAreReplacedWholeOrNotAtAll) {
    // Without any row of the period a district that is not small may not exclude schools.
    EXPECT_EQ(app::saveExcludedSchools(gp(), {9802005}, false), app::ExcludedSave::Refused);
    EXPECT_EQ(excluded(), 0);
    EXPECT_EQ(app::saveExcludedSchools(gp(true), {9802005}, false), app::ExcludedSave::Saved);
    EXPECT_EQ(excluded(), 1);
    app::SchoolLists lists = app::loadSchoolLists(gp());
    ASSERT_EQ(lists.excluded.size(), 1u);
    EXPECT_EQ(lists.excluded[0].text().toStdString(), "9802005     Larchmere Elementary School");
    EXPECT_TRUE(lists.available.empty());

    // An insert refused half-way leaves the exclusions as they were.
    // (the second 42 repeats the first row's key)
    EXPECT_ANY_THROW(app::saveExcludedSchools(gp(true), {42, 9802005, 42}, false));
    EXPECT_EQ(excluded(), 1);
    EXPECT_EQ(count("BRL_SD_CSP_NEW", "SCHOOL_ID = 9802005"), 1);
}

TEST_F(ClassSizeData, TheLastClassRowsDeleteAsksAboutTheExcludedSchools) {
    row("K", 0, 24);
    row("S", 9802005, 0);
    EXPECT_TRUE(app::deleteTakesExcludedSchools(gp()));
    EXPECT_FALSE(app::deleteTakesExcludedSchools(gp(true)));
    row("F", 0, 120);
    EXPECT_FALSE(app::deleteTakesExcludedSchools(gp()));
}

class ClassSizeScreen : public ClassSizeData {
  protected:
    app::frmBRL_SD_CSP_NEW& open() {
        app::ScreenContext c;
        c.param = gp();
        execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, PY_REASON_CODE, PY_FORMS_CORRECTED) "
                "VALUES (2004, 1, 98, 98765, 0, 24, 0, 'No')");
        screen_ = std::make_unique<app::frmBRL_SD_CSP_NEW>(std::move(c));
        screen_->Show();
        QApplication::processEvents();
        return *screen_;
    }
    void type(forms::NumBox* box, const char* text) {
        ASSERT_TRUE(box->isEnabled()) << box->Name().toStdString();
        box->SetFocus();
        box->setSelStart(0);
        box->setSelLength(box->Text().size());
        QTest::keyClicks(box, text);
    }
};

TEST_F(ClassSizeScreen, ClassRowsAddedRefusedAsDuplicatesAndDeleted) {
    app::frmBRL_SD_CSP_NEW& s = open();
    EXPECT_FALSE(s.cmdAddNew->isEnabled());
    s.cboGrade->setListIndex(0);
    presenter_.answerMsgBox(forms::vbOK);
    s.cboFullPeriod->setListIndex(0);
    EXPECT_EQ(presenter_.last().text.toStdString(), "Click Add New to add a new record");
    EXPECT_EQ(s.Text2->Text().toStdString(), "0 of 0");

    s.cmdAddNew->click();
    type(s.txtAVG_CLASS_ENROLL_SIZE, "24");
    type(s.txt_NO_CLASSES_SIZE, "3");
    EXPECT_FALSE(s.cboGrade->isEnabled());
    s.cmdSave->click();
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
    type(s.txtAVG_CLASS_ENROLL_SIZE, "24");
    type(s.txt_NO_CLASSES_SIZE, "5");
    presenter_.answerMsgBox(forms::vbOK);
    s.cmdSave->click();
    EXPECT_EQ(presenter_.last().text.toStdString(), "Record already exists. Cannot save");
    EXPECT_EQ(s.txt_NO_CLASSES_SIZE->number(), 5);
    s.cmdCancel->click();
    EXPECT_EQ(s.txt_NO_CLASSES_SIZE->number(), 3);

    // Saving the shown row unchanged is refused; a changed count is stored.
    type(s.txt_NO_CLASSES_SIZE, "3");
    presenter_.answerMsgBox(forms::vbOK);
    s.cmdSave->click();
    EXPECT_EQ(presenter_.last().text.toStdString(), "Record already exists. Cannot update");
    type(s.txt_NO_CLASSES_SIZE, "7");
    s.cmdSave->click();
    EXPECT_EQ(count("BRL_SD_CSP_NEW", "GRADE = 'K' AND NO_CLASSES_SIZE = 7"), 1);
    EXPECT_EQ(count("BRL_SD_CSP_NEW", "GRADE = 'K'"), 1);

    // A count that cannot be read stops the delete before its question.
    const size_t before = reports_.size();
    execute("ALTER TABLE BRL_SD_CSP_NEW RENAME TO CSP_AWAY");
    s.cmdDelete->click();
    execute("ALTER TABLE CSP_AWAY RENAME TO BRL_SD_CSP_NEW");
    EXPECT_EQ(count("BRL_SD_CSP_NEW", "GRADE = 'K'"), 1);

    presenter_.answerMsgBox(forms::vbYes).answerMsgBox(forms::vbOK);
    s.cmdDelete->click();
    EXPECT_EQ(count("BRL_SD_CSP_NEW", "GRADE = 'K'"), 0);
    EXPECT_EQ(s.Text2->Text().toStdString(), "0 of 0");
    ASSERT_EQ(reports_.size(), before + 1);
    EXPECT_EQ(reports_.back().procedure, "cmdDelete_Click");
}

}  // namespace
