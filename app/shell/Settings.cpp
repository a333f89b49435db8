/*
 * Keeps the reporting period and base path in the stored settings between runs, and turns years
 * and period numbers into the wording shown to users. ReadSettings fills gstrPeriod and the global
 * parameters from the store, and SaveSettings writes them back. The period lives in two places,
 * gstrPeriod and ReportPeriod, and only gstrPeriod tells a prior-year correction from the ordinary
 * period of the same number. The year functions keep no state: each swaps one placeholder in a
 * text for a span built from the year passed in.
 */
#include "app/shell/Settings.h"

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"
#include "vb/Strings.h"
#include "win/Printers.h"
#include "win/Settings.h"

namespace app {
namespace {

constexpr char kModule[] = "modMain";

QString setting(const char* key) {
    return win::GetSetting(kSettingsApp, kSettingsSection, key);
}

void store(const char* key, const std::string& value) {
    win::SaveSetting(kSettingsApp, kSettingsSection, key, QString::fromStdString(value));
}

std::string yearText(const vb::Variant& year) {
    return vb::CStr(year);
}

// Replaces every `placeholder` (letter case counts) by what `build` makes of the year.
std::string replaceYear(const char* procedure, const std::string& text, const vb::Variant& year,
                        const char* placeholder, std::string (*build)(const vb::Variant& y)) {
    // The year becomes an Integer before a builder does arithmetic on it; the result stays empty
    // until the replacement has run.
    vb::Procedure proc(kModule, procedure);
    vb::Variant y = vb::Variant::Integer(0);
    std::string result;
    proc.step([&] { y = vb::Variant::Integer(vb::CInt(year)); });
    proc.step([&] { result = vb::Replace(text, placeholder, build(y)); });
    return result;
}

std::string currentYear(const vb::Variant& y) {
    return FiscalYearShortText(y);
}

// Both years are written in full, unlike the current-year form: 2024 gives "2023 - 2024".
std::string previousYear(const vb::Variant& y) {
    const vb::Variant one = vb::Variant::Integer(1);
    return yearText(y - one) + " - " + yearText(y);
}

// The span ends one year before the given one: 2024 gives "2022 - 2023".
std::string priorPriorYear(const vb::Variant& y) {
    const vb::Variant one = vb::Variant::Integer(1);
    const vb::Variant two = vb::Variant::Integer(2);
    return yearText(y - two) + " - " + yearText(y - one);
}

}  // namespace

// Mid counts from 1, so it takes the last two digits of a four-digit year: 2024 gives "2024 - 25",
// 1999 gives "1999 - 00".
std::string FiscalYearShortText(const vb::Variant& year) {
    const vb::Variant next = year + vb::Variant::Integer(1);
    return yearText(year) + " - " + vb::Mid(yearText(next), 3, 2);
}

void ReadSettings() {
    vb::Procedure proc(kModule, "ReadSettings");
    AppState& st = appState();
    proc.step([&] { st.gstrPeriod = setting("Period").toStdString(); });
    proc.step([&] {
        clsGlobalParam& gp = globalParam();
        // With nothing stored the period is 1, while gstrPeriod itself stays empty.
        if (st.gstrPeriod.empty()) {
            gp.ReportPeriod = 1;
        } else if (st.gstrPeriod == "PY_P2") {
            gp.ReportPeriod = 2;
        } else if (st.gstrPeriod == "PY_ANNUAL") {
            gp.ReportPeriod = 3;
        } else {
            // The correction codes are matched above because they are not numbers and CInt could
            // not convert them.
            gp.ReportPeriod = vb::CInt(vb::Variant(st.gstrPeriod));
        }
    });
    proc.step([&] { globalParam().BasePath = setting("BasePath").toStdString(); });
    // The printer chosen in Printer Setup lasts from one start to the next.
    proc.step([&] { win::KeepPrinterChoiceIn(kSettingsApp, kSettingsSection, QStringLiteral("Printer")); });
    proc.step([&] {
        clsGlobalParam& gp = globalParam();
        if (!gp.BasePath.empty()) return;
        // The default folder takes its year from ReportYear, which must therefore be set before
        // this runs. It is saved at once, together with the period worked out above.
        gp.BasePath = "C:\\OSB-QVN\\FY" + std::to_string(gp.ReportYear);
        SaveSettings();
    });
}

void SaveSettings() {
    vb::Procedure proc(kModule, "SaveSettings");
    proc.step([&] { store("BasePath", globalParam().BasePath); });
    proc.step([&] {
        const std::string& period = appState().gstrPeriod;
        if (period == "PY_P2" || period == "PY_ANNUAL") {
            store("Period", period);
        } else {
            // An ordinary period is stored from ReportPeriod, not gstrPeriod, so a caller must set
            // both before saving, as runPeriodCommand does.
            store("Period", std::to_string(globalParam().ReportPeriod));
        }
    });
}

// Also updates PeriodText in the global parameters; a number outside 1 to 3 clears it.
std::string getPeriodText() {
    vb::Procedure proc(kModule, "getPeriodText");
    std::string text;
    proc.step([&] {
        clsGlobalParam& gp = globalParam();
        switch (gp.ReportPeriod) {
            case 1:
                gp.PeriodText = "P-1";
                break;
            case 2:
                gp.PeriodText = "P-2";
                break;
            case 3:
                gp.PeriodText = "Annual";
                break;
            default:
                gp.PeriodText.clear();
                break;
        }
        text = gp.PeriodText;
    });
    return text;
}

// The leading dollar sign keeps "$year$" from matching inside "$pyear$" or "$ppyear$".
std::string ReplaceFYTextCurrent(const std::string& text, const vb::Variant& year) {
    return replaceYear("ReplaceFYTextCurrent", text, year, "$year$", currentYear);
}

std::string ReplaceFYTextPrevious(const std::string& text, const vb::Variant& year) {
    return replaceYear("ReplaceFYTextPrevious", text, year, "$pyear$", previousYear);
}

std::string ReplaceFYTextPriorPrior(const std::string& text, const vb::Variant& year) {
    return replaceYear("ReplaceFYTextPriorPrior", text, year, "$ppyear$", priorPriorYear);
}

// Uses the fiscal year fixed in the build, not the ReportYear in use.
std::string GetFiscalYearCaption() {
    return FiscalYearShortText(vb::Variant::Integer(kBuildFiscalYear));
}

}  // namespace app
