#include "app/shell/Main.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QWidget>
#include <cstdio>

#include "ado/Connection.h"
#include "app/data/AppState.h"
#include "app/data/SaveNames.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/frmWait.h"
#include "app/data/modValidationCalculation.h"
#include "app/export/ExportRun.h"
#include "app/print/PrintServices.h"
#include "app/shell/DamagedAtWork.h"
#include "app/shell/Refusals.h"
#include "app/shell/Settings.h"
#include "app/shell/Utilities.h"
#include "app/shell/frmOpenWays.h"
#include "app/shell/frmStatus.h"
#include "build/DatabaseBuilder.h"
#include "files/WorkRecord.h"
#include "forms/EditReader.h"
#include "forms/ErrorDialog.h"
#include "forms/Form.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/focus/TypeAhead.h"
#include "forms/focus/WindowLevel.h"
#include "upgrade/DatabaseCopy.h"
#include "upgrade/DatabaseUpgrade.h"
#include "upgrade/JournalCheck.h"
#include "vb/Procedure.h"
#include "win/Dialogs.h"
#include "win/Process.h"
#include "win/Settings.h"
#include "win/SingleInstance.h"

namespace app {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString title() {
    return QString::fromLatin1(kAppTitle);
}

// The window a second copy finds by the application title. It is shown (so that the search
// sees it) but never drawn, takes no part in ending the program, and hands a request to come
// forward on to the window the user works in.
class ApplicationAnchor : public QWidget {
  public:
    ApplicationAnchor() {
        setObjectName(QStringLiteral("ApplicationWindow"));
        setWindowTitle(title());
        setAttribute(Qt::WA_DontShowOnScreen);
        setAttribute(Qt::WA_QuitOnClose, false);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && now->window() != this) lastActive_ = now->window();
        });
    }

    // The program's modal window when one is shown, else the window last active, else any
    // visible window of the program; never one on its way out (its unload runs, the program may
    // be ending).
    QWidget* workingWindow() const {
        auto staying = [](QWidget* w) {
            const auto* form = dynamic_cast<const forms::Form*>(w);
            return w && w->isVisible() && !(form && form->isClosing());
        };
        if (QWidget* modal = QApplication::activeModalWidget(); staying(modal)) return modal;
        if (staying(lastActive_)) return lastActive_;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w != this && !w->parentWidget() && staying(w)) return w;
        }
        return nullptr;
    }

    // False when the program has no window to bring forward.
    bool bringForward() const {
        QWidget* w = workingWindow();
        if (!w) return false;
        if (w->isMinimized()) w->showNormal();
        w->raise();
        w->activateWindow();
        return true;
    }

  private:
    QPointer<QWidget> lastActive_;
};

QPointer<ApplicationAnchor>& anchor() {
    static QPointer<ApplicationAnchor> w;
    return w;
}

// The program is ending (ProgramEnding): every window still up goes with it, so none is brought
// forward, and a start made meanwhile waits for this copy to end.
bool& endingMark() {
    static bool ending = false;
    return ending;
}

