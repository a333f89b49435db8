// The heading texts, label helpers and queries that the entry-screen print and its
// screen-specific steps share.

#include <QDir>
#include <cctype>

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/print/EntryPrint.h"
#include "app/print/PrintState.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "forms/Label.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "report/DataReport.h"
#include "report/Printing.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace app {

namespace {

report::Control& control(report::DataReport& report, const char* section, const char* name) {
    return report.Sections(QString::fromLatin1(section)).Controls(QString::fromLatin1(name));
}

}  // namespace

void setLabel(report::DataReport& report, const char* section, const char* control_,
              const std::string& caption) {
    control(report, section, control_).setCaption(QString::fromStdString(caption));
}

std::string labelCaption(report::DataReport& report, const char* section, const char* control_) {
    return control(report, section, control_).Caption().toStdString();
}

void setLabelVisible(report::DataReport& report, const char* section, const char* control_,
                     bool visible) {
    control(report, section, control_).setVisible(visible);
}

std::string VersionCaption(int32_t reportYear) {
    return std::to_string(reportYear) + "-" + appState().gstrVersion;
}

bool InSpecialMode() {
    const clsGlobalParam& g = globalParam();
    return g.ReconciliationMode || g.ForecastingMode;
}

bool InCorrectionPeriod() {
    // A prior-year correction period is stored as "PY_P2" or "PY_ANNUAL".
    return vb::UCase(vb::Left(appState().gstrPeriod, 2)) == "PY";
}

std::string TitleLine() {
    std::string line = kAppTitle;
    if (InSpecialMode()) line += " - " + appState().gstrModeCaption;
    if (InCorrectionPeriod()) line += " - Corrections";
    return line;
}

std::string FiscalYearCaption(const std::string& fiscalYearText) {
    return "Fiscal Year: " + vb::Mid(fiscalYearText, 3);
}

std::string CertificateCaption(const vb::Variant& certificateNumber) {
    std::string hex = vb::CStr(vb::Hex(certificateNumber));
    return "Certificate Number: " + GetCertKeyFormatted(hex);
}

std::string FundingTypeLine(const vb::Variant& charterFundingType) {
    if (charterFundingType.isNull()) return "";
    const std::string type = vb::Trim(vb::CStr(charterFundingType));
    if (type.empty()) return "";
    // Compared as written: a lower-case "d" is no direct funding.
    return type == "D" ? " Direct Funded Charter School -- Yes"
                       : " Direct Funded Charter School -- No";
}

namespace {}  // namespace

void SetLeaNameLabels(report::DataReport& report, const vb::Variant& districtName,
                      const vb::Variant& countyId, const vb::Variant& countyName) {
    setLabel(report, "Section1", "lblDistrictName", "District: " + vb::TextOf(districtName));
    setLabel(report, "Section1", "lblCountyID", vb::Format(countyId, "00"));
    setLabel(report, "Section1", "lblCountyName", "County: " + vb::TextOf(countyName));
}

bool SetSchoolLabels(report::DataReport& report, const vb::Variant& schoolId,
                     const vb::Variant& charterNo, const vb::Variant& districtName,
                     const vb::Variant& schoolName, const char* separator) {
    if (schoolId.isNull() || vb::CDbl(schoolId) == 0) {
        setLabel(report, "Section1", "lblSchoolID", "");
        return false;
    }
    setLabel(report, "Section1", "lblSchoolID",
             vb::Format(schoolId, "0000000") + "  " + vb::Format(charterNo, "0000"));
    if (separator && *separator) {
        setLabel(report, "Section1", "lblDistrictName",
                 "District: " + vb::TextOf(districtName) + separator + vb::TextOf(schoolName));
    }
    return true;
}

void SetCertificateLabel(report::DataReport& report, const ado::RecordsetPtr& status) {
    if (!status || status->RecordCount() == 0) return;
    const vb::Variant number = status->Value("certificate_number");
    if (!number.isNull()) setLabel(report, "Section1", "lblCertKey", CertificateCaption(number));
}

