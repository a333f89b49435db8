// The necessary small school summaries and the charter county-program attendance print.

#include "app/print/SmallSchoolPrints.h"

#include <array>

#include "ado/Connection.h"
#include "app/data/AppState.h"
#include "app/data/RecordKey.h"
#include "app/data/WindowUtilities.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/print/DataReports.h"
#include "app/print/EntryPrint.h"
#include "app/print/PrintState.h"
#include "app/shell/Main.h"
#include "forms/Presenter.h"
#include "report/DataReport.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {

namespace {

// Prints the three small-school summaries and the charter county-program report from grouped
// recordsets. The summaries share printSummary, steered by a table entry, while PrintSciCsReport
// follows the same path with its own query and labels. Each print opens its data, binds it to a
// report, fills the heading from the program-wide record and the status row, and hands over to
// output, which previews or prints. The summaries take their mode from printState().PrintCaller,
// the county-program print from its argument. The district is passed in, but county, year, period
// and school come from the record, so that has to be set first.
constexpr const char* kModule = "modATT";
const std::string kCrLf = "\r\n";
// Ends the log line that the run has begun with the LEA, so it carries the line break itself.
const std::string kNoRecordsLine = "\t- " + std::string(" No Records to Print") + "\r\n";

// What the three summary prints do differently.
struct SummaryPrint {
    const char* procedure;
    // The base name: "_Summary" is added to it for both the report's query and the count, while
    // the period condition uses the bare name.
    const char* table;
    // Used to find the status row, so a summary shows its own form's certificate whatever form
    // number the record holds.
    int32_t formNo;
    const char* title;
    // Has to be a name that makeReport tests for.
    const char* report;
    // A screen's print without rows says "No records to print".
    bool tellsNoRows;
    // Without rows the wait window is closed first.
    bool closesWait;
};

// The public functions pick their entries by position, so the order must not change without them.
constexpr std::array<SummaryPrint, 3> kSummaries = {{
    {"PrintNsesReport", "BRL_SD_NSES_ADA", 111, "Report of Necessary Small Elementary School",
     "rptBRL_SD_NSES_ADASUMMARY_11", true, false},
    {"PrintNshsReport", "BRL_SD_NSHS_ADA", 112, "Report of Necessary Small High School",
     "rptBRL_SD_NSHS_ADASUMMARY_11", true, true},
    {"PrintNschsReport", "BRL_SD_NSCHS_ADA", 110,
     "Report of New Necessary Small Continuation High School", "rptBRL_SD_NSCHS_ADASUMMARY_11",
     false, false},
}};

std::string digits(int32_t v) {
    return std::to_string(v);
}

// A name that is not tested falls through to the county-program report, so a new summary needs a
// line of its own here.
std::unique_ptr<report::DataReport> makeReport(const std::string& name) {
    if (name == "rptBRL_SD_NSES_ADASUMMARY_11") return report::New<rptBRL_SD_NSES_ADASUMMARY_11>();
    if (name == "rptBRL_SD_NSHS_ADASUMMARY_11") return report::New<rptBRL_SD_NSHS_ADASUMMARY_11>();
    if (name == "rptBRL_SD_NSCHS_ADASUMMARY_11")
        return report::New<rptBRL_SD_NSCHS_ADASUMMARY_11>();
    return report::New<rptSciCsTrack>();
}

// A grouped recordset on a connection of its own, which the recordset outlives.
ado::RecordsetPtr openShaped(const std::string& command) {
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=MSDATASHAPE; Data Provider=Microsoft.JET.OLEDB.4.0;Data Source=" +
               globalParam().MDBFile());
    auto rs = std::make_shared<ado::Recordset>();
    // Set before Open, because only a client-side cursor keeps its rows once the connection is
    // taken away.
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(command, conn);
    // Detached before the connection closes: in ADO, closing a connection also closes the
    // recordsets that are still attached to it.
    rs->setActiveConnection(nullptr);
    conn->Close();
    return rs;
}

// A recordset that was never opened counts as empty, so callers need no null test of their own.
bool hasRow(const ado::RecordsetPtr& rs) {
    return rs && rs->RecordCount() > 0;
}

