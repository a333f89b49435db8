// The certificate page printed to PDF (no printer is installed here), the letter run's log, and
// the rule that decides whether a screen's data is certified.

#include <gtest/gtest.h>

#include <QDir>
#include <regex>

#include "../print/PrintFixture.h"
#include "app/certify/CertificationPrints.h"
#include "vb/Conversion.h"

namespace {

using app::CertificationReady;
using app::CertificationStatus;

// Prints certificate pages into the fixture's temporary Printouts folder and reads their text
// back, so the tests check what a reader of the page would see. exportRow supplies the
// certificates, and printouts and printout find the files that a run left. The global logon group
// starts as a district's, which decides the wording of the signature; a test that needs the county
// office's changes it before printing.
class CertificatePrint : public printtest::PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        app::globalParam().LogonUserGroup = 3;
        app::globalParam().UserGroup = 3;
    }
    // The certificate goes into the SQL unquoted, so "255" and "-1" become numbers and "NULL" a
    // real null. The other texts are quoted as they are and must not contain an apostrophe.
    void exportRow(const std::string& group, int32_t school, const std::string& certificate,
                   const std::string& contact) {
        sql("INSERT INTO EXPORT_FILE_INFO (form_group_name, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_NAME, SCHOOL_DISTRICT_NAME, CERTIFICATE, "
            "CONTACT, PHONE, FAX, EMAIL) VALUES ('" +
            group + "', 2004, 2, 98, 98765, " + std::to_string(school) +
            ", '', 'Larchmere Unified School District', " + certificate + ", '" + contact +
            "', '555-0100', '555-0101', 'pat@larchmere.example')");
    }
    QStringList printouts() const {
        return QDir(temp.filePath("Printouts")).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }
    // The index counts in file name order and must be within the list, so tests assert the number
    // of files first.
    QString printout(int index) const {
        return printtest::pdfText(QDir(temp.filePath("Printouts")).filePath(printouts().at(index)));
    }
};

TEST_F(CertificatePrint, EachCertificateEndsItsOwnPageWithTheSignersWording) {
    // The certificate number prints as eight hex digits: 255 becomes 000000FF and -1, as a 32-bit
    // value, FFFFFFFF. The row with a null certificate gets no page, which is why two pages come
    // from three rows.
    exportRow("ATT_SD", 0, "255", "Pat Quill");
    exportRow("ATT_SD", 0, "-1", "Lee Marsh");
    exportRow("ATT_SD", 0, "NULL", "Nobody");
    // The rows are still found by the county 98 passed in the call; this value changes just the
    // printed code, giving "07 98765".
    gp.CountyID = 7;  // printed as the two-digit county code
    ASSERT_TRUE(app::PrintCertificatePages(gp, 98, 98765, 0, "ATT_SD"));
    EXPECT_EQ(gp.FormGroupName, "ATT_SD");
    ASSERT_EQ(printouts().size(), 1);
    const QString text = printout(0);
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const char* part :
         {"County: Larchmere County", "Fiscal Year: FY 2004-05", "District: Larchmere Unified",
          "P-2", "CDS CODE 07 98765 000000FF", "FFFFFFFF", "CONTACT NAME Pat Quill",
          "E-Mail pat@larchmere.example", "on behalf of the local educational agency", "Rollwerk",
          "2004-4.05", "Page 1 of 2"})
        EXPECT_TRUE(text.contains(part)) << part << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Nobody"));
    // Seven zeros would be the padded school id 0. The certificate 000000FF has six in a row, so
    // it cannot set this off.
    EXPECT_FALSE(text.contains("0000000"));  // the school id shows for charter users only
    // Each certificate on a page of its own.
    EXPECT_LT(text.indexOf("Pat Quill"), text.indexOf("Page 1 of 2"));
    // The first page's footer stands between the two contacts, which shows that the second
    // certificate begins after the page break and not lower on the same page.
    EXPECT_LT(text.indexOf("Page 1 of 2"), text.indexOf("Lee Marsh"));
    EXPECT_TRUE(text.contains("Page 2 of 2"));
    EXPECT_FALSE(text.contains("of 3"));
}

