// File > Print > "&Blank Reports" after a county office logon: forms headed with each marked
// LEA or with no LEA, no figures, and nothing written to the database.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "WindowsFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/print/PrintCommands.h"
#include "app/print/PrintState.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmStatus.h"
#include "forms/LogView.h"
#include "forms/Menu.h"
#include "report/Control.h"
#include "report/DataReport.h"
#include "report/Layout.h"
#include "support/PdfText.h"
#include "support/StatusWindow.h"
#include "win/Printers.h"

namespace {

using app::frmMain;

// Drives the blank-reports command end to end and checks it from outside, through the log text,
// the PDF files and the rows of ATT_SD. A test calls show() to log on and mark rows, then run() to
// trigger the menu item and get the log, then files() or tableRows() to see what the run left. The
// printout folder lies in a temporary directory of the test, while the layouts are read from the
// source tree. The seeded figures are there so that a form printing them would be noticed.
class BlankRun : public shelltest::WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ASSERT_TRUE(temp_.isValid());
        report::setPrintoutFolder(temp_.filePath("Printouts"));
        report::setLayoutFolder(RW_SOURCE_DIR "/app/print/reports");
        // Figures of one district, and a second year of the directory and of the entry rows.
        exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
             "SCHOOL_ID, ELEM_REGSCHL_KINDER, ELEM_ADA_TOT) VALUES (2004, 2, 98, 98765, 0, "
             "1234.5, 4321.25), (2005, 2, 98, 98765, 0, 999.5, 888.25)");
        // The 2005 directory rows go through a helper table because the year has to change before
        // they are inserted; an update in QVN_LEAS itself would turn the 2004 rows into 2005 rows
        // instead of adding to them.
        exec("CREATE TABLE qvn_copy AS SELECT * FROM QVN_LEAS WHERE FISCAL_YEAR = 2004");
        exec("UPDATE qvn_copy SET FISCAL_YEAR = 2005");
        exec("INSERT INTO QVN_LEAS SELECT * FROM qvn_copy");
        exec("DROP TABLE qvn_copy");
    }
    void TearDown() override {
        // The folders are set through free functions and so outlast the fixture object. They are
        // reset here, while temp_ still exists; its directory is removed later, when the fixture
        // is destroyed.
        report::setPrintoutFolder(QString());
        report::setLayoutFolder(QString());
        WindowsTest::TearDown();
    }

    frmMain& show(const std::vector<int>& districts, const std::vector<int>& forms) {
        frmMain& main = showCountyDistrictList();
        // Period 2 together with the year 2004 matches a seeded row of ATT_SD, so there are real
        // figures that the forms have to leave out. The two texts are what the headings are later
        // searched for.
        main.GParam.ReportPeriod = 2;
        main.GParam.PeriodText = "P-2";
        main.GParam.FiscalYearText = "FY 2004-05";
        mark(main.rsDist, "DISTRICT_ID", districts);
        mark(main.rsForm, "FORM_NO", forms);
        return main;
    }
    static void mark(const ado::RecordsetPtr& rs, const char* key, const std::vector<int>& keys) {
        markRows(rs, key, keys);
        // Puts the cursor back on the first row, so that the command does not start from wherever
        // the marking left it.
        rs->MoveFirst();
    }
    std::string run(frmMain& main) {
        std::string log;
        // The answer is scripted before the trigger because the command shows its status window
        // while trigger() is still running. The text arrives through the reference to log, which
        // therefore has to live until the command returns.
        rwtest::answerStatusWindow(presenter_, log);
        main.mnu("mnuNew_BlankReports").trigger();
        // Without the carriage returns the expected texts can be written with "\n" alone.
        std::erase(log, '\r');
        return log;
    }
    QStringList files() const {
        QStringList out;
        // Sorted by name, because the tests pick files by position and rely on this order.
        for (const QString& f : QDir(temp_.filePath("Printouts")).entryList({"*.pdf"}, QDir::Files, QDir::Name))
            out << temp_.filePath("Printouts/" + f);
        return out;
    }
    // Flattens the table into one string, each row as year/district/figure and a semicolon, so
    // that two snapshots compare with a single EXPECT_EQ. An added, removed or altered row shows
    // up as a difference; the "order by" keeps the storage order of the rows out of it.
    std::string tableRows() {
        std::string out;
        ado::RecordsetPtr rs =
            rows("select FISCAL_YEAR, SCHOOL_DISTRICT_ID, ELEM_REGSCHL_KINDER from ATT_SD "
                 "order by 1, 2");
        for (; !rs->IsEOF(); rs->MoveNext()) {
            out += vb::CStr(rs->Value("FISCAL_YEAR")) + "/" +
                   vb::CStr(rs->Value("SCHOOL_DISTRICT_ID")) + "/" +
                   vb::CStr(rs->Value("ELEM_REGSCHL_KINDER")) + ";";
        }
        return out;
    }

    // GoogleTest builds a new fixture for each test, so the directory starts empty and the file
    // counts cover one run only.
    QTemporaryDir temp_;
};