void showApplicationWindow() {
    if (anchor() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    anchor() = new ApplicationAnchor;
    anchor()->show();
    win::SingleInstance::setRaiseObserver(BringProgramForward);
}

// The instance lock could not be taken at all (a link or a folder at its name, ...): the start
// ends saying why, rather than run where a second copy could run beside it. False when it was
// not refused.
bool lockRefused() {
    const QString why = win::SingleInstance::refusal();
    if (why.isEmpty()) return false;
    forms::MsgBox(QStringLiteral("The lock that lets one copy of Rollwerk run cannot be taken: ") +
                      why + QStringLiteral(". Move it away and start the program again.") + kCrLf +
                      QStringLiteral("Cannot continue."),
                  forms::vbCritical, title());
    return true;
}

// How long a start waits for a copy that is ending to give up the instance lock before it asks
// that copy again, and how long at most while the copy keeps answering that it is ending (its
// end closes the database, which takes its log in).
constexpr int kEndingCopyWaitMs = 2000;
constexpr int kEndingCopyBoundMs = 60000;

// After the copy holding the instance lock answered that it has no window to bring forward: waits
// for it to end and takes the lock (true: this start goes on). A copy that keeps the lock is asked
// again every couple of seconds: one that shows a window (a logout shows its logon window again)
// keeps the program, and this start ends; one that goes on ending is waited for, and said to be
// ending only after a minute.
bool WaitForEndingCopy() {
    const QDeadlineTimer bound(kEndingCopyBoundMs);
    for (;;) {
        if (win::SingleInstance::acquireWithin(QString::fromStdString(InstanceMutexName()),
                                               kEndingCopyWaitMs))
            return true;
        if (lockRefused() || SetFocusToApplication()) return false;
        if (bound.hasExpired()) break;
    }
    forms::MsgBox(QStringLiteral("Another copy of Rollwerk is still ending.") + kCrLf +
                      QStringLiteral("Start the program again when it has ended."),
                  forms::vbExclamation, title());
    return false;
}

// A copy that brought its window forward may be ending all the same: the clerk's Exit, typed
// before this start, can reach it just after it answered. The start waits this long for the lock
// before it leaves the program to that copy.
constexpr int kCameForwardWaitMs = 2000;

// After the copy holding the instance lock brought its window forward: true when that copy ended
// within a moment, and this start took the lock and goes on; false when the program stays with
// that copy.
bool TookOverFromEndingCopy() {
    return win::SingleInstance::acquireWithin(QString::fromStdString(InstanceMutexName()),
                                              kCameForwardWaitMs);
}

// 2. One copy of this version: a later copy asks the first to come forward and ends. A first
// copy that has no window to bring forward is ending (its windows are closed, the lock is not
// given up yet): this start waits for it, a second or two, and goes on; so does one whose first
// copy ends just after it came forward. A lock that cannot be taken at all (a link, a folder,
// another user's file at its name) ends the start with a message naming it: no copy runs without
// the lock. False where this start ends (`result` says why).
bool TakeTheOneCopy(StartResult& result) {
    if (!IsAppInstance()) return true;
    if (lockRefused()) return false;
    bool goesOn = false;
    if (!SetFocusToApplication()) {
        goesOn = WaitForEndingCopy();
    } else if (!(goesOn = TookOverFromEndingCopy()) && lockRefused()) {
        return false;
    }
    if (goesOn) return true;
    // No message (a second copy ends), but the log says why the first copy shows no logon yet.
    if (const QString waits = win::SingleInstance::holderWaitsFor(); !waits.isEmpty())
        qInfo().noquote() << QStringLiteral(
                                 "Rollwerk is starting in another copy, which waits for %1; "
                                 "this start ends.")
                                 .arg(waits);
    result = StartResult::SecondCopy;
    return false;
}

bool folderExists(const QString& name) {
    return QFileInfo(QDir(ProgramFolder()).filePath(name)).isDir();
}

// What the start found beside the working database and did with it, said once: a journal or log
// taken in that the program's record could not vouch for, and why; each file set aside and why;
// the copies kept of what it found. The database opens as it is.
void showWhatLayBeside(const QString& path, const rwdb::DatabaseCheck& r, bool later) {
    if (!r.wentBackTo.empty()) {
        forms::MsgBox(QStringLiteral("The database") + kCrLf + path + kCrLf +
                          (later ? QStringLiteral("was of a later layout than this program knows.")
                                 : QStringLiteral("was damaged.")) +
                          QStringLiteral(" The copy kept beside it") + kCrLf +
                          QString::fromStdString(r.wentBackTo) + kCrLf +
                          QStringLiteral("took its place, at your choosing; the saves made since "
                                         "that copy was kept are not in it.") +
                          kCrLf + kCrLf + FilesKeptText(r),
                      forms::vbExclamation, title());
        return;
    }
    if (!r.openedAsItLay.empty()) {
        forms::MsgBox(QStringLiteral("The database") + kCrLf + path + kCrLf +
                          QStringLiteral("was opened as it lay, ") +
                          QString::fromStdString(r.openedAsItLay) + QStringLiteral(".") + kCrLf +
                          kCrLf + FilesKeptText(r),
                      forms::vbExclamation, title());
        return;
    }
    if (r.setAside.empty() && r.takenIn.empty()) return;
    QString text = QStringLiteral("Beside the database") + kCrLf + path + kCrLf;
    if (!r.takenIn.empty())
        text += QStringLiteral(
                    "lay what a save that was cut off left. It was taken in as SQLite takes it, "
                    "but the program cannot tell whether it was written for the database as it "
                    "is: ") +
                QString::fromStdString(r.takenIn) + QStringLiteral(".") + kCrLf;
    if (!r.setAside.empty())
        text += QString(r.takenIn.empty() ? QStringLiteral("lay") : QStringLiteral("Also lay")) +
                QStringLiteral(" what no save of it left. It was not taken into the database:") +
                kCrLf;
    text += kCrLf + FilesKeptText(r) + kCrLf + QStringLiteral("The database is used as it is.");
    QString detail;
    for (const rwdb::DatabaseCheck::SetAside& aside : r.setAside) {
        if (!aside.detail.empty())
            detail += QString::fromStdString(aside.file) + QStringLiteral(": ") +
                      QString::fromStdString(aside.detail) + QStringLiteral("\n");
    }
    forms::MsgBox(text, forms::vbInformation, title(), detail);
}

// The working database is the program's own and of this program's layout; one of an earlier
// layout is upgraded first (db/upgrade/DatabaseUpgrade.h). False when the program cannot go on
// with it: the message naming the file and what is wrong with it was shown.
bool workingDatabaseUsable(const QString& path, bool asItLies) {
    using Outcome = rwdb::DatabaseCheck::Outcome;
    const std::string shipped = ShippedDatabase();
    rwdb::CheckChoice choice;
    // An upgrade beside another program on the file waits for it to end; the clerk is told once,
    // and may stop the start instead. The wait is shown until it ends, and a start made meanwhile
    // is told what this one waits for.
    bool told = false;
    choice.whileHeld = [&](const std::string& holder) {
        if (told) {
            forms::DoEvents();
            return true;
        }
        told = true;
        win::SingleInstance::setWaitingFor(
            QString::fromStdString(holder) +
            QStringLiteral(" to end: the database %1 is brought to this release's layout once no "
                           "other program has it open")
                .arg(path));
        const bool wait =
            forms::MsgBox(
                QStringLiteral("The database") + kCrLf + path + kCrLf +
                    QStringLiteral("is open in ") + QString::fromStdString(holder) +
                    QStringLiteral(
                        " (an earlier release of the program, or another program). This "
                        "release brings it to its own layout, which that program may not "
                        "take while it has the file open.") +
                    kCrLf +
                    QStringLiteral(
                        "End that program: the start waits for it and then goes on. Choose "
                        "Cancel to stop the start instead; nothing of the database is "
                        "changed."),
                forms::vbOKCancel | forms::vbInformation, title()) != forms::vbCancel;
        if (wait)
            ShowWaitMsg("Waiting for " + holder +
                        " to end, then the database is brought to this release's layout...");
        return wait;
    };
    rwdb::DatabaseCheck r =
        rwdb::checkWorkingDatabase(path.toStdString(), shipped, std::time(nullptr), choice);
    bool later = false;  // the file a kept copy took the place of was of a later layout
    // A file the record cannot square with its log: the clerk chooses among the ways the program
    // works out on copies (the command line's option takes the one it would choose first).
    if (ShowsTheWays(path, r)) {
        // A kept copy takes a damaged file's place only at the clerk's own choosing: it lacks
        // the saves made since it was kept.
        const bool damaged = r.outcome == rwdb::DatabaseCheck::Outcome::Damaged ||
                             r.outcome == rwdb::DatabaseCheck::Outcome::Later;
        later = r.outcome == rwdb::DatabaseCheck::Outcome::Later;
        bool unasked = false;
        const bool taken = TakeAWayToOpen(
            path, r, asItLies && !damaged,
            [&](const rwdb::CheckChoice& way) {
                rwdb::CheckChoice c = way;
                c.whileHeld = choice.whileHeld;
                return rwdb::checkWorkingDatabase(path.toStdString(), shipped, std::time(nullptr),
                                                  c);
            },
            &unasked);
        if (!taken) {
            qInfo().noquote() << QStringLiteral(
                                     "The database %1 was not opened: no way was taken; every "
                                     "file is as it lay")
                                     .arg(path);
            return false;
        }
        if (unasked)
            qInfo().noquote() << QStringLiteral(
                                     "The database %1 holds the program's last save, and what "
                                     "lay beside it was another program's: opened with no "
                                     "question")
                                     .arg(path);
    }
    if (told) {
        ShowWaitMsg("");
        win::SingleInstance::setWaitingFor({});
    }
    if (r.outcome == Outcome::Current || r.outcome == Outcome::Upgraded) {
        // Said as it stands once the check is over: that program may have ended meanwhile.
        if (!r.openIn.empty())
            qInfo().noquote() << (rwdb::openElsewhere(path.toStdString())
                                      ? QStringLiteral("The database %1 is open in %2 as well")
                                      : QStringLiteral(
                                            "The database %1 was open in %2 as the start began; it "
                                            "has let go of it since"))
                                     .arg(path, QString::fromStdString(r.openIn));
        if (r.leftPastBreak > 0)
            qInfo().noquote() << QStringLiteral(
                                     "The database %1 took in its log as SQLite takes it: %2 "
                                     "frames past a break in its checksums were left out")
                                     .arg(path, QString::number(r.leftPastBreak));
        if (r.logGone)
            qInfo().noquote() << QStringLiteral(
                                     "The database %1 was opened as it lay: the log the record "
                                     "names is gone, and another program wrote the file since")
                                     .arg(path);
        // A power cut's torn page that the log writes whole is no question for the clerk.
        if (!r.halfWritten.empty())
            qInfo().noquote() << QStringLiteral("The database %1 opened with every save: %2")
                                     .arg(path, QString::fromStdString(r.halfWritten));
        showWhatLayBeside(path, r, later);
    }
    if (r.outcome == Outcome::Current) return true;
    if (r.outcome == Outcome::Upgraded) {
        qInfo().noquote() << QStringLiteral(
                                 "The database %1 was brought from layout version %2 to %3; the "
                                 "file as it was is %4")
                                 .arg(path, QString::number(r.version),
                                      QString::number(rwdb::kSchemaVersion),
                                      QString::fromStdString(r.copy));
        return true;
    }
    forms::MsgBox(RefusalText(path, r) + kCrLf + QStringLiteral("Cannot continue."),
                  forms::vbCritical, title(), QString::fromStdString(r.detail));
    return false;
}

}  // namespace

