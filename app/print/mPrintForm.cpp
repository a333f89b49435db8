// mPrintForm: the print of one entry screen of one LEA. It finds the screen's report and rows,
// heads the report (titles, footer, certificate number, LEA labels) and prints it: straight to
// the printer during a report run, else in a modal preview the user prints from.

#include <optional>

#include "app/data/AppState.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/print/EntryPrint.h"
#include "app/print/EntryReports.h"
#include "app/print/PrintState.h"
#include "app/print/modMain.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/Twips.h"
#include "report/DataReport.h"
#include "vb/Conversion.h"
#include "vb/ErrorHandler.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace app {
namespace {

const char* const kCrLf = "\r\n";

void information(const char* text) {
    forms::MsgBox(QString::fromLatin1(text), forms::vbInformation, QString::fromLatin1(kAppTitle));
}

bool globalFormNoIsSmallSchool() {
    const int32_t f = globalParam().FormNo;
    return f == 100 || f == 101 || f == 102;
}

// The number of records a report printed: the status row's count, or the rows themselves when
// the screen has no status row.
std::string recordsPrinted(const EntryPrint& p) {
    if (p.status && p.status->RecordCount() > 0) {
        const vb::Variant n = p.status->Value("num_record");
        if (!n.isNull()) return vb::CStr(n);
    }
    return std::to_string(p.main ? p.main->RecordCount() : 0);
}

// ---- 1. Context

void readContext(EntryPrint& p) {
    const clsGlobalParam& gp = p.gp;
    p.formCode = gp.formname;
    p.districtId = gp.DistrictID;
    p.countyId = gp.CountyID;
    p.reportYear = gp.ReportYear;
    p.periodId = gp.ReportPeriod;
    p.displayTitle = gp.FormDisplayTitle;
    p.fiscalYearCaption = FiscalYearCaption(gp.FiscalYearText);
    p.periodText = gp.PeriodText;
    p.displayName = gp.FormDisplayName;
    p.countyCaption = "County : " + gp.CountyName;
    p.districtCaption = "District : " + gp.DistrictName;
    p.schoolId = gp.SchoolId;
    p.extraTitle.clear();
    p.reportRun = printState().PrintRunActive == -1;
}

// A report run goes on with the next report: the LEA's line says why this one was not printed,
// and the run counts it, where a print of its own would show a box.
void notPrintedInRun(const std::string& why) {
    printState().PrintRunLog += "\t- not printed: " + why + kCrLf;
    ++printState().tally.notPrinted;
}

// ---- 2. Report choice: the report key, or nullopt when the print ends here.

std::optional<std::string> reportKey(EntryPrint& p) {
    const EntryReport* asked = entryReport(p.formCode);
    if (!asked || !asked->choice) return p.formCode;
    const ReportChoice& c = *asked->choice;
    const std::string second(c.secondKey);
    // Asking makes sense only when a report can come of the answer.
    if (!HasReport(p.formCode) && !HasReport(second)) {
        if (p.reportRun) {
            notPrintedInRun("no report available");
        } else {
            information("No report available");
        }
        return std::nullopt;
    }
    const int16_t choice = ChooseReportType(p.formCode);
    if (choice == kNoReportChoice) {
        // Closed without a report chosen: nothing printed, which a print of its own needs not
        // say, but a run's account does.
        if (p.reportRun)
            notPrintedInRun("the window \"Reports\" was closed without a report chosen");
        return std::nullopt;
    }
    if (choice != c.second) return p.formCode;
    // The title of this print only: the caller's record keeps its own.
    if (c.secondTitle) p.displayTitle = c.secondTitle;
    return second;
}

// ---- 8. Common header

// The heading every entry report gets: title, fiscal year, period, footer, window title and
// size.
void headerBasics(EntryPrint& p) {
    report::DataReport& r = *p.report;
    setLabel(r, "Section1", "lblFormName", p.displayTitle);
    setLabel(r, "Section1", "LBLFISCALYEAR", p.fiscalYearCaption);
    setLabel(r, "Section1", "LBLPERIOD", p.periodText);
    setLabel(r, "Sec45", "lblVersion", VersionCaption(p.reportYear));
    if (InSpecialMode()) setLabelVisible(r, "Section1", "lblCertKey", false);
    setLabel(r, "Sec45", "label4", TitleLine());
    r.setCaption(QString::fromStdString(p.displayName + " \\ " + p.fiscalYearCaption + " \\ " +
                                        p.periodText + " \\ " + p.countyCaption + " \\ " +
                                        p.districtCaption));
    NameJobs(r, PrintJobName(p.displayName, p.gp.FiscalYearText, p.periodText,
                        DirectoryLea(p.reportYear, p.countyId, p.districtId, p.schoolId)));
    r.setWidth(740 * forms::kTwipsPerPixel);
    r.setHeight(520 * forms::kTwipsPerPixel);
}

void commonHeader(EntryPrint& p, const EntryReport& row) {
    report::DataReport& r = *p.report;
    headerBasics(p);
    if (row.heading == Heading::NameAndTitle)
        setLabel(r, "Section1", "lblFormName", p.displayName + kCrLf + p.displayTitle);
    const std::string funding = FundingTypeLine(p.main->Value("CHARTERFUNDINGTYPE"));
    if (!funding.empty()) {
        const std::string caption = labelCaption(r, "Section1", "lblFormName") + kCrLf + funding;
        setLabel(r, "Section1", "lblFormName", caption);
        p.extraTitle = caption;
    }
}

// ---- 9. LEA labels

void countyAndDistrictNames(EntryPrint& p, const EntryReport& row) {
    if (row.lea == LeaLabels::FromProgramRecord) {
        const clsGlobalParam& g = globalParam();
        SetLeaNameLabels(*p.report, vb::Variant(g.DistrictName), vb::Variant::Long(g.CountyID),
                         vb::Variant(g.CountyName));
        return;
    }
    SetLeaNameLabels(*p.report, p.main->Value("school_district_name"),
                     p.main->Value("qvn_leas.county_id"), p.main->Value("county_name"));
}

void schoolLabels(EntryPrint& p, const EntryReport& row) {
    report::DataReport& r = *p.report;
    const vb::Variant school = p.main->Value("qvn_leas.school_id");
    const bool rocp = row.lea == LeaLabels::FromProgramRecord;
    const vb::Variant district = p.main->Value("school_district_name");
    if (!SetSchoolLabels(r, school, p.main->Value("charter_no"), district,
                         p.main->Value("school_name"), rocp ? "" : " : ")) {
        return;
    }
    if (rocp) {
        setLabel(r, "Section1", "lblDistrictID", std::to_string(globalParam().DistrictID));
    } else if (vb::CDbl(school) == -1) {
        setLabel(r, "Section1", "lblDistrictName", "District: " + vb::TextOf(district));
    }
}

// The county office's district id when a charter school of the county is filled in by its
// district, else the program-wide record's.
std::string fillingDistrictId() {
    const clsGlobalParam& g = globalParam();
    const RecordKey county = RecordKey::of(g, key::Year | key::County);
    ado::RecordsetPtr leas =
        OpenRows(county.where("select * from qvn_leas")
                     .append(" and lea_type = 4 and cs_ba_charter_fill_by_dist = -1"));
    if (leas->RecordCount() == 0) return std::to_string(g.DistrictID);
    leas = OpenRows(county.where("select * from qvn_leas")
                        .append(" and lea_type = 2 order by school_district_id, school_id"));
    return vb::TextOf(leas->Value("school_district_id"));
}

// The district id of the row, or of the program-wide record.
std::string rowDistrictId(const EntryPrint& p, const EntryReport& row) {
    return row.lea == LeaLabels::FromProgramRecord
               ? std::to_string(globalParam().DistrictID)
               : vb::TextOf(p.main->Value("qvn_leas.school_district_id"));
}

void leaLabels(EntryPrint& p, const EntryReport& row) {
    p.status = OpenStatusRow();
    SetCertificateLabel(*p.report, p.status);
    countyAndDistrictNames(p, row);
    // The filling district's id only for the form code as the table writes it.
    const bool filling = row.lea == LeaLabels::FillingDistrict && p.formCode == row.key;
    setLabel(*p.report, "Section1", "lblDistrictID",
             filling ? fillingDistrictId() : rowDistrictId(p, row));
    schoolLabels(p, row);
}

// The labels again from the record alone when the stage above failed. The certificate label
// keeps what it has: the entry rows carry no certificate number of their own.
void leaLabelsFallback(EntryPrint& p, const EntryReport& row) {
    countyAndDistrictNames(p, row);
    setLabel(*p.report, "Section1", "lblDistrictID", rowDistrictId(p, row));
    schoolLabels(p, row);
}

// ---- 10. Final print

// A report run prints without a dialog, waits for the spooler and logs the report.
void printInReportRun(EntryPrint& p, const std::string& logLine) {
    report::DataReport& r = *p.report;
    r.Refresh();
    forms::DoEvents();
    Time_Process();
    printState().PrintRunLog += JobLines(PrintAndWait(r), logLine + recordsPrinted(p));
    r.Unload();
}

void finalPrint(EntryPrint& p, const EntryReport& row) {
    if (row.flow == PrintFlow::CharterBlockGrant) {
        PrintCharterBlockGrantReports(p);
        if (p.reportRun) p.report->Unload();
        return;
    }
    // Orientation belongs to this job: the printer's own settings stay as they are.
    p.report->setOrientation(row.orientation);
    if (!p.reportRun) {
        p.report->Show(forms::vbModal);
        return;
    }
    printInReportRun(p, std::string(globalFormNoIsSmallSchool() ? "\t\t\t" : "\t") +
                            "- Number of Record(s) Printed = ");
}

// ---- 11. The class size penalty report

void classSizePenaltyPrint(EntryPrint& p, const EntryReport& row) {
    report::DataReport& r = *p.report;
    FillClassSizePenaltyTables(r, p.gp);
    headerBasics(p);

    const clsGlobalParam& g = globalParam();
    ado::RecordsetPtr lea =
        OpenRows(RecordKey::of(g, key::Year | key::Lea).where("select * from qvn_leas"));
    SetLeaNameLabels(r, lea->Value("school_district_name"), lea->Value("county_id"),
                     lea->Value("county_name"));
    setLabel(r, "Section1", "lblDistrictID", vb::TextOf(lea->Value("school_district_id")));
    SetSchoolLabels(r, lea->Value("school_id"), lea->Value("charter_no"),
                    lea->Value("school_district_name"), lea->Value("school_name"), " - ");
    p.status = OpenStatusRow();
    SetCertificateLabel(r, p.status);
    r.setOrientation(row.orientation);
    if (!p.reportRun) {
        r.Show(forms::vbModal);
        return;
    }
    printInReportRun(p, "\t - Number of Record(s) Printed = ");
}

// ---- The frame

void run(EntryPrint& p, bool& passToCaller) {
    readContext(p);
    const std::optional<std::string> key = reportKey(p);
    if (!key) return;

    p.report = GetReport(*key);
    if (!p.report) {
        // A report run goes on with the next report: no box waits for an answer meanwhile.
        if (p.reportRun) {
            notPrintedInRun("no report available");
        } else {
            information("No report available");
        }
        return;
    }
    const EntryReport& row = *entryReport(*key);

    const Statement rows =
        BuildReportRecordSource(p.formCode, p.formName, p.reportYear, p.countyId, p.periodId,
                                p.districtId, p.schoolId, p.flag, printState().ReportTypeChoice, 0);
    p.main = OpenRows(rows);
    const bool charterBlockGrant = row.flow == PrintFlow::CharterBlockGrant;
    if (charterBlockGrant) OpenCharterBlockGrantRows(p);

    if (p.main->RecordCount() == 0) {
        if (!charterBlockGrant) {
            printState().PrintRunLog +=
                std::string(p.reportRun && globalFormNoIsSmallSchool() ? "\t\t\t" : "\t") + "-" +
                " No Records to Print" + kCrLf;
            if (!p.reportRun) information("No records to print");
            return;
        }
        // The charter block grant screen prints whichever of its other rows it has.
        if (p.nonResident->RecordCount() == 0 && p.hours->RecordCount() == 0) {
            printState().PrintRunLog += std::string("\t") + "-" + " No Records to Print" + kCrLf;
            if (!p.reportRun) {
                information("No records to print");
                return;
            }
        }
        finalPrint(p, row);
        return;
    }

    p.report->setDataSource(p.main);
    if (row.extra) row.extra(*p.report);
    if (row.flow == PrintFlow::ClassSizePenalty) {
        classSizePenaltyPrint(p, row);
        return;
    }
    commonHeader(p, row);
    try {
        leaLabels(p, row);
    } catch (const std::exception&) {
        // From here on a failure is the caller's to report.
        passToCaller = true;
        leaLabelsFallback(p, row);
    }
    finalPrint(p, row);
}

}  // namespace

void mPrintForm(clsGlobalParam& gp, std::string& formName, bool flag) {
    EntryPrint p(gp, formName, flag);
    bool passToCaller = false;
    try {
        run(p, passToCaller);
    } catch (const vb::Err& e) {
        if (passToCaller) throw;
        // The print ends whatever the answer: nothing of it is retried or skipped.
        vb::handleError(e, "modMain", "mPrintForm");
    } catch (const std::exception& e) {
        if (passToCaller) throw;
        vb::handleError(vb::Err(vb::errnum::InternalError, e.what()), "modMain", "mPrintForm");
    }
}

}  // namespace app
