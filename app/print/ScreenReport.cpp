// The print of one report for an LEA, year and period that the caller names: the entry-screen
// report of a report run or of a blank form, and the three infant funding reports. The same
// heading as the entry-screen print, without its per-form labels; its outcome goes to the run's
// log or, in a preview, to a message.

#include <cstring>

#include "app/data/clsGlobalParam.h"
#include "app/data/frmWait.h"
#include "app/print/EntryPrint.h"
#include "app/print/EntryReports.h"
#include "app/print/PrintState.h"
#include "app/print/modMain.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/Twips.h"
#include "report/DataReport.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"

namespace app {
namespace {

// Prints or previews one report for the LEA, year and period given in ScreenReportArgs. The four
// public functions differ only in the ScreenReport constant they hand to run, which creates the
// report, opens its rows, fills in the labels and finally shows or prints it. The work is cut into
// steps, so an error in one label need not stop the rest, but without a report or its rows nothing
// further happens. Prints write their outcome to printState().PrintRunLog, while previews without
// data show a message.
const std::string kCrLf = "\r\n";

// What sets one of the prints apart.
struct ScreenReport {
    // The name under which errors are reported.
    const char* procedure;
    const char* key;        // the report; nullptr: the caller's form name
    const char* title;      // nullptr: the caller's display title
    const char* nullColumn; // the column the blank row sets to Null; nullptr: the last one
    // Set for the three SELPA prints. It changes the caption, the job name and the line break in
    // the log, and adds three name labels to the heading.
    bool infant;
};

// With everything left open, the report, the title and the blank column all follow from the
// caller's form.
const ScreenReport kEntryScreen{"PrintEntryScreenReport", nullptr, nullptr, nullptr, false};
const ScreenReport kAllocation{"PrintInfantFundingAllocationData", "INFANTFUNDINGALLOCATIONDATA",
                               "SELPA Infant Funding Ages 0-2 Program Allocation Report",
                               "P2AllocDISOp", true};
const ScreenReport kTransfer{"PrintInfantFundingTransfer", "INFANTFUNDINGTRANSFER",
                             "Infant Units Transferred", "TrSDC1", true};
const ScreenReport kJustification{
    "PrintInfantFundingJustification", "INFANTFUNDINGJUSTIFICATION",
    "SELPA District Infant Funding Ages 0-2 Programmatic Justification", "Justification", true};

// `noRows`: the table has no rows (an infant print's line then goes on after its log heading,
// without a break of its own); otherwise a justification without text.
void noRecords(const ScreenReport& kind, const ScreenReportArgs& a, bool noRows) {
    // In a run the outcome belongs in the log, as a message box would hold up the remaining LEAs.
    // In a preview the wait message is closed and pending events are handled before the box opens.
    if (a.printIt) {
        printState().PrintRunLog += "\t - No Records to Print" + (kind.infant && noRows ? "" : kCrLf);
        return;
    }
    ShowWaitMsg("");
    forms::DoEvents();
    forms::MsgBox(QStringLiteral("No records to print"), forms::vbInformation,
                  QString::fromLatin1(kAppTitle));
}

void run(const ScreenReport& kind, const ScreenReportArgs& a) {
    vb::Procedure proc("modMain", kind.procedure);
    // The key selects the report and its query, and is compared with fixed names further down.
    const std::string key = kind.key ? kind.key : a.formName;
    std::unique_ptr<report::DataReport> r;
    proc.step([&] { r = GetReport(key); });
    // Without a report object there is nothing to fill, so the print ends here and adds no line to
    // the log.
    if (!r) return;

    ado::RecordsetPtr rows;
    bool done = false;
    proc.step([&] {
        // Two separate copies go into the call, so `key` keeps its value for the comparisons below
        // whatever happens to them.
        std::string form = key, table = key;
        Statement s = BuildReportRecordSource(form, table, a.reportYear, a.countyId, a.periodId,
                                              a.districtId, a.schoolId, false, 0, 0);
        // The condition is never true, so the query yields the columns but no data: a blank form
        // cannot show an LEA's figures. The inner query keeps its placeholders, so the parameters
        // still match.
        if (a.blankForm) s.sql = "select * from (" + s.sql + ") where 1 <> 1";
        // The transfers in before the transfers out.
        if (key == "INFANTFUNDINGTRANSFER") s.sql = "select * from (" + s.sql + ") order by TrType";
        rows = OpenRows(s);
    });
    if (!rows) return;
    proc.step([&] {
        if (a.printIt && a.blankForm) {
            // The query above returned nothing, and a report prints its detail section once per
            // row, so one empty row is added to get one empty section. Without a named column the
            // last one is used: with 12 columns that is index 11.
            rows->AddNew();
            const std::string column =
                kind.nullColumn ? kind.nullColumn
                                : rows->Fields().Item(int(rows->Fields().Count() - 1)).Name();
            rows->setValue(column, vb::Variant::Null());
            rows->Update();
            if (key == "INFANTFUNDINGTRANSFER") {
                setLabelVisible(*r, "Section3", "lblSELPACaption", true);
                setLabelVisible(*r, "Section3", "lblDistrictCaption", true);
            }
        } else if (rows->RecordCount() == 0) {
            noRecords(kind, a, true);
            done = true;
        } else if (key == "INFANTFUNDINGJUSTIFICATION" && !a.blankForm) {
            // Blank text, or none at all, is no justification: an empty page says nothing.
            const vb::Variant text = rows->Value("Justification");
            // Null is tested first, so it never reaches the text conversion. Text made only of
            // spaces is trimmed to nothing and counts as empty too.
            if (text.isNull() || vb::Trim(vb::CStr(text)).empty()) {
                noRecords(kind, a, false);
                done = true;
            }
        }
    });
    // A return inside a step leaves just that step, so the flag carries the decision out to here.
    if (done) return;

    // A blank form without an LEA: its heading shows captions with nothing after them, and no
    // directory row is looked up. A blank form for an LEA is not generic and gets the full
    // heading.
    const bool generic = a.blankForm && a.blankWithLea == 0;
    proc.step([&] {
        rows->MoveFirst();
        r->setDataSource(rows);
    });
    proc.step([&] {
        setLabel(*r, "Section1", "lblFormName", kind.title ? kind.title : a.formDisplayTitle);
    });
    proc.step([&] {
        if (generic) {
            // The \xC2\xA0 pairs are non-breaking spaces in UTF-8, which keep an empty space
            // behind the caption.
            setLabel(*r, "Section1", "LBLFISCALYEAR", "Fiscal Year:" + std::string(
                "\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0"));
            setLabel(*r, "Section1", "LBLPERIOD", "");
        } else {
            setLabel(*r, "Section1", "LBLFISCALYEAR", a.fiscalYearCaption);
            setLabel(*r, "Section1", "LBLPERIOD", a.periodText);
        }
    });
    proc.step([&] { setLabel(*r, "Sec45", "lblVersion", VersionCaption(a.reportYear)); });
    proc.step([&] {
        if (InSpecialMode()) setLabelVisible(*r, "Section1", "lblCertKey", false);
        setLabel(*r, "Sec45", "label4", TitleLine());
    });
    proc.step([&] {
        const std::string first = kind.infant ? std::string("Infant Funding") : a.formDisplayName;
        // "Fiscal Year: " has 13 characters, so Mid from 14 turns "Fiscal Year: 2004-05" into
        // "2004-05". The infant reports keep the whole caption.
        const std::string year = kind.infant ? a.fiscalYearCaption : vb::Mid(a.fiscalYearCaption, 14);
        r->setCaption(QString::fromStdString(first + " \\ " + year + " \\ " + a.periodText +
                                             " \\ " + a.countyName + " \\ " + a.districtName));
        // The fiscal-year text again from its caption ("Fiscal Year: 2004-05": "FY 2004-05").
        const std::string fiscalYear =
            "FY " + vb::Trim(vb::Mid(a.fiscalYearCaption, long(std::strlen("Fiscal Year:")) + 1));
        JobLea lea;
        // For a generic form the LEA stays empty, and the job name below gets no period either.
        if (!generic) lea = DirectoryLea(a.reportYear, a.countyId, a.districtId, a.schoolId);
        NameJobs(*r, PrintJobName(kind.infant ? kind.title : a.formDisplayName, fiscalYear,
                             generic ? std::string() : a.periodText, lea));
        // Report sizes are in twips, so the window of 740 by 520 pixels is converted.
        r->setWidth(740 * forms::kTwipsPerPixel);
        r->setHeight(520 * forms::kTwipsPerPixel);
    });
    proc.step([&] {
        if (generic) {
            setLabel(*r, "Section1", "lblCountyName", "County:");
            setLabel(*r, "Section1", "lblDistrictName", "District:");
            return;
        }
        // Unlike the run's own lookup, this one accepts an LEA that is not open. Where there are
        // several rows the status order decides, and the first row is used.
        ado::RecordsetPtr lea = OpenRows(Statement{
            "select * from qvn_leas where school_district_id = ? and school_id = ? and "
            "county_id = ? and fiscal_year = ? order by stat_type desc",
            {vb::Variant::Long(a.districtId), vb::Variant::Long(a.schoolId),
             vb::Variant::Long(a.countyId), vb::Variant::Long(a.reportYear)}});
        // The return ends this step only: the labels keep the text of the report's design, and the
        // print goes on.
        if (lea->RecordCount() == 0) return;
        setLabel(*r, "Section1", "lblDistrictName",
                 "District: " + vb::TextOf(lea->Value("school_district_name")));
        setLabel(*r, "Section1", "lblCountyID", vb::Format(lea->Value("county_id"), "00"));
        setLabel(*r, "Section1", "lblCountyName", "County: " + vb::TextOf(lea->Value("county_name")));
        setLabel(*r, "Section1", "lblDistrictID", vb::TextOf(lea->Value("school_district_id")));
        if (kind.infant) {
            // A column that the directory does not have gives empty text, so its label is cleared
            // instead of the step failing.
            auto text = [&](const char* column) {
                return lea->Fields().Contains(column) ? vb::TextOf(lea->Value(column)) : std::string();
            };
            setLabel(*r, "Section1", "lblName", text("SELPA_Name"));
            setLabel(*r, "Section1", "lblAu", text("SELPA_AU_Name"));
            setLabel(*r, "Section1", "lblLea", text("school_district_name"));
        }
    });
    // A blank form has no filed status, so its certificate label is left alone. For the others the
    // values follow the placeholders, which here start with county and district and not with the
    // year.
    if (!a.blankForm) {
        proc.step([&] {
            ado::RecordsetPtr status = OpenRows(Statement{
                "Select * from lea_forms_status where county_id = ? and school_district_id = ? "
                "and fiscal_year = ? and period_id = ? AND SCHOOL_ID = ? AND FORM_NO = ?",
                {vb::Variant::Long(a.countyId), vb::Variant::Long(a.districtId),
                 vb::Variant::Long(a.reportYear), vb::Variant::Long(a.periodId),
                 vb::Variant::Long(a.schoolId), vb::Variant::Integer(a.formNo)}});
            SetCertificateLabel(*r, status);
        });
    }
    // Portrait for this job; the printer's own settings stay as they are.
    r->setOrientation(report::rptOrientPortrait);
    proc.step([&] {
        if (!a.printIt) {
            // Modal, so the call returns when the window is closed. The report belongs to this
            // function and is destroyed on return, which must not happen under an open window.
            r->Show(forms::vbModal);
            return;
        }
        Time_Process();
        // The text is added to the line that the caller has begun with the LEA or the infant
        // heading.
        printState().PrintRunLog +=
            JobLines(PrintAndWait(*r),
                     "\t - Number of Record(s) Printed = " + std::to_string(rows->RecordCount()));
    });
}

}  // namespace

// The caller's formName has to be a key that GetReport knows, since this kind brings none of its
// own.
void PrintEntryScreenReport(const ScreenReportArgs& args) {
    run(kEntryScreen, args);
}

// First of the three reports printed for form 102; a blank row sets P2AllocDISOp to Null.
void PrintInfantFundingAllocationData(const ScreenReportArgs& args) {
    run(kAllocation, args);
}

// The one report whose rows are sorted here, and whose two captions are switched on for a blank
// form.
void PrintInfantFundingTransfer(const ScreenReportArgs& args) {
    run(kTransfer, args);
}

// The one report that is also left out when it has a row but no text in it.
void PrintInfantFundingJustification(const ScreenReportArgs& args) {
    run(kJustification, args);
}

}  // namespace app
