/*
 * Prints certification letters for LEAs whose data pass a chain of checks, and blank certification
 * forms that need no checks. For letters, PrintCertificationLetters walks screens and LEAs, asks
 * CertificationBlocker for a reason to refuse, and has PrintCertificatePages print the pairs that
 * pass. Blank forms take their wording from the form group texts, filtered for each LEA. Both runs
 * gather their log as text, count through the shared print state and end in FinishRunLog. The
 * caller's record and the program-wide one are both read, so it matters which of them a line uses.
 */
#include "app/certify/CertificationPrints.h"

#include <cctype>
#include <memory>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/print/EntryPrint.h"
#include "app/print/PrintState.h"
#include "app/print/modMain.h"
#include "report/DataReport.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace app {

namespace {

constexpr const char* kCrLf = "\r\n";

// The form code goes into the shaped command as text: only a plain code is taken.
bool plainCode(const std::string& code) {
    // An empty code is refused as well. "HS_01" would pass; "A-1" would not, nor would anything
    // with an apostrophe, which would end the quoted text in the command. The cast is needed
    // because isalnum is undefined for negative char values.
    if (code.empty()) return false;
    for (char c : code)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ')) return false;
    return true;
}

// Joins the LEA's certificate row to the wording row of its form group, chosen by `variant` as
// SNO, and groups the result by certificate. The certificate is shown as eight hex digits: 255
// gives "FF", which is padded to "000000FF". Rows without a certificate are left out, so an LEA
// that has none yields an empty set.
std::string shapedCommand(int32_t P, int32_t Y, int32_t C, int32_t D, int32_t S,
                          const std::string& group, int variant) {
    using paramquery::num;
    return "SHAPE {SELECT FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
           "SCHOOL_DISTRICT_NAME, SCHOOL_ID, SCHOOL_NAME, Right(String$(8, '0') & "
           "Hex(CERTIFICATE), 8) AS CERTIFICATE, CERTIFIED_DATE, CONTACT, PHONE, FAX, EMAIL "
           "FROM EXPORT_FILE_INFO WHERE PERIOD_ID = " +
           num(P) + " AND FISCAL_YEAR = " + num(Y) + " AND COUNTY_ID = " + num(C) +
           " AND SCHOOL_DISTRICT_ID = " + num(D) + " AND SCHOOL_ID = " + num(S) +
           " AND CERTIFICATE IS NOT NULL AND FORM_GROUP_NAME = '" + group +
           "'}  AS Command1 APPEND ({SELECT * FROM VEMO_FORM_GROUP_CERT WHERE FORM_GROUP = '" +
           group + "' AND SNO = " + num(variant) +
           "}  AS Command2 RELATE 'FORM_GROUP_NAME' TO 'FORM_GROUP') AS Command2"
           " COMPUTE Command1 BY 'CERTIFICATE'";
}

void setCaption(report::DataReport& rpt, const char* section, const char* control,
                const std::string& text) {
    rpt.Sections(section).Controls(control).setCaption(QString::fromStdString(text));
}

// What a certification page's job is named for: the screen group's display name.
std::string certificationOf(const std::string& formGroup) {
    // When the form is not listed or has no display name, the group code itself stands in, so the
    // job's name never starts blank.
    auto form = paramquery::readDetached(
        "SELECT FORM_DISPLAY_NAME FROM OSB_VEMO_FORMS WHERE FORM_NAME = ? ORDER BY FORM_NO",
        {vb::Variant(formGroup)});
    const std::string name = form->IsEOF() ? std::string() : vb::TextOf(form->Value("FORM_DISPLAY_NAME"));
    return (name.empty() ? formGroup : name) + " Certification";
}

}  // namespace

// Defined through the blocker, so the yes or no and the reason given cannot drift apart.
bool CertificationReady(const CertificationStatus& s) {
    return CertificationBlocker(s).empty();
}