TEST_F(BlankRun, EachMarkedLeaGetsItsHeadingAndNoFigures) {
    frmMain& main = show({98765, 98711}, {});
    // Two attendance forms and one that has no blank form.
    main.refreshFormsByNumbers("21,22,133");
    // The marking follows the refresh, since it has to find its rows in the list that the refresh
    // leaves in rsForm.
    mark(main.rsForm, "FORM_NO", {21, 22, 133});
    const std::string before = tableRows();
    const std::string log = run(main);
    EXPECT_EQ(tableRows(), before);

    // The LEAs are marked as 98765, 98711 but expected as 98711, 98765: the log follows the list
    // and not the order of marking. Form 133 is still named, with the reason why it yields no
    // file.
    const std::string expected =
        "\n\nSelected LEA(s) \n\n\t98711\n\t98765\n\nSelected Program(s)\n\n"
        "\tSchool District Attendance\n\tBasic Aid Choice Attendance\n"
        "\tMigrant Certification - no blank form available\n\n";
    // rfind with position 0 tests for a prefix. The date and time that follow differ from run to
    // run and are not compared.
    EXPECT_EQ(log.rfind("Blank Reports Printing.. Date & Time: ", 0), 0u) << log;
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("\nPrint Operation Completed.")) << log;

    // By file name: the two district attendance forms, then the two basic aid choice forms.
    const QStringList pdfs = files();
    // Two LEAs times two forms that have a blank layout make four files; form 133 adds none. The
    // assertion stops the test before the indexing below could go out of range.
    ASSERT_EQ(pdfs.size(), 4);
    for (const QString& pdf : pdfs) EXPECT_NE(log.find(pdf.toStdString()), std::string::npos);
    // A file name starts with its layout's name and a dash. Since "-" sorts before "_", both
    // rptATT_SD files come ahead of the rptATT_SD_BS files, which leaves the latter at positions 2
    // and 3.
    for (const QString& pdf : pdfs.mid(2)) {
        const QString text = rwtest::pdfText(pdf);
        EXPECT_TRUE(text.contains("Basic Aid Choice Attendance by District of Residence"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("District of Residence"));
        EXPECT_FALSE(text.contains("1,234.50"));
    }
    // LEAs in list order: the first form is Brackenridge's, the second Larchmere's.
    const QString first = rwtest::pdfText(pdfs[0]);
    const QString second = rwtest::pdfText(pdfs[1]);
    EXPECT_TRUE(first.contains("District: Brackenridge Elementary School District")) << first.toStdString();
    EXPECT_TRUE(second.contains("District: Larchmere Unified School District")) << second.toStdString();
    EXPECT_TRUE(second.contains("Fiscal Year: 2004-05"));
    EXPECT_TRUE(second.contains("P-2"));
    EXPECT_TRUE(second.contains("School District Average Daily Attendance"));
    // These are the seeded values as a report would format them, for example 1234.5 as "1,234.50".
    // Both years are covered, so a figure taken from the wrong year would be caught too. They
    // belong to 98765, hence the search in the second file.
    for (const char* figure : {"1,234.50", "4,321.25", "999.50", "888.25"})
        EXPECT_FALSE(second.contains(figure)) << figure;
    // The run must leave neither its flag in the shared print state nor a check mark on the menu
    // item, and the window has to accept input again.
    EXPECT_EQ(app::printState().BlankWithoutLea, 0);
    EXPECT_FALSE(main.mnu("mnuNew_BlankReports").Checked());
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(BlankRun, WithoutAnLeaOneFormHeadedWithTheCaptionsAlone) {
    frmMain& main = show({}, {21});
    const std::string log = run(main);
    EXPECT_EQ(log.find("Selected LEA(s)"), std::string::npos) << log;
    EXPECT_NE(log.find("Selected Program(s)\n\n\tSchool District Attendance\n"), std::string::npos)
        << log;
    const QStringList pdfs = files();
    // With no LEA marked the form is printed once, not once for each LEA in the list.
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = rwtest::pdfText(pdfs[0]);
    // The caption is there but the county's name is not. The period is missing as well, although
    // show() has set PeriodText to "P-2".
    EXPECT_TRUE(text.contains("County:")) << text.toStdString();
    EXPECT_FALSE(text.contains("Larchmere County")) << text.toStdString();
    EXPECT_FALSE(text.contains("P-2"));
    EXPECT_FALSE(text.contains("1,234.50"));
}

// The two charter block grant programs print the same three layouts: each form is named for its
// own program and its part, so that the Elementary/High School program's are not told with the
// other's names.
TEST_F(BlankRun, EachFormOfAProgramOfSeveralIsNamedForItsProgramAndItsPart) {
    frmMain& main = show({}, {});
    main.refreshFormsByNumbers("43,45");
    mark(main.rsForm, "FORM_NO", {43, 45});
    const std::string log = run(main);
    // Two programs with three parts each, and no LEA to multiply them by, make six files.
    EXPECT_EQ(files().size(), 6) << log;
    for (const int form : {43, 45}) {
        // The name comes from the forms catalogue, so the expected log line follows the data
        // instead of repeating it here.
        ado::RecordsetPtr row = rows(
            "select FORM_DISPLAY_NAME from OSB_VEMO_FORMS where FORM_NO = " + std::to_string(form));
        const std::string program = vb::TextOf(row->Value("FORM_DISPLAY_NAME"));
        SCOPED_TRACE(program);
        // The comma and blank before the part keep "Resident" from being satisfied by the "Non
        // Resident" line, where "Non" stands in that place.
        for (const char* part : {"Resident", "Non Resident", "Supplemental Hours"})
            EXPECT_NE(log.find("\t- " + program + ", " + part + ": saved as "), std::string::npos)
                << part << "\n"
                << log;
    }
}

TEST_F(BlankRun, AProgramWithoutATableEndsTheRunWithoutAnEntry) {
    frmMain& main = show({98765}, {21});
    // The screen's report is there, its table is not.
    exec("DROP TABLE ATT_SD");
    // One answer for each of the two message boxes expected below.
    presenter_.answerMsgBox(forms::vbOK);
    presenter_.answerMsgBox(forms::vbOK);
    main.mnu("mnuNew_BlankReports").trigger();  // no status window: none is scripted
    const std::vector<std::string> messages = presenter_.messages();
    // Has to be an assertion, as the next checks index the list.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0],
              "Selectable columns are not defined for this entry screen or entry screen not "
              "implemented");
    EXPECT_EQ(messages[1], "Print job cannot be completed");
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(main.mnu("mnuNew_BlankReports").Checked());
}

}  // namespace