// Read from the shared state at each call, so PrintCaller has to stay unchanged until the print is
// over.
bool formMode() {
    return printState().PrintCaller == "FORM";
}

// The footer's product line, with the certificate label hidden in a special mode.
void setModeLines(report::DataReport& r, int32_t reportYear) {
    setLabel(r, "Sec45", "lblVersion", VersionCaption(reportYear));
    if (InSpecialMode()) setLabelVisible(r, "Section1", "lblCertKey", false);
    setLabel(r, "Sec45", "label4", TitleLine());
}

std::string windowCaption(const clsGlobalParam& g, const std::string& fiscalYear) {
    return g.FormDisplayName + " \\ " + fiscalYear + " \\ " + g.PeriodText + " \\ County: " +
           g.CountyName + " \\ District: " + g.DistrictName;
}

// The status row's ids into the page header; a school adds " - " (and, on the county-program
// report, its name) after the district.
void setStatusLabels(report::DataReport& r, const ado::RecordsetPtr& status,
                     const std::string& district, const std::string& schoolName) {
    // Set first, so the district is shown even when the LEA has no status row and the function
    // leaves on the next line.
    setLabel(r, "Section1", "lblDistrictName", district);
    if (!hasRow(status)) return;
    setLabel(r, "Section1", "lblCountyID", vb::Format(status->Value("COUNTY_ID"), "00"));
    setLabel(r, "Section1", "lblDistrictID", vb::TextOf(status->Value("SCHOOL_DISTRICT_ID")));
    const vb::Variant school = status->Value("SCHOOL_ID");
    // Null is tested before the conversion. School 0 stands for the district itself, so the school
    // label is emptied and the name set above remains.
    if (school.isNull() || vb::CLng(school) == 0) {
        setLabel(r, "Section1", "lblSchoolID", "");
        return;
    }
    // School 1234 appears as "0001234".
    setLabel(r, "Section1", "lblSchoolID", vb::Format(school, "0000000"));
    setLabel(r, "Section1", "lblDistrictName", district + " - " + schoolName);
}

// Previews (screen's print) or prints and logs the count (report run).
void output(report::DataReport& r, const Statement& countQuery, bool preview) {
    r.setOrientation(report::rptOrientPortrait);
    if (preview) {
        // The modal window holds the caller here, so its Unload afterwards does not close a report
        // that is still being read.
        r.Show(forms::vbModal);
        return;
    }
    Time_Process();
    const report::PrintOutcome job = PrintAndWait(r);
    // The count needs a query of its own: the report's recordset is grouped, so its row count is
    // the number of groups and not of records. If the query gives nothing, 0 is logged.
    ado::RecordsetPtr counted = OpenRows(countQuery);
    printState().PrintRunLog +=
        JobLines(job, "\t-  Number of Record(s) Printed = " +
                          std::to_string(hasRow(counted) ? counted->RecordCount() : 0));
}