TEST_F(CertificatePrint, TheCountyOfficeGetsItsWordingAndNoRowPrintsNothing) {
    app::globalParam().LogonUserGroup = 2;
    // Zero is a certificate like any other and prints as 00000000; only a null counts as having
    // none.
    exportRow("ATT_SD", 0, "0", "Pat Quill");
    // Neither call finds an export row: the first has no row for its form group, the second none
    // for its school. Both must return false and leave no file behind.
    EXPECT_FALSE(app::PrintCertificatePages(gp, 98, 98765, 0, "Tax"));
    EXPECT_FALSE(app::PrintCertificatePages(gp, 98, 98765, 1234567, "ATT_SD"));
    EXPECT_TRUE(printouts().isEmpty());
    // The group is stored as "ATT_SD", so this call also shows that the lookup ignores case.
    ASSERT_TRUE(app::PrintCertificatePages(gp, 98, 98765, 0, "att_sd"));
    const QString text = printout(0);
    EXPECT_TRUE(text.contains("00000000"));
    EXPECT_TRUE(text.contains("on behalf of the county office of education"));
}

TEST_F(CertificatePrint, TheLetterLogSaysPerLeaWhatCameOut) {
    // Form 21 (ATT_SD): certified for the district, failed for a school of it, certified but
    // never exported with a certificate row for a second school; form 29 has no status rows.
    auto status = [&](int32_t school, const std::string& numError) {
        // The dates run in the order the certification rule wants, changed 09:00, checked 09:30,
        // exported the next day, so the error count alone decides whether a row is certified.
        sql("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, NUM_RECORD, NUM_ERROR, LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE, "
            "LAST_EXPORT_DATE) VALUES (2004, 2, 98, 98765, " +
            std::to_string(school) + ", 21, 3, " + numError +
            ", '2005-01-10 09:00:00', '2005-01-10 09:30:00', '2005-01-11 08:00:00')");
    };
    // Rows already in the test database for this county would add outcomes of their own to the
    // log, so they go first.
    sql("DELETE FROM LEA_FORMS_STATUS WHERE COUNTY_ID = 98");
    status(0, "0");
    status(123456, "1");
    status(234567, "0");
    exportRow("ATT_SD", 0, "255", "Pat Quill");
    // Schools are given here as seven-digit text while the tables hold numbers: "0123456" has to
    // match 123456. "0000000" stands for the district itself, and the log then shows the district
    // code alone.
    const app::SelectionList leas{{"98765", "0000000", "", "", "98"},
                                  {"98765", "0123456", "", "", "98"},
                                  {"98765", "0234567", "", "", "98"}};
    const app::SelectionList screens{{"School District Attendance", "21", "ATT_SD"},
                                     {"Taxes", "29", "Tax"}};
    // The time is passed in so that the log's heading can be compared exactly.
    const std::string log = app::PrintCertificationLetters(
        gp, leas, screens, vb::Date::fromParts(2005, 1, 12, 14, 5, 9));
    ASSERT_EQ(printouts().size(), 1);
    // The page saved in place of a printer is named on its LEA's line; the refused pair names its
    // screen and the reason under the line the run has always written, and it and the pair
    // without a certificate are letters the run did not print.
    const std::string file =
        QDir::toNativeSeparators(QDir(temp.filePath("Printouts")).filePath(printouts().at(0)))
            .toStdString();
    const std::string letter = "\tLEA: 98765 - Certification Letter Generated: saved as " + file +
                               " (the print system cannot be reached)\r\n";
    // The Taxes heading has no LEA lines under it and adds nothing to the total: the 2 letters not
    // printed are those of schools 0123456 and 0234567.
    EXPECT_EQ(log,
              "Certification Printing.. Date and Time Jan-12-2005 14:05:09\r\n\r\n"
              "Certification Group: School District Attendance\r\n\r\n" +
                  letter +
                  "\tLEA: 98765-0123456 - Print Failed due to Error(s) in Certification Process\r\n"
                  "\t\tSchool District Attendance: its last edit check found 1 error(s)\r\n"
                  "\tLEA: 98765-0234567 - Certificate Not Found\r\n\r\n"
                  "Certification Group: Taxes\r\n\r\n\r\n\r\n"
                  "1 report(s) saved as PDF files in " +
                  QDir::toNativeSeparators(temp.filePath("Printouts")).toStdString() +
                  ".\r\nPrint Operation Ended: 2 report(s) not printed.");
}

