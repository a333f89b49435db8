// What the start says of a working database it does not open (Refusals.h): one row per cause.

#include "app/shell/Refusals.h"

#include <QDateTime>
#include <QLocale>

#include "build/DatabaseBuilder.h"
#include "upgrade/DatabaseCopy.h"

namespace app {
namespace {

using Outcome = rwdb::DatabaseCheck::Outcome;

const QString kCrLf = QStringLiteral("\r\n");

QString words(const std::string& text) {
    return QString::fromStdString(text);
}

// What a row says its words with.
struct Refused {
    const QString& path;
    const rwdb::DatabaseCheck& r;
    QString reason() const { return words(r.reason); }
    QString stray() const { return words(r.stray); }
    QString version() const { return QString::number(r.version); }
};

// The disk had no room for the copies the start keeps before it settles what lay beside the file.
QString noRoom() {
    return QStringLiteral(
        "The disk that holds its folder has no room for the copies the start keeps first (about "
        "the size of the database and of what lies beside it): free room on that disk and start "
        "the program again:");
}

QString laterLayout(const Refused& f) {
    return QStringLiteral("is of layout version ") + f.version() +
           QStringLiteral(", later than this program knows (version ") +
           QString::number(rwdb::kSchemaVersion) +
           QStringLiteral(
               "). It is left as it is: use it with the program that made it, or a "
               "later one.");
}

// With copies kept beside it the clerk chooses one in the window of the ways (frmOpenWays.h),
// which puts it in the later file's place; with none, the later release is the way.
QString backToAnEarlierRelease(const Refused&) {
    return QStringLiteral("No copy of it from before an upgrade is kept beside it.");
}

QString damaged(const Refused& f) {
    return QStringLiteral("is damaged: ") + f.reason() + QStringLiteral(". It is left as it is.");
}

// With copies kept beside it the clerk chooses one in the window of the ways (frmOpenWays.h).
QString copiesOrNone(const Refused& f) {
    const QString copies = KeptCopiesText(f.path.toStdString());
    return FilesKeptText(f.r) +
           (copies.isEmpty() ? QStringLiteral("No copy of it is kept beside it.") : copies);
}

QString stray(const Refused& f) {
    return QStringLiteral("is left as it is: beside it lies") + kCrLf + f.stray() + kCrLf +
           QStringLiteral("and ") + f.reason() +
           QStringLiteral(
               ". The program could not set it aside under a name of its own, so that "
               "it is not taken in; nothing was changed.");
}

QString writableOrRoom(const Refused& f, const QString& then) {
    return (f.r.noRoom ? noRoom()
                       : QStringLiteral("Start the program where the folder and the file can be "
                                        "written (or have them made writable for this user):")) +
           then;
}

// A log the record cannot square with the file: what may have happened, in a clerk's words.
QString unsquared(const Refused& f, const QString& cause) {
    return QStringLiteral("cannot be opened as a saved state as it lies. ") + cause + kCrLf +
           QStringLiteral("Nothing has been changed: every file is as it lay.") + kCrLf +
           QStringLiteral("In detail: ") + f.reason() + QStringLiteral(".");
}

// Whether the window of the ways shows: always, or where copies are kept beside the database.
enum class Ways { None, Always, WithCopies };

// One cause: which refusals it is, what the start found (after "The database <path>"), and the
// way on, where the clerk has one; whether the window of the ways shows (frmOpenWays.h), with the
// ways of the log where it is a log the record cannot square, and the file such a way needs that
// the program does not have. A log the record cannot square gives what may have happened in place
// of `found`, told through unsquared().
struct Cause {
    bool (*is)(const rwdb::DatabaseCheck&);
    QString (*found)(const Refused&);
    QString (*wayOn)(const Refused&);
    const char* happened = nullptr;
    Ways ways = Ways::None;
    std::string (*needs)(const Refused&) = nullptr;