// The first two steps, opening the rows and binding the report, end the print when they fail. The
// later ones only fill in labels, so their result is not tested and the print goes on.
void printSummary(const SummaryPrint& p, int32_t districtId) {
    vb::Procedure proc(kModule, p.procedure);
    const clsGlobalParam& g = globalParam();
    const std::string fiscalYear = FiscalYearCaption(g.FiscalYearText);
    const std::string district = "District: " + g.DistrictName;
    const std::string table = p.table;
    ado::RecordsetPtr rs;
    if (!proc.step([&] {
            // SHAPE makes one parent row per county id, county name and district type, with the
            // schools below it as Command1 in school_id order. The conditions are written into the
            // text as numbers. For form 111 the source is `BRL_SD_NSES_ADA_Summary` and the period
            // is tested on BRL_SD_NSES_ADA.
            rs = openShaped(" SHAPE {SELECT * FROM `" + table + "_Summary` where " +
                            "qvn_leas.county_id = " + digits(g.CountyID) +
                            "  and qvn_leas.school_district_id = " + digits(districtId) +
                            " and qvn_leas.fiscal_year = " + digits(g.ReportYear) + " and " +
                            table + ".period_id = " + digits(g.ReportPeriod) +
                            " order by school_id}   AS Command1 COMPUTE Command1 BY "
                            "'COUNTY_ID','county_name','DISTRICT_TYPE'");
        })) {
        return;
    }
    if (!hasRow(rs)) {
        // Closed before the message box below can open.
        if (p.closesWait) ShowWaitMsg("");
        // A run always logs the missing rows. From a screen the entry decides, and the
        // continuation high school summary ends without a word.
        if (!formMode()) {
            printState().PrintRunLog += kNoRecordsLine;
        } else if (p.tellsNoRows) {
            forms::MsgBox(QStringLiteral("No records to print"), forms::vbInformation,
                          QString::fromLatin1(kAppTitle));
        }
        return;
    }
    std::unique_ptr<report::DataReport> r;
    if (!proc.step([&] {
            r = makeReport(p.report);
            rs->MoveFirst();
            r->setDataSource(rs);
        })) {
        return;
    }
    ado::RecordsetPtr status;
    proc.step([&] {
        status = OpenRows(
            RecordKey::of(g, key::Record).form(p.formNo).where("select * from LEA_FORMS_STATUS"));
        SetCertificateLabel(*r, status);
    });
    proc.step([&] {
        setLabel(*r, "Section1", "lblFormName", p.title);
        setLabel(*r, "Section1", "LBLFISCALYEAR", fiscalYear);
        setLabel(*r, "Section1", "LBLPERIOD", g.PeriodText);
        setModeLines(*r, g.ReportYear);
        r->setCaption(QString::fromStdString(windowCaption(g, fiscalYear)));
        NameJobs(*r, PrintJobName(p.title, g));
        // Back to the first group, as the county labels below are read from the current row.
        rs->MoveFirst();
        setLabel(*r, "Section1", "label1",
                 vb::Format(rs->Value("county_id"), "00") + "  " +
                     vb::TextOf(rs->Value("county_name")));
        setLabel(*r, "Section1", "lblCountyName", "County: " + vb::TextOf(rs->Value("county_name")));
        // The summaries cover a district and have no school name to give.
        setStatusLabels(*r, status, district, "");
    });
    proc.step([&] {
        // The key leaves out the school, so the logged count covers all rows of the district for
        // the year and period.
        output(*r, RecordKey::of(g, key::Year | key::Period | key::County | key::District)
                       .where("select * from " + table + "_Summary"),
               formMode());
    });
    r->Unload();
}

