// mPrintForm: the print of one entry screen of one LEA. It finds the screen's report and rows,
// heads the report (titles, footer, certificate number, LEA labels) and prints it: straight to
// the printer during a report run, else in a modal preview the user prints from.

#include <optional>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/print/EntryPrint.h"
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

// ---- 2. Report choice: the report key, or nullopt when the print ends here.

std::optional<std::string> reportKey(EntryPrint& p) {
    const std::string code = p.code();
    if (code != "ATTCSBGCOE" && code != "DISTRICTLIMITK12") return p.formCode;
    const bool coe = code == "ATTCSBGCOE";
    const std::string second = coe ? "ATTCSBGCOEADA" : "DISTRICTLIMITK12CERT";
    // Asking makes sense only when a report can come of the answer.
    if (!HasReport(code) && !HasReport(second)) {
        information("No report available");
        return std::nullopt;
    }
    const int16_t choice = ChooseReportType(code);
    if (choice == kNoReportChoice) return std::nullopt;
    if (coe) return choice == 2 ? second : p.formCode;
    if (choice == 3) {
        // The title of this print only: the caller's record keeps its own.
        p.displayTitle = "Certified District Revenue Limit Data";
        return second;
    }
    return p.formCode;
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
    r.setWidth(740 * forms::kTwipsPerPixel);
    r.setHeight(520 * forms::kTwipsPerPixel);
}

void commonHeader(EntryPrint& p) {
    report::DataReport& r = *p.report;
    headerBasics(p);
    const QString name = r.Name();
    if (name == "rptATT_CS_BG_U_11" || name == "rptATT_CS_RL" || name == "rptAttCsBgCoe" ||
        name == "rptCS_BA") {
        setLabel(r, "Section1", "lblFormName", p.displayName + kCrLf + p.displayTitle);
    }
    const std::string funding = FundingTypeLine(p.main->Value("CHARTERFUNDINGTYPE"));
    if (!funding.empty()) {
        const std::string caption = labelCaption(r, "Section1", "lblFormName") + kCrLf + funding;
        setLabel(r, "Section1", "lblFormName", caption);
        p.extraTitle = caption;
    }
}

// ---- 9. LEA labels

void countyAndDistrictNames(EntryPrint& p) {
    if (p.code() == "ROCPSCHOOL") {
        const clsGlobalParam& g = globalParam();
        SetLeaNameLabels(*p.report, vb::Variant(g.DistrictName), vb::Variant::Long(g.CountyID),
                         vb::Variant(g.CountyName));
        return;
    }
    SetLeaNameLabels(*p.report, p.main->Value("school_district_name"),
                     p.main->Value("qvn_leas.county_id"), p.main->Value("county_name"));
}

