// File > Print > "&Summary" after a county office logon: the district attendance summary of the
// county's districts with its grand totals, the lines of programs without a summary, and a
// program whose summary fails between two others.

#include <QDir>
#include <QTemporaryDir>

#include "WindowsFixture.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/print/PrintCommands.h"
#include "app/print/PrintState.h"
#include "app/shell/frmMain.h"
#include "app/shell/frmStatus.h"
#include "forms/Menu.h"
#include "forms/RichTextBox.h"
#include "report/DataReport.h"
#include "support/PdfText.h"
#include "win/Printers.h"

namespace {

using app::frmMain;

class SummaryRun : public shelltest::WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ASSERT_TRUE(temp_.isValid());
        report::setPrintoutFolder(temp_.filePath("Printouts"));
        report::setLayoutFolder(RW_SOURCE_DIR "/app/print/reports");
    }
    void TearDown() override {
        report::setPrintoutFolder(QString());
        report::setLayoutFolder(QString());
        WindowsTest::TearDown();
    }
    // Shows the catalogue rows of `formNos` alone, every one of them marked.
    void only(frmMain& main, const char* formNos) {
        main.refreshFormsByNumbers(formNos);
        ado::RecordsetPtr rs = main.rsForm;
        ASSERT_GE(rs->RecordCount(), 1);
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
            rs->setValue("SELECTED", vb::Variant("Yes"));
        rs->MoveFirst();
    }
    // The text of the n-th printout, in file-name order (report name, then time).
    QString printout(int n) const {
        const QStringList pdfs = files();
        return n < pdfs.size() ? rwtest::lines(rwtest::pdfText(pdfs[n])).join('\n') : QString();
    }
    frmMain& show(const std::vector<int>& forms) {
        app::clsGlobalParam& g = app::globalParam();
        g.Username = "County Clerk";
        g.LogonUserGroup = 2;
        g.UserGroup = 2;
        g.CountyID = 98;
        g.DistrictID = 10980;
        g.ReportYear = 2004;
        g.ReportPeriod = 2;
        g.PeriodText = "P-2";
        g.FiscalYearText = "FY 2004-05";
        frmMain& main = frmMain::Instance();
        main.Show();
        main.mnuLEA_SD_Attendance_Click();
        ado::RecordsetPtr rs = main.rsForm;
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            const bool on = std::find(forms.begin(), forms.end(), vb::CLng(rs->Value("FORM_NO"))) !=
                            forms.end();
            rs->setValue("SELECTED", vb::Variant(on ? "Yes" : "No"));
        }
        rs->MoveFirst();
        return main;
    }
    std::string run(frmMain& main) {
        std::string log;
        presenter_.answerModal([&](forms::Form& f) {
            log = dynamic_cast<app::frmStatus&>(f).txtStatus->Text().toStdString();
            f.Unload();
        });
        main.mnu("mnuNew_SummaryPrint").trigger();
        std::erase(log, '\r');
        return log;
    }
    QStringList files() const {
        QStringList out;
        for (const QString& f :
             QDir(temp_.filePath("Printouts")).entryList({"*.pdf"}, QDir::Files, QDir::Name))
            out << temp_.filePath("Printouts/" + f);
        return out;
    }
    QTemporaryDir temp_;
};

TEST_F(SummaryRun, DistrictsInOrderWithGrandTotalsAndEveryProgramItsLine) {
    if (win::PrinterCount() > 0) GTEST_SKIP() << "a printer is installed";
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER, HIGH_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 20.5, 2), "
         "(2004, 2, 98, 98711, 0, 10, 1), (2005, 2, 98, 98711, 0, 700, 70), "
         "(2004, 1, 98, 98711, 0, 900, 90)");
    // A second year of the directory changes nothing.
    exec("CREATE TABLE qvn_copy AS SELECT * FROM QVN_LEAS WHERE FISCAL_YEAR = 2004");
    exec("UPDATE qvn_copy SET FISCAL_YEAR = 2005");
    exec("INSERT INTO QVN_LEAS SELECT * FROM qvn_copy");
    exec("DROP TABLE qvn_copy");
    // The basic aid choice summary between the two has lost its source.
    exec("DROP VIEW ATT_SD_BS_Summary");
    frmMain& main = show({21, 22, 25});
    const std::string log = run(main);

    // It fails on its own line; the run goes on.
    const std::string lines =
        "\tSchool District Attendance\t\t\t\t - Report Printed\n\n"
        "\tBasic Aid Choice Attendance - not printed: ";
    const size_t failed = log.find(lines);
    EXPECT_NE(failed, std::string::npos) << log;
    EXPECT_NE(log.find("\n\n\tSupplemental Attendance\t\t\t\t - No Records to Print\n\n", failed),
              std::string::npos)
        << log;
    EXPECT_EQ(log.rfind("Summary Reports Printing.. Date & Time: ", 0), 0u);
    EXPECT_NE(log.find("\n\n Print Operation Completed."), std::string::npos);

    const QStringList pdfs = files();
    ASSERT_EQ(pdfs.size(), 5);
    for (const QString& pdf : pdfs) EXPECT_NE(log.find(pdf.toStdString()), std::string::npos);
    const QStringList text = rwtest::lines(rwtest::pdfText(pdfs[0]));
    const QString all = text.join('\n');
    const qsizetype brackenridge = all.indexOf("98711 Brackenridge Elementary School District");
    const qsizetype larchmere = all.indexOf("98765 Larchmere Unified School District");
    EXPECT_GE(brackenridge, 0) << all.toStdString();
    EXPECT_GT(larchmere, brackenridge);
    // Each district's E, H and T of line A-1, then the grand totals by hand: E 10 + 20.5,
    // H 1 + 2, T 11 + 22.5.
    EXPECT_TRUE(all.contains("T 11.00")) << all.toStdString();
    EXPECT_TRUE(all.contains("T 22.50"));
    const qsizetype grand = all.indexOf("Grand Total");
    ASSERT_GE(grand, 0);
    const QString totals = all.mid(grand);
    EXPECT_TRUE(totals.contains("E 30.50")) << totals.toStdString();
    EXPECT_TRUE(totals.contains("H 3.00"));
    EXPECT_TRUE(totals.contains("T 33.50"));
    EXPECT_FALSE(all.contains("700.00"));
    EXPECT_FALSE(all.contains("900.00"));
    EXPECT_TRUE(all.contains("County: Larchmere County"));
    EXPECT_TRUE(all.contains("Section 1 Page 1 of 1"));
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(app::printState().PrintRunActive, 0);
}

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

