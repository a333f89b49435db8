#pragma once
#include <functional>

#include <QString>

class QWidget;

// One copy of a program version per user. The first copy holds a per-user lock named after the
// program's title and version and listens on a local socket of the same name; a later copy finds
// the lock taken, asks the first over the socket to bring its main window forward, and ends.
namespace win {

// The instance lock's name: title, "-", major.minor.revision, "_APPLICATION_MUTEX"
// ("Rollwerk-4.0.5_APPLICATION_MUTEX"). The program names it with its build's version
// (app/shell/Version.h), so copies of two versions run side by side.
QString MutexName(const QString& title, int major, int minor, int revision);

class SingleInstance {
  public:
    // True when this process is the first to take the lock `name`: it then holds the lock until
    // release() or the end of the process (the system frees it however the process ends) and
    // answers raise requests on the thread that called acquire (call it on the UI thread, with the
    // application object created). False when another live process holds it, or when the lock
    // cannot be taken at all (refusal() then says why): no copy runs without the lock.
    static bool acquire(const QString& name);

    // Why the last acquire() could not take the lock at all, in words, as the settings store
    // says what stands at its file's name (files/OwnFile.h): "its lock file <path> is a link, not
    // a lock file", "... is a folder, not a lock file", "... is a pipe, not a lock file", "... is
    // not a lock file" (a device, a socket), "... belongs to another user",
    // "... could not be made: <reason>", "no folder of this user's alone is there for its lock
    // file (<folder>)". Empty when it was taken or another copy holds it. A link at the lock's
    // name is never followed, and nothing found there is written.
    static QString refusal();

    // What the holder of the lock answered a request to come forward.
    enum class Answer {
        CameForward,  // it brought a window forward
        NoWindow,     // it has no window to bring forward (it is ending)
        Busy,         // it took the request but did not answer in time
        Unreachable,  // nobody took the request
    };

    // Asks the holder of the lock last tried by acquire() to bring forward its visible top-level
    // window whose title is `title`, letter case aside, and waits at most `timeoutMs` for the
    // connection and as long again for the answer.
    static Answer notifyFirst(const QString& title = QStringLiteral("Rollwerk"),
                              int timeoutMs = 2000);

    // What this copy waits for before it goes on with its start, in words ("sqlite3 (process
    // 4242) to end ..."), told to a later copy with the answer to its request; empty: nothing.
    static void setWaitingFor(const QString& what);
    // What the holder asked by the last notifyFirst() said it waits for; empty when nothing.
    static QString holderWaitsFor();

    // Tries acquire(name) until it succeeds, is refused (refusal()) or `timeoutMs` have passed:
    // for a holder that is ending. True when this process holds the lock.
    static bool acquireWithin(const QString& name, int timeoutMs);

    // Gives the lock up and stops answering requests.
    static void release();
    static bool isHeld();

    // Called, on the UI thread, after a raise request with the window brought forward (nullptr
    // when none matched); it answers whether a window of the program came forward, which the
    // asking copy is told. Without one, a window matched is the answer. The window is raised
    // either way.
    static void setRaiseObserver(std::function<bool(QWidget*)> observer);

    // The folder of the lock and socket files: ROLLWERK_RUNTIME_DIR when set, else the user's
    // runtime folder, else "rollwerk-<uid>" in the temp folder when privateFolder accepts it;
    // empty when there is none (the lock is refused then).
    static QString lockDir();

    // Creates `path` as a folder for this user alone (mode 0700) unless something is there; true
    // when it is a real folder (no symbolic link) owned by this user, with no access for group
    // or others.
    static bool privateFolder(const QString& path);
};

// The first visible top-level window (one without a parent) whose title is `title`, with or
// without regard to letter case; nullptr when there is none.
QWidget* FindTopLevelWindow(const QString& title, bool caseSensitive);

}  // namespace win
