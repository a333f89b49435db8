// File > Print > "&Summary" after a county office logon: the district attendance summary of the
// county's districts with its grand totals, the lines of programs without a summary, and a
// program whose summary fails between two others, which the run's end counts as not printed.

#include <QDir>
#include <QTemporaryDir>

#include "WindowsFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/print/PrintCommands.h"
#include "app/print/PrintState.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmStatus.h"
#include "forms/LogView.h"
#include "forms/Menu.h"
#include "report/DataReport.h"
#include "support/PdfText.h"
#include "support/StatusWindow.h"
#include "win/Printers.h"

namespace {

using app::frmMain;

// Fixture for whole print runs. It sends the PDFs to a temporary folder, marks rows of the form
// catalogue, triggers the summary menu command and hands back the text of the status window. The
// tests hold that log against the files written and the text inside them. The logon lives in
// app::globalParam(), outside the fixture, so a test that changes it does so after show() and
// before only() and run(), which work from the values set by then.
class SummaryRun : public shelltest::WindowsTest {
  protected:
    // The base sets up first. The ASSERT stands before the folder settings, so without a temporary
    // directory neither is changed; GoogleTest then skips the test body but still calls TearDown.
    void SetUp() override {
        WindowsTest::SetUp();
        ASSERT_TRUE(temp_.isValid());
        report::setPrintoutFolder(temp_.filePath("Printouts"));
        report::setLayoutFolder(RW_SOURCE_DIR "/app/print/reports");
    }
    // Both folders are set through free functions and would outlive the fixture. They are reset
    // here because temp_ deletes its directory when the fixture is destroyed, and a later test
    // must not print into a path that is gone.
    void TearDown() override {
        report::setPrintoutFolder(QString());
        report::setLayoutFolder(QString());
        WindowsTest::TearDown();
    }
    // Shows the catalogue rows of `formNos` alone, every one of them marked.
    void only(frmMain& main, const char* formNos) {
        // Listed for the LEA of the logon, which may have no row of the form yet.
        const app::clsGlobalParam& g = app::globalParam();
        // One status row for each number in the comma-separated list. OR IGNORE keeps a row that
        // is already there, so the call can be repeated for the same LEA. The keys come from the
        // global parameters at this moment, so the logon has to be in its final state before the
        // call.
        for (const QString& no : QString::fromLatin1(formNos).split(','))
            exec("INSERT OR IGNORE INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
                 "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO) VALUES (" +
                 std::to_string(g.ReportYear) + ", " + std::to_string(g.ReportPeriod) + ", " +
                 std::to_string(g.CountyID) + ", " + std::to_string(g.DistrictID) + ", " +
                 std::to_string(g.SchoolId) + ", " + no.toStdString() + ")");
        // The refresh comes after the inserts, so that the list is built with the new status rows
        // in place, and rsForm is taken after the refresh to get the recordset it leaves behind.
        main.refreshFormsByNumbers(formNos);
        ado::RecordsetPtr rs = main.rsForm;
        // A fatal assertion compiles here because the helper returns void. When it fails it leaves
        // this helper, not the calling test.
        ASSERT_GE(rs->RecordCount(), 1);
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
            rs->setValue("SELECTED", vb::Variant("Yes"));
        // The loop ends at EOF, where there is no current row. Several tests read
        // FORM_DISPLAY_NAME from rsForm right after this call and need the first row to be
        // current.
        rs->MoveFirst();
    }
    // The text of the n-th printout, in file-name order (report name, then time).
    QString printout(int n) const {
        // n counts from zero, so printout(2) is the report headed Section 3. An index past the
        // last file gives a null string, so a missing report fails the caller's text check instead
        // of reading beyond the list. The PDF is read again on each call.
        const QStringList pdfs = files();
        return n < pdfs.size() ? rwtest::lines(rwtest::pdfText(pdfs[n])).join('\n') : QString();
    }
    // Opens the county office's list and sets the mark on every row, Yes or No, so the selection
    // is exactly `forms` whatever was marked before. show({}) therefore clears all marks, which
    // the tests use before they narrow the list to a single form.
    frmMain& show(const std::vector<int>& forms) {
        frmMain& main = showCountyDistrictList();
        ado::RecordsetPtr rs = main.rsForm;
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            // FORM_NO goes through CLng because the recordset hands out variants while the wanted
            // numbers are plain integers.
            const bool on = std::find(forms.begin(), forms.end(), vb::CLng(rs->Value("FORM_NO"))) !=
                            forms.end();
            rs->setValue("SELECTED", vb::Variant(on ? "Yes" : "No"));
        }
        // Back from EOF to a current row, as in only().
        rs->MoveFirst();
        return main;
    }
    // Triggers the print command and returns what the status window said. The files are on disk
    // when it returns, so the tests look at the folder straight afterwards without waiting.
    std::string run(frmMain& main) {
        std::string log;
        // The answer has to be in place before the trigger, because the window comes up during the
        // run. It takes `log` by reference, so the string must live until the trigger has
        // returned.
        rwtest::answerStatusWindow(presenter_, log);
        main.mnu("mnuNew_SummaryPrint").trigger();
        // Line ends arrive as CR LF. With the CR removed, the expected texts can be written with
        // \n alone.
        std::erase(log, '\r');
        return log;
    }
    // Full paths in name order. A folder that does not exist yet lists as empty, so a run that
    // printed nothing gives an empty list and no error.
    QStringList files() const {
        QStringList out;
        for (const QString& f :
             QDir(temp_.filePath("Printouts")).entryList({"*.pdf"}, QDir::Files, QDir::Name))
            out << temp_.filePath("Printouts/" + f);
        return out;
    }
    // One directory for each test, removed with the fixture, so the file counts start from zero.
    QTemporaryDir temp_;
};

