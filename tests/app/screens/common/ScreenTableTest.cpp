// The entry screens side by side, each over a stored row of the demo data: their closed total
// boxes show the row's figures readably on opening and after a save, and Print with unsaved edits
// follows each screen's own rule.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "app/data/DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/navigation/NavigationState.h"
#include "app/screens/charter_bg_coe/frmAttCsBgCoe.h"
#include "app/screens/charter_block_grant/frmATT_CS_BG_U.h"
#include "app/screens/charter_county_program/frmSciCs.h"
#include "app/screens/charter_rl/frmATT_CS_RL.h"
#include "app/screens/common/ScreenPrint.h"
#include "app/screens/district_attendance/frmATT_SD.h"
#include "app/screens/residence_attendance/ResidenceAttendanceScreen.h"
#include "support/StagedComponents.h"
#include "vb/Conversion.h"
#include "vb/Format.h"

namespace {

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. Each channel is first
// made linear, with a straight segment near black and a power curve above it, then weighted by how
// bright the eye finds it.
double luminance(const QColor& c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Contrast ratio from 1 for equal luminance to 21 for black on white (1.05 / 0.05). The lighter
// colour always goes on top, so the order of the arguments does not matter.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast of any pixel of the box's drawing against its own background.
double drawnContrast(QWidget& box) {
    // Grabbing the widget renders it as it stands, so its size, text and enabled state must be
    // settled before the call.
    const QImage image = box.grab().toImage();
    // The Disabled group is used because the boxes measured here are closed; an open box may have
    // another background.
    const QColor back = box.palette().color(QPalette::Disabled, QPalette::Base);
    // 1 is the lowest possible ratio, so a box that draws no text, or is too small to have an
    // inside, reports no contrast. The maximum is taken because smoothed glyph edges blend into
    // the background and would pull an average down.
    double best = 1;
    // Inside the frame, where the text stands.
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            best = std::max(best, contrast(image.pixelColor(x, y), back));
        }
    }
    return best;
}

// Year 2004 and county 98 are fixed here and repeated as literals in the fixture's SQL, so they
// must change together. Period 3 reads "Annual"; the others read "P-1" or "P-2".
app::ScreenContext contextOf(int form, const char* code, const char* name, int32_t district,
                             int32_t school, int period) {
    app::ScreenContext c;
    app::clsGlobalParam& gp = c.param;
    gp.ReportYear = 2004;
    gp.ReportPeriod = period;
    gp.CountyID = 98;
    gp.DistrictID = district;
    gp.SchoolId = school;
    gp.FormNo = form;
    gp.formname = code;
    gp.FormDisplayName = name;
    gp.FiscalYearText = "2004-05";
    gp.PeriodText = period == 3 ? "Annual" : "P-" + std::to_string(period);
    gp.CountyName = "Larchmere County";
    gp.DistrictName = "District";
    gp.SchoolName = "School";
    gp.DistrictType = "UNIFIED";
    gp.GradeEditLow = 0;
    gp.GradeEditHigh = 12;
    return c;
}

using Screen = std::unique_ptr<app::EntryScreen>;

// One screen under test with the row it opens on. The period stands both here and in the context:
// the SQL uses this one and the screen gets the other, so the two must agree.
struct Case {
    const char* name;
    const char* table;
    int period;
    app::ScreenContext context;
    // The stored row: its columns besides the five keys of its LEA and period, and their values.
    const char* columns;
    // Pasted unchanged into the INSERT, so the values follow the order of the columns and text
    // brings its own SQL quotes, as in '__/__/____'.
    const char* values;
    // Builds the concrete screen class, so that the tests can treat the cases alike through
    // EntryScreen.
    std::function<Screen(app::ScreenContext)> make;
    // The closed boxes that show a total (page instance, column).
    std::vector<std::pair<const char*, const char*>> totals;
    // An open box the user types into.
    std::pair<const char*, const char*> typed;
    // Whether Print prints the stored report while edits are unsaved.
    bool printsUnsaved;
};

