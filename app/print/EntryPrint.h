#pragma once
// The shared ground of the entry-screen print (mPrintForm and its screen-specific steps): the
// context of one print and the helpers that fill a report's heading. Not for use outside
// app/print, but for what every print shares: the jobs' names and the run's lines about them
// (the certification prints, the status window).

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "app/data/ParamQuery.h"
#include "app/data/frmWait.h"
#include "report/DataReport.h"
#include "vb/Variant.h"

namespace app {

class clsGlobalParam;

// ---- Report labels (section and control found by name without regard to case)

void setLabel(report::DataReport& report, const char* section, const char* control,
              const std::string& caption);
std::string labelCaption(report::DataReport& report, const char* section, const char* control);
void setLabelVisible(report::DataReport& report, const char* section, const char* control,
                     bool visible);

// ---- Heading texts shared by the reports

// The report year, "-" and the program's version text ("2004-4.05").
std::string VersionCaption(int32_t reportYear);
// True in reconciliation or forecasting mode (the program-wide record).
bool InSpecialMode();
// True while a prior-year correction period is chosen.
bool InCorrectionPeriod();
// "Rollwerk", then " - " and the mode text in a special mode, then " - Corrections" in a
// correction period.
std::string TitleLine();
// "Fiscal Year: " and the fiscal-year text from its third character on.
std::string FiscalYearCaption(const std::string& fiscalYearText);
// "Certificate Number: " and the number in hexadecimal, at least 8 digits.
std::string CertificateCaption(const vb::Variant& certificateNumber);
// " Direct Funded Charter School -- Yes" / "-- No", or "" for a Null or blank funding type.
std::string FundingTypeLine(const vb::Variant& charterFundingType);

// ---- LEA labels of the page header ("Section1")

// lblDistrictName "District: " and the district name, lblCountyID the county id "00",
// lblCountyName "County: " and the county name.
void SetLeaNameLabels(report::DataReport& report, const vb::Variant& districtName,
                      const vb::Variant& countyId, const vb::Variant& countyName);
// lblSchoolID: empty for a district or county office (school id Null or 0), else the school id
// "0000000", two blanks and the charter number "0000". For a school, and a non-empty
// `separator`, lblDistrictName names the school after the district and the separator. True for
// a school.
bool SetSchoolLabels(report::DataReport& report, const vb::Variant& schoolId,
                     const vb::Variant& charterNo, const vb::Variant& districtName,
                     const vb::Variant& schoolName, const char* separator);
// lblCertKey from the status row's certificate number; a missing row or a Null number leaves
// the label as designed.
void SetCertificateLabel(report::DataReport& report, const ado::RecordsetPtr& status);

// ---- Queries

// The rows of a statement on the shared connection, detached from it.
ado::RecordsetPtr OpenRows(const Statement& statement);
// The screen's status row of the program-wide record's LEA, year, period and form.
ado::RecordsetPtr OpenStatusRow();

// ---- Record-source pieces

// Appends " where" and the conditions that tie an entry table T to the LEA's directory row of
// the same year: T's year, period and LEA, then `own` (T's conditions of its own, each with
// " and " in front), then the directory row's year and LEA; every value bound.
Statement& AppendLeaJoin(Statement& s, const std::string& T, int32_t Y, int32_t C, int32_t P,
                         int32_t D, int32_t S, const Statement& own = {});
// ".*, qvn_leas.CharterFundingType , qvn_leas.school_district_name , ..." (the charter columns
// of the directory after an entry table's own).
std::string CharterLeaColumns();

// ---- Printing

// The LEA a print job is named for: its county, district and (a charter school's) school names;
// an empty name is left out.
struct JobLea {
    std::string county;
    std::string district;
    std::string school;
};
// The names of the LEA's directory row of the year; the school's only for a school (school id not
// 0). Empty names when the directory has no row of it.
JobLea DirectoryLea(int32_t year, int32_t county, int32_t district, int32_t school);
// The name a print job goes by in the print system's queue, in one form for every kind of print:
// what it prints (the screen or report), the fiscal year, the period and the LEA, joined by
// " \ " ("School District Attendance \ FY 2004-05 \ P-2 \ Larchmere County \ Larchmere Unified
// School District", a charter school's name after its district's).
std::string PrintJobName(const std::string& what, const std::string& fiscalYear,
                    const std::string& period, const JobLea& lea);
// The same for the record's fiscal year, period and LEA (its directory row).
std::string PrintJobName(const std::string& what, const clsGlobalParam& record);
// Names the report's print jobs so (its caption, the preview's title, stays as it is).
void NameJobs(report::DataReport& report, const std::string& jobName);
// One of a program's several reports as its job and its line name it: the program and the
// report's own part, after the last " - " of its layout's caption ("Charter School Block Grant
// Attendance - Elementary/High School, Non Resident" of "Charter School Block Grant - Non
// Resident"), so that two programs printing the same layouts are told apart.
std::string ReportPartName(const std::string& program, const std::string& caption);

// Prints the report on the program's printer without a dialog, waits until the print system
// has the job (or has refused it; outside a run, until it has ended it or the print's wait ran
// out) and counts it in the run's tally. `quiet`: a job the print
// system refused is the caller's to tell (a run's log), so the runtime shows no message for it.
report::PrintOutcome PrintAndWait(report::DataReport& report, bool quiet = true);

// While one lives, a print is under way and the clerk sees the program's wait for it: with
// `notice`, the wait window shows it when no notice is up (a print of its own, the Status
// window's), and goes with the scope; and once the print system has kept it waiting for
// kPrintSystemSlowMs, the notice up says so (PrintSystemWait, app/data/frmWait.h) until the scope
// ends. PrintAndWait holds one.
class PrintWaitNotice {
  public:
    explicit PrintWaitNotice(const std::string& notice = {});
    ~PrintWaitNotice();
    PrintWaitNotice(const PrintWaitNotice&) = delete;
    PrintWaitNotice& operator=(const PrintWaitNotice&) = delete;