// Returns the first reason found, or an empty string when the letter may be printed. The order
// matters: each value is tested for Null or Empty before it is converted, and later checks use
// dates settled by earlier ones. Changed at 10:00, checked at 11:00 and exported at 12:00 passes;
// with an import at 12:30 it is refused. The comparisons are strict, so equal times pass.
std::string CertificationBlocker(const CertificationStatus& s) {
    auto unset = [](const vb::Variant& v) { return v.isNull() || v.isEmpty(); };
    if (unset(s.numRecord) || !(vb::CDbl(s.numRecord) > 0)) return "it has no records";
    if (unset(s.lastModified)) return "its records have no date of last change";
    if (unset(s.lastEditCheck) || unset(s.numError)) return "it has not been through the edit check";
    if (vb::CDbl(s.numError) != 0)
        return "its last edit check found " + vb::CStr(s.numError) + " error(s)";
    const vb::Date edit = vb::CDate(s.lastEditCheck);
    if (edit < vb::CDate(s.lastModified)) return "it was changed after its last edit check";
    if (unset(s.lastExport)) return "its certified data have not been exported";
    const vb::Date exported = vb::CDate(s.lastExport);
    if (exported < edit) return "its certified data were exported before its last edit check";
    // The import date is the one value that may be missing: an LEA that never imported is not held
    // back by it.
    if (!unset(s.lastImport) && exported < vb::CDate(s.lastImport))
        return "data were imported after its last certified export";
    return std::string();
}

// False means that no page was attempted, because the code was not plain or no certificate row
// exists, and `job` is then left as it was. True means only that the page went to the print
// system; whether it came out is told by `job`, which may be null if the caller does not care.
bool PrintCertificatePages(clsGlobalParam& own, int32_t countyId, int32_t districtId,
                           int32_t schoolId, const std::string& formGroup,
                           report::PrintOutcome* job) {
    // Set before any check, so the caller's record names this group even when false is returned.
    own.FormGroupName = formGroup;
    if (!plainCode(formGroup)) return false;
    const clsGlobalParam& program = globalParam();
    auto conn = std::make_shared<ado::Connection>();
    conn->Open("Provider=MSDATASHAPE; Data Provider=Microsoft.JET.OLEDB.4.0;Data Source=" +
               own.MDBFile());
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    // The last argument picks the wording: SNO 2 for logon group 2, SNO 1 for everyone else.
    rs->Open(shapedCommand(own.ReportPeriod, own.ReportYear, countyId, districtId, schoolId,
                           formGroup, program.LogonUserGroup == 2 ? 2 : 1),
             conn);
    // The end test must come first, since an empty set has no current row to read the certificate
    // from.
    if (rs->IsEOF() || rs->Value("CERTIFICATE").isNull()) {
        rs->Close();
        conn->Close();
        return false;
    }
    std::unique_ptr<report::DataReport> rpt = GetReport("rptcertpage");
    // Without its layout the page cannot print: a failure for the caller, never "generated".
    if (!rpt) throw vb::Err(vb::errnum::ObjectNotSet);
    rpt->setDataSource(rs);
    rpt->setWidth(740 * 15);
    rpt->setHeight(520 * 15);
    // This goes by UserGroup, whereas the wording above went by LogonUserGroup.
    rpt->Sections("Section7").Controls("Text8").setVisible(program.UserGroup == 4);
    // The county name, and the county code below it, come from `own` and not from the countyId
    // that selected the row.
    setCaption(*rpt, "Section2", "lblCountyDist", "County: " + own.CountyName);
    setCaption(*rpt, "Section7", "lblCountyCode",
               vb::Format(vb::Variant::Long(own.CountyID), "00"));
    setCaption(*rpt, "Section2", "lblFiscalYear", "Fiscal Year: " + own.FiscalYearText);
    setCaption(*rpt, "Section7", "lblperiod", own.PeriodText);
    setCaption(*rpt, "Section3", "lblVersion", VersionCaption(own.ReportYear));
    setCaption(*rpt, "Section3", "Label4", TitleLine());
    NameJobs(*rpt, PrintJobName(certificationOf(formGroup), own.FiscalYearText, own.PeriodText,
                           DirectoryLea(own.ReportYear, countyId, districtId, schoolId)));
    ShowWaitMsg("Printing Certificate...");
    rpt->setOrientation(report::rptOrientPortrait);
    // The report draws its rows from `rs`, so the recordset and the connection stay open until the
    // page is done. After that the report is let go first, then the rows, then the connection.
    const report::PrintOutcome printed = PrintAndWait(*rpt);
    if (job) *job = printed;
    rpt->Unload();
    rpt.reset();
    rs->Close();
    conn->Close();
    return true;
}