// A listed total must be stored neither Null nor zero, or expectShown fails. In the district
// attendance row, kindergarten 10.5 is the only elementary attendance, so ELEM_ADA_TOT is stored
// as 10.5 too. The typed box must hold a figure that does not already end in 7, because the print
// test types a 7 and looks for it at the end.
std::vector<Case> screens() {
    return {
        {"district attendance", "ATT_SD", 1,
         contextOf(21, "ATT_SD", "School District Attendance", 98765, 0, 1),
         "ELEM_REGSCHL_KINDER, HIGH_REGSCHL_GRADE9TO12, ELEM_SUMMERSCHL_GRADEK12_CORE, "
         "HIGH_SUMMERSCHL_GRADEK12_CORE, ELEM_ADA_TOT, HIGH_ADA_TOT, ELEM_SUMMERSCHL_HR_TOT, "
         "HIGH_SUMMERSCHL_HR_TOT",
         "10.5, 50, 120, 240, 10.5, 50, 120, 240",
         [](app::ScreenContext c) -> Screen { return std::make_unique<app::frmATT_SD>(c); },
         {{"ctlATT_SD_22", "ELEM_ADA_TOT"},
          {"ctlATT_SD_22", "HIGH_ADA_TOT"},
          {"ctlATT_SD_33", "ELEM_SUMMERSCHL_HR_TOT"},
          {"ctlATT_SD_33", "HIGH_SUMMERSCHL_HR_TOT"}},
         {"ctlATT_SD_11", "ELEM_REGSCHL_KINDER"},
         false},
        {"charter revenue limit", "ATT_CS_RL", 2,
         contextOf(41, "ATT_CS_RL", "Charter School Revenue Limit Attendance", 98711, 9801002, 2),
         "ELEM_REGSCHL_KINDER, AdaClassEK, NRES_HIGH_GRADE9TO12, AdaNonResClassH9to12, "
         "ELEM_SUMMERSCHL_GRADEK12_CORE, HIGH_SUMMERSCHL_GRADEK12_CORE, ELEM_ADA_TOT, "
         "ClassTotElem, NRES_HIGH_ADA_TOT, ClassTotNRHigh, ELEM_SUPPL_INS_HR_TOT, "
         "HIGH_SUPPL_INS_HR_TOT, OptionDay",
         "12.25, 2, 7.5, 1.25, 600, 2400, 12.25, 2, 7.5, 1.25, 600, 2400, 0",
         [](app::ScreenContext c) -> Screen { return std::make_unique<app::frmATT_CS_RL>(c); },
         {{"ctlATT_CS_RL_11", "ELEM_ADA_TOT"},
          {"ctlATT_CS_RL_11", "ClassTotElem"},
          {"ctlATT_CS_RL_11", "NRES_HIGH_ADA_TOT"},
          {"ctlATT_CS_RL_11", "ClassTotNRHigh"},
          {"ctlATT_CS_RL_22", "ELEM_SUPPL_INS_HR_TOT"},
          {"ctlATT_CS_RL_22", "HIGH_SUPPL_INS_HR_TOT"}},
         {"ctlATT_CS_RL_11", "ELEM_REGSCHL_KINDER"},
         true},
        {"charter block grant", "ATT_CS_BG_U", 2,
         contextOf(45, "ATT_CS_BG_U", "Charter School Block Grant Attendance", 98765, 9801001, 2),
         "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO, Kinder1, ClassKinder1, G9to121, "
         "RES_ELEM_ADA_TOT, ClassTotElem, RES_HIGH_ADA_TOT",
         "98, 98765, 1, 45, 4.5, 1.5, 3, 4.5, 1.5, 3",
         [](app::ScreenContext c) -> Screen { return std::make_unique<app::frmATT_CS_BG_U>(c); },
         {{"ctlATT_CS_BG_U_11", "RES_ELEM_ADA_TOT"},
          {"ctlATT_CS_BG_U_11", "ClassTotElem"},
          {"ctlATT_CS_BG_U_11", "RES_HIGH_ADA_TOT"}},
         {"ctlATT_CS_BG_U_11", "Kinder1"},
         true},
        {"county office charter block grant", "AttCsBgCoe", 2,
         contextOf(49, "ATTCSBGCOE", "Charter School Block Grant COE", 10980, 9801003, 2),
         "Dater, OptionDay, KindergartenElementary, KClassRoomADAElem, Grades9to12High, "
         "G9to12ClassRoomADAHigh, GradesK12CoreInstructionElementary, "
         "GradesK12CoreInstructionHigh, ADATotalsElementary, ADATotalshigh, ClassTotElem, "
         "ClassTotHigh, TotalSupplementalInstructionalHoursHigh, "
         "TotalSupplementalInstructionalHoursElementary",
         "'__/__/____', 0, 5, 2, 3, 1, 600, 2400, 5, 3, 2, 1, 600, 2400",
         [](app::ScreenContext c) -> Screen { return std::make_unique<app::frmAttCsBgCoe>(c); },
         {{"ctlAttCsBgCoe_11", "ADATotalsElementary"},
          {"ctlAttCsBgCoe_11", "ADATotalshigh"},
          {"ctlAttCsBgCoe_11", "ClassTotElem"},
          {"ctlAttCsBgCoe_11", "ClassTotHigh"},
          {"ctlAttCsBgCoe_22", "TotalSupplementalInstructionalHoursHigh"},
          {"ctlAttCsBgCoe_22", "TotalSupplementalInstructionalHoursElementary"}},
         {"ctlAttCsBgCoe_11", "KindergartenElementary"},
         false},
        {"supplemental attendance", "ATT_SD_SUPP", 1,
         contextOf(25, "ATT_SD_SUPP", "Attendance by District of Residence", 98765, 0, 1),
         "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, ELEM_REGSCHL_KINDER, HIGH_REGSCHL_GRADE9TO12, "
         "ELEM_ADA_TOT, HIGH_ADA_TOT",
         "98, 98711, 143.9, 20, 143.9, 20",
         [](app::ScreenContext c) -> Screen {
             // This class takes the result of frmATT_SD_SUPP() ahead of the context, where the
             // other screens are built from the context alone.
             return std::make_unique<app::ResidenceAttendanceScreen>(
                 app::ResidenceAttendanceScreen::frmATT_SD_SUPP(), c);
         },
         {{"ctlATT_SD_SUPP_22", "ELEM_ADA_TOT"}, {"ctlATT_SD_SUPP_22", "HIGH_ADA_TOT"}},
         {"ctlATT_SD_SUPP_11", "ELEM_REGSCHL_KINDER"},
         false},
        {"charter county program", "SciCs", 1,
         contextOf(55, "SciCs", "Charter School County Program Attendance", 98765, 9801001, 1),
         "GradesKto12CoreInstructionElementary, GradesKto12CoreInstructionHigh, "
         "ELEM_SUPPL_INS_HR_TOT, HIGH_SUPPL_INS_HR_TOT",
         "300, 900, 300, 900",
         [](app::ScreenContext c) -> Screen { return std::make_unique<app::frmSciCs>(c); },
         {{"ctlSciCs_33", "ELEM_SUPPL_INS_HR_TOT"}, {"ctlSciCs_33", "HIGH_SUPPL_INS_HR_TOT"}},
         {"ctlSciCs_33", "GradesKto12CoreInstructionElementary"},
         false},
    };
}