// Checks the rule without a database. The status holds, in order, the record count, the error
// count and the times of the last edit check, last change, last export and last import. Data are
// ready when there are records, no errors, and change <= check <= export, with any import no later
// than the export. CertificationReady must agree with CertificationBlocker in each case: ready
// exactly when the reason is empty.
TEST(CertificationReadyRule, ExportedAfterACleanCheckAndAfterAnyImportOrSaysWhatIsMissing) {
    const vb::Variant N = vb::Variant::Null();
    auto at = [](int minute, int second = 0) {
        return vb::Variant(vb::Date::fromParts(2005, 1, 10, 9, minute, second));
    };
    const vb::Variant three = vb::Variant::Long(3), zero = vb::Variant::Long(0),
                      one = vb::Variant::Long(1);
    struct Case {
        const char* what;
        CertificationStatus s;
        const char* blocker;  // "" when ready
    };
    // Equal times pass, so a check in the same second as the change still counts. An import at
    // 09:02:00 passes with an export at 09:02:00, while one at 09:02:01 blocks. A null record
    // count is treated like zero, and a null import time means there is nothing to compare.
    const Case cases[] = {
        {"all equal", {three, zero, at(0), at(0), at(0), N}, ""},
        {"later each step", {three, zero, at(1), at(0), at(2), N}, ""},
        {"no rows", {zero, zero, at(1), at(0), at(2), N}, "it has no records"},
        {"an error", {three, one, at(1), at(0), at(2), N}, "its last edit check found 1 error(s)"},
        {"changed after the check", {three, zero, at(0), at(1), at(2), N},
         "it was changed after its last edit check"},
        {"checked after the export", {three, zero, at(2), at(0), at(1), N},
         "its certified data were exported before its last edit check"},
        {"never exported", {three, zero, at(1), at(0), N, N},
         "its certified data have not been exported"},
        {"never checked", {three, zero, N, at(0), at(2), N},
         "it has not been through the edit check"},
        {"no record count", {N, zero, at(1), at(0), at(2), N}, "it has no records"},
        {"imported at the export", {three, zero, at(1), at(0), at(2), at(2)}, ""},
        {"imported a second later", {three, zero, at(1), at(0), at(2), at(2, 1)},
         "data were imported after its last certified export"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::CertificationBlocker(c.s), c.blocker) << c.what;
        EXPECT_EQ(CertificationReady(c.s), std::string(c.blocker).empty()) << c.what;
    }
}

}  // namespace