ado::RecordsetPtr OpenRows(const Statement& statement) {
    ado::RecordsetPtr rs = paramquery::openShared(statement);
    // The print only reads: nothing it does can reach the database.
    rs->setActiveConnection(nullptr);
    return rs;
}

ado::RecordsetPtr OpenStatusRow() {
    return OpenRows(RecordKey::of(globalParam(), key::Record | key::Form)
                        .where("select * from lea_forms_status"));
}

JobLea DirectoryLea(int32_t year, int32_t county, int32_t district, int32_t school) {
    ado::RecordsetPtr row = OpenRows(Statement{
        "select county_name, school_district_name, school_name from qvn_leas where fiscal_year = ? "
        "and county_id = ? and school_district_id = ? and school_id = ? order by lea_type",
        {vb::Variant::Long(year), vb::Variant::Long(county), vb::Variant::Long(district),
         vb::Variant::Long(school)}});
    JobLea lea;
    if (row->RecordCount() == 0) return lea;
    lea.county = vb::Trim(vb::TextOf(row->Value("county_name")));
    lea.district = vb::Trim(vb::TextOf(row->Value("school_district_name")));
    if (school != 0) lea.school = vb::Trim(vb::TextOf(row->Value("school_name")));
    return lea;
}

std::string PrintJobName(const std::string& what, const std::string& fiscalYear,
                         const std::string& period, const JobLea& lea) {
    std::string name = what;
    for (const std::string* part : {&fiscalYear, &period, &lea.county, &lea.district, &lea.school})
        if (!part->empty()) name += " \\ " + *part;
    return name;
}

std::string PrintJobName(const std::string& what, const clsGlobalParam& record) {
    return PrintJobName(
        what, record.FiscalYearText, record.PeriodText,
        DirectoryLea(record.ReportYear, record.CountyID, record.DistrictID, record.SchoolId));
}

void NameJobs(report::DataReport& report, const std::string& jobName) {
    report.setJobName(QString::fromStdString(jobName));
}

std::string ReportPartName(const std::string& program, const std::string& caption) {
    const size_t dash = caption.rfind(" - ");
    return program + ", " + (dash == std::string::npos ? caption : caption.substr(dash + 3));
}

namespace {

frmWait* noticeUp() {
    frmWait* w = frmWait::Existing();
    return w && w->isVisible() ? w : nullptr;
}

}  // namespace

PrintWaitNotice::PrintWaitNotice(const std::string& notice) {
    if (!notice.empty() && !noticeUp()) {
        ShowWaitMsg(notice);
        shown_ = true;
    }
    slow_.emplace();
}

PrintWaitNotice::~PrintWaitNotice() {
    // What the notice said before it said the wait comes back first, and goes with it.
    slow_.reset();
    if (shown_) ShowWaitMsg("");
}

report::PrintOutcome PrintAndWait(report::DataReport& report, bool quiet) {
    PrintWaitNotice wait;
    report.setQuietPrintFailures(quiet);
    report.PrintReport(false);
    while (report.AsyncCount() > 0) forms::DoEvents();
    printState().tally.add(report.LastPrint());
    return report.LastPrint();
}

