// The edit check's error-log report: the findings of a fabricated findings recordset (the
// validation component's twenty fields) under the heading of the screen checked, the school part
// and key fields by screen, and its installation as the edit check's presenter.

#include "PrintFixture.h"
#include "app/data/modValidationCalculation.h"
#include "app/print/PrintServices.h"
#include "app/print/rptErrorLog.h"
#include "validate/front/GeneralRoutines.h"

namespace printtest {
namespace {

// Feeds made-up findings to the edit check's report and checks what it prints and how it heads
// itself. findings() turns a list of these structs into the recordset the report reads. One test
// goes through app::ShowErrorLogReport to a PDF, one calls Init directly on a report for several
// screens, and one installs the print services and calls the presenter they register. In the tests
// that print, the answer to the preview is prepared before the report is shown.
struct Finding {
    const char* line;
    const char* column;
    const char* caption;
    const char* type;
    const char* message;
};

// The findings recordset as the validation component makes it.
ado::RecordsetPtr findings(const std::vector<Finding>& rows) {
    // The recordset comes from the validation component's own function, so a field renamed there
    // makes these tests fail instead of passing on a private copy of the structure.
    ado::RecordsetPtr rs = validate::CreateErrorRecordset();
    for (const Finding& f : rows) {
        rs->AddNew();
        rs->setValue("FiscalYear", vb::Variant::Long(2004));
        rs->setValue("School_ID", vb::Variant::Long(0));
        rs->setValue("Table_Name", vb::Variant("ATT_SD"));
        // The text works as a marker: it belongs to a key field hidden for ATT_SD, and the first
        // test checks that it does not reach the page.
        rs->setValue("Where_Clause", vb::Variant("Where 1"));
        rs->setValue("Line_Name", vb::Variant(f.line));
        rs->setValue("Line_Name2", vb::Variant(f.line));
        rs->setValue("Column_No", vb::Variant(f.column));
        rs->setValue("Caption", vb::Variant(f.caption));
        rs->setValue("Error_Type", vb::Variant(f.type));
        rs->setValue("Error_Msg", vb::Variant(f.message));
        rs->Update();
    }
    // Adding rows leaves the last one current, so the report would start there. In ADO this move
    // fails on an empty recordset; both callers pass at least one finding.
    rs->MoveFirst();
    return rs;
}

using ErrorLogReport = PrintTest;

TEST_F(ErrorLogReport, EachFindingPrintsItsLineCaptionMessageAndType) {
    // The returned path is where the PDF will be. It can be read once the report has been shown
    // and the preview answered.
    const QString pdf = answerPreviewWithPdf();
    app::ShowErrorLogReport(
        findings({{"A-1", "A", "Kindergarten", "E", "The value must not be negative"},
                  {"B-6", "B", "ADA Totals", "W", "The total differs from the sum of its lines"}}),
        gp);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const QString text = pdfText(pdf);
    // Each finding is matched as one string, so its line, field, caption, type and message must
    // stand on one line in the order of the column headings.
    for (const char* expected :
         {"Edit Check Report", "School District Average Daily Attendance",
          "County: Larchmere County Fiscal Year: 2004-05",
          "District: Larchmere Unified School District P-2", "CDS CODE 98 98765",
          "Line No Field Caption Type Message",
          "A-1 A Kindergarten E The value must not be negative",
          "B-6 B ADA Totals W The total differs from the sum of its lines",
          "Note: 1. Error ( Type E ) message(s) will stop you from Exporting data.",
          "2004-4.05 Page 1 of 1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
    // The key fields stay hidden for this screen.
    EXPECT_FALSE(text.contains("Where 1")) << text.toStdString();
}

// The school part has three outcomes: a number padded to seven digits (123 gives 0000123), shown
// but empty, or hidden. BRL_SD_NSES_ADA has school 123 and still shows an empty part without the
// school's name, so the screen decides and not just the id.
TEST_F(ErrorLogReport, InitHeadsTheReportByScreen) {
    struct Case {
        const char* formname;
        int32_t formNo;
        int32_t schoolId;
        const char* schoolPart;  // nullptr: hidden
        const char* districtLine;
        std::vector<const char*> keyFields;  // shown
    };
    const std::vector<Case> cases = {
        {"ATT_SD", 21, 0, "", "District: Larchmere Unified School District", {}},
        {"ATT_CS_RL",
         60,
         123,
         "0000123",
         "District: Larchmere Unified School District :  Juniper Charter",
         {}},
        {"BRL_SD_NSES_ADA", 100, 123, "", "District: Larchmere Unified School District", {"Text9"}},
        {"SciCs", 95, 123, nullptr, "District: Larchmere Unified School District", {"Text8"}},
        {"ATT_SD_BS",
         89,
         123,
         "0000123",
         "District: Larchmere Unified School District :  Juniper Charter",
         {}},
        {"GATE",
         45,
         123,
         "0000123",
         "District: Larchmere Unified School District :  Juniper Charter",
         {"Text9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formname);
        // A new report for each case keeps controls shown or hidden by one screen from carrying
        // over to the next.
        auto r = report::New<app::rptErrorLog>();
        r->GParam = gp;
        // The case's values replace those taken from gp, and all must be in place before Init,
        // which heads the report from them.
        r->GParam.formname = c.formname;
        r->GParam.FormNo = c.formNo;
        r->GParam.SchoolId = c.schoolId;
        r->GParam.SchoolName = "Juniper Charter";
        r->Init();
        report::Section& header = r->Sections("Section2");
        EXPECT_EQ(header.Controls("lblSchoolID").Visible(), c.schoolPart != nullptr);
        if (c.schoolPart) {
            EXPECT_EQ(header.Controls("lblSchoolID").Caption(), c.schoolPart);
        }
        EXPECT_EQ(header.Controls("lblDistrictName").Caption(), c.districtLine);
        for (const char* key : {"Text6", "Text7", "Text8", "Text9"}) {
            // The names are compared as std::string because comparing two const char* would
            // compare addresses, not text.
            const bool shown = std::find_if(c.keyFields.begin(), c.keyFields.end(), [&](auto k) {
                                   return std::string(k) == key;
                               }) != c.keyFields.end();
            EXPECT_EQ(r->Sections("Section1").Controls(key).Visible(), shown) << key;
        }
        // The width is the same for each screen: 740 x 15 = 11,100.
        EXPECT_EQ(r->Width(), 740 * 15);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ErrorLogReport, TheFooterNamesTheModeAndTheEditCheckShowsTheReport) {
    // The mode and its caption are set before the report is shown, since the footer checked at the
    // end takes its text from them.
    app::globalParam().ForecastingMode = true;
    app::appState().gstrModeCaption = "Forecasting Mode 2005 - 06";
    app::InstallPrintServices();
    const QString pdf = answerPreviewWithPdf();
    // What the edit check calls with its findings.
    app::ErrorLogReportPresenter installed = app::setErrorLogReportPresenter({});
    // Setting an empty presenter hands back the one installed before. If nothing was installed the
    // test stops here, before the call below.
    ASSERT_TRUE(installed);
    installed(findings({{"A-1", "A", "Kindergarten", "E", "Negative"}}), gp);
    EXPECT_TRUE(pdfText(pdf).contains("Rollwerk - Forecasting Mode 2005 - 06"));
}

}  // namespace
}  // namespace printtest
