#include "report/Printing.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

#include "forms/Presenter.h"
#include "report/DataReport.h"
#include "report/PrintSystem.h"
#include "win/Printers.h"

Q_DECLARE_LOGGING_CATEGORY(lcReport)

namespace report {
namespace {

constexpr long errPathNotFound = 76;
constexpr long errFileAccess = 75;

// A new file name in the folder: "<name>-<date>-<time>.pdf", numbered when taken.
QString newPrintoutPath(const QString& folder, const QString& name) {
    QString base = name;
    for (QChar& c : base)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    if (base.isEmpty()) base = QStringLiteral("Report");
    base += QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
    return path;
}

QPageLayout pageLayoutOf(const QSizeF& paper, bool landscape) {
    // The paper in portrait, as the page size wants it; the orientation turns it.
    QSizeF portrait = paper;
    if (landscape) portrait.transpose();
    const QPageSize size(portrait / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// `o` says why no printer takes the document.
PrintOutcome save(const Document& doc, PrintOutcome o) {
    const QString folder = PrintoutFolder();
    if (!QDir().mkpath(folder)) {
        o.err = errPathNotFound;
        o.reason = QStringLiteral("Path not found: ") + QDir::toNativeSeparators(folder);
        return o;
    }
    const QString path = newPrintoutPath(folder, doc.name);
    QFile file(path);
    bool written = file.open(QIODevice::WriteOnly) && writePdf(doc, file, false);
    written = file.isOpen() && written && file.flush();
    file.close();
    if (!written) {
        file.remove();
        o.err = errFileAccess;
        o.reason = QStringLiteral("Path/File access error: ") + QDir::toNativeSeparators(path);
        return o;
    }
    o.result = PrintOutcome::Result::Saved;
    o.file = path;
    qCInfo(lcReport).noquote() << savedReason(o) + QStringLiteral(": ") + doc.name +
                                      QStringLiteral(" written to ") +
                                      QDir::toNativeSeparators(path);
    return o;
}

QString stateText(const printsystem::PrinterState& st) {
    QString text = st.reasons;
    if (!st.message.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(": ")) + st.message;
    return text;
}

PrintOutcome failed(PrintOutcome o, const QString& reason) {
    o.result = PrintOutcome::Result::Failed;
    o.err = errPrinter;
    o.reason = reason;
    qCWarning(lcReport).noquote() << failureText(o);
    return o;
}

}  // namespace

bool writePdf(const Document& doc, QIODevice& out, bool reverse) {
    QPdfWriter writer(&out);
    writer.setResolution(1200);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Rollwerk"));
    writer.setPageLayout(pageLayoutOf(doc.paper, doc.landscape));
    return doc.paint(writer, reverse);
}

PrintOutcome printDocument(const Document& doc, bool showDialog) {
    const printsystem::Printers system = printsystem::printers();
    PrintOutcome o;
    QString printer = win::ChosenPrinterName();
    if (!printer.isEmpty() && system.reachable && !system.names.contains(printer)) {
        o.chosenGone = printer;
        printer.clear();
    }
    if (printer.isEmpty()) printer = system.defaultName;
    if (!system.reachable || system.names.isEmpty() || printer.isEmpty()) {
        o.unreachable = !system.reachable;
        o.noDefault = system.reachable && !system.names.isEmpty();
        return save(doc, o);
    }
    win::JobOptions options = win::PrinterJobOptions();
    if (showDialog) {
        // The dialog opens on the job's printer with Printer Setup's options; what the user
        // chooses there holds for this job only.
        QPrinter chooser;
        chooser.setPrinterName(printer);
        win::ApplyJobOptions(chooser, options);
        if (!forms::presenter().printerDialog(chooser)) {
            o.result = PrintOutcome::Result::Cancelled;
            return o;
        }
        if (chooser.outputFormat() == QPrinter::NativeFormat && !chooser.printerName().isEmpty())
            printer = chooser.printerName();
        options = win::JobOptionsOf(chooser);
    }
    o.printer = printer;

    const printsystem::PrinterState before = printsystem::printerState(printer);
    if (!before.found) return failed(o, before.error);
    if (!before.accepting) {
        QString reason = QStringLiteral("the printer does not accept jobs");
        if (!before.message.isEmpty()) reason += QStringLiteral(" (") + before.message + ')';
        return failed(o, reason);
    }

    printsystem::Job job;
    job.printer = printer;
    job.title = doc.title;
    job.paper = doc.paper;
    if (doc.landscape) job.paper.transpose();
    job.landscape = doc.landscape;
    job.copies = options.copies;
    job.collate = options.collate;
    job.sides = options.sides;
    if (job.sides == QLatin1String("two-sided"))
        job.sides = doc.landscape ? QStringLiteral("two-sided-short-edge")
                                  : QStringLiteral("two-sided-long-edge");
    job.monochrome = options.monochrome;
    for (qsizetype i = 0; i + 1 < options.printSystemOptions.size(); i += 2)
        job.options.emplace_back(options.printSystemOptions[i], options.printSystemOptions[i + 1]);
    QBuffer buffer(&job.pdf);
    buffer.open(QIODevice::WriteOnly);
    if (!writePdf(doc, buffer, options.reverse)) return failed(o, QStringLiteral("the pages could not be made"));
    buffer.close();

    const printsystem::Submitted sent = printsystem::submit(job);
    if (sent.id <= 0) return failed(o, sent.error);
    o.job = sent.id;
    // The state after the job: a queue stopped meanwhile holds it too.
    const printsystem::PrinterState after = printsystem::printerState(printer);
    if (before.stopped || after.stopped) {
        o.result = PrintOutcome::Result::Waiting;
        o.reason = stateText(after.found ? after : before);
        qCWarning(lcReport).noquote() << waitingText(o);
        return o;
    }
    o.result = PrintOutcome::Result::Printed;
    qCInfo(lcReport).noquote() << doc.name << "printed on" << printer << "as job" << o.job;
    return o;
}

QString savedReason(const PrintOutcome& o) {
    if (o.unreachable) return QStringLiteral("The print system cannot be reached");
    if (!o.noDefault) return QStringLiteral("No printer is installed");
    if (!o.chosenGone.isEmpty())
        return chosenGoneText(o) + QStringLiteral(" and there is no default printer");
    return QStringLiteral("No printer is chosen in Printer Setup and there is no default printer");
}

QString failureText(const PrintOutcome& o) {
    return QStringLiteral("Print failed on printer \"%1\": %2").arg(o.printer, o.reason);
}

QString waitingText(const PrintOutcome& o) {
    QString text = QStringLiteral("The job waits at printer \"%1\", which is stopped").arg(o.printer);
    if (!o.reason.isEmpty()) text += QStringLiteral(" (") + o.reason + ')';
    return text;
}

QString chosenGoneText(const PrintOutcome& o) {
    return QStringLiteral("The printer chosen in Printer Setup, \"%1\", is no longer installed")
        .arg(o.chosenGone);
}

}  // namespace report