// Form 21 prints, form 22 fails and form 25 has no rows, all in one run, so the log shows that
// neither a failure nor an empty program stops the ones after it.
TEST_F(SummaryRun, DistrictsInOrderWithGrandTotalsAndEveryProgramItsLine) {
    // Two of the four rows belong to 2004, period 2. The 700 and 900 rows differ in year or in
    // period alone, and their amounts are large enough to show up if either filter were dropped.
    // 98765 is inserted before 98711, so the order on the page has to come from sorting.
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER, HIGH_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 20.5, 2), "
         "(2004, 2, 98, 98711, 0, 10, 1), (2005, 2, 98, 98711, 0, 700, 70), "
         "(2004, 1, 98, 98711, 0, 900, 90)");
    // A second year of the directory changes nothing.
    exec("CREATE TABLE qvn_copy AS SELECT * FROM QVN_LEAS WHERE FISCAL_YEAR = 2004");
    // The copy holds the 2004 rows and no others, so the update needs no condition. Afterwards
    // each district is listed under two years. A join on the district without the year would count
    // every attendance row twice and turn the E total of 30.50 into 61.00.
    exec("UPDATE qvn_copy SET FISCAL_YEAR = 2005");
    exec("INSERT INTO QVN_LEAS SELECT * FROM qvn_copy");
    exec("DROP TABLE qvn_copy");
    // The basic aid choice summary between the two has lost its source.
    exec("DROP VIEW ATT_SD_BS_Summary");
    // The marks cover a program with rows, one whose view was just dropped and one with an empty
    // table, in the order in which the log is expected to name them.
    frmMain& main = show({21, 22, 25});
    const std::string log = run(main);

    // Saved, never said printed, each report on its line; the failing one on its own line; the
    // run goes on.
    size_t at = log.find("\tSchool District Attendance\t\t\t\t - Report Saved as PDF\n");
    // Fatal, because the loop below walks on from this position.
    ASSERT_NE(at, std::string::npos) << log;
    const char* const reports[] = {"11", "22", "33", "55", "66"};
    // Each round moves `at` past the next line end, first from the program's line to Section 1,
    // then from section to section. The five lines must therefore follow one another with nothing
    // between them.
    for (int i = 0; i < 5; ++i) {
        at = log.find('\n', at) + 1;
        const std::string line =
            "\t- School District Attendance Summary, Section " + std::to_string(i + 1) +
            ": saved as " +
            QDir::toNativeSeparators(temp_.filePath("Printouts/rptATT_SDSUMMARY_")).toStdString() +
            reports[i];
        // Compares just the start of the line up to the report number, since the rest of the file
        // name holds the time of the run. The number in the name is not the section number:
        // Section 4 is the report ending in 55.
        EXPECT_EQ(log.compare(at, line.size(), line), 0) << line << "\n" << log;
    }
    // Each of its three reports on a line of its own, saying why.
    std::string lines =
        "(the print system cannot be reached)\n\n\tBasic Aid Choice Attendance\t\t\t - No report "
        "printed: 3 not printed\n";
    // The whole block is built as one string, so a single search proves that the program's line
    // and its three reasons stand together and in order. Each reason is the database's own message
    // about the missing view.
    for (int i = 1; i <= 3; ++i)
        lines += "\t- Basic Aid Choice Attendance Summary, Section " + std::to_string(i) +
                 ": not printed: no such table: ATT_SD_BS_Summary\n";
    const size_t failed = log.find(lines);
    EXPECT_NE(failed, std::string::npos) << log;
    // Searching from `failed` demands that this line comes after the failed block. If the block
    // was not found, `failed` is npos and this search fails as well.
    EXPECT_NE(log.find("\n\n\tSupplemental Attendance\t\t\t\t - No Records to Print\n\n", failed),
              std::string::npos)
        << log;
    // rfind with position 0 can match nowhere but at the very start, so this checks the opening
    // words and leaves the date and time after them open.
    EXPECT_EQ(log.rfind("Summary Reports Printing.. Date & Time: ", 0), 0u);
    // The program that could not be printed is counted at the end: its three reports.
    const std::string closing = "\n\n5 report(s) saved as PDF files in " +
                                QDir::toNativeSeparators(temp_.filePath("Printouts")).toStdString() +
                                ".\n Print Operation Ended: 3 report(s) not printed.";
    // The closing must be the last text of the log. It counts reports, not programs: five saved
    // for form 21 and three not printed for form 22. Form 25, which had no records, adds to
    // neither number.
    EXPECT_TRUE(log.ends_with(closing)) << log;

    const QStringList pdfs = files();
    // Exactly five files means that the failed and the empty program left nothing in the folder.
    // It is fatal because pdfs[0] is read below.
    ASSERT_EQ(pdfs.size(), 5);
    // Every file on disk is also named in the log by its full path.
    for (const QString& pdf : pdfs) EXPECT_NE(log.find(pdf.toStdString()), std::string::npos);
    const QStringList text = rwtest::lines(rwtest::pdfText(pdfs[0]));
    const QString all = text.join('\n');
    const qsizetype brackenridge = all.indexOf("98711 Brackenridge Elementary School District");
    const qsizetype larchmere = all.indexOf("98765 Larchmere Unified School District");
    EXPECT_GE(brackenridge, 0) << all.toStdString();
    // With the check above that the first district was found, this also proves that the second was
    // found, since a missing text gives -1.
    EXPECT_GT(larchmere, brackenridge);
    // Each district's E, H and T of line A-1, then the grand totals by hand: E 10 + 20.5,
    // H 1 + 2, T 11 + 22.5.
    EXPECT_TRUE(all.contains("T 11.00")) << all.toStdString();
    EXPECT_TRUE(all.contains("T 22.50"));
    const qsizetype grand = all.indexOf("Grand Total");
    ASSERT_GE(grand, 0);
    // Cuts the text at the grand total, so that a figure in a district's own lines cannot satisfy
    // the checks that follow.
    const QString totals = all.mid(grand);
    EXPECT_TRUE(totals.contains("E 30.50")) << totals.toStdString();
    EXPECT_TRUE(totals.contains("H 3.00"));
    EXPECT_TRUE(totals.contains("T 33.50"));
    // The amounts of the other year and the other period must not show anywhere in the report.
    EXPECT_FALSE(all.contains("700.00"));
    EXPECT_FALSE(all.contains("900.00"));
    EXPECT_TRUE(all.contains("County: Larchmere County"));
    EXPECT_TRUE(all.contains("Section 1 Page 1 of 1"));
    // After a run with a failed program the main window takes input again and the mark of a
    // running print is back at 0, so another run can start.
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(app::printState().PrintRunActive, 0);
}