void schoolLabels(EntryPrint& p) {
    report::DataReport& r = *p.report;
    const vb::Variant school = p.main->Value("qvn_leas.school_id");
    const bool rocp = p.code() == "ROCPSCHOOL";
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

std::string csBaDistrictId() {
    const clsGlobalParam& g = globalParam();
    const std::string county = std::to_string(g.CountyID);
    const std::string year = std::to_string(g.ReportYear);
    ado::RecordsetPtr leas =
        OpenRows("select * from qvn_leas where county_id = " + county +
                 " and lea_type = 4 and cs_ba_charter_fill_by_dist = -1 and fiscal_year = " + year);
    if (leas->RecordCount() == 0) return std::to_string(g.DistrictID);
    leas = OpenRows("select * from qvn_leas where county_id = " + county +
                    " and lea_type = 2 and fiscal_year = " + year +
                    " order by school_district_id, school_id");
    return vb::TextOf(leas->Value("school_district_id"));
}

void leaLabels(EntryPrint& p) {
    p.status = OpenStatusRow();
    SetCertificateLabel(*p.report, p.status);
    countyAndDistrictNames(p);
    std::string districtId;
    if (p.formCode == "CS_BA") {
        districtId = csBaDistrictId();
    } else if (p.code() == "ROCPSCHOOL") {
        districtId = std::to_string(globalParam().DistrictID);
    } else {
        districtId = vb::TextOf(p.main->Value("qvn_leas.school_district_id"));
    }
    setLabel(*p.report, "Section1", "lblDistrictID", districtId);
    schoolLabels(p);
}

// The labels again from the record alone when the stage above failed. The certificate label
// keeps what it has: the entry rows carry no certificate number of their own.
void leaLabelsFallback(EntryPrint& p) {
    countyAndDistrictNames(p);
    setLabel(*p.report, "Section1", "lblDistrictID",
             p.code() == "ROCPSCHOOL" ? std::to_string(globalParam().DistrictID)
                                      : vb::TextOf(p.main->Value("qvn_leas.school_district_id")));
    schoolLabels(p);
}

// ---- 10. Final print

// A report run prints without a dialog, waits for the spooler and logs the report.
void printInReportRun(EntryPrint& p, const std::string& logLine) {
    report::DataReport& r = *p.report;
    r.Refresh();
    forms::DoEvents();
    Time_Process();
    const QString file = PrintAndWait(r);
    printState().PrintRunLog += logLine + recordsPrinted(p) + kCrLf;
    if (!file.isEmpty()) TellPrintouts({file}, true);
    r.Unload();
}

void finalPrint(EntryPrint& p) {
    const std::string code = p.code();
    if (code == "ATT_CS_BG_U") {
        PrintCharterBlockGrantReports(p);
        if (p.reportRun) p.report->Unload();
        return;
    }
    // Orientation belongs to this job: the printer's own settings stay as they are.
    p.report->setOrientation(code == "CS_BA" ? report::rptOrientLandscape
                                             : report::rptOrientPortrait);
    if (!p.reportRun) {
        p.report->Show(forms::vbModal);
        return;
    }
    printInReportRun(p, std::string(globalFormNoIsSmallSchool() ? "\t\t\t" : "\t") +
                            "- Number of Record(s) Printed = ");
}

// ---- 11. The class size penalty report

void classSizePenaltyPrint(EntryPrint& p) {
    report::DataReport& r = *p.report;
    FillClassSizePenaltyTables(r, p.gp);
    headerBasics(p);

    const clsGlobalParam& g = globalParam();
    ado::RecordsetPtr lea =
        OpenRows("select * from qvn_leas where school_id = " + std::to_string(g.SchoolId) +
                 " and school_district_id = " + std::to_string(g.DistrictID) +
                 " and county_id = " + std::to_string(g.CountyID) +
                 " and fiscal_year = " + std::to_string(g.ReportYear) + " ");
    SetLeaNameLabels(r, lea->Value("school_district_name"), lea->Value("county_id"),
                     lea->Value("county_name"));
    setLabel(r, "Section1", "lblDistrictID", vb::TextOf(lea->Value("school_district_id")));
    SetSchoolLabels(r, lea->Value("school_id"), lea->Value("charter_no"),
                    lea->Value("school_district_name"), lea->Value("school_name"), " - ");
    p.status = OpenStatusRow();
    SetCertificateLabel(r, p.status);
    r.setOrientation(report::rptOrientLandscape);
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
        information("No report available");
        return;
    }

    const std::string sql =
        BuildReportRecordSource(p.formCode, p.formName, p.reportYear, p.countyId, p.periodId,
                                p.districtId, p.schoolId, p.flag, printState().ReportTypeChoice, 0);
    p.main = OpenRows(sql);
    const bool charterBlockGrant = p.code() == "ATT_CS_BG_U";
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
        finalPrint(p);
        return;
    }

    p.report->setDataSource(p.main);
    if (p.report->Name() == "rptGATE") FillGateSchoolsList(*p.report);
    if (p.report->Name() == "rptBRL_SD_CSP_NEW") {
        classSizePenaltyPrint(p);
        return;
    }
    commonHeader(p);
    try {
        leaLabels(p);
    } catch (const std::exception&) {
        // From here on a failure is the caller's to report.
        passToCaller = true;
        leaLabelsFallback(p);
    }
    finalPrint(p);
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