// The columns that the grouped query puts on its parent row. In a COMPUTE ... BY shape the parent
// has just the fields named here, so a value used outside the track lines has to be listed;
// PrintSciCsReport reads Dater that way. Rows that differ in any listed column form separate
// groups, so a column that varies by track would split the report.
const char* const kSciCsParentFields[] = {
    "scics.COUNTY_ID", "scics.school_id", "CountySchoolTuitionFundElementary",
    "CountySchoolTuitionFundHigh", "JuvenileHallsHomesCampsElementary",
    "JuvenileHallsHomesCampsHigh", "CountyGroupHomeInstitutionPupilsElementary",
    "CountyGroupHomeInstitutionPupilsHigh", "CommunitySchoolsPupilsElementary1",
    "CommunitySchoolsPupilsHigh1", "CommunitySchoolsPupilsElementary2", "ROCPElementary",
    "ROCPHigh", "CommunitySchoolsPupilsHigh2", "CommunitySchoolsPupilsElementary3",
    "CommunitySchoolsPupilsHigh3", "OpportunitySchoolsElementary", "OpportunitySchoolsHigh",
    "SpecializedSchoolsElementary", "SpecializedSchoolsHigh", "TechAGNationalResourceElementary",
    "TechAGNationalResourceHigh", "AdultsCorrectionalFacilitiesElementary",
    "AdultsCorrectionalFacilitiesHigh", "HandicappedAdultsElementary", "HandicappedAdultsHigh",
    "AdultsElementary", "MandatoryExpelledPupilsElementary", "MandatoryExpelledPupilsHigh",
    "AllOtherPupilsElementary", "AllOtherPupilsHigh", "Th5hourADAElementary1",
    "Th5hourADAHigh1", "Th6hourADAElementary1", "Th6hourADAHigh1", "Th5hourADAElementary2",
    "Th5hourADAHigh2", "Th6hourADAElementary2", "AdultsHigh", "ADAStudentsOrvSafeElementary",
    "ADAStudentsOrvSafeHigh", "Th6hourADAHigh2", "Th7hourADAElementary", "Th7hourADAHigh",
    "Th8hourADAElementary", "Th8hourADAHigh", "ADAIncludedROCPElementary", "ADAIncludedROCPHigh",
    "ADAIncludedAdultsElementary", "ADAIncludedAdultsHigh", "GradesK4IntensiveReadingElementary",
    "GradesK4IntensiveReadingHigh", "GradesKto12CoreInstructionElementary",
    "GradesKto12CoreInstructionHigh", "Grades712RemedialInstructionElementary",
    "Grades712RemedialInstructionHigh", "ApprenticeHoursPursuantHigh",
    "ApprenticeHoursPursuantElementary", "ClassCountySchoolTuitionFundElementary",
    "ClassCountySchoolTuitionFundHigh", "ClassJuvenileHallsHomesCampsElementary",
    "ClassJuvenileHallsHomesCampsHigh", "ClassCountyGroupHomeInstitutionPupilsElementary",
    "ClassCountyGroupHomeInstitutionPupilsHigh", "ClassCommunitySchoolsPupilsElementary1",
    "ClassCommunitySchoolsPupilsHigh1", "ClassCommunitySchoolsPupilsElementary2",
    "ClassCommunitySchoolsPupilsHigh2", "ClassCommunitySchoolsPupilsElementary3",
    "ClassCommunitySchoolsPupilsHigh3", "ClassOpportunitySchoolsElementary",
    "ClassOpportunitySchoolsHigh", "ClassSpecializedSchoolsElementary",
    "ClassSpecializedSchoolsHigh", "ClassTechAGNationalResourceElementary",
    "ClassTechAGNationalResourceHigh", "ClassADAStudentsOrvSafeElementary",
    "ClassADAStudentsOrvSafeHigh", "ClassMandatoryExpelledPupilsElementary",
    "ClassMandatoryExpelledPupilsHigh", "ClassAllOtherPupilsElementary",
    "ClassAllOtherPupilsHigh", "ClassTh5hourADAElementary1", "ClassTh5hourADAHigh1",
    "ClassTh6hourADAElementary1", "ClassTh6hourADAHigh1", "ClassTh5hourADAElementary2",
    "ClassTh5hourADAHigh2", "ClassTh6hourADAElementary2", "ClassTh6hourADAHigh2",
    "ClassROCPElementary", "ClassROCPHigh", "ClassAdultsCorrectionalFacilitiesElementary",
    "ClassAdultsCorrectionalFacilitiesHigh", "ClassHandicappedAdultsElementary",
    "ClassHandicappedAdultsHigh", "ClassAdultsElementary", "ClassAdultsHigh",
    "ClassADAIncludedROCPElementary", "ClassADAIncludedROCPHigh",
    "ClassADAIncludedAdultsElementary", "ClassADAIncludedAdultsHigh", "ELEM_SUMMERSCHL_RET_7TO9",
    "HIGH_SUMMERSCHL_RET_7TO9", "ELEM_SUMMERSCHL_RET_2TO6", "ELEM_SUMMERSCHL_PLOM_2TO6",
    "ELEM_SUMMERSCHL_7TO8_INT_PGM", "ELEM_SUPPL_INS_HR_TOT", "HIGH_SUPPL_INS_HR_TOT", "Dater",
    "OptionDay", "scics.CERT_KEY"};

}  // namespace

// The run calls this for form 111.
void PrintNsesReport(int32_t districtId) {
    printSummary(kSummaries[0], districtId);
}

// The run calls this for form 112.
void PrintNshsReport(int32_t districtId) {
    printSummary(kSummaries[1], districtId);
}

// The run calls this for form 110.
void PrintNschsReport(int32_t districtId) {
    printSummary(kSummaries[2], districtId);
}

// Puts each name in quotes with commas between: 'scics.COUNTY_ID','scics.school_id' and so on. The
// comma is added before every name but the first, so none is left at the end, where the SHAPE
// command would not accept it.
std::string BuildSciCsShapeFields() {
    std::string fields;
    for (const char* f : kSciCsParentFields) {
        if (!fields.empty()) fields += ",";
        fields += "'" + std::string(f) + "'";
    }
    return fields + " ";
}

