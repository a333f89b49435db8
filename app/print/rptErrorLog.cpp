/*
 * Fills in the preview of an edit check's findings and shows it. ShowErrorLogReport makes the
 * report, gives it the screen's parameter record and the findings, runs Init and then shows it
 * modally. Init takes the headings from GParam alone, so the record has to be assigned before Init
 * runs. Init never reads the findings; the report draws them from its data source once it is
 * shown.
 */
#include "app/print/rptErrorLog.h"

#include "app/data/AppState.h"
#include "app/print/EntryPrint.h"
#include "app/shell/Main.h"
#include "forms/Form.h"
#include "forms/Twips.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Procedure.h"

namespace app {

namespace {
// The detail band's height with the key fields' line under the finding, twips.
constexpr int kDetailWithKeys = 540;
}  // namespace

void rptErrorLog::Init() {
    vb::Procedure proc("rptErrorLog", "Init");
    const clsGlobalParam& gp = GParam;
    // Each label is written in a step of its own, so one that fails does not take the later labels
    // with it.
    auto label = [&](const char* section, const char* name, const std::string& caption) {
        proc.step([&] { setLabel(*this, section, name, caption); });
    };
    auto visible = [&](const char* section, const char* name, bool on) {
        proc.step([&] { setLabelVisible(*this, section, name, on); });
    };

    // The county is padded to two digits (7 gives "07"), the district number is written as it is,
    // and the school below is padded to seven (1234 gives "0001234").
    label("Section2", "lblCountyID", vb::Format(vb::Variant::Long(gp.CountyID), "00"));
    label("Section2", "lblCountyName", "County: " + gp.CountyName);
    label("Section2", "lblDistrictID", std::to_string(gp.DistrictID));

    const std::string district = "District: " + gp.DistrictName;
    const int32_t form = gp.FormNo;
    // A SchoolId of 0 stands for a record without a school: the label is emptied, since formatting
    // 0 would print "0000000".
    if (gp.SchoolId == 0) {
        label("Section2", "lblSchoolID", "");
        label("Section2", "lblDistrictName", district);
    } else if (gp.formname == "DistrictSchoolRevenueLimitK12" || gp.formname == "BRL_SD_NSES_ADA" ||
               gp.formname == "BRL_SD_NSHS_ADA" || gp.formname == "BRL_SD_NSCHS_ADA") {
        // District-level screens: no school part.
        label("Section2", "lblDistrictName", district);
    } else if (form == 95 || form == 100 || form == 101 || form == 102 || form == 400) {
        // SchoolId is not 0 here, yet these forms print neither the number nor the school's name.
        visible("Section2", "lblSchoolID", false);
        label("Section2", "lblDistrictName", district);
    } else {
        label("Section2", "lblSchoolID", vb::Format(vb::Variant::Long(gp.SchoolId), "0000000"));
        label("Section2", "lblDistrictName", district + " :  " + gp.SchoolName);
    }

    // The key fields that tell this screen's findings apart.
    if (form == 95) {
        visible("Section1", "Text8", true);
    } else if (form == 100 || form == 101 || form == 400) {
        visible("Section1", "Text9", true);
    }
    // With all four fields hidden, the height test further down finds none visible and the band
    // keeps its design height.
    if (form == 89) {
        for (const char* name : {"Text8", "Text9", "Text7", "Text6"})
            visible("Section1", name, false);
    }
    if (form == 45) visible("Section1", "Text9", true);
    // Shown key fields take a second line under the finding.
    proc.step([&] {
        // This has to follow the switches above, because it reads their outcome. A field visible
        // by design counts as well as one turned on here, and one is enough: form 45 turns on
        // Text9, which gives 540 twips.
        report::Section& detail = Sections(QStringLiteral("Section1"));
        for (const char* name : {"Text6", "Text7", "Text8", "Text9"}) {
            if (detail.Controls(QString::fromLatin1(name)).Visible()) {
                detail.setHeight(kDetailWithKeys);
                break;
            }
        }
    });

    label("Section2", "lblFormName", gp.FormDisplayTitle);
    label("Section2", "lblPeriod", gp.PeriodText);
    label("Section2", "lblFiscalYear", FiscalYearCaption(gp.FiscalYearText));
    label("Section3", "lblVersion", VersionCaption(gp.ReportYear));
    // In special mode the footer reads the title, " - " and the mode's caption.
    label("Section3", "Label4",
          InSpecialMode() ? std::string(kAppTitle) + " - " + appState().gstrModeCaption
                          : std::string(kAppTitle));
    proc.step([&] {
        // The window says which report it is: a reader hears it before the findings.
        setCaption(QString::fromStdString(gp.FormDisplayName + " \\ Edit Check Report \\ " +
                                          gp.FiscalYearText + " \\ " + gp.PeriodText + " \\ " +
                                          gp.CountyName + " \\ " + gp.DistrictName));
        NameJobs(*this, PrintJobName(gp.FormDisplayName + " Edit Check Report", gp));
    });
    proc.step([&] {
        // The preview is 740 by 520 pixels, converted because the report is sized in twips.
        setWidth(740 * forms::kTwipsPerPixel);
        setHeight(520 * forms::kTwipsPerPixel);
    });
}

void ShowErrorLogReport(const ado::RecordsetPtr& errors, clsGlobalParam& gp) {
    auto report = report::New<rptErrorLog>();
    // Portrait for this report's jobs alone: the printer keeps its own settings.
    report->setOrientation(report::rptOrientPortrait);
    report->GParam = gp;
    report->setDataSource(errors);
    report->Init();
    report->Show(forms::vbModal);
}

}  // namespace app
