// The charter block grant screen prints its resident, non-resident and supplemental-hours rows
// on three reports in one go, straight to the printer, from its Print command and in a report
// run alike.

#include "app/data/AppState.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/print/DataReports.h"
#include "app/print/EntryPrint.h"
#include "app/print/PrintState.h"
#include "app/print/modMain.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/Format.h"

namespace app {
namespace {

const char* const kCrLf = "\r\n";

// The hours rows leave the table's own key columns out, so the directory's are plain there.
struct KeyFields {
    const char* county;
    const char* district;
    const char* school;
};
constexpr KeyFields kPrefixed{"qvn_leas.county_id", "qvn_leas.school_district_id",
                              "qvn_leas.school_id"};
constexpr KeyFields kPlain{"county_id", "school_district_id", "school_id"};

// The title block of an interactive print from the report's own first row.
std::string titleFromRows(const EntryPrint& p, const ado::Recordset& rows) {
    const std::string funding = FundingTypeLine(rows.Value("CharterFundingType"));
    if (funding.empty()) return "";
    return p.displayName + kCrLf + p.displayTitle + kCrLf + funding;
}

void printExtraReport(EntryPrint& p, report::DataReport& r, const ado::RecordsetPtr& rows,
                      const KeyFields& keys, const std::string& extraTitle) {
    r.setDataSource(rows);
    if (!p.reportRun) r.setOrientation(report::rptOrientPortrait);
    if (auto* hours = dynamic_cast<rptATT_CS_BG_U_33*>(&r)) hours->Init();
    SetCertificateLabel(r, p.status);
    SetLeaNameLabels(r, rows->Value("school_district_name"), rows->Value(keys.county),
                     rows->Value("county_name"));
    setLabel(r, "Section1", "lblDistrictID", vb::TextOf(rows->Value(keys.district)));
    SetSchoolLabels(r, rows->Value(keys.school), rows->Value("charter_no"),
                    rows->Value("school_district_name"), rows->Value("school_name"), " : ");
    if (p.reportRun) {
        SetReportFormNameCaption(extraTitle, r, p.displayName, p.displayTitle);
    } else {
        setLabel(r, "Section1", "lblFormName", extraTitle.empty() ? p.displayTitle : extraTitle);
    }
    setLabel(r, "Section1", "LBLFISCALYEAR", p.fiscalYearCaption);
    setLabel(r, "Section1", "LBLPERIOD", p.periodText);
    setLabel(r, "Sec45", "lblVersion", VersionCaption(p.reportYear));
    if (InSpecialMode()) setLabelVisible(r, "Section1", "lblCertKey", false);
    setLabel(r, "Sec45", "label4", TitleLine());
    // Named for the screen and its own part of it ("..., Non Resident"): the two block grant
    // screens print the same layouts.
    NameJobs(r, PrintJobName(ReportPartName(p.displayName, r.Caption().toStdString()),
                             p.gp.FiscalYearText, p.periodText,
                             DirectoryLea(p.reportYear, p.countyId, p.districtId, p.schoolId)));
    p.jobs.push_back(PrintAndWait(r, p.reportRun));
    r.Unload();
}

}  // namespace

Statement CharterBlockGrantRecordSource(const std::string& T, int recordType, int32_t Y, int32_t C,
                                        int32_t P, int32_t D, int32_t S) {
    std::string columns;
    if (recordType == 2) {
        columns = "iif(Optionday=0,'No','Yes') as CEASE,";
        const char* const hours[] = {"Dater",
                                     "ELEM_SUMMERSCHL_GRADEK12_CORE",
                                     "ELEM_SUMMERSCHL_GRADE7TO12",
                                     "ELEM_SUMMERSCHL_RET_2TO6",
                                     "ELEM_SUMMERSCHL_RET_7TO9",
                                     "ELEM_SUMMERSCHL_PLOM_2TO6",
                                     "ELEM_SUMMERSCHL_7TO8_INT_PGM",
                                     "HIGH_SUMMERSCHL_GRADEK12_CORE",
                                     "HIGH_SUMMERSCHL_GRADE7TO12",
                                     "HIGH_SUMMERSCHL_RET_7TO9",
                                     "ELEM_SUPPL_INS_HR_TOT",
                                     "HIGH_SUPPL_INS_HR_TOT"};
        for (size_t i = 0; i < std::size(hours); ++i)
            columns += (i ? ", " : " ") + T + "." + hours[i];
        columns +=
            ", qvn_leas.CharterFundingType , qvn_leas.school_district_name , qvn_leas.county_id "
            ", qvn_leas.school_district_id , qvn_leas.school_id , qvn_leas.charter_no , "
            "qvn_leas.county_name , qvn_leas.school_name ";
    } else {
        columns = T + CharterLeaColumns();
    }
    Statement s{"select " + columns + " from " + T + ",qvn_leas", {}};
    return AppendLeaJoin(s, T, Y, C, P, D, S,
                         Statement{" and " + T + ".type = " + paramquery::num(recordType), {}});
}

void OpenCharterBlockGrantRows(EntryPrint& p) {
    p.nonResident = OpenRows(CharterBlockGrantRecordSource(p.formName, 11, p.reportYear, p.countyId,
                                                           p.periodId, p.districtId, p.schoolId));
    p.hours = OpenRows(CharterBlockGrantRecordSource(p.formName, 2, p.reportYear, p.countyId,
                                                     p.periodId, p.districtId, p.schoolId));
    p.status = OpenStatusRow();
}

void PrintCharterBlockGrantReports(EntryPrint& p) {
    const long resident = p.main->RecordCount();
    const long nonResident = p.nonResident->RecordCount();
    const long hours = p.hours->RecordCount();
    const bool any = resident > 0 || nonResident > 0 || hours > 0;
    // Three jobs of one command: a print system that stopped answering is waited for once.
    report::PrintRun run;
    if (any) ShowWaitMsg("Printing Reports..");
    if (resident > 0) {
        // From the screen's Print command the reports print portrait, whatever the program's
        // orientation; a report run keeps each report's own.
        if (!p.reportRun) p.report->setOrientation(report::rptOrientPortrait);
        p.jobs.push_back(PrintAndWait(*p.report, p.reportRun));
    }
    if (nonResident > 0) {
        auto report = report::New<rptATT_CS_BG_U_22>();
        const std::string title = p.reportRun ? p.extraTitle : titleFromRows(p, *p.nonResident);
        printExtraReport(p, *report, p.nonResident, kPrefixed, title);
    }
    if (hours > 0) {
        auto report = report::New<rptATT_CS_BG_U_33>();
        const std::string title = p.reportRun ? p.extraTitle : titleFromRows(p, *p.hours);
        printExtraReport(p, *report, p.hours, kPlain, title);
    }
    if (any) {
        forms::DoEvents();
        ShowWaitMsg("");
        forms::DoEvents();
    }
    // The screen's own Print is a run of its own: its jobs are followed to their end here.
    report::FollowRunJobs();
    if (p.reportRun) {
        printState().PrintRunLog += JobsLine(
            p.jobs, [records = nonResident + hours + resident](const auto& ended) -> std::string {
                // The count only when every report came out, printed or as a PDF file.
                using Result = report::PrintOutcome::Result;
                const bool allOut = std::all_of(ended.begin(), ended.end(), [](const auto& j) {
                    return j.result == Result::Printed || j.result == Result::Saved;
                });
                if (!allOut) return "";
                // Said printed only of what the print system printed.
                const auto printed = std::count_if(ended.begin(), ended.end(), [](const auto& j) {
                    return j.result == Result::Printed;
                });
                const char* what = printed == long(ended.size()) ? "Printed"
                                   : printed == 0                ? "Saved as PDF"
                                                                 : "Printed or Saved as PDF";
                return std::string("\t- Number of Record(s) ") + what + " = " +
                       std::to_string(records) + kCrLf;
            });
    }
    TellJobs(p.jobs, p.reportRun);
}

}  // namespace app