TEST_F(SummaryRun, BasicAidByDistrictOfResidenceWithSubtotalsForTheDistrict) {
    if (win::PrinterCount() > 0) GTEST_SKIP() << "a printer is installed";
    exec("INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, "
         "ADA_TOT, ClassADA) VALUES "
         "(2004, 2, 98, 98765, 9801001, 98, 98711, 'Larchmere County', 'Brackenridge ESD', 10, 5), "
         "(2004, 2, 98, 98765, 9802004, 98, 98711, 'Larchmere County', 'Brackenridge ESD', 1, 0.5), "
         "(2004, 2, 98, 98765, 9801001, 98, 98765, 'Larchmere County', 'Larchmere USD', 20.5, 2), "
         "(2005, 2, 98, 98765, 9801001, 98, 98765, 'Larchmere County', 'Larchmere USD', 700, 70)");
    exec("CREATE TABLE qvn_copy AS SELECT * FROM QVN_LEAS WHERE FISCAL_YEAR = 2004");
    exec("UPDATE qvn_copy SET FISCAL_YEAR = 2005");
    exec("INSERT INTO QVN_LEAS SELECT * FROM qvn_copy");
    exec("DROP TABLE qvn_copy");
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
    ASSERT_GE(main.rsDist->AbsolutePosition(), 1);
    main.refreshFormsByNumbers("50");
    ASSERT_EQ(main.rsForm->RecordCount(), 1);
    main.rsForm->MoveFirst();
    main.rsForm->setValue("SELECTED", vb::Variant("Yes"));
    const std::string log = run(main);
    EXPECT_NE(log.find("\tBasic Aid Supplement Charter School\t\t\t\t - Report Printed\n\n"),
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
    EXPECT_TRUE(all.contains("Total ADA and Classroom based ADA 31.50 7.50"));
    EXPECT_FALSE(all.contains("Grand Total"));
    EXPECT_FALSE(all.contains("700.00"));
}

}  // namespace

namespace {

TEST_F(SummaryRun, RocpSmallSchoolsOfTheCountyGroupedWithSubAndGrandTotals) {
    if (win::PrinterCount() > 0) GTEST_SKIP() << "a printer is installed";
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
    frmMain& main = show({});
    main.refreshFormsByNumbers("95");
    ASSERT_EQ(main.rsForm->RecordCount(), 1);
    main.rsForm->MoveFirst();
    main.rsForm->setValue("SELECTED", vb::Variant("Yes"));
    const std::string log = run(main);
    EXPECT_NE(log.find("\tROC/P Small High School Allocation\t - Report Printed\n\n"),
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
    EXPECT_TRUE(all.mid(north, unified - north).contains("Sub Total 3.50 150.25"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("Grand Total 7.50 160.25"));
    EXPECT_FALSE(all.contains("700.00"));
}

}  // namespace

namespace {

TEST_F(SummaryRun, CommunitySchoolsByDistrictOfResidenceWithTheirGrandTotals) {
    if (win::PrinterCount() > 0) GTEST_SKIP() << "a printer is installed";
    // The catalogue seeds the county community school form as 88, outside the summary set;
    // a catalogue that numbers it 23 prints its summary.
    exec("UPDATE OSB_VEMO_FORMS SET FORM_NO = 23 WHERE FORM_NO = 88");
    exec("INSERT INTO ATTCOECCSE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, CountyCommunitySchoolsElemantary, "
         "CountyCommunitySchoolsHigh) VALUES (2004, 2, 98, 10980, 0, 98, 98765, 3, 4.5), "
         "(2004, 2, 98, 10980, 0, 98, 98711, 1, 0.25), (2004, 1, 98, 10980, 0, 98, 98711, 800, 800)");
    frmMain& main = show({});
    main.refreshFormsByNumbers("23");
    ASSERT_EQ(main.rsForm->RecordCount(), 1);
    main.rsForm->MoveFirst();
    main.rsForm->setValue("SELECTED", vb::Variant("Yes"));
    const std::string display = vb::CStr(main.rsForm->Value("FORM_DISPLAY_NAME"));
    const std::string log = run(main);
    EXPECT_NE(log.find("\t" + display + "\t\t - Report Printed\n\n"), std::string::npos) << log;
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