void PrintSciCsReport(int32_t districtId, const std::string& printMode) {
    vb::Procedure proc(kModule, "PrintSciCsReport");
    const clsGlobalParam& g = globalParam();
    // Any mode other than "FORM" prints and logs; the run passes "MAIN".
    const bool preview = printMode == "FORM";
    const std::string fiscalYear = FiscalYearCaption(g.FiscalYearText);
    const std::string district = "District: " + g.DistrictName;
    ado::RecordsetPtr rs;
    if (!proc.step([&] {
            rs = openShaped(" SHAPE {SELECT * FROM `ScicsIncludeTrack` where scics.school_id = " +
                            digits(g.SchoolId) + " and scics.school_district_id = " +
                            digits(districtId) + "  and scics.county_id = " + digits(g.CountyID) +
                            "  and scics.fiscal_year = " + digits(g.ReportYear) +
                            " and SCICS.period_id = " + digits(g.ReportPeriod) +
                            " order by TrackNumber}   AS Command1 COMPUTE Command1 BY " +
                            BuildSciCsShapeFields());
        })) {
        return;
    }
    // A preview goes on without rows and opens an empty report, which is why the steps below test
    // for a row before they move or read.
    if (!hasRow(rs) && !preview) {
        printState().PrintRunLog += kNoRecordsLine;
        return;
    }
    std::unique_ptr<report::DataReport> r;
    if (!proc.step([&] {
            r = makeReport("rptSciCsTrack");
            if (hasRow(rs)) rs->MoveFirst();
            r->setDataSource(rs);
        })) {
        return;
    }
    ado::RecordsetPtr status;
    proc.step([&] {
        // The form number is fixed, so the status is found even when the record holds another
        // form.
        status = OpenRows(RecordKey::of(g, key::Record).form(55).where(
            "select * from LEA_FORMS_STATUS"));
        SetCertificateLabel(*r, status);
    });
    proc.step([&] {
        // A school without tracks shows the "0.00" labels on its one row of empty tracks.
        const bool tracks = paramquery::hasRows(
            OpenRows(RecordKey::of(g, key::Record).where("select * from ScicsTrack")));
        // The labels lblScics1 to lblScics46 are switched together, and are set in both cases, so
        // the result does not depend on how the report was designed.
        for (int i = 1; i <= 46; ++i) {
            const std::string name = "lblScics" + std::to_string(i);
            setLabelVisible(*r, "Section3", name.c_str(), !tracks);
        }
    });
    proc.step([&] {
        // The first-year answer of the screen follows from its date: a date means Yes.
        std::string firstYear;
        // Three outcomes: "Yes" with a date, "No" with a row but no date, and an empty answer when
        // a preview has no row at all.
        if (hasRow(rs)) {
            rs->MoveFirst();
            const vb::Variant date = rs->Value("Dater");
            firstYear = vb::IsDate(date) ? "Yes" : "No";
        }
        setLabel(*r, "Section2", "lblFirstYearAnswer", firstYear);
    });
    proc.step([&] {
        const std::string title = "Attendance COE Charter School - Revenue Limit";
        setLabel(*r, "Section1", "lblFormName", title);
        setLabel(*r, "Section1", "LBLFISCALYEAR", fiscalYear);
        setLabel(*r, "Section1", "LBLPERIOD", g.PeriodText);
        setModeLines(*r, g.ReportYear);
        r->setCaption(QString::fromStdString(windowCaption(g, fiscalYear)));
        NameJobs(*r, PrintJobName(title, g));
        setLabel(*r, "Section1", "lblCountyName", "County: " + g.CountyName);
        // Here the school's name is passed on, so a charter school reads as the district, " - "
        // and the school.
        setStatusLabels(*r, status, district, g.SchoolName);
    });
    proc.step([&] {
        // The run counts every county-program row of the district, whatever the school.
        output(*r,
               RecordKey::of(g, key::Year | key::Period | key::County | key::District)
                   .where("select * from SciCs"),
               preview);
    });
    // Reached after the preview has been closed or the print has been logged.
    r->Unload();
}

}  // namespace app
