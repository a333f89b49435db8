// The heading texts, label helpers and queries that the entry-screen print and its
// screen-specific steps share.

#include <QDir>

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/print/EntryPrint.h"
#include "app/print/PrintState.h"
#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "report/DataReport.h"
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

QString PrintAndWait(report::DataReport& report) {
    report.PrintReport(false);
    while (report.AsyncCount() > 0) forms::DoEvents();
    return report.LastPrintFile();
}

void TellPrintouts(const std::vector<QString>& files, bool reportRun) {
    if (files.empty()) return;
    if (reportRun) {
        for (const QString& f : files) {
            printState().PrintRunLog += "\t- No printer is installed: saved as " +
                                        QDir::toNativeSeparators(f).toStdString() + "\r\n";
        }
        return;
    }
    QString text = files.size() == 1
                       ? QStringLiteral("No printer is installed. The report was saved as")
                       : QStringLiteral("No printer is installed. The reports were saved as");
    for (const QString& f : files) text += QStringLiteral("\r\n") + QDir::toNativeSeparators(f);
    forms::MsgBox(text, forms::vbInformation, QString::fromLatin1(kAppTitle));
}

std::string EntryPrint::code() const {
    return vb::UCase(formCode);
}

}  // namespace app
