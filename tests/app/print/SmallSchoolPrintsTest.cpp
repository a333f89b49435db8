// The small-school summaries and the county-program print against the PDF sink.

#include "PrintFixture.h"

#include "app/print/PrintServices.h"
#include "app/print/SmallSchoolPrints.h"

namespace {

// Checks prints by reading back what they leave behind: message boxes, the run log, or the text of
// a PDF. Each test inserts rows for district 98765, fiscal year 2004, period 2, sets the shared
// print state or global parameters, then calls the print. The caller decides the outcome: "FORM"
// previews, "MAIN" writes to the run log. Answers for boxes and previews are queued before the
// call that uses them, and database errors are checked once at the end.
class SmallSchoolPrints : public printtest::PrintTest {
  protected:
    // Adds one school's row with 2 teachers and an ADA of 12.5. The ADA column has a different
    // name in each table, so table and column are both spliced into the statement.
    void smallSchool(const std::string& table, int32_t school, const char* ada) {
        sql("INSERT INTO " + table + " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, NumberOfTeacher, " + ada + ") VALUES (2004, 2, 98, 98765, " +
            std::to_string(school) + ", 2, 12.5)");
    }
};

// Every case has its own table, so the no-rows half still finds nothing in the later cases
// although all share one database.
TEST_F(SmallSchoolPrints, EachPrintPreviewsLogsOrSaysItHasNoRows) {
    struct Case {
        const char* name;
        void (*print)(int32_t);
        // A std::string, so that the form number below is picked by comparing text, not pointers.
        std::string table;
        const char* ada;
        const char* title;
        // False where a screen's print without rows stays silent.
        bool tellsNoRows;
    };
    const Case cases[] = {
        {"elementary", &app::PrintNsesReport, "BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8",
         "Report of Necessary Small Elementary School", true},
        {"high school", &app::PrintNshsReport, "BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12",
         "Report of Necessary Small High School", true},
        {"continuation", &app::PrintNschsReport, "BRL_SD_NSCHS_ADA", "HIGH_ADA",
         "Report of New Necessary Small Continuation High School", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& state = app::printState();
        // No rows: a screen's print says so (or nothing), a run logs it.
        state.PrintCaller = "FORM";
        if (c.tellsNoRows) presenter.answerMsgBox(forms::vbOK);
        // Messages pile up over the cases, so only the growth is compared.
        const size_t shown = presenter.messages().size();
        c.print(98765);
        EXPECT_EQ(presenter.messages().size(), shown + (c.tellsNoRows ? 1 : 0));
        if (c.tellsNoRows) {
            EXPECT_EQ(presenter.messages().back(), "No records to print");
        }
        state.PrintCaller = "MAIN";
        // The log is compared whole below, so text from an earlier run must be gone.
        state.PrintRunLog.clear();
        c.print(98765);
        EXPECT_EQ(state.PrintRunLog, "\t-  No Records to Print\r\n");

        // Two schools: the preview shows both under the county group; the run counts schools.
        smallSchool(c.table, 9802004, c.ada);
        smallSchool(c.table, 9802005, c.ada);
        // The status row is filed under school 0, not under either school, with a form number of
        // its own per table: 111, 112 or 110. Certificate 6699 is expected below in hexadecimal,
        // padded to eight digits: 00001A2B.
        sql("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER) SELECT 2004, 2, 98, 98765, 0, " +
            std::string(c.table == "BRL_SD_NSES_ADA" ? "111" : c.table == "BRL_SD_NSHS_ADA" ? "112" : "110") +
            ", 6699");
        // The no-rows half left the caller at "MAIN".
        state.PrintCaller = "FORM";
        // Must come before the print, which opens the preview this answers.
        const QString pdf = answerPreviewWithPdf(QString::fromLatin1(c.name) + ".pdf");
        c.print(98765);
        const QString text = printtest::pdfText(pdf);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains("Certificate Number: 00001A2B")) << text.toStdString();
        EXPECT_TRUE(text.contains("Larchmere Valley High School")) << text.toStdString();
        // Two schools at 12.5 each.
        EXPECT_TRUE(text.contains("25.00")) << "the group's ADA total";
        state.PrintCaller = "MAIN";
        state.PrintRunLog.clear();
        c.print(98765);
        // Matches only up to "saved as ", since what follows varies with the run.
        EXPECT_TRUE(QString::fromStdString(state.PrintRunLog)
                        .contains("-  Number of Record(s) Saved as PDF = 2: saved as "))
            << state.PrintRunLog;
    }
    // GoogleTest evaluates the streamed part only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Prints one school twice, first without tracks and then with two, so the tracks are the only
// difference between the two PDFs.
TEST_F(SmallSchoolPrints, CountyProgramShowsItsZeroLabelsOnlyWithoutTracks) {
    // The county-program table lacks some of the columns its print groups by; the test adds them.
    for (const char* c : {"GradesK4IntensiveReadingHigh", "ApprenticeHoursPursuantHigh",
                          "ApprenticeHoursPursuantElementary", "ELEM_SUPPL_INS_HR_TOT",
                          "HIGH_SUPPL_INS_HR_TOT", "Dater", "OptionDay"}) {
        // SQLite refuses to add a column that exists, so each is counted first; the count comes
        // back as text.
        const auto present = rows("SELECT COUNT(*) FROM pragma_table_info('SciCs') WHERE name = '" +
                                  std::string(c) + "'");
        if (present.at(0).at(0) == "0") sql("ALTER TABLE SciCs ADD COLUMN " + std::string(c) + " DOUBLE");
    }
    // The print's arguments give only the district and the caller; the school is taken from these
    // shared parameters.
    app::clsGlobalParam& g = app::globalParam();
    g.SchoolId = 9801001;
    g.SchoolName = "Sycamore Ridge Charter Academy";
    g.FormNo = 55;
    sql("INSERT INTO SciCs (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "CountySchoolTuitionFundElementary) VALUES (2004, 2, 98, 98765, 9801001, 3.5)");
    sql("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FORM_NO) VALUES (2004, 2, 98, 98765, 9801001, 55)");
    QString pdf = answerPreviewWithPdf("single.pdf");
    // The caller is an argument here, where the summaries take it from the print state.
    app::PrintSciCsReport(98765, "FORM");
    QString text = printtest::pdfText(pdf);
    EXPECT_TRUE(text.contains("0.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("District: Larchmere Unified School District - Sycamore Ridge"))
        << text.toStdString();

    // Track numbers 1 and 2 are expected as letters, A and B.
    sql("INSERT INTO ScicsTrack (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "TrackNumber, CtySchlTutFund) VALUES (2004, 2, 98, 98765, 9801001, 1, 1.25), "
        "(2004, 2, 98, 98765, 9801001, 2, 2.25)");
    pdf = answerPreviewWithPdf("tracks.pdf");
    app::PrintSciCsReport(98765, "FORM");
    text = printtest::pdfText(pdf);
    EXPECT_TRUE(text.contains("Track A") && text.contains("Track B")) << text.toStdString();
    // The tracks' amounts, 1.25 and 2.25, cannot themselves produce this text.
    EXPECT_FALSE(text.contains("0.00")) << text.toStdString();

    auto& state = app::printState();
    state.PrintRunLog.clear();
    // The district still has rows for 9801001, so an empty result shows that the print selects by
    // school.
    g.SchoolId = 9801002;  // no row of its own
    app::PrintSciCsReport(98765, "MAIN");
    EXPECT_EQ(state.PrintRunLog, "\t-  No Records to Print\r\n");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace

namespace {

TEST_F(SmallSchoolPrints, CountyProgramPrintsTheSchoolsOwnLinesAboveItsTracks) {
    app::clsGlobalParam& g = app::globalParam();
    g.SchoolId = 9801001;
    g.SchoolName = "Sycamore Ridge Charter Academy";
    g.FormNo = 55;
    sql("INSERT INTO SciCs (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "CountySchoolTuitionFundElementary, CountySchoolTuitionFundHigh, ROCPHigh, "
        "ClassADAIncludedAdultsHigh, GradesKto12CoreInstructionElementary, HIGH_SUPPL_INS_HR_TOT, "
        "Th8hourADAHigh, Dater, OptionDay) VALUES (2004, 2, 98, 98765, 9801001, 21.75, 3.5, 4.5, "
        "1.25, 120, 2400, 35, '09/01/2004', 0)");
    // One track is enough to give the school's lines something to stand above.
    sql("INSERT INTO ScicsTrack (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "TrackNumber, CtySchlTutFund) VALUES (2004, 2, 98, 98765, 9801001, 1, 1.25)");
    sql("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, FORM_NO) VALUES (2004, 2, 98, 98765, 9801001, 55)");
    const QString pdf = answerPreviewWithPdf("school.pdf");
    app::PrintSciCsReport(98765, "FORM");
    const QString text = printtest::pdfText(pdf);
    // Each entry is a label and its values as one run of text, so order counts: A-1 needs the
    // elementary 21.75 before the high school 3.50. Formatting counts too: 3.5 becomes 3.50 and
    // 2400 becomes 2,400.
    for (const char* line :
         {"Did the charter school cease operation during the current fiscal year? No",
          "Is this Charter School in its First Year of Operation? Yes",
          "Enter Date (month, day, year) that instruction commenced 09/01/2004",
          "A-1 County School Tuition Fund 21.75 3.50", "A-34 Pupil Hours for 8th hour 35",
          "B-1 Regional Occupational Centers/Programs (Use divisors 85/135/175) 4.50",
          "B-12 Classroom-based ADA Included in line B-11 1.25",
          "C-1 Grades K - 12 Core Instruction 120", "C-8 Total Supplemental Instructional Hours 2,400"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    // The school's lines come once, before its tracks.
    EXPECT_EQ(text.count("A-1 County School Tuition Fund"), 1);
    EXPECT_LT(text.indexOf("C-9"), text.indexOf("Track A"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A necessary small school screen's Print previews its district's summary of those schools,
// whichever school the screen shows: the screen's record is the district's.
TEST_F(SmallSchoolPrints, ASmallSchoolScreensPrintPreviewsItsDistrictsSummary) {
    // This test goes through the screen's print path instead of calling the summaries directly, so
    // the services are installed first.
    app::InstallPrintServices();
    struct Case {
        const char* table;
        const char* ada;
        const char* title;
    };
    const Case cases[] = {
        {"BRL_SD_NSES_ADA", "ELEM_ADA_GRADEK8", "Report of Necessary Small Elementary School"},
        {"BRL_SD_NSHS_ADA", "HIGH_ADA_GRADE9TO12", "Report of Necessary Small High School"},
        {"BRL_SD_NSCHS_ADA", "HIGH_ADA",
         "Report of New Necessary Small Continuation High School"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        smallSchool(c.table, 9802004, c.ada);
        // The screen is identified by its table's name, here and in the call below.
        gp.formname = c.table;
        const QString pdf = answerPreviewWithPdf(QString::fromLatin1(c.table) + ".pdf");
        app::printScreenReport(gp, c.table, false);
        EXPECT_TRUE(printtest::pdfText(pdf).contains(QString::fromLatin1(c.title)));
        // Nothing left in the queue means the preview really opened and took its answer.
        EXPECT_EQ(presenter.pending(), 0u);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