// No rows are inserted here. An empty program gives one line in the log and no file at all, not an
// empty report.
TEST_F(SummaryRun, APeriodWithoutRowsGivesOneLineAndNoReport) {
    frmMain& main = show({21});
    const std::string log = run(main);
    EXPECT_NE(log.find("\tSchool District Attendance\t\t\t\t - No Records to Print\n\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(files().isEmpty());
}

}  // namespace

namespace {

// Run for a district logon: the figures are grouped by district of residence and end in the
// district's own total. Two schools report pupils of 98711, so its line must add across schools:
// 10 + 1 = 11.00 and 5 + 0.5 = 5.50.
TEST_F(SummaryRun, BasicAidByDistrictOfResidenceWithSubtotalsForTheDistrict) {
    exec("INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, "
         "ADA_TOT, ClassADA) VALUES "
         "(2004, 2, 98, 98765, 9801001, 98, 98711, 'Larchmere County', 'Brackenridge ESD', 10, 5), "
         "(2004, 2, 98, 98765, 9802004, 98, 98711, 'Larchmere County', 'Brackenridge ESD', 1, 0.5), "
         "(2004, 2, 98, 98765, 9801001, 98, 98765, 'Larchmere County', 'Larchmere USD', 20.5, 2), "
         "(2005, 2, 98, 98765, 9801001, 98, 98765, 'Larchmere County', 'Larchmere USD', 700, 70)");
    // The directory gets a second year as in the first test, so a join without the year would
    // double these sums as well.
    exec("CREATE TABLE qvn_copy AS SELECT * FROM QVN_LEAS WHERE FISCAL_YEAR = 2004");
    exec("UPDATE qvn_copy SET FISCAL_YEAR = 2005");
    exec("INSERT INTO QVN_LEAS SELECT * FROM qvn_copy");
    exec("DROP TABLE qvn_copy");
    // The logon is written by hand before the main form is opened, as show() would open the county
    // office's list instead. Group 3 is the district user, and 98765 is the district whose rows
    // are expected.
    app::clsGlobalParam& g = app::globalParam();
    g.Username = "Dana Whitfield";
    g.LogonUserGroup = 3;
    g.UserGroup = 3;
    g.CountyID = 98;
    g.CountyName = "Larchmere County";
    g.DistrictID = 98765;
    g.DistrictName = "Larchmere Unified School District";
    g.ReportYear = 2004;
    g.ReportPeriod = 2;
    g.PeriodText = "P-2";
    g.FiscalYearText = "FY 2004-05";
    frmMain& main = frmMain::Instance();
    main.Show();
    // ADO counts record positions from 1 and uses negative values for no current record, so this
    // asks for a selected district before the forms are listed for it.
    ASSERT_GE(main.rsDist->AbsolutePosition(), 1);
    main.refreshFormsByNumbers("50");
    // Exactly one row, so marking the first row marks the whole list.
    ASSERT_EQ(main.rsForm->RecordCount(), 1);
    main.rsForm->MoveFirst();
    main.rsForm->setValue("SELECTED", vb::Variant("Yes"));
    const std::string log = run(main);
    EXPECT_NE(log.find("\tBasic Aid Supplement Charter School\t\t\t\t - Report Saved as PDF\n"),
              std::string::npos)
        << log;
    const QStringList pdfs = files();
    ASSERT_EQ(pdfs.size(), 1);
    const QString all = rwtest::lines(rwtest::pdfText(pdfs[0])).join('\n');
    EXPECT_TRUE(all.contains("District: Larchmere Unified School District")) << all.toStdString();
    // The residence districts' subtotals (10 + 1, 20.5), the district's total, no grand total.
    const qsizetype brackenridge = all.indexOf("98711 Brackenridge ESD 11.00 5.50");
    const qsizetype larchmere = all.indexOf("98765 Larchmere USD 20.50 2.00");
    EXPECT_GE(brackenridge, 0) << all.toStdString();
    EXPECT_GT(larchmere, brackenridge);
    // Both residence districts together: 11 + 20.5 = 31.50 and 5.5 + 2 = 7.50.
    EXPECT_TRUE(all.contains("Total ADA and Classroom based ADA 31.50 7.50"));
    // A district logon gets its own total in place of the county's grand total.
    EXPECT_FALSE(all.contains("Grand Total"));
    EXPECT_FALSE(all.contains("700.00"));
}

}  // namespace

namespace {

// Three schools in two member districts, read by the county office. The 2005 row repeats the keys
// of the last school with 700 in both columns, so a missing year filter would show in that
// district's subtotal and in the grand total.
TEST_F(SummaryRun, RocpSmallSchoolsOfTheCountyGroupedWithSubAndGrandTotals) {
    exec("INSERT INTO RocpSchool (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ROP, ROP_DISTRICT, ROPNAME, ROPDISTNAME, HIGHSCHOOL, "
         "PriorYearConcurrentlyEnrolledAnnualROCP, TotalGrades9to12ADASmallHighSchool) VALUES "
         "(2004, 2, 98, 98722, 9802002, 98901, 98722, 'Larchmere Valley ROP', 'North Larchmere', "
         "'Granite Flat High School', 1.5, 100), "
         "(2004, 2, 98, 98722, 9802003, 98901, 98722, 'Larchmere Valley ROP', 'North Larchmere', "
         "'Millrace Continuation High School', 2, 50.25), "
         "(2004, 2, 98, 98765, 9802004, 98901, 98765, 'Larchmere Valley ROP', 'Larchmere Unified', "
         "'Larchmere Valley High School', 4, 10), "
         "(2005, 2, 98, 98765, 9802004, 98901, 98765, 'Larchmere Valley ROP', 'Larchmere Unified', "
         "'Larchmere Valley High School', 700, 700)");
    // show({}) opens the county list with nothing marked. Form 95 is then listed by its number and
    // marked by hand.
    frmMain& main = show({});
    main.refreshFormsByNumbers("95");
    ASSERT_EQ(main.rsForm->RecordCount(), 1);
    main.rsForm->MoveFirst();
    main.rsForm->setValue("SELECTED", vb::Variant("Yes"));
    const std::string log = run(main);
    EXPECT_NE(log.find("\tROC/P Small High School Allocation\t - Report Saved as PDF\n"),
              std::string::npos)
        << log;
    const QStringList pdfs = files();
    ASSERT_EQ(pdfs.size(), 1);
    const QString all = rwtest::lines(rwtest::pdfText(pdfs[0])).join('\n');
    // Two member districts: 1.5 + 2 and 100 + 50.25 under North Larchmere, 4 and 10 alone.
    const qsizetype north = all.indexOf("98722 North Larchmere");
    const qsizetype unified = all.indexOf("98765 Larchmere Unified");
    EXPECT_GE(north, 0) << all.toStdString();
    EXPECT_GT(unified, north);
    // Searches just the text between the two district headings, so the subtotal has to stand under
    // North Larchmere.
    EXPECT_TRUE(all.mid(north, unified - north).contains("Sub Total 3.50 150.25"))
        << all.toStdString();
    // The subtotals added up: 3.5 + 4 = 7.50 and 150.25 + 10 = 160.25.
    EXPECT_TRUE(all.contains("Grand Total 7.50 160.25"));
    EXPECT_FALSE(all.contains("700.00"));
}

}  // namespace

namespace {

TEST_F(SummaryRun, CommunitySchoolsByDistrictOfResidenceWithTheirGrandTotals) {
    // The county community school form is 88, outside the summary set; the catalogue's row 23
    // of the same table prints its summary.
    exec("INSERT INTO ATTCOECCSE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, CountyCommunitySchoolsElemantary, "
         "CountyCommunitySchoolsHigh) VALUES (2004, 2, 98, 10980, 0, 98, 98765, 3, 4.5), "
         "(2004, 2, 98, 10980, 0, 98, 98711, 1, 0.25), (2004, 1, 98, 10980, 0, 98, 98711, 800, 800)");
    frmMain& main = show({});
    main.refreshFormsByNumbers("23");
    ASSERT_EQ(main.rsForm->RecordCount(), 1);
    main.rsForm->MoveFirst();
    main.rsForm->setValue("SELECTED", vb::Variant("Yes"));
    // The name is read from the catalogue while its row is current, so the expected log line
    // follows the catalogue's wording instead of repeating it here.
    const std::string display = vb::CStr(main.rsForm->Value("FORM_DISPLAY_NAME"));
    const std::string log = run(main);
    EXPECT_NE(log.find("\t" + display + "\t\t - Report Saved as PDF\n"), std::string::npos) << log;
    const QStringList pdfs = files();
    ASSERT_EQ(pdfs.size(), 1);
    const QString all = rwtest::lines(rwtest::pdfText(pdfs[0])).join('\n');
    // Residence districts in order; the grand totals by hand: E 1 + 3, H 0.25 + 4.5, T 8.75.
    const qsizetype brackenridge = all.indexOf("98 98711 Larchmere County Brackenridge");
    const qsizetype larchmere = all.indexOf("98 98765 Larchmere County Larchmere Unified");
    EXPECT_GE(brackenridge, 0) << all.toStdString();
    EXPECT_GT(larchmere, brackenridge);
    EXPECT_TRUE(all.contains("Elementary 4.00")) << all.toStdString();
    EXPECT_TRUE(all.contains("High 4.75"));
    EXPECT_TRUE(all.contains("Grand Total 8.75"));
    EXPECT_FALSE(all.contains("800.00"));
}

}  // namespace

namespace {

// The basic aid choice and supplemental forms share their rows' shape: the same rows in either
// table print the same summary, under the form's own line.
TEST_F(SummaryRun, ResidenceFormsGroupedByDistrictAndCountyOfResidenceWithGrandTotals) {
    // What differs between the two forms: the table that gets the rows, the catalogue number and
    // the expected log line. All other expectations are shared.
    struct Case {
        const char* table;
        const char* formNo;
        const char* line;
    };
    for (const Case& c : {Case{"ATT_SD_BS", "22", "\tBasic Aid Choice Attendance\t\t\t - Report Saved as PDF"},
                          Case{"ATT_SD_SUPP", "25", "\tSupplemental Attendance\t\t\t\t - Report Saved as PDF"}}) {
        // Adds the table's name to each failure message, since both forms run through the same
        // assertions.
        SCOPED_TRACE(c.table);
        // The folder has to be emptied between the forms. Otherwise the second round would find
        // six files instead of three, and printout(0) could be the first form's report.
        QDir(temp_.filePath("Printouts")).removeRecursively();
        // Four rows count, and they are inserted in another order than they are printed. The NULL
        // in the high school column must add nothing to the H total. The last two rows differ from
        // the fourth in period or in year.
        exec(std::string("INSERT INTO ") + c.table +
             " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
             "RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, "
             "ELEM_REGSCHL_KINDER, HIGH_REGSCHL_KINDER) VALUES "
             "(2004, 2, 98, 98765, 0, 98, 98711, 'Larchmere County', 'Brackenridge ESD', 3, 1), "
             "(2004, 2, 98, 98765, 0, 98, 98722, 'Larchmere County', 'North Larchmere UHSD', 2, 0.5), "
             "(2004, 2, 98, 98711, 0, 98, 98765, 'Larchmere County', 'Larchmere USD', 10, NULL), "
             "(2004, 2, 98, 98711, 0, 97, 97001, 'Aldergrove County', 'Aldergrove USD', 4, 4), "
             "(2004, 1, 98, 98711, 0, 97, 97001, 'Aldergrove County', 'Aldergrove USD', 900, 0), "
             "(2005, 2, 98, 98711, 0, 97, 97001, 'Aldergrove County', 'Aldergrove USD', 700, 0)");
        frmMain& main = show({});
        only(main, c.formNo);
        const std::string log = run(main);
        EXPECT_NE(log.find(std::string(c.line) + "\n"), std::string::npos) << log;
        // Three reports for the form, one for each section.
        ASSERT_EQ(files().size(), 3);
        const QString all = printout(0);
        // Reporting district, then county of residence, then district of residence.
        const qsizetype aldergrove = all.indexOf("97001 Aldergrove USD");
        const qsizetype larchmere = all.indexOf("98765 Larchmere USD");
        const qsizetype brackenridge = all.indexOf("98711 Brackenridge ESD");
        const qsizetype north = all.indexOf("98722 North Larchmere UHSD");
        EXPECT_GE(aldergrove, 0) << all.toStdString();
        // Under reporting district 98711 come 97001 of county 97 and then 98765 of county 98;
        // under 98765 come 98711 and then 98722. Sorting by district of residence alone would put
        // 98711 ahead of 98765 and fail here.
        EXPECT_GT(larchmere, aldergrove);
        EXPECT_GT(brackenridge, larchmere);
        EXPECT_GT(north, brackenridge);
        EXPECT_TRUE(all.contains("97 Aldergrove County")) << all.toStdString();
        // A-1 by hand: E 4 + 10 + 3 + 2, H 4 + 1 + 0.5, T their sum.
        const QString totals = all.mid(all.indexOf("Grand Total"));
        EXPECT_TRUE(totals.contains("E 19.00")) << totals.toStdString();
        EXPECT_TRUE(totals.contains("H 5.50"));
        EXPECT_TRUE(totals.contains("T 24.50"));
        EXPECT_FALSE(all.contains("900.00"));
        EXPECT_FALSE(all.contains("700.00"));
        // The last report ends the form: B-4 to B-7.
        EXPECT_TRUE(printout(2).contains("B-7")) << printout(2).toStdString();
        EXPECT_TRUE(printout(2).contains("Section 3 Page 1 of 1"));
    }
}

// Both rows involve district 98765, but it reported just the first. The second was reported by
// 98711 for pupils living in 98765, so its 555 shows whether the filter goes by the reporting
// district or by the district of residence.
TEST_F(SummaryRun, ADistrictSeesItsOwnResidenceRowsUnderItsName) {
    exec("INSERT INTO ATT_SD_SUPP (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, "
         "ELEM_REGSCHL_KINDER) VALUES "
         "(2004, 2, 98, 98765, 0, 98, 98711, 'Larchmere County', 'Brackenridge ESD', 3), "
         "(2004, 2, 98, 98711, 0, 98, 98765, 'Larchmere County', 'Larchmere USD', 555)");
    app::clsGlobalParam& g = app::globalParam();
    frmMain& main = show({});
    // The district logon replaces the county one after show() has opened the list and before
    // only() builds the status row from the DistrictID.
    g.LogonUserGroup = 3;
    g.UserGroup = 3;
    g.DistrictID = 98765;
    g.DistrictName = "Larchmere Unified School District";
    only(main, "25");
    const std::string log = run(main);
    EXPECT_NE(log.find("\tSupplemental Attendance\t\t\t\t - Report Saved as PDF\n"), std::string::npos)
        << log;
    const QString all = printout(0);
    EXPECT_TRUE(all.contains("District: Larchmere Unified School District")) << all.toStdString();
    EXPECT_TRUE(all.contains("98711 Brackenridge ESD"));
    EXPECT_FALSE(all.contains("555.00"));
    // The district's own line is gone from the group header; the county of residence stays.
    EXPECT_FALSE(all.contains("98765 Larchmere Unified School District\n98 Larchmere County"));
    EXPECT_TRUE(all.contains("98 Larchmere County"));
}

// The charter revenue-limit form, county office: charter schools under their districts, the
// total lines made of the school's lines, whole numbers where the form counts.
TEST_F(SummaryRun, CharterRevenueLimitSchoolsUnderTheirDistrictsWithGrandTotals) {
    exec("INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER, HIGH_REGSCHL_GRADE9TO12, ELEM_GRADE1TO12_CUM_ENROLL, "
         "HIGH_GRADE1TO12_CUM_ENROLL, ELEM_SUMMERSCHL_GRADEK12_CORE) VALUES "
         "(2004, 2, 98, 98765, 9801001, 5.5, NULL, 120, NULL, 1000), "
         "(2004, 2, 98, 98722, 9801004, NULL, 30.25, NULL, 45, NULL), "
         "(2005, 2, 98, 98765, 9801001, 700, NULL, 700, NULL, 700)");
    frmMain& main = show({});
    only(main, "41");
    const std::string log = run(main);
    EXPECT_NE(log.find("\tCharter School Revenue Limit Attendance\t\t\t - Report Saved as PDF\n"),
              std::string::npos)
        << log;
    // Six reports for this form, numbered 0 to 5 in the calls of printout below.
    ASSERT_EQ(files().size(), 6);
    const QString first = printout(0);
    const qsizetype north = first.indexOf("98722 North Larchmere Union High School District");
    const qsizetype unified = first.indexOf("98765 Larchmere Unified School District");
    EXPECT_GE(north, 0) << first.toStdString();
    EXPECT_GT(unified, north);
    // A school has to come after the heading of its own district, not merely somewhere in the
    // report.
    EXPECT_GT(first.indexOf("9801004 Harborview Charter High School"), north);
    EXPECT_GT(first.indexOf("9801001 Sycamore Ridge Charter Academy"), unified);
    EXPECT_TRUE(first.contains("County: Larchmere County"));
    EXPECT_TRUE(first.contains("Section 1 Page 1 of 1"));
    // A-23 adds the school's lines (5.5 + 30.25); A-25 counts pupils: 120 + 45.
    const QString third = printout(2);
    const QString totals = third.mid(third.indexOf("Grand Total"));
    // The attendance columns show two decimals and the pupil count shows none. The space after 165
    // keeps 165.00 or a longer number from matching.
    EXPECT_TRUE(totals.contains("T 0.00 0.00 35.75 0.00 165 ")) << totals.toStdString();
    // The sixth report prints the 1000 summer hours with a thousands separator and without
    // decimals.
    EXPECT_TRUE(printout(5).mid(printout(5).indexOf("Grand Total")).contains("E 1,000 "))
        << printout(5).toStdString();
    // Searched without decimals, because the 2005 row also holds 700 in columns that print whole
    // numbers.
    EXPECT_FALSE(first.contains("700"));
}

// Adds charter school block grant rows on top of the print fixture, so that the same data can be
// read by one school and by the county office.
class BlockGrantSummary : public SummaryRun {
  protected:
    // The base goes first, since it prepares the database that the rows are inserted into.
    void SetUp() override {
        SummaryRun::SetUp();
        // The unified form 45 is outside the summary set; the catalogue's elementary and high
        // school row 43 of the same table prints its summary.
        // Two districts of residence for the school's resident ADA, one non-resident row, one
        // row of hours; another school of the district.
        exec("INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
             "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO, Kinder1, G9to121, "
             "Kinder2, G9to122, ELEM_SUMMERSCHL_GRADEK12_CORE) VALUES "
             "(2004, 2, 98, 98765, 9801001, 98, 98711, 1, 45, 2, NULL, 1, 0.5, NULL), "
             "(2004, 2, 98, 98765, 9801001, 98, 98765, 1, 45, 3.5, NULL, 0.25, NULL, NULL), "
             "(2004, 2, 98, 98765, 9801001, 97, 97001, 11, 45, NULL, 1.25, NULL, NULL, NULL), "
             "(2004, 2, 98, 98765, 9801001, 0, 0, 2, 45, NULL, NULL, NULL, NULL, 40), "
             "(2004, 2, 98, 98711, 9801002, 98, 98711, 1, 45, 100, NULL, NULL, NULL, NULL), "
             "(2005, 2, 98, 98765, 9801001, 98, 98711, 1, 45, 700, NULL, NULL, NULL, NULL)");
    }
};

// A school logon is held to its own rows. The 100 belongs to school 9801002 under district 98711
// and the 700 to another year, so neither may appear.
TEST_F(BlockGrantSummary, ACharterSchoolGetsItsOwnRowsInNineReportsHeadedWithItsName) {
    app::clsGlobalParam& g = app::globalParam();
    frmMain& main = show({});
    // Group 4 is the school user. The SchoolId set here also goes into the status row that only()
    // inserts.
    g.LogonUserGroup = 4;
    g.UserGroup = 4;
    g.DistrictID = 98765;
    g.SchoolId = 9801001;
    g.SchoolName = "Sycamore Ridge Charter Academy";
    only(main, "43");
    const std::string display = vb::CStr(main.rsForm->Value("FORM_DISPLAY_NAME"));
    const std::string log = run(main);
    EXPECT_NE(log.find("\t" + display + "\t\t\t - Report Saved as PDF\n"), std::string::npos) << log;
    // Nine reports in two series. The next test shows that the first series has five of them.
    ASSERT_EQ(files().size(), 9);
    const QString first = printout(0);
    EXPECT_TRUE(first.contains(
        "District: Larchmere Unified School District : Sycamore Ridge Charter Academy"))
        << first.toStdString();
    EXPECT_TRUE(first.contains("98 98765 9801001"));
    // the resident kindergarten of both districts of residence, 2 + 3.5.
    const QString totals = first.mid(first.indexOf("Grand Total"));
    // T equals E here, because no resident row has a value in G9to121.
    EXPECT_TRUE(totals.contains("E 5.50")) << totals.toStdString();
    EXPECT_TRUE(totals.contains("T 5.50"));
    EXPECT_FALSE(first.contains("100.00"));
    EXPECT_FALSE(first.contains("700.00"));
    // A-11, extended-year special day class: E 1 + 0.25 (kindergarten), H 0.5 (grades 9-12).
    const QString second = printout(1);
    const QString totals2 = second.mid(second.indexOf("Grand Total"));
    // With the high school's 0.50 the line adds up to 1.25 + 0.5 = 1.75, checked below.
    EXPECT_TRUE(totals2.contains("0.00 1.25")) << totals2.toStdString();
    EXPECT_TRUE(totals2.contains("0.50"));
    EXPECT_TRUE(totals2.contains("1.75"));
    // A-28, the non-resident grades 9-12, in the fourth report; C-1's hours in the eighth.
    EXPECT_TRUE(printout(3).contains("1.25")) << printout(3).toStdString();
    EXPECT_TRUE(printout(7).contains("40.00")) << printout(7).toStdString();
    EXPECT_TRUE(printout(8).contains("Section 9 Page 1 of 1"));
}

// The nine reports draw on two views. With the second one empty, the run keeps the five reports of
// the first series and starts none of the second.
TEST_F(BlockGrantSummary, AnEmptySecondSourceStopsAfterTheFirstSeries) {
    exec("DROP VIEW ATT_CS_BG_U_SUMM_2");
    // The condition is false for every row, so the view exists with its columns but returns
    // nothing. Simply leaving it dropped would test a failing source, as the first test does, and
    // not an empty one.
    exec("CREATE VIEW ATT_CS_BG_U_SUMM_2 AS SELECT * FROM ATT_CS_BG_U_SUMM_1 WHERE 1 <> 1");
    frmMain& main = show({});
    only(main, "43");
    const std::string display = vb::CStr(main.rsForm->Value("FORM_DISPLAY_NAME"));
    const std::string log = run(main);
    // The first series is saved, each report on its line, and nothing is said printed.
    const size_t line = log.find("\t" + display + "\t\t\t - No Records to Print\n");
    // The program's line says that there are no records although five reports were saved. Fatal,
    // because the searches below start from this position.
    ASSERT_NE(line, std::string::npos) << log;
    for (int i = 1; i <= 5; ++i)
        EXPECT_NE(log.find("\t- " + display + " Summary, Section " + std::to_string(i) + ": saved as ",
                           line),
                  std::string::npos)
            << log;
    EXPECT_EQ(log.find("Section 6"), std::string::npos) << log;
    // The capital P and the ending matter: the log's opening says Printing and must not match.
    EXPECT_EQ(log.find("Printed"), std::string::npos);
    EXPECT_EQ(files().size(), 5);
    // The county office sees every district's schools: both groups.
    EXPECT_TRUE(printout(0).contains("98711 Brackenridge Elementary School District"))
        << printout(0).toStdString();
    EXPECT_TRUE(printout(0).contains("98765 Larchmere Unified School District"));
}

// Every miscellaneous tax row of the county, whoever asks: grouped by the type of the district
// of residence in order of the names.
TEST_F(SummaryRun, MiscellaneousTaxesByTypeOfResidenceDistrictWithSubAndGrandTotals) {
    // Two reporting districts, four residence districts and three types. The last row repeats the
    // Ashford keys in another period.
    exec("INSERT INTO TAXMISC (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RESSCHOOLDISTNAME, ResDistrictType, "
         "RoyaltiesBonuses, FederalStateCountyLieuofTaxe, Total) VALUES "
         "(2004, 2, 98, 98765, 0, 98, 98722, 'North Larchmere', 'HIGH', 10, 2.5, 12.5), "
         "(2004, 2, 98, 98711, 0, 98, 98765, 'Larchmere Unified', 'UNIFIED', 100, 0, 100), "
         "(2004, 2, 98, 98765, 0, 98, 98711, 'Brackenridge', 'ELEMENTARY', 1, 1, 2), "
         "(2004, 2, 98, 98711, 0, 98, 98701, 'Ashford', 'UNIFIED', 5, 5, 10), "
         "(2004, 1, 98, 98711, 0, 98, 98701, 'Ashford', 'UNIFIED', 900, 0, 900)");
    app::clsGlobalParam& g = app::globalParam();
    frmMain& main = show({});
    // The logon is district 98765, yet the rows reported by 98711 are expected in the totals too.
    g.LogonUserGroup = 3;
    g.UserGroup = 3;
    g.CountyName = "Larchmere County";
    g.DistrictID = 98765;
    g.DistrictName = "Larchmere Unified School District";
    only(main, "30");
    const std::string display = vb::CStr(main.rsForm->Value("FORM_DISPLAY_NAME"));
    const std::string log = run(main);
    EXPECT_NE(log.find("\t" + display + "\t\t - Report Saved as PDF\n"), std::string::npos) << log;
    ASSERT_EQ(files().size(), 1);
    const QString all = printout(0);
    // The types in the order their first name comes: Ashford's, Brackenridge's, North's.
    const qsizetype unified = all.indexOf("UNIFIED");
    const qsizetype elementary = all.indexOf("ELEMENTARY");
    // The line end keeps the search to a line that closes with the type. UNIFIED above needs no
    // such help, since the search respects case and the district names spell it Unified.
    const qsizetype high = all.indexOf("HIGH\n");
    EXPECT_GE(unified, 0) << all.toStdString();
    EXPECT_GT(elementary, unified);
    // Sorted by name the types would run ELEMENTARY, HIGH, UNIFIED. Larchmere Unified also sorts
    // between Brackenridge and North Larchmere but is printed with Ashford, so a type forms one
    // group.
    EXPECT_GT(high, elementary);
    EXPECT_LT(all.indexOf("98701 Ashford"), all.indexOf("98765 Larchmere Unified"));
    // Ashford and Larchmere Unified: 5 + 100, 5 + 0 and 10 + 100.
    EXPECT_TRUE(all.mid(unified, elementary - unified).contains("Sub Total 105.00 5.00 110.00"))
        << all.toStdString();
    // All four districts: 10 + 100 + 1 + 5 = 116, 2.5 + 0 + 1 + 5 = 8.5, together 124.50.
    EXPECT_TRUE(all.contains("Grand Total 116.00 8.50 124.50"));
    EXPECT_FALSE(all.contains("900.00"));
    EXPECT_TRUE(all.contains("District: Larchmere Unified School District"));
    EXPECT_TRUE(all.contains("County: Larchmere County"));
}

// The line for an empty program has its own spacing, seven tabs here against two when the same
// form is saved. Both are compared literally.
TEST_F(SummaryRun, NoTaxRowsForThePeriodGivesItsLineWithSevenTabs) {
    frmMain& main = show({});
    only(main, "30");
    const std::string display = vb::CStr(main.rsForm->Value("FORM_DISPLAY_NAME"));
    const std::string log = run(main);
    EXPECT_NE(log.find("\t" + display + "\t\t\t\t\t\t\t - No Records to Print\n\n"),
              std::string::npos)
        << log;
    EXPECT_TRUE(files().isEmpty());
}

}  // namespace