// Carries a case through its life: openOnStoredRow() inserts the row and opens the screen,
// expectShown() compares the two, and forget() empties the tables for the next case. The screen
// belongs to the test, which closes it before calling forget().
class ScreenTable : public apptest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        rwtest::registerStagedComponents();
    }
    void TearDown() override {
        app::resetNavigationState();
        DataTest::TearDown();
    }

    // The WHERE condition for the case's LEA and period, for example PERIOD_ID = 1,
    // SCHOOL_DISTRICT_ID = 98765 and SCHOOL_ID = 0 for district attendance. It leaves out the
    // residence columns, so it singles out a row only while the case has just one stored.
    static std::string leaOf(const Case& c) {
        const app::clsGlobalParam& gp = c.context.param;
        return "FISCAL_YEAR = 2004 AND PERIOD_ID = " + std::to_string(c.period) +
               " AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = " + std::to_string(gp.DistrictID) +
               " AND SCHOOL_ID = " + std::to_string(gp.SchoolId);
    }

    // The case's stored row, and the screen opened over it.
    Screen openOnStoredRow(const Case& c) {
        // Called for each case and not once in SetUp, because the cases fall in different periods.
        EXPECT_TRUE(app::ComponentStatus(2004, c.period));
        const app::clsGlobalParam& gp = c.context.param;
        // The row has to be stored before the screen is made and shown, as the screen is meant to
        // open on it.
        execute("INSERT INTO " + std::string(c.table) +
                " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, " +
                c.columns + ") VALUES (2004, " + std::to_string(c.period) + ", 98, " +
                std::to_string(gp.DistrictID) + ", " + std::to_string(gp.SchoolId) + ", " +
                c.values + ")");
        // The application's global parameters are set to the same LEA and period as the context,
        // so code that reads either one sees the same case.
        gp.CopyTo(app::globalParam());
        Screen screen = c.make(c.context);
        screen->Show();
        QApplication::processEvents();
        return screen;
    }
    void forget(const Case& c) {
        // Clears both tables whole, without a WHERE, so neither the inserted row nor a status row
        // can reach the next case.
        execute("DELETE FROM " + std::string(c.table));
        execute("DELETE FROM LEA_FORMS_STATUS");
    }

    // Each listed total shows the stored row's figure in its box's format, closed and readable.
    void expectShown(app::EntryScreen& screen, const Case& c, const char* when) {
        // Read afresh on each call, so after a save the boxes are compared with what the save
        // wrote and not with the figures first inserted.
        auto row = query("SELECT * FROM " + std::string(c.table) + " WHERE " + leaOf(c));
        // A failed assertion leaves only this helper; the calling test carries on with its next
        // step.
        ASSERT_FALSE(row->IsEOF()) << when;
        for (const auto& [instance, column] : c.totals) {
            SCOPED_TRACE(std::string(when) + " " + instance + " " + column);
            forms::entry::EntryPage* page = screen.page(QString::fromLatin1(instance));
            ASSERT_NE(page, nullptr);
            forms::NumBox* box = page->Box(QString::fromLatin1(column));
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isEnabled());
            const vb::Variant stored = row->Value(column);
            // Null is ruled out before the conversion below, and zero by it, so an empty or zero
            // total cannot pass for a figure correctly shown.
            ASSERT_FALSE(stored.isNull());
            EXPECT_NE(vb::CDbl(stored), 0);
            // displayText() is what the line edit draws. The stored value goes through the box's
            // own format, so the check follows the format if it changes.
            EXPECT_EQ(static_cast<QLineEdit*>(box)->displayText().toStdString(),
                      vb::Format(stored, box->Format().toStdString()));
            // The page shown, so that the box is drawn as the user sees it.
            for (forms::entry::EntryPage* p : screen.pages()) p->setVisible(p == page);
            QApplication::processEvents();
            // Mid grey (128, 128, 128) on white gives about 3.9 and passes; light grey (192, 192,
            // 192) gives about 1.8 and fails.
            EXPECT_GE(drawnContrast(*box), 3.0);
        }
    }
};

