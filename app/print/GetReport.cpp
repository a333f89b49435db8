// Which data report prints which entry screen: the rows of the entry-report table with a report
// whose layout files are in place.

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include "app/print/EntryReports.h"
#include "app/print/modMain.h"
#include "report/Layout.h"
#include "vb/Procedure.h"

Q_LOGGING_CATEGORY(lcPrint, "rollwerk.print")

namespace app {
namespace {

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The first layout file of the row's reports that is not there, or "" when all are.
QString missingLayout(const EntryReport& row) {
    auto missing = [](std::string_view report) {
        const QString path = report::layoutPath(text(report));
        return QFileInfo::exists(path) ? QString() : path;
    };
    QString path = missing(row.reportName);
    for (std::string_view other : row.companions)
        if (path.isEmpty()) path = missing(other);
    return path;
}

const EntryReport* withReport(const std::string& formName) {
    const EntryReport* row = entryReport(formName);
    return row && row->make ? row : nullptr;
}

}  // namespace

bool HasReport(const std::string& formName) {
    const EntryReport* row = withReport(formName);
    return row && missingLayout(*row).isEmpty();
}

std::string ReportNameFor(const std::string& formName) {
    const EntryReport* row = withReport(formName);
    return row ? std::string(row->reportName) : std::string();
}

std::unique_ptr<report::DataReport> GetReport(const std::string& formName) {
    const EntryReport* row = withReport(formName);
    if (!row) return nullptr;
    // A report whose layout has not been made yet is one the program does not have.
    if (const QString path = missingLayout(*row); !path.isEmpty()) {
        qCWarning(lcPrint).noquote()
            << "No report available for" << QString::fromStdString(formName)
            << "- its layout is missing:" << QDir::toNativeSeparators(path);
        return nullptr;
    }
    std::unique_ptr<report::DataReport> result;
    vb::Procedure proc("modMain", "GetReport");
    proc.step([&] { result = row->make(); });
    return result;
}

}  // namespace app