  private:
    bool shown_ = false;  // the scope showed the notice
    std::optional<PrintSystemWait> slow_;
};
// The lines a run's log gets for one job, each ending in CR LF, written as the job ended (in a
// run, at its end: JobsLine):
//   printed: `printedLine` and the job in brackets ("(job 14 on \"Office2\")"); without a
//     `printedLine`, "\t- <subject>: printed (job 14 on ...)" (the job's own name when there is
//     no `subject`);
//   still under way, or held by the print system: a line of its own, with the lead of
//     `printedLine`, "<subject or job name>: sent to \"Office2\" as job 14, not yet printed",
//     "...: not printed: job 14 waits at printer ..., which is stopped (...); it prints when the
//     printer is started";
//   saved as a PDF file: one line, `printedLine` with "Printed" said "Saved as PDF" and the
//     words of report::savedText after it ("...Saved as PDF = 1: saved as <file> (<reason>)");
//     without a `printedLine`, "\t- <subject>: saved as <file> (<reason>)";
//   not printed (refused, or aborted or cancelled by the print system): in place of
//     `printedLine` and with its leading tabs and dash, why not (`subject`, when given, named
//     first).
std::string JobLines(const report::PrintOutcome& job, const std::string& printedLine,
                     const std::string& subject = std::string());
// Why a job was not printed: the printer and the print system's reason, or the file that could
// not be written.
std::string NotPrintedText(const report::PrintOutcome& job);
// Outside a run: one message that says where reports saved as PDF files are, that a job waits
// at a stopped printer, or that one is not yet printed (refusals have had the runtime's
// message). In a run: JobLines for each.
void TellJobs(const std::vector<report::PrintOutcome>& jobs, bool reportRun);

// ---- One print

struct EntryPrint {
    EntryPrint(clsGlobalParam& record, std::string& table, bool flagArg)
        : gp(record), formName(table), flag(flagArg) {}

    clsGlobalParam& gp;
    std::string& formName;  // the table name; the record source may replace it
    bool flag;

    std::string formCode;  // the record's formname; the record source may replace it
    int32_t districtId = 0;
    int32_t countyId = 0;
    int32_t reportYear = 0;
    int32_t periodId = 0;
    int32_t schoolId = 0;
    std::string displayTitle;
    std::string fiscalYearCaption;
    std::string periodText;
    std::string displayName;
    std::string countyCaption;
    std::string districtCaption;
    std::string extraTitle;
    bool reportRun = false;

    std::unique_ptr<report::DataReport> report;
    ado::RecordsetPtr main;
    ado::RecordsetPtr status;
    // The charter block grant screen's non-resident (type 11) and hours (type 2) rows.
    ado::RecordsetPtr nonResident;
    ado::RecordsetPtr hours;
    std::vector<report::PrintOutcome> jobs;  // the charter block grant screen's

    std::string code() const;  // formCode in upper case
};

// ---- Steps of particular screens

// The charter block grant rows of one record type (11 non-resident, 2 hours).
Statement CharterBlockGrantRecordSource(const std::string& T, int recordType, int32_t Y, int32_t C,
                                        int32_t P, int32_t D, int32_t S);
// Opens the non-resident and hours rows and the status row (form code ATT_CS_BG_U).
void OpenCharterBlockGrantRows(EntryPrint& p);
// The final print of the charter block grant screen: its three reports straight to the printer.
void PrintCharterBlockGrantReports(EntryPrint& p);

// The county's charter schools with GATE rows on rptGATE (county office users only).
void FillGateSchoolsList(report::DataReport& report);

// The class size penalty tables of rptBRL_SD_CSP_NEW for the record's LEA.
void FillClassSizePenaltyTables(report::DataReport& report, const clsGlobalParam& gp);

}  // namespace app
