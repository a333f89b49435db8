/*
 * Turns a runtime failure into words a clerk can read and into the action the failing code takes
 * next. An installed handler passes the failure to showError, which lets the settings' own first
 * handler settle it or else has describeFailure sort it into reason and detail, fills a report and
 * asks the presenter. The answer comes back as Retry, Ignore or Abort, and Abort normally ends the
 * process. A per-thread mark, set by RetryNotOffered for its lifetime, withholds Retry from the
 * next failure shown.
 */
#include "forms/ErrorDialog.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "ado/Enums.h"
#include "forms/Presenter.h"

namespace forms {

namespace {

// Shared by the phrase table and by the choice by error number, so both routes to the same failure
// read alike.
constexpr char kChangedElsewhere[] =
    "the record was changed by someone else since it was read; close the screen and open it again";
constexpr char kTooLong[] = "a text is longer than its field can hold";

// Ignores case, so the table's lower-case "unique constraint failed" also finds "UNIQUE constraint
// failed". `part` is read as Latin-1.
bool contains(const std::string& text, const char* part) {
    const QString t = QString::fromStdString(text);
    return t.contains(QLatin1String(part), Qt::CaseInsensitive);
}

// A flag, not a count, and one for each thread: a failure on another thread is not affected by it.
thread_local bool retryNotOffered = false;

// The data layer's message for a damaged file ("The database file '<file>' is damaged (<SQLite's
// words>).", what the program advises for it, the statement): the file, and the copies to go back
// to with the way back, are what the clerk reads; SQLite's words and the statement are details.
bool damagedFile(const std::string& description, FailureText& out) {
    static const std::string lead = "The database file '";
    const size_t named = description.find("' is damaged (");
    // rfind from position 0 can match only at the very start, so a message that merely quotes the
    // lead further on is not taken for this one.
    if (description.rfind(lead, 0) != 0 || named == std::string::npos) return false;
    const std::string file = description.substr(lead.size(), named - lead.size());
    const size_t statement = description.find("\nStatement: ");
    // For "The database file 'a.db' is damaged (x).\nRestore b.db.\nStatement: S", `named` is 23,
    // `words` 38 and `statement` 54: the advice starts at 41 and runs 13 characters, "Restore
    // b.db.".
    const size_t words = description.find(").\n", named);
    std::string advice;
    // A ").\n" found only inside the statement is no end of the lead sentence, so it yields no
    // advice. Without a statement the advice runs to the end.
    if (words != std::string::npos && words < statement)
        advice = description.substr(
            words + 3, statement == std::string::npos ? std::string::npos : statement - words - 3);
    out.database = true;
    out.reason = QString::fromStdString("the database file " + file +
                                        " is damaged: some of it cannot be read");
    if (!advice.empty()) out.reason += QStringLiteral(".\r\n") + QString::fromStdString(advice);
    out.detail = QString::fromStdString(description);
    return true;
}

}  // namespace

RetryNotOffered::RetryNotOffered() {
    retryNotOffered = true;
}

RetryNotOffered::~RetryNotOffered() {
    retryNotOffered = false;
}

// Reads the mark and clears it in one step, so it counts for one failure only, even while the
// object that set it still lives.
bool RetryNotOffered::take() {
    return std::exchange(retryNotOffered, false);
}

QString FailureText::sentence() const {
    // An empty reason has no first character to raise, so it goes back as it is.
    if (reason.isEmpty()) return reason;
    QString s = reason;
    s[0] = s[0].toUpper();
    if (!s.endsWith('.')) s += '.';
    return s;
}

// The wording decides before the number does: a phrase from the table marks the failure as the
// database's whatever `number` is. The number counts only when no phrase fits.
FailureText describeFailure(long number, const std::string& description) {
    // The database's own words, most telling first.
    struct Known {
        const char* part;
        const char* reason;
    };
    // Searched from the top and the first phrase found wins, so a more telling phrase must stand
    // above a general one that can occur in the same message.
    static const Known known[] = {
        {"may have been changed since it was last read", kChangedElsewhere},
        {"is too small for the text", kTooLong},
        {"has the key of the row written", kChangedElsewhere},
        // Before the lock's own words, which the data layer keeps beside it.
        {"wait for another program that has the database open was given up",
         "you gave up waiting for another program that has the database open"},
        {"readonly database",
         "the database is read-only: the program may not change its file or folder"},
        {"disk is full", "the disk is full"},
        {"database is locked",
         "another program has the database file locked; try again when it has finished"},
        {"database table is locked",
         "another program has the database file locked; try again when it has finished"},
        {"locked by another",
         "another program has the database file locked; try again when it has finished"},
        {"stayed locked",
         "another program has the database file locked; try again when it has finished"},
        {"unique constraint failed", "a record with the same key is stored already"},
        {"primary key must be unique", "a record with the same key is stored already"},
        {"not null constraint failed", "a value the record must have is missing"},
        {"check constraint failed", "a value is outside what the database allows"},
        {"foreign key constraint failed",
         "the record refers to a record the database does not have"},
        {"disk i/o error", "the disk could not be read or written"},
        {"database disk image is malformed", "the database file is damaged"},
        {"not a database", "the file is not a database, or it is damaged"},
        {"unable to open database file", "the database file cannot be opened"},
        {"cannot open the database file", "the database file cannot be opened"},
        {"could not find file", "the database file cannot be found"},
        {"no such table",
         "the database lacks a table the program needs: it is of another version, or damaged"},
        {"no such column",
         "the database lacks a column the program needs: it is of another version, or damaged"},
    };
    FailureText out;
    // Goes before the table, whose reasons are fixed texts and could not name the file or carry
    // the advice.
    if (damagedFile(description, out)) return out;
    for (const Known& k : known) {
        if (contains(description, k.part)) {
            out.database = true;
            out.reason = QString::fromLatin1(k.reason);
            break;
        }
    }
    if (!out.database) {
        // No phrase fitted: one of three numbers or an attached statement still shows it came from
        // the database. A statement alone gives "the database refused the change".
        out.database = number == ado::adErrProvider || number == ado::adErrRowNotLocated ||
                       number == ado::adErrFieldTooSmall || contains(description, "\nStatement: ");
        if (!out.database) {
            // Not the database's: the description itself is the reason, `database` stays false and
            // the detail stays empty.
            out.reason = QString::fromStdString(description);
            return out;
        }
        out.reason = QString::fromLatin1(number == ado::adErrRowNotLocated ? kChangedElsewhere
                                         : number == ado::adErrFieldTooSmall
                                             ? kTooLong
                                             : "the database refused the change");
    }
    out.detail = QString::fromStdString(description);
    return out;
}

vb::ErrAction showError(const vb::Err& err, std::string_view module, std::string_view procedure,
                        const ErrorHandlerSettings& settings) {
    if (settings.first) {
        // An empty optional means the first handler leaves the failure to the dialog.
        if (const std::optional<vb::ErrAction> settled = settings.first(err, module, procedure)) {
            // An event has no step to run again: what it did is over.
            const bool noRetry = RetryNotOffered::take();
            return *settled == vb::ErrAction::Retry && noRetry ? vb::ErrAction::Ignore : *settled;
        }
    }
    ErrorReport report;
    report.number = err.Number;
    const FailureText text = describeFailure(err);
    // Only the database reasons are made into sentences; another failure's description is shown
    // just as it was raised.
    report.description = text.database ? text.sentence() : text.reason;
    report.detail = text.detail;
    report.project = settings.project.isEmpty() ? appTitle() : settings.project;
    // A string_view need not end in a zero, so its length is passed along.
    report.source = QString::fromUtf8(module.data(), static_cast<qsizetype>(module.size()));
    report.procedure =
        QString::fromUtf8(procedure.data(), static_cast<qsizetype>(procedure.size()));
    report.version =
        settings.version.isEmpty() ? QCoreApplication::applicationVersion() : settings.version;
    report.retryOffered = !RetryNotOffered::take();
    switch (presenter().errorDialog(report)) {
        case vbRetry:
            // The presenter may answer Retry even where the report did not offer it; that counts
            // as Ignore.
            if (!report.retryOffered) return vb::ErrAction::Ignore;
            return vb::ErrAction::Retry;
        case vbAbort:
            break;
        // Any other answer lets the program carry on.
        default:
            return vb::ErrAction::Ignore;
    }
    // Must come before the exit, since neither way out can be relied on to return here.
    if (settings.cleanUp) settings.cleanUp();
    if (settings.exit) {
        settings.exit(kAbortExitCode);
    } else {
        // _Exit runs no exit handlers or static destructors and need not flush streams, so
        // buffered output is written out first.
        std::fflush(nullptr);
        std::_Exit(kAbortExitCode);
    }
    // Reached only when a replaced exit returns (tests): the caller stops what it was doing.
    return vb::ErrAction::Abort;
}

// The settings move into the handler, which keeps them for as long as it exists; the caller's
// later changes to its own copy do not reach it.
vb::ErrorHandler installErrorHandler(ErrorHandlerSettings settings) {
    return vb::setErrorHandler([settings = std::move(settings)](const vb::Err& err,
                                                                std::string_view module,
                                                                std::string_view procedure) {
        return showError(err, module, procedure, settings);
    });
}

}  // namespace forms