bool DisplayAvailable() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(name)) return true;
    return false;
}

int StartWithoutDisplay() {
    const clsGlobalParam param;
    const std::string path = param.RegMDBFile();
    QString text = QStringLiteral(
        "rollwerk405: there is no display to show its windows on "
        "(neither DISPLAY nor WAYLAND_DISPLAY is set).\n");
    // What the start would refuse, judged from the files alone, with nothing written: the ways
    // the window would offer, the first marked.
    const QString database = QString::fromStdString(path);
    if (QFileInfo(database).isFile()) {
        const rwdb::DatabaseCheck r = rwdb::refusalWithoutWriting(path);
        if (ShowsTheWays(database, r)) {
            QString ways;
            DefaultWayToOpen(database, r, &ways);
            text += QStringLiteral("\n") + ways.replace(kCrLf, QStringLiteral("\n")) +
                    QStringLiteral(
                        "\n\nStart the program on a display to choose a way (the way "
                        "marked * is chosen first), or there with --%1 to take that "
                        "way.\n")
                        .arg(QString::fromLatin1(kOpenAsItLiesOption));
        }
    }
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return 1;
}

QWidget* ApplicationWindow() {
    return anchor().data();
}

bool BringProgramForward(QWidget* found) {
    if (endingMark()) return false;
    ApplicationAnchor* a = anchor();
    // The main window bears the program's title too; one on its way out comes forward no more.
    const auto* form = dynamic_cast<const forms::Form*>(found);
    if (a && (found == a || (form && form->isClosing()))) return a->bringForward();
    return found != nullptr;
}