namespace {

// Adds a joined text of all the files, so that a test can look for wording without knowing which
// LEA's page sorts first.
class BlankCertification : public CertificatePrint {
  protected:
    QString allPrintouts() const {
        QString all;
        for (int i = 0; i < printouts().size(); ++i) all += printout(i) + "\n";
        return all;
    }
};

TEST_F(BlankCertification, APagePerProgramAndLeaInTheLeasWording) {
    // Without its certificate wording the Taxes program prints no page and gets no heading in the
    // log, so two programs and three LEAs give 3 files, not 6.
    sql("DELETE FROM VEMO_FORM_GROUP_CERT WHERE FORM_GROUP = 'Tax'");
    app::globalParam().CountyName = "Larchmere County";
    app::globalParam().CountyID = 7;
    app::globalParam().PeriodText = "P-2";
    // The district code 1012 is one digit short: the page pads it to 01012, while the log keeps it
    // as given. The logon group stays a district's for the whole run, yet both signature wordings
    // must appear, so the wording follows each LEA.
    const app::SelectionList leas{{"61630", "0000000", "Alder Unified", ""},
                                  {"61630", "0123456", "Alder Unified", "Fern Charter"},
                                  {"1012", "0000000", "Alder County Office", ""}};
    const app::SelectionList screens{{"School District Attendance", "21"}, {"Taxes", "29"}};
    const std::string log = app::PrintBlankCertification(gp, leas, screens, false,
                                                         vb::Date::fromParts(2005, 3, 4, 8, 9, 10));
    ASSERT_EQ(printouts().size(), 3);
    // Each page saved in place of a printer is named after the LEAs' line (the paths as "#").
    const std::string saved = ": saved as # (the print system cannot be reached)\r\n";
    // The pattern stops at a space or carriage return, so it replaces the file paths and keeps the
    // reason after them. The folder in the closing line follows "files in" and is left for the
    // exact comparison.
    EXPECT_EQ(std::regex_replace(log, std::regex("saved as /[^\r ]*"), "saved as #"),
              "Reports Printing.. Date & Time: Mar-04-2005 08:09:10\r\n\r\n"
              "School District Attendance\r\n"
              "\tLEA: 61630\tLEA: 61630-0123456\tLEA: 1012\r\n\t- LEA: 61630" + saved +
                  "\t- LEA: 61630-0123456" + saved + "\t- LEA: 1012" + saved + "\r\n"
              "\r\n"
              "\r\n3 report(s) saved as PDF files in " +
                  QDir::toNativeSeparators(temp.filePath("Printouts")).toStdString() +
                  ".\r\n Print Operation Completed.");
    const QString text = allPrintouts();
    for (const char* part : {"County: Larchmere County", "District: Alder Unified : Fern Charter",
                             "CDS CODE 07 61630 0123456", "CDS CODE 07 01012", "CERTIFIED LEA LIST",
                             "CONTACT NAME", "on behalf of the county office of",
                             "on behalf of the local educational", "Fiscal Year: 2004-05"})
        EXPECT_TRUE(text.contains(part)) << part << "\n" << text.toStdString();
}

TEST_F(BlankCertification, WithoutLeaOnePagePerProgramWithoutIds) {
    app::globalParam().CountyName = "Larchmere County";
    // The list still carries a district, and the county name is set, so their absence from the
    // page and the log comes from the true flag and not from missing data.
    const app::SelectionList noLea{{"98765", "0", "", ""}};
    const std::string log =
        app::PrintBlankCertification(gp, noLea, {{"School District Attendance", "21"}}, true,
                                     vb::Date::fromParts(2005, 3, 4, 8, 9, 10));
    ASSERT_EQ(printouts().size(), 1);
    EXPECT_EQ(log,
              "Reports Printing.. Date & Time: Mar-04-2005 08:09:10\r\n\r\n"
              "School District Attendance\r\n"
              "\t- saved as " +
                  QDir::toNativeSeparators(QDir(temp.filePath("Printouts")).filePath(printouts().at(0)))
                      .toStdString() +
                  " (the print system cannot be reached)\r\n\r\n\r\n1 report(s) saved as PDF files in " +
                  QDir::toNativeSeparators(temp.filePath("Printouts")).toStdString() +
                  ".\r\n Print Operation Completed.");
    const QString text = printout(0);
    EXPECT_FALSE(text.contains("Larchmere")) << text.toStdString();
    EXPECT_FALSE(text.contains("98765"));
    // The label stays on the page, with nothing filled in, for completing by hand.
    EXPECT_TRUE(text.contains("District:"));
}

}  // namespace
