/*
 * Keeps the process's printer choice, orientation and job options in one state behind a mutex, and
 * carries them to and from QPrinter objects. ConfigurePrinter puts the state on a printer;
 * TakePrinterSetup reads a printer back into it and saves the name where KeepPrinterChoiceIn has
 * given a place. ShowPrinterSetup uses the first way it finds: the registered handler, the level's
 * print dialog, or the toolkit's dialog run here. The lock is not held across handlers, dialogs,
 * settings or print-system calls, so a handler may call these functions again.
 */
#include "win/Printers.h"

#include <algorithm>
#include <optional>

#include <QDialogButtonBox>
#include <QMutex>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "win/Dialogs.h"
#include "win/Settings.h"

namespace win {
namespace {

// The mutex is not recursive: code that holds it must not call another function here that locks
// it, or the thread waits on itself.
struct PrinterState {
    QMutex mutex;
    std::optional<QString> chosen;  // set by the setup dialog or SetCurrentPrinterName
    int orientation = vbPRORPortrait;
    JobOptions options;
    std::function<void(QWidget*)> setupHandler;
    QStringList store;  // app name, section, key of the kept choice; empty: not kept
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
    // Without a choice the default is asked for at each call and not stored, so ChosenPrinterName
    // still reports none.
    return QPrinterInfo::defaultPrinterName();
}

void SetCurrentPrinterName(const QString& name) {
    PrinterState& st = state();
    QMutexLocker lock(&st.mutex);
    // An empty name drops the choice instead of storing it, so `chosen` never holds an empty
    // string and the default applies again.
    if (name.isEmpty())
        st.chosen.reset();
    else
        st.chosen = name;
}

QString ChosenPrinterName() {
    PrinterState& st = state();
    QMutexLocker lock(&st.mutex);
    return st.chosen.value_or(QString());
}

void KeepPrinterChoiceIn(const QString& appName, const QString& section, const QString& key) {
    const QString kept = GetSetting(appName, section, key);
    PrinterState& st = state();
    QMutexLocker lock(&st.mutex);
    st.store = {appName, section, key};
    // An empty kept value leaves an earlier choice standing; any other replaces it.
    if (!kept.isEmpty()) st.chosen = kept;
}

int PrinterOrientation() {
    PrinterState& st = state();
    QMutexLocker lock(&st.mutex);
    return st.orientation;
}

bool SetPrinterOrientation(int orientation) {
    // Any other value is refused and the old orientation stays.
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape) return false;
    PrinterState& st = state();
    QMutexLocker lock(&st.mutex);
    st.orientation = orientation;
    return true;
}

namespace {

// The orientation and the job options on a printer object already on its printer.
void putJobSettings(QPrinter& printer) {
    printer.setPageOrientation(PrinterOrientation() == vbPRORLandscape ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
    ApplyJobOptions(printer, PrinterJobOptions());
}

}  // namespace

void ConfigurePrinter(QPrinter& printer) {
    const QString name = CurrentPrinterName();
    // A chosen printer that is not installed now is passed over: the object stays on the printer
    // it has, and still gets the job settings.
    if (!name.isEmpty() && PrinterNames().contains(name)) printer.setPrinterName(name);
    putJobSettings(printer);
}

JobOptions PrinterJobOptions() {
    PrinterState& st = state();
    QMutexLocker lock(&st.mutex);
    return st.options;
}

void SetPrinterJobOptions(const JobOptions& options) {
    PrinterState& st = state();
    QMutexLocker lock(&st.mutex);
    st.options = options;
}

namespace {

// The print engine's list of print-system options, as Qt's dialogs fill it.
const QPrintEngine::PrintEnginePropertyKey kPrintSystemOptions =
    QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The options that would change the paper or the orientation the report is laid out for.
bool decidedByTheReport(const QString& name) {
    static const QStringList names = {"media", "PageSize", "PageRegion", "landscape",
                                      "orientation-requested", "fit-to-page", "scaling"};
    return names.contains(name, Qt::CaseInsensitive);
}

}  // namespace

void ApplyJobOptions(QPrinter& printer, const JobOptions& o) {
    printer.setCopyCount(o.copies);
    printer.setCollateCopies(o.collate);
    // A text that is none of these four, the empty one included, leaves the printer's duplex mode
    // as it was.
    if (o.sides == QLatin1String("one-sided")) printer.setDuplex(QPrinter::DuplexNone);
    if (o.sides == QLatin1String("two-sided")) printer.setDuplex(QPrinter::DuplexAuto);
    if (o.sides == QLatin1String("two-sided-long-edge")) printer.setDuplex(QPrinter::DuplexLongSide);
    if (o.sides == QLatin1String("two-sided-short-edge"))
        printer.setDuplex(QPrinter::DuplexShortSide);
    // Only ever switches to gray; with the flag off the printer keeps its colour mode.
    if (o.monochrome) printer.setColorMode(QPrinter::GrayScale);
    printer.setPageOrder(o.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    // The dialog's panes start from the print system's options the job carries.
    if (QPrintEngine* engine = printer.printEngine(); engine && !o.printSystemOptions.isEmpty())
        engine->setProperty(kPrintSystemOptions, o.printSystemOptions);
}

JobOptions JobOptionsOf(QPrinter& printer) {
    JobOptions o;
    o.copies = std::max(1, printer.copyCount());
    o.collate = printer.collateCopies();
    switch (printer.duplex()) {
        case QPrinter::DuplexNone: o.sides = QStringLiteral("one-sided"); break;
        case QPrinter::DuplexLongSide: o.sides = QStringLiteral("two-sided-long-edge"); break;
        case QPrinter::DuplexShortSide: o.sides = QStringLiteral("two-sided-short-edge"); break;
        case QPrinter::DuplexAuto: o.sides = QStringLiteral("two-sided"); break;
    }
    o.monochrome = printer.colorMode() == QPrinter::GrayScale;
    o.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    if (QPrintEngine* engine = printer.printEngine()) {
        const QStringList pairs = engine->property(kPrintSystemOptions).toStringList();
        // The list is flat, a name followed by its value: {"media", "A4", "Resolution", "600dpi"}
        // is read at 0 and 2 and keeps only the second pair. A last name without a value is left
        // out.
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
            if (decidedByTheReport(pairs[i])) continue;
            o.printSystemOptions << pairs[i] << pairs[i + 1];
        }
    }
    return o;
}

void TakePrinterSetup(QPrinter& printer) {
    SetPrinterJobOptions(JobOptionsOf(printer));
    // Output to a file rather than a printer gives an empty name, which clears the choice; saved
    // below, it also reads as no choice in KeepPrinterChoiceIn.
    const QString chosen =
        printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    SetCurrentPrinterName(chosen);
    QStringList store;
    {
        PrinterState& st = state();
        QMutexLocker lock(&st.mutex);
        // Copied out so that the setting is written with the lock released.
        store = st.store;
    }
    // Three entries are there only after KeepPrinterChoiceIn; otherwise the choice lasts as long
    // as the process.
    if (store.size() == 3) SaveSetting(store[0], store[1], store[2], chosen);
    SetPrinterOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape
                              ? vbPRORLandscape
                              : vbPRORPortrait);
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
        // The copy runs unlocked, so the handler can set the printer or even replace itself
        // without blocking on this mutex.
        handler = st.setupHandler;
    }
    if (handler) {
        handler(parent);
        return;
    }
    // The level makes the printer object on its printer already, so `configure` is putJobSettings
    // alone; the toolkit path below makes its own object and needs all of ConfigurePrinter.
    const PrintDialogParts setup{
        putJobSettings,
        [](QPrintDialog& dialog) {
            dialog.setWindowTitle(QStringLiteral("Printer Setup"));
            dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
            // The dialog only chooses; nothing is printed from it.
            if (auto* buttons =
                    dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)) {
                // Where the box or its OK button is not found, the dialog keeps its own label.
                if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                    ok->setText(QStringLiteral("OK"));
            }
        },
        TakePrinterSetup};
    // True also after a cancelled dialog, so a second one never follows the level's.
    if (RunPrintDialog(parent, setup)) return;
    if (qEnvironmentVariableIsSet("ROLLWERK_TEST")) return;

    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer);
    QPrintDialog dialog(&printer, parent);
    setup.shape(dialog);
    // Cancelling leaves the state and the kept setting untouched.
    if (RunDialog(dialog) != QDialog::Accepted) return;
    setup.take(printer);
}

}  // namespace win