namespace {

// "Number of Record(s) Printed = 1" said of a job that was saved as a PDF file instead.
std::string savedWording(std::string line) {
    const std::string printed = " Printed";
    if (const size_t at = line.find(printed); at != std::string::npos)
        line.replace(at, printed.size(), " Saved as PDF");
    return line;
}

std::string lowerFirst(std::string text) {
    if (!text.empty()) text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// The lines of a job whose end is known (or that is still under way when the run stopped asking).
std::string endedJobLines(const report::PrintOutcome& job, const std::string& printedLine,
                          const std::string& subject) {
    using Result = report::PrintOutcome::Result;
    const std::string crlf = "\r\n";
    // What the line is about when the caller has no line of its own: the subject, else the
    // job's own name.
    const std::string about = subject.empty() ? job.title.toStdString() : subject;
    const std::string jobText = report::jobText(job).toStdString();
    // The printed line's own lead ("\t- ", "\t\t\t- ", "\t - ") before what went wrong.
    std::string lead = "\t- ";
    if (!printedLine.empty()) {
        size_t at = 0;
        while (at < printedLine.size() &&
               !std::isalnum(static_cast<unsigned char>(printedLine[at])))
            ++at;
        lead = printedLine.substr(0, at);
    }
    switch (job.result) {
        case Result::Printed:
            return (printedLine.empty() ? "\t- " + about + ": printed" : printedLine) + " (" +
                   jobText + ")" + crlf;
        case Result::Waiting: {
            // Nothing came out yet: the line names the report, its job and why it waits, for
            // the clerk who goes to the printer; at a stopped printer, that it prints once the
            // printer is started.
            std::string waits = lowerFirst(report::waitingText(job).toStdString());
            if (!job.held) waits += "; " + report::whenItPrints(job).toStdString();
            return lead + about + ": not printed: " + waits + crlf;
        }
        case Result::Sent:
            return lead + about + ": " + report::sentText(job).toStdString() + crlf;
        case Result::Saved: {
            // One line, as every line of a saved job: what was saved, then where and why.
            const std::string saved = report::savedText(job).toStdString();
            if (!printedLine.empty()) return savedWording(printedLine) + ": " + saved + crlf;
            return "\t- " + (subject.empty() ? std::string() : subject + ": ") + saved + crlf;
        }
        case Result::Cancelled:
            return std::string();
        case Result::Failed:
            break;
    }
    return lead + (subject.empty() ? std::string() : subject + ": ") + NotPrintedText(job) + crlf;
}

}  // namespace

std::string JobLines(const report::PrintOutcome& job, const std::string& printedLine,
                     const std::string& subject) {
    return JobsLine({job}, [printedLine, subject](const std::vector<report::PrintOutcome>& ended) {
        return endedJobLines(ended.front(), printedLine, subject);
    });
}

std::string NotPrintedText(const report::PrintOutcome& job) {
    const QString why = job.err == report::errPrinter
                            ? report::failureText(job)
                            : QStringLiteral("Not printed: ") + report::failedText(job);
    return why.toStdString();
}

void TellJobs(const std::vector<report::PrintOutcome>& jobs, bool reportRun) {
    using Result = report::PrintOutcome::Result;
    if (reportRun) {
        for (const report::PrintOutcome& job : jobs) printState().PrintRunLog += JobLines(job, "");
        return;
    }
    QStringList saved, notices;
    QString reason, savedText;
    bool waits = false, sentOne = false;
    for (const report::PrintOutcome& sent : jobs) {
        const report::PrintOutcome job = report::Followed(sent);
        if (job.result == Result::Saved) {
            saved << QDir::toNativeSeparators(job.file);
            reason = report::savedReason(job);
            savedText = report::savedText(job, QStringLiteral("\r\n"));
        }
        // The first job that waits, and the first not yet printed: nothing of theirs came out.
        if ((job.result == Result::Waiting && !waits) || (job.result == Result::Sent && !sentOne)) {
            notices << report::printNotice(job, QStringLiteral("report"));
            (job.result == Result::Waiting ? waits : sentOne) = true;
        }
        // A refusal at once has had the runtime's message; one after the job was taken has not.
        if (sent.result == Result::Sent && job.result == Result::Failed)
            notices << report::failedText(job);
    }
    QString text;
    if (saved.size() == 1) text = QStringLiteral("The report was ") + savedText;
    if (saved.size() > 1) {
        // savedText's words, every file on a line of its own.
        text = QStringLiteral("The reports were saved as");
        for (const QString& f : saved) text += QStringLiteral("\r\n") + f;
        text += QStringLiteral("\r\n(") + reason.left(1).toLower() + reason.mid(1) + ')';
    }
    for (const QString& notice : notices) {
        if (!text.isEmpty()) text += QStringLiteral("\r\n");
        text += notice;
    }
    if (!text.isEmpty()) forms::MsgBox(text, forms::vbInformation, QString::fromLatin1(kAppTitle));
}

std::string EntryPrint::code() const {
    return vb::UCase(formCode);
}

}  // namespace app