namespace {

// The first page's size in points ("612 x 792") from pdfinfo.
QSizeF pageSizeOf(const QString& pdf) {
    for (const QString& line : rwtest::pdfInfo(pdf).split('\n')) {
        if (!line.startsWith(QStringLiteral("Page size:"))) continue;
        // "Page size:" is 10 characters long. What follows, once its blanks are collapsed, splits
        // into "612", "x", "792" and so on, so the width is part 0 and the height part 2.
        const QStringList parts = line.mid(10).simplified().split(' ');
        if (parts.size() > 2) return QSizeF(parts[0].toDouble(), parts[2].toDouble());
    }
    // A default QSizeF is -1 by -1. In the layout test the page is then -20 twips wide, which no
    // layout with a non-negative margin fits, so an unreadable size fails there instead of
    // passing.
    return QSizeF();
}

// The right edge of the layout's widest control, from the paper's left edge, twips.
int rightmostEdge(const report::Definition& d) {
    int right = 0;
    for (const auto& section : d.sections)
        for (const report::Control& c : section->Controls())
            right = std::max(right, c.Left() + c.Width());
    // Control positions count from the left margin, so the margin is added to get the distance
    // from the paper's edge.
    return d.page.leftMargin + right;
}

TEST_F(BlankRun, EveryBlankFormPrintsInItsFilledReportsOrientationWithEveryColumnOnThePage) {
    // Each blank form the program prints, beside the report the same form prints filled in.
    struct Form {
        // The blank layout finds the printed file and gives the column positions, while the filled
        // one gives the orientation to match. The two names differ for forms 24, 50 and 137.
        int formNo;
        const char* blank;
        const char* filled;
    };
    const Form forms[] = {
        {21, "rptATT_SD", "rptATT_SD"},
        {22, "rptATT_SD_BS", "rptATT_SD_BS"},
        {24, "rptJ7_1TO3_BLANK", "rptBRL_SD_CSP_NEW"},
        {25, "rptATT_SD_SUPP", "rptATT_SD_SUPP"},
        {41, "rptATT_CS_RL", "rptATT_CS_RL"},
        {45, "rptATT_CS_BG_U_11", "rptATT_CS_BG_U_11"},
        {45, "rptATT_CS_BG_U_22", "rptATT_CS_BG_U_22"},
        {45, "rptATT_CS_BG_U_33", "rptATT_CS_BG_U_33"},
        {47, "rptAttCoeCHCcSe", "rptAttCoeCHCcSe"},
        {48, "rptEDS_CS", "rptEDS_CS"},
        {49, "rptAttCsBgCoe", "rptAttCsBgCoe"},
        {50, "rptCS_BA_Blank", "rptCS_BA"},
        {88, "rptAttCoeCcSe", "rptAttCoeCcSe"},
        {95, "rptRocpSchool", "rptRocpSchool"},
        {110, "rptBRL_SD_NSCHS_ADA", "rptBRL_SD_NSCHS_ADA"},
        {111, "rptBRL_SD_NSES_ADA", "rptBRL_SD_NSES_ADA"},
        {112, "rptBRL_SD_NSHS_ADA", "rptBRL_SD_NSHS_ADA"},
        {130, "rptSE_SDCOE_ROCPH", "rptSE_SDCOE_ROCPH"},
        {132, "rptHighRiskYouth", "rptHighRiskYouth"},
        {137, "rptRocpSchoolBlank", "rptRocpSchool"},
    };
    std::string numbers;
    std::vector<int> marks;
    for (const Form& f : forms) {
        // Form 45 has three rows, one for each of its layouts, but may go into the number list and
        // the marks only once.
        if (std::find(marks.begin(), marks.end(), f.formNo) != marks.end()) continue;
        numbers += (numbers.empty() ? "" : ",") + std::to_string(f.formNo);
        marks.push_back(f.formNo);
    }
    // Without an LEA: every form prints, the non-resident block grant form too.
    frmMain& main = show({}, {});
    main.refreshFormsByNumbers(numbers.c_str());
    mark(main.rsForm, "FORM_NO", marks);
    run(main);

    QStringList printed = files();
    for (const Form& f : forms) {
        SCOPED_TRACE(f.blank);
        // The dash ends the layout's name, so that "rptATT_SD" does not pick up a file of
        // "rptATT_SD_BS" or "rptATT_SD_SUPP".
        const QString prefix = temp_.filePath(QStringLiteral("Printouts/%1-2").arg(f.blank));
        const auto pdf = std::find_if(printed.begin(), printed.end(),
                                      [&](const QString& p) { return p.startsWith(prefix); });
        ASSERT_NE(pdf, printed.end()) << printed.join('\n').toStdString();
        const QSizeF page = pageSizeOf(*pdf);
        // Each file found is struck off, which leaves in the list just those that no row of the
        // table accounts for. The page size is read first because erasing invalidates the
        // iterator.
        printed.erase(pdf);
        const report::Definition filled = report::loadLayout(QString::fromLatin1(f.filled));
        // A layout without an orientation of its own would count as "not landscape" in the next
        // check and match a portrait page by accident.
        ASSERT_NE(filled.orientation, report::rptOrientDefault);
        EXPECT_EQ(page.width() > page.height(), filled.orientation == report::rptOrientLandscape)
            << page.width() << " x " << page.height();
        const report::Definition blank = report::loadLayout(QString::fromLatin1(f.blank));
        // A point is 20 twips: a page 612 points wide offers 12240 twips, and the widest control,
        // margin included, must end within them.
        EXPECT_LE(rightmostEdge(blank), page.width() * 20) << page.width() << " x " << page.height();
    }
    // No blank form is left out of the table.
    EXPECT_TRUE(printed.isEmpty()) << printed.join('\n').toStdString();
}

}  // namespace