    QString foundIn(const Refused& f) const {
        return happened ? unsquared(f, QString::fromUtf8(happened)) : found(f);
    }
};

bool isUnsettled(const rwdb::DatabaseCheck& r) {
    return r.outcome == Outcome::Unsettled;
}

// In the order they are told apart: the first row whose `is` holds.
const Cause kCauses[] = {
    {[](const rwdb::DatabaseCheck& r) { return r.outcome == Outcome::Later; }, laterLayout,
     backToAnEarlierRelease, nullptr, Ways::WithCopies},
    {[](const rwdb::DatabaseCheck& r) { return r.outcome == Outcome::NotOurs; },
     [](const Refused& f) {
         return QStringLiteral("is not a Rollwerk database: ") + f.reason() + QStringLiteral(".");
     },
     nullptr},
    {[](const rwdb::DatabaseCheck& r) { return r.outcome == Outcome::Damaged; }, damaged,
     copiesOrNone, nullptr, Ways::WithCopies},
    {[](const rwdb::DatabaseCheck& r) { return r.outcome == Outcome::Unreadable; },
     [](const Refused& f) {
         return QStringLiteral("cannot be read: ") + f.reason() + QStringLiteral(".");
     },
     nullptr},
    {[](const rwdb::DatabaseCheck& r) { return r.outcome == Outcome::Failed; },
     [](const Refused& f) {
         return QStringLiteral("of layout version ") + f.version() +
                QStringLiteral(" could not be brought to version ") +
                QString::number(rwdb::kSchemaVersion) + QStringLiteral(": ") + f.reason() +
                QStringLiteral(".") + kCrLf + QStringLiteral("It is left as it was.");
     },
     nullptr},
    {[](const rwdb::DatabaseCheck& r) { return r.outcome == Outcome::InUse; },
     [](const Refused& f) {
         return QStringLiteral("cannot be used now: ") + f.reason() +
                QStringLiteral(". Nothing of it was changed.");
     },
     [](const Refused&) {
         return QStringLiteral("Wait until that is done, then start the program again.");
     }},
    {[](const rwdb::DatabaseCheck& r) { return r.outcome == Outcome::StrayFile; }, stray,
     [](const Refused& f) {
         return (f.r.noRoom ? noRoom()
                            : QStringLiteral("Start the program where the folder can be written "
                                             "(or have it made writable for this user):")) +
                QStringLiteral(" the file is then set aside and kept.");
     }},
    {[](const rwdb::DatabaseCheck& r) { return r.outcome == Outcome::NoRecord; },
     [](const Refused& f) {
         return QStringLiteral(
                    "cannot be used: the record the program keeps beside it of what it "
                    "writes to it,") +
                kCrLf + f.stray() + kCrLf + QStringLiteral("cannot be written: ") + f.reason() +
                QStringLiteral(". Nothing of it was changed.");
     },
     nullptr},
    {[](const rwdb::DatabaseCheck& r) { return isUnsettled(r) && r.brokenLog; }, nullptr, nullptr,
     "The log of saves beside it was changed after the program wrote it (by another program, or "
     "a fault of the disk): SQLite reads it only up to the change, and would open the database "
     "without the saves after it.",
     Ways::Always,
     [](const Refused& f) {
         return "the log " + f.r.stray + " as the program wrote it, whole";
     }},
    {[](const rwdb::DatabaseCheck& r) {
         return isUnsettled(r) && r.needsLog && r.logGone && !r.checkpointCut;
     },
     nullptr, nullptr,
     "The log of saves the program wrote beside it is gone: it was removed, or lost, after the "
     "program or the machine stopped, and the saves it held are not in the database.",
     Ways::Always,
     [](const Refused& f) {
         return "the log that held the last saves, " + f.r.stray + " as the program last wrote it";
     }},
    {[](const rwdb::DatabaseCheck& r) { return isUnsettled(r) && r.needsLog; }, nullptr, nullptr,
     "The program or the machine stopped (a power cut, perhaps) while the program "
     "was taking its log of saves into the database, and the log that completes "
     "it is not beside it as it was then: it was lost, or copied before the last "
     "save ended.",
     Ways::Always,
     [](const Refused& f) {
         return "the log that completes the database, " + f.r.stray +
                " as the program last wrote it";
     }},
    {[](const rwdb::DatabaseCheck& r) { return isUnsettled(r) && r.olderRecord; }, nullptr, nullptr,
     "The database is not the one the program's record of it and the log beside it "
     "were written for: another program may have written it, the database may be "
     "an older copy put back alone from a backup, or the record and the log may be "
     "older ones put back beside it.",
     Ways::Always,
     // The record cannot tell which is older: the file, or the record and the log.
     [](const Refused&) {
         return std::string(
             "the database the record and the log were written for, where this one is an older "
             "copy put back alone");
     }},
    {[](const rwdb::DatabaseCheck& r) { return isUnsettled(r) && r.otherMoment; }, nullptr, nullptr,
     "The database is not as the save the program was making when it stopped (a "
     "power cut, perhaps) left it: it may be an older copy put back alone, or the "
     "files were copied one at a time while the program was saving.",
     Ways::Always,
     [](const Refused&) {
         return std::string("the later database that lay beside the log and the record");
     }},
    {isUnsettled,
     [](const Refused& f) {
         return QStringLiteral(
                    "was being saved when the program or the machine stopped, and what "
                    "that save left beside it (") +
                f.stray() + QStringLiteral(") cannot be settled: ") + f.reason() +
                QStringLiteral(". Nothing was changed.");
     },
     [](const Refused& f) {
         return writableOrRoom(f, QStringLiteral(" the save is then settled, and the database "
                                                 "opens as its last completed save left it."));
     }},
};

const Cause* causeOf(const rwdb::DatabaseCheck& r) {
    for (const Cause& c : kCauses)
        if (c.is(r)) return &c;
    return nullptr;
}

QString named(const QString& path, const rwdb::DatabaseCheck& r) {
    return (r.outcome == Outcome::NotOurs ? QStringLiteral("The file")
                                          : QStringLiteral("The database")) +
           kCrLf + path + kCrLf;
}

}  // namespace

QString RefusalFound(const QString& path, const rwdb::DatabaseCheck& r) {
    const Cause* c = causeOf(r);
    return c ? named(path, r) + c->foundIn(Refused{path, r}) : QString();
}

QString RefusalText(const QString& path, const rwdb::DatabaseCheck& r) {
    const Cause* c = causeOf(r);
    if (!c) return {};
    const Refused f{path, r};
    return named(path, r) + c->foundIn(f) + (c->wayOn ? kCrLf + c->wayOn(f) : QString());
}

bool ShowsTheWays(const QString& path, const rwdb::DatabaseCheck& r) {
    const Cause* c = causeOf(r);
    if (!c || c->ways == Ways::None) return false;
    return c->ways == Ways::Always || !rwdb::keptCopies(path.toStdString()).empty();
}

rwdb::WaysAsked WaysAskedFor(const QString& path, const rwdb::DatabaseCheck& r) {
    rwdb::WaysAsked asked;
    const Cause* c = causeOf(r);
    if (!c || c->ways != Ways::Always) return asked;
    asked.ofTheLog = true;
    if (c->needs) asked.notHad = c->needs(Refused{path, r});
    return asked;
}

QString FilesKeptText(const rwdb::DatabaseCheck& r) {
    QString text;
    for (const rwdb::DatabaseCheck::SetAside& aside : r.setAside) {
        text += words(aside.file) + kCrLf + QStringLiteral("is kept as") + kCrLf +
                words(aside.keptAs) + kCrLf + QStringLiteral("because ") + words(aside.reason) +
                QStringLiteral(".") + kCrLf;
    }
    if (!r.kept.empty()) {
        text += QStringLiteral("As the start found them, byte for byte:") + kCrLf;
        for (const rwdb::DatabaseCheck::Kept& kept : r.kept)
            text += words(kept.file) + QStringLiteral(" is kept as ") + words(kept.keptAs) +
                    QStringLiteral(" (") + QLocale::c().toString(qlonglong(kept.size)) +
                    QStringLiteral(" bytes, last written ") +
                    QDateTime::fromSecsSinceEpoch(kept.modified)
                        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                    QStringLiteral(")") + kCrLf;
    }
    return text;
}

QString KeptCopiesText(const std::string& database) {
    const std::vector<std::string> copies = rwdb::keptCopies(database);
    if (copies.empty()) return {};
    QString text = QStringLiteral("Copies of it kept beside it, newest first:");
    for (const std::string& copy : copies) text += kCrLf + words(copy);
    return text;
}

}  // namespace app