ProgramEnding::ProgramEnding(bool ends) : previous_(endingMark()) {
    if (ends) endingMark() = true;
}

ProgramEnding::~ProgramEnding() {
    endingMark() = previous_;
}

bool AnyProgramWindowVisible() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != anchor().data() && w->isVisible() && !w->parentWidget()) return true;
    }
    return false;
}

void CleanUpBeforeExit() {
    EndApp();
    if (AppState& st = appState(); st.gAdoUtils) st.gAdoUtils->CloseConn();
}

StartResult Main(const StartOptions& options) {
    AppState& st = appState();
    StartResult result = StartResult::Stopped;
    bool go = true;
    // The work of this run is recorded in its settings folder from the first file it makes, so
    // that a later start removes what it leaves if it is killed (files/WorkRecord.h).
    files::SetRecordFolder(QFile::encodeName(win::WorkRecordFolder()).toStdString());

    // 1. The central error handler serves every later step: the "Exception" dialog with the
    // program's version; Abort releases the lock and the connection and ends the process.
    forms::setAppTitle(title());
    forms::ErrorHandlerSettings handler;
    handler.version = QString::fromStdString(VersionText());
    handler.cleanUp = CleanUpBeforeExit;
    handler.exit =
        options.endProcess ? options.endProcess : [](int code) { win::EndProcess(code); };
    SettleDamageAtWork(handler);
    forms::installErrorHandler(std::move(handler));
    // Printer Setup and help take their place among the program's windows through the window
    // level, which the layer that shows them cannot reach; help is placed by the windows' frames
    // as the window layer reads them, and read as the program's shown text is; Printer Setup's
    // dialog is made and run as the program's own print dialog is.
    win::SetDialogLevel({[](QDialog& dialog) { return forms::focus::runDialog(dialog); },
                         [](QWidget& window) { forms::focus::expectWindow(&window); },
                         [](const QWidget& window) { return forms::windowFrame(window); },
                         [](QTextEdit& text) { forms::readAsDocument(&text); },
                         RunPrinterSetupDialog});

    vb::Procedure proc("modMain", "Main");
    auto step = [&](const std::function<void()>& body) {
        if (go) proc.step(body);
    };
    try {
        // 2. One copy of this version (TakeTheOneCopy).
        step([&] {
            go = TakeTheOneCopy(result);
            if (go) showApplicationWindow();
        });
        // 3. The folders beside the program.
        step([&] {
            if (folderExists(QStringLiteral("Import")) && folderExists(QStringLiteral("Export")) &&
                folderExists(QStringLiteral("Help"))) {
                return;
            }
            forms::MsgBox(QStringLiteral("Folder(s) for Export/Import/Help - Missing") + kCrLf +
                              QStringLiteral("Cannot continue."),
                          forms::vbCritical, title());
            go = false;
        });
        // The settings file can hold the program's settings: one in the way (a folder of that
        // name) ends the start with one message, before a setting is read or written; the
        // database's own place is one of them.
        step([&] {
            const QString problem = win::SettingsFileProblem(kSettingsApp);
            if (problem.isEmpty()) return;
            forms::MsgBox(QStringLiteral("The settings file") + kCrLf +
                              win::SettingsFile(kSettingsApp) + kCrLf +
                              QStringLiteral("cannot be used: ") + problem +
                              QStringLiteral(". Move it away and start the program again.") +
                              kCrLf + QStringLiteral("Cannot continue."),
                          forms::vbCritical, title());
            go = false;
        });
        // 4, 5.
        step([&] { st.glngProcessId = GetProcessID(); });
        step([&] { st.gstrVersion = VersionText(); });
        // 6. The program-wide record.
        step([&] { st.gGlobalParam = std::make_unique<clsGlobalParam>(); });
        // 7. The database.
        step([&] {
            const std::string path = globalParam().RegMDBFile();
            if (QFileInfo(QString::fromStdString(path)).isFile()) return;
            forms::MsgBox(QStringLiteral("RADUZU Database is not available at") + kCrLf +
                              QString::fromStdString(path) + kCrLf +
                              QStringLiteral("Cannot continue."),
                          forms::vbCritical, title());
            go = false;
        });
        // 8, 9. BasePath is written before ReadSettings reads it back.
        step([&] {
            globalParam().BasePath = ProgramFolder().toStdString();
            win::SaveSetting(kSettingsApp, kSettingsSection, QStringLiteral("BasePath"),
                             ProgramFolder());
        });
        step([&] { ReadSettings(); });
        // The database is the program's own and of its layout (an earlier one is upgraded in
        // place): a foreign, damaged or later file ends the program before anything opens it.
        step([&] {
            NameTheSaves();
            // A call that waits for another program's lock shows the wait, with Give up.
            ShowLockWaits();
            if (!workingDatabaseUsable(QString::fromStdString(globalParam().RegMDBFile()),
                                       options.openAsItLies))
                go = false;
        });
        // 10. The shared connection.
        step([&] {
            st.gAdoUtils = std::make_unique<clsMyAdoUtils>();
            st.gAdoUtils->OpenConn();
        });
        // What ended runs of the program recorded as their work and left behind (copies of the
        // database, decrypted import files, half-written files, in the program's folders or one
        // the clerk chose), and an export file a killed run did not record, which the status
        // window then names.
        step([&] {
            const files::Leftovers left = files::RemoveLeftovers();
            const std::string log = exporting::SettleUnrecordedExports(left.unrecorded);
            if (!log.empty()) TransferStatus(log);
        });
        // 11. A calculation and a validation component for every period of the report year;
        // the first period without them ends the program (ComponentStatus said why).
        step([&] {
            const int32_t year = globalParam().ReportYear;
            for (int32_t period = 1; period <= 3 && go; ++period) {
                if (!ComponentStatus(year, period)) go = false;
            }
        });
        // 12, 13. The logon window, shown modally; it is gone when the showing returns.
        step([&] {
            if (options.showLogon) options.showLogon();
            result = StartResult::Ran;
        });
    } catch (const vb::Abort&) {
        // Only a replaced process end returns from Abort; the steps stop here.
        return StartResult::Stopped;
    }
    return result;
}

}  // namespace app
