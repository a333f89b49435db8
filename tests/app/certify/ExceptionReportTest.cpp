// The certification exception reports: their grouped rows and their pages, read back from PDF.

#include <gtest/gtest.h>

#include "../print/PrintFixture.h"
#include "app/certify/CertificationExceptions.h"
#include "report/DataReport.h"
#include "vb/Conversion.h"

namespace {

using app::ExceptionReport;

// Fills VemoLeaNotes with answers for one county office and two districts, and pdf turns a report
// into text that the tests search. The logon group and gp.DistrictID together choose the rows: a
// county office sees the districts of its county, a district just itself. A fourth row belongs to
// period 1 and must stay out of the period 2 reports.
class ExceptionReports : public printtest::PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        sql("INSERT INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, TYPE, Qn1, Qn2, Qn3, Qn4, Qn1Comments, "
            "Qn2Comments, Qn3Comments, Qn4Comments) VALUES "
            "(2004, 2, 98, 10980, 0, 'Larchmere County Office of Education', '', 'COUNTY', 1, 0, "
            "NULL, 1, 'Moved two grades', '', NULL, 'Charter days corrected'),"
            "(2004, 2, 98, 98711, 0, 'Brackenridge Elementary', '', 'DISTRICT', 0, 1, NULL, NULL, "
            "'', 'Charter roll fixed', NULL, NULL),"
            "(2004, 2, 98, 98722, 0, 'North Larchmere Union High', '', 'DISTRICT', 1, 0, NULL, "
            "NULL, 'Late count', '', NULL, NULL),"
            "(2004, 1, 98, 98722, 0, 'North Larchmere Union High', '', 'DISTRICT', 1, 1, NULL, "
            "NULL, 'P-1 only', '', NULL, NULL)");
        gp.CountyID = 98;
        gp.CountyName = "Larchmere County";
        gp.DistrictName = "Larchmere County Office of Education";
    }
    QString pdf(ExceptionReport kind) {
        auto rpt = app::MakeExceptionReport(gp, kind);
        // No rows means no report object, and the empty text returned here then fails the caller's
        // searches instead of crashing.
        if (!rpt) return QString();
        const QString path = temp.filePath("exceptions.pdf");
        EXPECT_TRUE(rpt->ExportPdf(path));
        return printtest::pdfText(path);
    }
};

TEST_F(ExceptionReports, CountyAnswersWithTheirCommentsUnderTheCountyOffice) {
    app::globalParam().LogonUserGroup = 2;
    gp.DistrictID = 10980;
    const QString text = pdf(ExceptionReport::County);
    // Question 1 is stored as 1 and prints YES; question 3 is null and prints NO, so an unanswered
    // question reads like a negative one.
    for (const char* part :
         {"Certification Exception Report - COUNTY", "County: Larchmere County",
          "District: Larchmere County Office of Education", "Fiscal Year: 2004-05", "P-2",
          "CDS CODE 98 10980", "98 10980 Larchmere County Office of Education",
          "1.Have you modified any of the data received from a school district or SELPA? YES",
          "Moved two grades",
          "3. Has any school district modified the data received from any charter school? NO",
          "Charter days corrected", "Rollwerk", "2004-4.05", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(part)) << part << "\n" << text.toStdString();
    EXPECT_TRUE(errors.empty());
}

TEST_F(ExceptionReports, DistrictAnswersPerLeaByLogonGroup) {
    // A county office contact gets every district of the county, a page each.
    app::globalParam().LogonUserGroup = 2;
    gp.DistrictID = 10980;
    QString text = pdf(ExceptionReport::District);
    // Two pages for two districts: the COUNTY row and the period 1 row would each have raised the
    // total.
    EXPECT_TRUE(text.contains("Page 1 of 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("98 98711 Brackenridge Elementary"));
    EXPECT_TRUE(text.contains("98 98722 North Larchmere Union High"));
    EXPECT_TRUE(
        text.contains("2. Have you modified any of the data received from any charter? YES"));
    EXPECT_FALSE(text.contains("P-1 only"));

    // A district contact its own district only, headed by the district's directory row.
    app::globalParam().LogonUserGroup = 3;
    gp.DistrictID = 98722;
    text = pdf(ExceptionReport::District);
    EXPECT_TRUE(text.contains("Page 1 of 1")) << text.toStdString();
    // The heading differs from both the name in the notes row, which lacks "School District", and
    // gp.DistrictName, still the county office's from SetUp.
    EXPECT_TRUE(text.contains("District: North Larchmere Union High School District"));
    EXPECT_TRUE(text.contains("Late count"));
    EXPECT_FALSE(text.contains("Brackenridge"));

    // This district has no notes row. The factory then returns null, and the print command has to
    // turn that into a message.
    gp.DistrictID = 98733;
    EXPECT_EQ(app::MakeExceptionReport(gp, ExceptionReport::District), nullptr);
    presenter.answerMsgBox(forms::vbOK);
    app::PrintCertificationExceptions(gp, ExceptionReport::District);
    EXPECT_EQ(presenter.messages().back(), "No records to print");
}

TEST_F(ExceptionReports, TheCodeTextHasTheTwoDigitCountyAndTheSchoolIsBlankForADistrict) {
    // Both rows share a district, and one is for a school, so they differ in the school column and
    // in the answer.
    sql("INSERT INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, TYPE, Qn1) VALUES "
        "(2004, 2, 7, 61630, 0, 'Alder', '', 'DISTRICT', 1),"
        "(2004, 2, 7, 61630, 12345, 'Alder', 'Fern', 'DISTRICT', NULL)");
    app::globalParam().LogonUserGroup = 2;
    // County 7 keeps the county 98 rows from SetUp out of the result, so the list compared below
    // holds exactly these two.
    gp.CountyID = 7;
    auto rs = app::ExceptionRows(gp, ExceptionReport::District);
    std::vector<std::string> got;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        // Each row carries its answers as a nested recordset in the Command1 column. The cast
        // gives null for anything else, and the assertion stops the test before it is used.
        auto answers = std::dynamic_pointer_cast<ado::Recordset>(rs->Value("Command1").asObject());
        ASSERT_NE(answers, nullptr);
        got.push_back(vb::TextOf(rs->Value("SCHOOL_DISTRICT_ID")) + "|" +
                      vb::TextOf(rs->Value("SCHOOL_ID")) + "|" + vb::TextOf(answers->Value("qn1")));
    }
    // County 7 becomes "07", followed by two spaces and the district. School 0 turns blank while
    // 12345 stays unpadded, and the null answer comes out as NO.
    EXPECT_EQ(got, (std::vector<std::string>{"07  61630||YES", "07  61630|12345|NO"}));
}

}  // namespace
