// The district attendance screen's report through the print engine: the heading from the LEA,
// its status row and the program's mode, the formatted values of the entry row, the blocked
// cells, a report run straight to a PDF file, and prints of screens without rows.

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <set>

#include "PrintFixture.h"
#include "app/print/PrintServices.h"
#include "app/print/modMain.h"

namespace printtest {
namespace {

// The columns the layout binds.
std::set<std::string> layoutFields(const QString& file) {
    // Collects the dataField names from every section of the layout's JSON. A file that can't be
    // opened is reported but doesn't stop the caller: the parse then gets empty text and the set
    // comes back empty.
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::set<std::string> fields;
    for (const QJsonValue& s : QJsonDocument::fromJson(f.readAll())["sections"].toArray())
        for (const QJsonValue& c : s.toObject()["controls"].toArray())
            if (c.toObject().contains("dataField"))
                fields.insert(c.toObject()["dataField"].toString().toStdString());
    return fields;
}

// Seeds one entry row and its status row for district 98765, fiscal year 2004, period 2, on the
// database that PrintTest prepares. Tests that want an empty report move gp.ReportPeriod to 1
// instead of deleting rows.
class AttSdPrint : public PrintTest {
  protected:
    // The order matters: the base sets up the database first, the layout's fields are read next,
    // and only then can a missing table be built from them and filled.
    void SetUp() override {
        PrintTest::SetUp();
        fields = layoutFields(QString(kSourceLayouts) + "/rptATT_SD.json");
        // Has to be asked before the CREATE below. Afterwards the table exists either way, and the
        // layout test could no longer tell a table of the database from one made here.
        tableExisted = !rows(
                            "select name from sqlite_master where type = 'table' and "
                            "name = 'ATT_SD' collate nocase")
                            .empty();
        if (!tableExisted) {
            // The entry table of the screen, as far as the report binds it.
            std::string ddl =
                "CREATE TABLE ATT_SD (FISCAL_YEAR LONG NOT NULL, PERIOD_ID LONG NOT NULL, "
                "COUNTY_ID LONG NOT NULL, SCHOOL_DISTRICT_ID LONG NOT NULL, SCHOOL_ID LONG NOT "
                "NULL, HIGH_REGSCHL_KINDER DOUBLE";
            // HIGH_REGSCHL_KINDER is declared by hand above because the layout doesn't bind it,
            // yet the INSERT below fills it. If the layout came to bind that column, this loop
            // would declare it a second time and the CREATE would fail.
            for (const std::string& f : fields) ddl += ", " + f + " DOUBLE";
            sql(ddl + ")");
        }
        // Each value exercises one format: 1234.5 must print as 1,234.50 (padded), 2345.678 as
        // 2,345.68 (rounded), 4321 and 1500 as whole hours with a separator, -12.5 with its sign.
        // 777.77 is a marker for the blocked cell, with digits found in no other value here.
        sql("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, ELEM_REGSCHL_KINDER, HIGH_REGSCHL_KINDER, HIGH_REGSCHL_GRADE9TO12, "
            "ELEM_SUMMERSCHL_GRADEK12_CORE, ELEM_ADA_TOT, HIGH_APPRENTICE_HR) VALUES (2004, 2, "
            "98, 98765, 0, 1234.5, 777.77, 2345.678, 4321, -12.5, 1500)");
        // The certificate number is stored as a decimal and printed as eight hexadecimal digits:
        // 700716 is AB12C in hexadecimal, so the heading reads 000AB12C.
        sql("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD) VALUES "
            "(2004, 2, 98, 98765, 0, 21, 700716, 1)");
        // A second year in the directory must not print the row twice.
        addDirectoryYear(2005);
    }

    // Prints with whatever gp, the print state and the presenter's scripted answers hold at that
    // moment, so a test sets all of these before calling it.
    void print() {
        std::string table = "ATT_SD";
        app::mPrintForm(gp, table, false);
    }

