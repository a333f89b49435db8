#pragma once
// The program's own settings (the period last worked in and the base folder), the period text of
// the program-wide record and the fiscal-year texts that captions carry as placeholders.
//
// Settings store: application "OSB-QVN", section "Setting", keys "Period" ("1", "2", "3",
// "PY_P2", "PY_ANNUAL"; absent until the first SaveSettings) and "BasePath" (the program folder).

#include <QString>
#include <string>

#include "vb/Variant.h"

namespace app {

inline constexpr char kSettingsApp[] = "OSB-QVN";
inline constexpr char kSettingsSection[] = "Setting";

// The build's fiscal year: 2004, the year 2004 - 05.
inline constexpr int kBuildFiscalYear = 2004;

// gstrPeriod, ReportPeriod and BasePath from the store; a missing BasePath becomes
// "C:\OSB-QVN\FY<ReportYear>" and is stored at once.
void ReadSettings();
// Stores BasePath, and the period: "PY_P2" / "PY_ANNUAL" as such, otherwise the record's
// ReportPeriod as a number.
void SaveSettings();
// Sets the record's PeriodText from its ReportPeriod ("P-1", "P-2", "Annual", "" otherwise) and
// answers it.
std::string getPeriodText();

// "$year$" -> "2004 - 05" (for 2004); the year is any numeric value, taken as a 16-bit number.
std::string ReplaceFYTextCurrent(const std::string& text, const vb::Variant& year);
// "$pyear$" -> "2003 - 2004".
std::string ReplaceFYTextPrevious(const std::string& text, const vb::Variant& year);
// "$ppyear$" -> "2002 - 2003".
std::string ReplaceFYTextPriorPrior(const std::string& text, const vb::Variant& year);

inline QString ReplaceFYTextCurrent(const QString& text, const vb::Variant& year) {
    return QString::fromStdString(ReplaceFYTextCurrent(text.toStdString(), year));
}
inline QString ReplaceFYTextPrevious(const QString& text, const vb::Variant& year) {
    return QString::fromStdString(ReplaceFYTextPrevious(text.toStdString(), year));
}
inline QString ReplaceFYTextPriorPrior(const QString& text, const vb::Variant& year) {
    return QString::fromStdString(ReplaceFYTextPriorPrior(text.toStdString(), year));
}

// The build's fiscal-year caption, "2004 - 05", whatever the record's report year is.
std::string GetFiscalYearCaption();

// A fiscal year in the short form: "2004 - 05" for 2004.
std::string FiscalYearShortText(const vb::Variant& year);

}  // namespace app