// Goes through every LEA for each screen and writes one block per screen. A refusal or a missing
// certificate ends only that pair: it is logged and counted as not printed, and the run goes on.
std::string PrintCertificationLetters(clsGlobalParam& own, const SelectionList& leas,
                                      const SelectionList& screens, vb::Date stamp) {
    const clsGlobalParam& program = globalParam();
    PrintRunScope run;
    std::string groups;
    for (const auto& screen : screens) {
        std::string lines;
        for (const auto& lea : leas) {
            // An LEA entry holds the district id at 0, the school id at 1 and the county id at 4,
            // so it needs at least five places; at() throws on a shorter one.
            const int32_t district = vb::CLng(vb::Variant(lea.at(0)));
            const int32_t school = vb::CLng(vb::Variant(lea.at(1)));
            const int32_t county = vb::CLng(vb::Variant(lea.at(4)));
            // The status is looked up by the period and year of the program-wide record, while the
            // page itself is selected by those of `own`.
            auto status = paramquery::query(
                "SELECT NUM_RECORD, NUM_ERROR, LAST_EDIT_CHECK_DATE, LAST_MODIFIED_DATE, "
                "LAST_EXPORT_DATE, LAST_IMPORT_DATE FROM LEA_FORMS_STATUS WHERE PERIOD_ID = ? AND "
                "FISCAL_YEAR = ? AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? "
                "AND FORM_NO = ?",
                {vb::Variant::Long(program.ReportPeriod), vb::Variant::Long(program.ReportYear),
                 vb::Variant::Long(county), vb::Variant::Long(district), vb::Variant::Long(school),
                 vb::Variant::Long(vb::CLng(vb::Variant(screen.at(1))))});
            // An LEA with no status row for this form is passed over without a log line and
            // without being counted.
            if (status->IsEOF()) continue;
            const CertificationStatus row{
                status->Value("NUM_RECORD"),           status->Value("NUM_ERROR"),
                status->Value("LAST_EDIT_CHECK_DATE"), status->Value("LAST_MODIFIED_DATE"),
                status->Value("LAST_EXPORT_DATE"),     status->Value("LAST_IMPORT_DATE")};
            std::string head = std::string("\tLEA: ") + lea.at(0);
            // A school is added with seven digits, so district 12345 with school 1234 reads
            // "12345-0001234". A school id of 0 stands for the district itself and adds nothing.
            if (school != 0) head += "-" + vb::Format(vb::Variant::Long(school), "0000000");
            const std::string blocker = CertificationBlocker(row);
            if (!blocker.empty()) {
                // The screen and the reason on the line below the outcome; the letter the checks
                // refused is one the run did not print.
                lines += head + " - Print Failed due to Error(s) in Certification Process" + kCrLf +
                         "\t\t" + screen.at(0) + ": " + blocker + kCrLf;
                ++printState().tally.notPrinted;
                continue;
            }
            // The line says whether a page came out: a pair without a certificate row prints
            // none, and a page the print system did not take is no letter.
            report::PrintOutcome job;
            if (!PrintCertificatePages(own, county, district, school, screen.at(2), &job)) {
                lines += head + " - Certificate Not Found" + kCrLf;
                ++printState().tally.notPrinted;
            } else {
                // `head` is captured by copy, so the lambda stays usable even if it is called
                // after this pass of the loop has ended. It gets the outcomes of the list passed
                // in, here a single page, hence front(). A failed page is worded as not printed
                // and never as generated.
                lines += JobsLine({job}, [head](const std::vector<report::PrintOutcome>& ended) {
                    const report::PrintOutcome& page = ended.front();
                    if (page.result == report::PrintOutcome::Result::Failed)
                        return head + " - " + NotPrintedText(page) + kCrLf;
                    return JobLines(page, head + " - Certification Letter Generated");
                });
            }
        }
        groups += "Certification Group: " + screen.at(0) + kCrLf + kCrLf + lines + kCrLf;
    }
    // Each printed page sets the wait text again, so it is cleared once, after the last one.
    ShowWaitMsg("");
    const std::string when = vb::Format(vb::Variant(stamp), "mmm-dd-yyyy") + " " +
                             vb::Format(vb::Variant(stamp), "hh:mm:ss") + kCrLf;
    return FinishRunLog("Certification Printing.. Date and Time " + when + kCrLf + groups + kCrLf,
                        LastLine::AtTheStart);
}