    std::set<std::string> fields;
    // True only if the database had the entry table before SetUp ran.
    bool tableExisted = false;
};

TEST_F(AttSdPrint, TheLayoutBindsOnlyColumnsOfTheEntryTable) {
    // A table made by SetUp takes its columns from the layout itself, so comparing the two would
    // pass whatever the layout binds. The test is therefore skipped unless the table came with the
    // database.
    if (!tableExisted) GTEST_SKIP() << "the database has no ATT_SD table yet";
    std::set<std::string> columns;
    // SQLite treats column names without regard to case, but std::set doesn't, so both sides are
    // put in upper case before they are compared.
    for (const auto& r : rows("select upper(name) from pragma_table_info('ATT_SD')"))
        columns.insert(r[0]);
    for (const std::string& f : fields)
        EXPECT_TRUE(columns.count(QString::fromStdString(f).toUpper().toStdString())) << f;
}

TEST_F(AttSdPrint, ThePreviewShowsTheHeadingAndTheFormattedValuesOnce) {
    // The answer must be in place before print(), which shows the preview as a modal form; the
    // returned path is where the text is read from afterwards.
    const QString pdf = answerPreviewWithPdf();
    print();
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Stops here if no preview or more than one was shown, since the PDF text below would then
    // prove nothing about this report.
    ASSERT_EQ(presenter.of(forms::ScriptedPresenter::Kind::ModalForm).size(), 1u);
    const QString text = pdfText(pdf);
    for (const char* expected : {
             "School District Average Daily Attendance",
             "County: Larchmere County Fiscal Year: 2004-05",
             "District: Larchmere Unified School District P-2",
             "CDS CODE 98 98765 Certificate Number: 000AB12C",
             "Rollwerk",
             "2004-4.05 Page 1 of",
             "A-1 Kindergarten 1,234.50",
             "A-5 Grades 9 - 12 2,345.68",
             "C-1 Grades K - 12 Core Instruction 4,321",
             "B-6 ADA Totals (Sum of A-1 through B-5) -12.50",
             "D-4 Apprentice Hours Pursuant to Section 3074 of the Labor Code 1,500",
         }) {
        // The whole extracted text goes into the failure message, so a changed blank or line break
        // can be told from a value that is missing.
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
    // The high-school cell of kindergarten is a block: its value never prints.
    EXPECT_FALSE(text.contains("777")) << text.toStdString();
    // One entry row: the line A-1 once, whatever years the directory holds.
    EXPECT_EQ(text.count("A-1 Kindergarten"), 1);
}

TEST_F(AttSdPrint, ThePreviewOpensAt740By520ShowingThePagesWholeWidthAndStillZooms) {
    struct Seen {
        QSize window;
        double zoom = 0;
        QString choice;
        int cutOff = -1;  // pixels of the page beyond the window's right edge
    };
    // Filled inside the modal callback, while the preview is open, and checked after print() has
    // returned.
    Seen fitted, full, refitted;
    presenter.answerModal([&](forms::Form& form) {
        auto* preview = dynamic_cast<report::PreviewWindow*>(&form);
        // An ASSERT inside the lambda leaves only the lambda. The readings then keep their
        // defaults, such as an invalid size and a cutOff of -1, so the checks after print() fail
        // too.
        ASSERT_NE(preview, nullptr);
        auto* scroll = preview->findChild<QScrollArea*>();
        auto* zoom = preview->findChild<QComboBox*>("cboZoom");
        ASSERT_TRUE(scroll && zoom);
        // The scroll bar's maximum is the width that doesn't fit into the view: 0 when the whole
        // page width shows, positive when part of it is cut off.
        auto seen = [&] {
            return Seen{preview->size(), preview->zoom(), zoom->currentText(),
                        scroll->horizontalScrollBar()->maximum()};
        };
        fitted = seen();
        zoom->setCurrentIndex(zoom->findText("100%"));
        // Setting the index from code doesn't raise activated, which Qt sends only for a user's
        // choice, so the test emits it to stand in for the click.
        emit zoom->activated(zoom->currentIndex());
        full = seen();
        zoom->setCurrentIndex(zoom->findText("Page Width"));
        emit zoom->activated(zoom->currentIndex());
        preview->resize(900, 520);  // the fit follows the window
        refitted = seen();
        form.Hide();
    });
    print();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(fitted.window, QSize(740, 520));
    EXPECT_EQ(fitted.choice, "Page Width");
    // The page is 816 pixels wide at 100 %, so a window of 740 allows at most 740 / 816, about
    // 0.91, less what the frame and a scroll bar take. The lower bound of 0.8 catches a page
    // shrunk further than the width calls for.
    EXPECT_LT(fitted.zoom, 1.0);
    EXPECT_GT(fitted.zoom, 0.8);
    EXPECT_EQ(fitted.cutOff, 0);
    // 100 % shows the letter page's 816 pixels, more than the window holds.
    EXPECT_EQ(full.zoom, 1.0);
    EXPECT_EQ(full.choice, "100%");
    // At least 816 - 740 = 76 pixels must lie beyond the edge, which also shows that the zero
    // readings for Page Width aren't just a scroll bar that never moves.
    EXPECT_GT(full.cutOff, 0);
    // Only the direction is checked: at 900 pixels the fitted zoom may pass 1.0, since 900 / 816
    // is about 1.10.
    EXPECT_GT(refitted.zoom, fitted.zoom);
    EXPECT_EQ(refitted.cutOff, 0);
}

TEST_F(AttSdPrint, EveryLineOfTheFormPrintsInOrderWithItsCaption) {
    const QString pdf = answerPreviewWithPdf();
    print();
    const QString text = pdfText(pdf);

    QStringList expectedLines, printedLines;
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // braced entries after it convert to that type. Together they give 17 + 6 + 8 + 11 = 42 line
    // numbers, A-1 to D-11.
    for (const auto& [section, last] : {std::pair{'A', 17}, {'B', 6}, {'C', 8}, {'D', 11}})
        for (int n = 1; n <= last; ++n)
            expectedLines << QStringLiteral("%1-%2").arg(section).arg(n);
    // Only a number at the start of a text line and followed by a blank counts. A wrapped caption
    // that continues with "A-7,A-9,A-13)" is passed over, because a comma follows the digits.
    static const QRegularExpression lineNo(QStringLiteral("^([A-D]-\\d+) "));
    for (const QString& l : text.split('\n')) {
        const QRegularExpressionMatch m = lineNo.match(l);
        if (m.hasMatch()) printedLines << m.captured(1);
    }
    // Comparing the joined lists catches a missing, repeated or misplaced line in one check, and
    // the failure shows both sequences in full.
    EXPECT_EQ(printedLines.join(' ').toStdString(), expectedLines.join(' ').toStdString());

    // Long captions wrap: compare without blanks and line breaks.
    auto squeezed = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
    const QString all = squeezed(text);
    for (const char* caption : {
             "Regular Elementary and High School ADA",
             "Elementary",
             "High School",
             "Kindergarten",
             "Grades 1 - 3",
             "Grades 4 - 6",
             "Grades 7 - 8",
             "Grades 9 - 12",
             "Continuation Education",
             "Opportunity Schools and Full-Day Opportunity Classes",
             "Home and Hospital",
             "Special Education - Special Day Class",
             "Special Education - Skilled Nursing Facility [E.C. 56836.16]",
             "Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
             "Special Ed - Nonpublic, Nonsectarian Schools - Licensed Childrens Institution  "
             "[E.C. 56836.16]",
             "Community Day School (Divisor 70/135/180)",
             "Extended Year ADA (Divisor 175)",
             "Extended Year Special Education - Special Day Class",
             "Extended Year Special Education - Skilled Nursing Facility [E.C. 56836.16]",
             "Extended Year Prog - Nonpublic, Nonsectarian Schools [E.C. 56366(a)(7)]",
             "Extended Year Prog - Nonpublic, Nonsectarian Schools - Licensed Childrens "
             "Institution    [E.C. 56836.16]",
             "Regional Occupational Centers/Progs ADA (Divisor 85/135/175)",
             "Classes for Adults ADA (Divisor 85/135/175)",
             "Concurrently Enrolled Secondary Students",
             "Adults Enrolled, State Apportioned",
             "Students 21 Years or Older and Students 19 or Older Not continuously Enrolled Since "
             "Their 18th Birthday, Participating in Full-Time Independent Study",
             "Adults in Correctional Facilities ADA",
             "ADA Totals (Sum of A-1 through B-5)",
             "Supplemental Instructional Hours - Summer School / Before School/ After "
             "School/Saturday/Intersession",
             "Grades K - 12 Core Instruction",
             "Grades 7 - 12 Remedial Instruction",
             "Grades 2 - 9 for Pupils Retained/Recommended for Retention",
             "Grades 2 - 6 Pupils at Risk of Retention",
             "Grades 2 - 6 Low PLOM Score",
             "Grades K - 4 Elementary Intensive Reading Program",
             "Grades 7 - 8 Intensive Algebra Instruction Academies Program",
             "Total Supplemental Hours (Sum of C-1 through C-7)",
             "ADA For Students on Full-time Independent Study Included in Section A (A-1 through "
             "A-7,A-9,A-13)",
             "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 "
             "Included in B-1",
             "ADA for Students Participating in the ORVWORKS Program Pursuant to E.C. 33117.5 "
             "Included in B-3 and B-4",
             "Apprentice Hours Pursuant to Section 3074 of the Labor Code",
             "Grade 1-12 Cumulative Enrollment Related to the ADA Reported in Section A "
             "(A-2,A-3,A-4,A-5)",
             "Community Day School - Additional Funds (Divisor 70/135/180)",
             "Mandatory Expelled Pupils- [E.C. 48915(d)]",
             "5th Hour ADA",
             "6th Hour ADA",
             "All Other Community Day School Pupils",
             "After-School Supervised Attendance",
             "Pupil Hours for 7th Hour",
             "Pupil Hours for 8th Hour",
             "Ostrelle",
         }) {
        // Proves only that the caption occurs somewhere in the report. The order of the lines
        // rests on the comparison of the line numbers above.
        EXPECT_TRUE(all.contains(squeezed(QString::fromUtf8(caption)))) << caption;
    }
}

TEST_F(AttSdPrint, ReconciliationModeHidesTheCertificateAndNamesTheModeInTheFooter) {
    // The mode, its caption and the period are set before printing, because the heading and the
    // footer are made during print().
    app::globalParam().ReconciliationMode = true;
    app::appState().gstrModeCaption = "Reconciliation Mode";
    app::appState().gstrPeriod = "PY_P2";
    const QString pdf = answerPreviewWithPdf();
    print();
    const QString text = pdfText(pdf);
    // SetUp has stored a certificate number for this form as in the other tests, so its absence
    // here comes from the mode and not from missing data.
    EXPECT_FALSE(text.contains("Certificate Number")) << text.toStdString();
    EXPECT_TRUE(text.contains("Rollwerk - Reconciliation Mode - Corrections"))
        << text.toStdString();
}

TEST_F(AttSdPrint, AReportRunWithoutAPrinterWritesAPdfAndLogsWhereItIs) {
    // -1 is the Visual Basic True. During a print run the report must go out without any dialog,
    // which the empty list of presenter calls confirms.
    app::printState().PrintRunActive = -1;
    print();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(presenter.calls().empty());
    const QStringList files = QDir(temp.filePath("Printouts")).entryList({"*.pdf"}, QDir::Files);
    // An ASSERT, because files[0] is read below and an empty list would make that access invalid.
    ASSERT_EQ(files.size(), 1);
    const std::string log = app::printState().PrintRunLog;
    // One line: the count, the file and why (no print system answers here).
    const QString file = QDir::toNativeSeparators(temp.filePath("Printouts/" + files[0]));
    // The path was put into the platform's separators first, since the log shows it in that form.
    // The comparison covers the whole log, so a second entry or a lost line end fails as well.
    EXPECT_EQ(log, "\t- Number of Record(s) Saved as PDF = 1: saved as " + file.toStdString() +
                       " (the print system cannot be reached)\r\n");
    // The file written by the run must hold the same formatted values as the preview, not merely
    // exist.
    const QString text = pdfText(QDir(temp.filePath("Printouts")).filePath(files[0]));
    EXPECT_TRUE(text.contains("A-1 Kindergarten 1,234.50")) << text.toStdString();
}

TEST_F(AttSdPrint, AScreenWithoutRowsPrintsNothingAndSaysSo) {
    struct Case {
        int16_t printRun;
        int32_t formNo;
        bool message;
        const char* log;
    };
    // A single print tells the user with a message and also writes the log; a print run writes
    // only the log. The third case differs from the second in its form number alone: 100 indents
    // the entry by three tabs, 21 by one.
    for (const Case& c : {Case{0, 21, true, "\t- No Records to Print\r\n"},
                          Case{-1, 21, false, "\t- No Records to Print\r\n"},
                          Case{-1, 100, false, "\t\t\t- No Records to Print\r\n"}}) {
        SCOPED_TRACE(c.log);
        presenter.clear();
        // A fresh state for each case, along with the cleared presenter, keeps the log text and
        // the recorded calls of one case out of the next one's exact comparisons.
        app::printState() = app::PrintEngineState{};
        app::printState().PrintRunActive = c.printRun;
        app::globalParam().FormNo = c.formNo;
        gp.ReportPeriod = 1;  // no row of P-1
        // An answer is scripted only where a message box is expected.
        if (c.message) presenter.answerMsgBox(forms::vbOK);
        print();
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(app::printState().PrintRunLog, c.log);
        // Must stop the test on a mismatch, because presenter.last() below needs a recorded call.
        ASSERT_EQ(presenter.calls().size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(presenter.last().text, "No records to print");
            EXPECT_EQ(presenter.last().buttons, forms::vbInformation);
            EXPECT_EQ(presenter.last().title, "Rollwerk");
        }
    }
}

TEST_F(AttSdPrint, TheScreensPrintCommandReachesThePrintEngine) {
    // Has to come before printScreenReport, which reaches the print engine through the services
    // installed here.
    app::InstallPrintServices();
    gp.ReportPeriod = 1;  // no row of P-1
    presenter.answerMsgBox(forms::vbOK);
    // A period without rows makes the shortest proof of the connection: the engine's own message
    // arrives, and no preview has to be answered.
    app::printScreenReport(gp, "ATT_SD", false);
    ASSERT_EQ(presenter.calls().size(), 1u);
    EXPECT_EQ(presenter.last().text, "No records to print");
}

TEST_F(AttSdPrint, AFormWithoutAReportSaysSoAndTheRevenueLimitFormAsksNothing) {
    for (const char* form : {"SECOSTPOOL", "DISTRICTLIMITK12"}) {
        SCOPED_TRACE(form);
        presenter.clear();
        gp.formname = form;
        presenter.answerMsgBox(forms::vbOK);
        std::string table = form;
        app::mPrintForm(gp, table, false);
        // Exactly one call means that the notice is all the user sees. For DISTRICTLIMITK12 this
        // is the check that no question comes before it.
        ASSERT_EQ(presenter.calls().size(), 1u);
        EXPECT_EQ(presenter.last().kind, forms::ScriptedPresenter::Kind::MsgBox);
        EXPECT_EQ(presenter.last().text, "No report available");
        EXPECT_EQ(gp.FormDisplayTitle, "School District Average Daily Attendance");
    }
}

}  // namespace
}  // namespace printtest

namespace printtest {
namespace {

// Built on PrintTest directly: both residence tables are filled without being created here, and
// the attendance rows of the other fixture aren't needed.
TEST_F(PrintTest, EachResidenceRecordOpensWithItsCountyAndDistrictSideBySide) {
    for (const char* table : {"ATT_SD_BS", "ATT_SD_SUPP"}) {
        SCOPED_TRACE(table);
        // The two tables share these columns, so one statement serves both. County 7 must print as
        // 07, padded to two digits, while the five digits of district 61630 stay as they are.
        sql(std::string("INSERT INTO ") + table +
            " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
            "RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, "
            "ELEM_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 7, 61630, 'Alder', "
            "'Brook Unified School District', 12.5)");
        gp.formname = table;
        std::string name = table;
        // Each table gets a PDF name of its own, so the second pass can't read the report of the
        // first.
        const QString pdf = answerPreviewWithPdf(QString(table) + ".pdf");
        app::mPrintForm(gp, name, false);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains("County of Residence 07 Alder")) << text.toStdString();
        EXPECT_TRUE(text.contains("District of Residence 61630 Brook Unified School District"))
            << text.toStdString();
    }
    // Checked once after the loop, so it covers the errors collected from both tables.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace printtest
