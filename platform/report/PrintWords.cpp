// The outcome of a print in the clerk's words (Printing.h, "The outcome in the clerk's words"):
// one wording for each outcome, in every line and message that says it.

#include <QDir>
#include <QStringList>
#include <utility>

#include "report/DataReport.h"
#include "report/PrintSystem.h"
#include "report/Printing.h"

namespace report {

// The order of the tests decides the wording: an unreachable print system is named before anything
// about printers, and an outcome with neither `unreachable` nor `noDefault` set reads as no
// printer installed.
QString savedReason(const PrintOutcome& o) {
    if (o.unreachable) {
        // Matches the words of printsystem::notAnsweredText, so rewording that text there must be
        // followed here, or this case falls through to "cannot be reached".
        if (o.reason.contains(QLatin1String("stopped answering")))
            return QStringLiteral("The print system stopped answering");
        return QStringLiteral("The print system cannot be reached");
    }
    if (!o.noDefault) return QStringLiteral("No printer is installed");
    if (!o.chosenGone.isEmpty())
        return chosenGoneText(o) + QStringLiteral(" and there is no default printer");
    return QStringLiteral("No printer is chosen in Printer Setup and there is no default printer");
}

// `gap` goes both before the path and before the bracket; printNotice passes a line break, which
// puts the path on a line of its own.
QString savedText(const PrintOutcome& o, const QString& gap) {
    const QString why = savedReason(o);
    // The reason is written as a sentence of its own, so its first letter is lowered to stand
    // inside the brackets: "(no printer is installed)".
    return QStringLiteral("saved as") + gap + QDir::toNativeSeparators(o.file) + gap + '(' +
           why.left(1).toLower() + why.mid(1) + ')';
}

QString failureText(const PrintOutcome& o) {
    const QString job = o.job > 0 ? QStringLiteral(" (job %1)").arg(o.job) : QString();
    // One arg() call with all three strings replaces the markers in a single pass, so a "%1"
    // inside a printer's name or a reason stays as it is.
    return QStringLiteral("Print failed on printer \"%1\"%2: %3").arg(o.printer, job, o.reason);
}

QString pdfFailureText(const QString& reason) {
    return QStringLiteral("The PDF could not be written: ") + reason;
}

QString failedText(const PrintOutcome& o) {
    // Every error code other than errPrinter is worded as a failure to write the PDF, with the
    // file added when it is known.
    if (o.err == errPrinter) return failureText(o);
    QString text = pdfFailureText(o.reason);
    if (!o.file.isEmpty()) text += QStringLiteral(" (") + QDir::toNativeSeparators(o.file) + ')';
    return text;
}

QString jobText(const PrintOutcome& o) {
    static const std::pair<const char*, const char*> words[] = {
        {"sides", "printing on both sides"},
        {"media", "the paper"},
        {"copies", "the number of copies"},
        {"print-color-mode", "black-and-white printing"},
        {"orientation-requested", "the orientation"},
        {"multiple-document-handling", "collating"},
    };
    QString text = QStringLiteral("job %1 on \"%2\"").arg(o.job).arg(o.printer);
    QStringList options;
    // Each entry is "name value": "media na_letter_8.5x11in" splits at the first space and becomes
    // "the paper (Letter)". An option missing from the table keeps its own keyword.
    for (const QString& n : o.notHonoured) {
        const QString name = n.section(QLatin1Char(' '), 0, 0);
        QString said = name;
        for (const auto& [option, word] : words)
            if (name == QLatin1String(option)) said = QString::fromLatin1(word);
        if (name == QLatin1String("media"))
            said += QStringLiteral(" (") + printsystem::paperName(n.section(' ', 1)) + ')';
        // The table's words for "sides" fit only the two-sided values, so a refused "one-sided"
        // replaces them.
        if (name == QLatin1String("sides") && n.section(' ', 1) == QLatin1String("one-sided"))
            said = QStringLiteral("printing on one side");
        options << said;
    }
    if (!options.isEmpty())
        text += QStringLiteral("; the printer ignored or changed: ") +
                options.join(QStringLiteral(", "));
    return text;
}

QString waitingText(const PrintOutcome& o) {
    // Held is tested first, and its text leaves `reason` out; whenItPrints tests the same flag, so
    // the two halves of waitingNotice agree.
    if (o.held) {
        return QStringLiteral("Job %1 is held at printer \"%2\" until it is released")
            .arg(o.job)
            .arg(o.printer);
    }
    QString text = QStringLiteral("Job %1 waits at printer \"%2\", which is stopped")
                       .arg(o.job)
                       .arg(o.printer);
    if (!o.reason.isEmpty()) text += QStringLiteral(" (") + o.reason + ')';
    return text;
}

QString whenItPrints(const PrintOutcome& o) {
    return o.held ? QStringLiteral("it prints once it is released")
                  : QStringLiteral("it prints when the printer is started");
}

namespace {

// The message of a single print whose job waits: waitingText and when it will print.
QString waitingNotice(const PrintOutcome& o) {
    return waitingText(o) + QStringLiteral("; ") + whenItPrints(o) + '.';
}

}  // namespace

QString sentText(const PrintOutcome& o) {
    return QStringLiteral("sent to \"%1\" as job %2, not yet printed").arg(o.printer).arg(o.job);
}

// `what` is a noun without its article ("report" gives "The report was ..."). An empty result
// means there is nothing to tell: the job was cancelled, or printed with every option honoured.
QString printNotice(const PrintOutcome& o, const QString& what) {
    using Result = PrintOutcome::Result;
    const QString the = QStringLiteral("The ") + what;
    switch (o.result) {
        case Result::Saved:
            return the + QStringLiteral(" was ") + savedText(o, QStringLiteral("\r\n"));
        case Result::Waiting:
            return waitingNotice(o);
        case Result::Sent:
            return the + QStringLiteral(" was ") + sentText(o) + '.';
        // Printed, but not as asked: the clerk learns how before finding the pages.
        case Result::Printed:
            return o.notHonoured.isEmpty()
                       ? QString()
                       : the + QStringLiteral(" was printed (") + jobText(o) + QStringLiteral(").");
        case Result::Failed:
            return failedText(o);
        case Result::Cancelled:
            break;
    }
    return QString();
}

// Ends without a full stop because savedReason continues the sentence; it doesn't check that
// `chosenGone` is filled, which savedReason does before calling.
QString chosenGoneText(const PrintOutcome& o) {
    return QStringLiteral("The printer chosen in Printer Setup, \"%1\", is no longer installed")
        .arg(o.chosenGone);
}

}  // namespace report