namespace {

// Val reads the leading number and gives 0 for text without one, where CLng would raise an error:
// "12AB" gives 12 and "" gives 0.
double numberOf(const std::string& text) {
    return vb::Val(std::string_view(text));
}

// 2 for a county office of education: its district id begins with "10".
int wordingOf(const std::string& districtId) {
    // The result is used as the SNO of the wording. "1012345" starts with 10 and gives 2; "12345"
    // starts with 12 and gives 1. An id shorter than two characters is taken whole.
    return numberOf(districtId.substr(0, 2)) == 10 ? 2 : 1;
}

// Without an LEA the titles stay but the names are left empty, so that they can be filled in by
// hand. A school id above 0 still adds the " : " after the district, which leaves a place for the
// school's name.
void setBlankHeader(report::DataReport& rpt, const clsGlobalParam& own,
                    const std::vector<std::string>& lea, bool withoutLea) {
    const clsGlobalParam& program = globalParam();
    const bool school = numberOf(lea.at(1)) > 0;
    const std::string district = withoutLea ? "" : lea.at(2);
    setCaption(rpt, "Section1", "lblCountyName",
               withoutLea ? "County: " : "County: " + program.CountyName);
    setCaption(rpt, "Section1", "lblDistrictName",
               "District: " + district +
                   (school ? " : " + (withoutLea ? std::string() : lea.at(3)) : std::string()));
    for (const char* id : {"lblCountyID", "lblDistrictID", "lblSchoolID"})
        rpt.Sections("Section1").Controls(id).setVisible(!withoutLea);
    setCaption(rpt, "Section1", "lblCountyID",
               vb::Format(vb::Variant::Long(program.CountyID), "00"));
    setCaption(rpt, "Section1", "lblDistrictID",
               vb::Format(vb::Variant(numberOf(lea.at(0))), "00000"));
    setCaption(rpt, "Section1", "lblSchoolID",
               school ? vb::Format(vb::Variant(numberOf(lea.at(1))), "0000000") : "");
    setCaption(rpt, "Section1", "lblFiscalYear", FiscalYearCaption(own.FiscalYearText));
    setCaption(rpt, "Section1", "lblperiod", withoutLea ? "" : program.PeriodText);
    setCaption(rpt, "Sec45", "label4", TitleLine());
    setCaption(rpt, "Sec45", "lblVersion", VersionCaption(own.ReportYear));
}

}  // namespace