TEST_F(ScreenTable, ClosedTotalsShowTheirFiguresReadablyOnOpeningAndAfterASave) {
    for (const Case& c : screens()) {
        SCOPED_TRACE(c.name);
        Screen screen = openOnStoredRow(c);
        expectShown(*screen, c, "opened");
        // Nothing has been typed, so this saves the row as it was opened; the totals must still be
        // shown and readable afterwards.
        screen->cmdRecalculate->click();
        EXPECT_FALSE(screen->Changed());
        expectShown(*screen, c, "saved");
        // The screen is closed before its row is deleted and before the next case opens one of its
        // own.
        screen.reset();
        forget(c);
    }
}

// A screen whose Print reads the stored rows prints them with edits pending, and the edits stay
// on the screen; the others refuse until the edits are saved or cancelled.
TEST_F(ScreenTable, PrintWithUnsavedEditsFollowsEachScreensRule) {
    std::vector<std::string> printed;
    // Stands in for real printing and notes only the form name it is given. It holds a reference
    // to the local list, so the previous handler must be back before that list goes out of scope.
    const app::ScreenPrintHandler previous = app::setScreenPrintHandler(
        [&](app::clsGlobalParam&, const std::string& form, bool) { printed.push_back(form); });
    for (const Case& c : screens()) {
        SCOPED_TRACE(c.name);
        const app::clsGlobalParam& gp = c.context.param;
        // Gives the case's form a status row with one record, under the same LEA and period as the
        // data row. It goes in before the screen opens, and forget() removes it.
        execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, "
                "LAST_MODIFIED_DATE, PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES (2004, " +
                std::to_string(c.period) + ", 98, " + std::to_string(gp.DistrictID) + ", " +
                std::to_string(gp.SchoolId) + ", " + std::to_string(gp.FormNo) +
                ", 12345, 1, '2005-01-10 10:00:00', 0, 'No')");
        Screen screen = openOnStoredRow(c);
        forms::entry::EntryPage* page = screen->page(QString::fromLatin1(c.typed.first));
        ASSERT_NE(page, nullptr);
        forms::NumBox* box = page->Box(QString::fromLatin1(c.typed.second));
        ASSERT_TRUE(box && box->isEnabled());
        // A widget on a hidden page cannot take the keyboard focus, so the page of the typed box
        // is the one left visible.
        for (forms::entry::EntryPage* p : screen->pages()) p->setVisible(p == page);
        box->SetFocus();
        QTest::keyClicks(box, "7");
        ASSERT_TRUE(screen->Changed());
        // Both lists are emptied at this point so that the exact comparisons below see only what
        // Print itself causes.
        printed.clear();
        presenter_.clear();
        // Only the refusing screens are expected to show a message box, so only they get an answer
        // lined up.
        if (!c.printsUnsaved) presenter_.answerMsgBox(forms::vbOK);
        screen->mnuFile_Print_Click();
        if (c.printsUnsaved) {
            // The list must hold exactly one entry, so printing twice fails as well as not
            // printing. The form name handed to the handler is the table's name.
            EXPECT_EQ(printed, std::vector<std::string>{c.table});
        } else {
            EXPECT_TRUE(printed.empty());
            EXPECT_EQ(presenter_.messages(),
                      std::vector<std::string>{"Current record not saved and cannot be printed"});
        }
        EXPECT_TRUE(screen->Changed());
        // Looking only at the last character works whether the key was added to the old figure or
        // replaced it: 12.25 may become 12.257 or 7.
        EXPECT_TRUE(box->Text().endsWith(QLatin1Char('7')));
        presenter_.clear();
        // Drops the typed digit, so the screen is not closed with an edit still pending.
        screen->cmdCancel->click();
        screen.reset();
        forget(c);
    }
    app::setScreenPrintHandler(previous);
}

}  // namespace
