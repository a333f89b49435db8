#pragma once
// Report layouts are data: one JSON file per report, "<layout folder>/<report name>.json".
// The layout folder is "Reports" in the program folder unless set otherwise. The file format is
// described in platform/report/README.md; a file that does not follow it raises vb::Err 31037
// naming the file and the fault.

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "report/Section.h"

namespace report {

// Report orientation: the program's print orientation (win::PrinterOrientation), or fixed.
constexpr int rptOrientDefault = 0;
constexpr int rptOrientPortrait = 1;
constexpr int rptOrientLandscape = 2;

constexpr long errLayout = 31037;

struct PageSetup {
    // The paper as it stands in portrait, twips (Letter unless the layout says otherwise).
    int paperWidth = 12240;
    int paperHeight = 15840;
    int leftMargin = 1440;
    int rightMargin = 1440;
    int topMargin = 1440;
    int bottomMargin = 1440;
};

struct Definition {
    QString name;
    QString caption;
    PageSetup page;
    int orientation = rptOrientDefault;
    int windowWidth = 0;  // twips; 0: the runtime's default
    int windowHeight = 0;
    QString folder;  // where pictures are found
    // In print order: report header, page header, group headers (outermost first), detail,
    // group footers (innermost first), page footer, report footer.
    std::vector<std::unique_ptr<Section>> sections;
};

QString LayoutFolder();
void setLayoutFolder(const QString& folder);  // empty: back to the program folder's "Reports"

// "<LayoutFolder()>/<reportName>.json": where the layout of a report is read from.
QString layoutPath(const QString& reportName);
// Reads layoutPath(reportName). vb::Err 53 when the file is missing.
Definition loadLayout(const QString& reportName);
// Reads a layout from JSON text; `origin` names it in error texts.
Definition parseLayout(const QByteArray& json, const QString& origin,
                       const QString& folder = QString());

}  // namespace report