std::string PrintBlankCertification(const clsGlobalParam& own, const SelectionList& leas,
                                    const SelectionList& screens, bool withoutLea, vb::Date stamp) {
    PrintRunScope run;
    std::string blocks;
    for (const auto& screen : screens) {
        std::string block;
        // The texts are read once for each screen, in all wordings, and then filtered for each
        // LEA. A screen that has none adds just an empty line to the log.
        auto texts = paramquery::readDetached(
            "SELECT OSB_VEMO_FORMS.FORM_DISPLAY_NAME, VEMO_FORM_GROUP_CERT.SNO, "
            "VEMO_FORM_GROUP_CERT.FORM_TITLE1, VEMO_FORM_GROUP_CERT.CERT_CONTENT FROM "
            "OSB_VEMO_FORMS INNER JOIN VEMO_FORM_GROUP_CERT ON VEMO_FORM_GROUP_CERT.FORM_GROUP = "
            "OSB_VEMO_FORMS.FORM_NAME WHERE OSB_VEMO_FORMS.FORM_NO = ?",
            {vb::Variant::Long(vb::CLng(vb::Variant(screen.at(1))))});
        if (!texts->IsEOF()) {
            block = vb::TextOf(texts->Value("FORM_DISPLAY_NAME")) + kCrLf;
            std::string entries, jobs;
            for (const auto& lea : leas) {
                // Setting the filter replaces the previous LEA's and moves to the first matching
                // row. If the form has no text in this wording, the recordset is at its end: the
                // LEA is still listed below, but no page is printed for it.
                texts->setFilter(vb::Variant("SNO =" + std::to_string(wordingOf(lea.at(0)))));
                std::string name;
                if (!withoutLea) {
                    name = "LEA: " + lea.at(0);
                    if (numberOf(lea.at(1)) != 0)
                        name += "-" + vb::Format(vb::Variant(numberOf(lea.at(1))), "0000000");
                    entries += "\t" + name;
                }
                if (!texts->IsEOF()) {
                    auto rpt = report::New<report::DataReport>(QString("rptCert"));
                    // The report shares the filtered recordset instead of holding a copy, so its
                    // page must be finished before the next LEA changes the filter. Waiting for
                    // the print inside the loop sees to that.
                    rpt->setDataSource(texts);
                    setBlankHeader(*rpt, own, lea, withoutLea);
                    // Stays empty for a form without an LEA, whose job name also leaves out the
                    // period, just as the page does.
                    JobLea named;
                    if (!withoutLea) {
                        named = DirectoryLea(own.ReportYear, globalParam().CountyID,
                                             int32_t(numberOf(lea.at(0))),
                                             int32_t(numberOf(lea.at(1))));
                    }
                    NameJobs(*rpt, PrintJobName(vb::TextOf(texts->Value("FORM_DISPLAY_NAME")) +
                                               " Certification",
                                           own.FiscalYearText,
                                           withoutLea ? std::string() : globalParam().PeriodText,
                                           named));
                    rpt->setOrientation(report::rptOrientPortrait);
                    // Where the page went when no printer took it, after the LEAs' line.
                    jobs += JobLines(PrintAndWait(*rpt), "", name);
                }
                // Without an LEA one page per screen is enough, however many entries the list
                // holds.
                if (withoutLea) break;
            }
            // The LEAs of a screen stand side by side on one line, each after a tab, so the line
            // is ended only here, before the job lines are added.
            if (!withoutLea) entries += kCrLf;
            block += entries + jobs;
        }
        blocks += block + kCrLf;
    }
    ShowWaitMsg("");
    const std::string when = vb::Format(vb::Variant(stamp), "mmm-dd-yyyy") + " " +
                             vb::Format(vb::Variant(stamp), "hh:mm:ss");
    return FinishRunLog("Reports Printing.. Date & Time: " + when + kCrLf + kCrLf + blocks + kCrLf);
}

void PrintCoeCertification(int kind) {
    (void)kind;
    ShowWaitMsg("");
}

}  // namespace app
