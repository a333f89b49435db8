#include "win/Printers.h"

#include <optional>

#include <QDialogButtonBox>
#include <QMutex>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace win {
namespace {

struct PrinterState {
    QMutex mutex;
    std::optional<QString> chosen;  // set by the setup dialog or SetCurrentPrinterName
    int orientation = vbPRORPortrait;
    std::function<void(QWidget*)> setupHandler;
};

PrinterState& state() {
    static PrinterState s;
    return s;
}

}  // namespace

QStringList PrinterNames() {
    return QPrinterInfo::availablePrinterNames();
}

int PrinterCount() {
    return int(PrinterNames().size());
}

QString CurrentPrinterName() {
    {
        PrinterState& st = state();
        QMutexLocker lock(&st.mutex);
        if (st.chosen) return *st.chosen;
    }
    return QPrinterInfo::defaultPrinterName();
}

void SetCurrentPrinterName(const QString& name) {
    PrinterState& st = state();
    QMutexLocker lock(&st.mutex);
    st.chosen = name;
}

int PrinterOrientation() {
    PrinterState& st = state();
    QMutexLocker lock(&st.mutex);
    return st.orientation;
}

bool SetPrinterOrientation(int orientation) {
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape) return false;
    PrinterState& st = state();
    QMutexLocker lock(&st.mutex);
    st.orientation = orientation;
    return true;
}

void ConfigurePrinter(QPrinter& printer) {
    const QString name = CurrentPrinterName();
    if (!name.isEmpty() && PrinterNames().contains(name)) printer.setPrinterName(name);
    printer.setPageOrientation(PrinterOrientation() == vbPRORLandscape ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
}

void SetPrinterSetupHandler(std::function<void(QWidget*)> handler) {
    PrinterState& st = state();
    QMutexLocker lock(&st.mutex);
    st.setupHandler = std::move(handler);
}

void ShowPrinterSetup(QWidget* parent) {
    std::function<void(QWidget*)> handler;
    {
        PrinterState& st = state();
        QMutexLocker lock(&st.mutex);
        handler = st.setupHandler;
    }
    if (handler) {
        handler(parent);
        return;
    }
    if (qEnvironmentVariableIsSet("ROLLWERK_TEST")) return;

    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // The dialog only chooses; nothing is printed from it.
    if (auto* buttons =
            dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    if (dialog.exec() != QDialog::Accepted) return;
    SetCurrentPrinterName(printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName()
                                                                           : QString());
    SetPrinterOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape
                              ? vbPRORLandscape
                              : vbPRORPortrait);
}

}  // namespace win
