// The certified export file's name; the contract is in ExportName.h.
#include "app/export/ExportName.h"

#include <cstdio>

#include "vb/Conversion.h"

namespace app::exporting {

// Composes an export file's name from version, period, LEA and time, gives the file dialogs their
// filter, and judges by four values whether a status row may be exported. The functions keep no
// state between calls, so the same arguments give the same result.
QString ExportFileFilter() {
    return QStringLiteral("Export Files|PellvaneV*.;RollwerkV*.;DorvickV*.|All Files (*.*)|*.*");
}

std::string ExportFileName(const ExportNameParts& p) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Minor and revision are joined without a separator: 4, 0 and 5 give "RollwerkV4_05".
    std::string name = "RollwerkV" + std::to_string(p.major) + "_" + std::to_string(p.minor) +
                       std::to_string(p.revision);
    if (p.selpa) name += "SELPA";
    name += "_" + std::to_string(p.period);
    if (p.corrected) name += "C";
    char county[16];
    // The width is a minimum: county 7 becomes "07", while a longer number keeps all its digits.
    std::snprintf(county, sizeof county, "%02d", p.county);
    name += std::string("_") + county;
    if (p.logonGroup == 3 || p.logonGroup == 5)
        name += "_" + std::to_string(p.district);
    else if (p.logonGroup == 4)
        name += "_" + std::to_string(p.district) + "_" + std::to_string(p.school);
    const QDate d = p.stamp.date();
    const QTime t = p.stamp.time();
    char stamp[64];
    // The stamp must hold a valid date, because its month, 1 to 12, picks the name from the table.
    std::snprintf(stamp, sizeof stamp, "_%s_%02d_%04d_%02d_%02d_%02d", months[d.month() - 1],
                  d.day(), d.year(), t.hour(), t.minute(), t.second());
    return name + stamp;
}

bool IsExportable(const vb::Variant& numRecord, const vb::Variant& numError,
                  const vb::Variant& lastModified, const vb::Variant& lastEditCheck) {
    // Nulls are turned away before the conversions below, which need real values.
    if (numRecord.isNull() || numError.isNull() || lastModified.isNull() ||
        lastEditCheck.isNull() || numRecord.isEmpty() || lastModified.isEmpty() ||
        lastEditCheck.isEmpty())
        return false;
    // Equal times pass: a row modified and checked at 10:00:00 may leave, one modified at 10:00:01
    // may not.
    return vb::CDbl(numRecord) > 0 && vb::CDbl(numError) == 0 &&
           vb::CDate(lastEditCheck).serial >= vb::CDate(lastModified).serial;
}

}  // namespace app::exporting
