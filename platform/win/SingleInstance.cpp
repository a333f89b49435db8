#include "win/SingleInstance.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "files/OwnFile.h"

namespace win {
namespace {

constexpr char kRaiseRequest[] = "RAISE ";
constexpr char kCameForward[] = "FORWARD\n";
constexpr char kNoWindow[] = "NOWINDOW\n";
// After the answer, while the holder waits for something before it goes on with its start.
constexpr char kWaitingFor[] = "WAITING ";
constexpr qint64 kMaxRequest = 512;
// How long a copy letting go of its server waits for an answer still on its way out.
constexpr int kAnswerFlushMs = 1000;

struct State {
    int lockFd = -1;
    QString heldName;
    QString lastName;  // the name acquire() last tried: notifyFirst() talks to its holder
    QString refusal;   // why that acquire() could not take the lock at all
    QPointer<QLocalServer> server;
    std::function<bool(QWidget*)> observer;
    QString waitingFor;      // what this copy waits for, told with every answer
    QString holderWaitsFor;  // what the holder last asked said it waits for
};

State& state() {
    static State s;
    return s;
}

QString fileSafe(const QString& name) {
    QString out = name;
    for (QChar& c : out) {
        const bool ok = c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_') ||
                        c == QLatin1Char('-');
        if (!ok || c.unicode() > 127) c = QLatin1Char('_');
    }
    return out;
}

QString lockPath(const QString& name) {
    return SingleInstance::lockDir() + QLatin1Char('/') + fileSafe(name) + QStringLiteral(".lock");
}

// The system's reason in words, as a sentence goes on.
QString reason(int error) {
    QString text = QString::fromLocal8Bit(std::strerror(error));
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

// The folder in the temp folder that holds the lock when the user has no runtime folder.
QString fallbackFolder() {
    return QDir::tempPath() + QStringLiteral("/rollwerk-") + QString::number(::getuid());
}

QString socketPath(const QString& name) {
    return SingleInstance::lockDir() + QLatin1Char('/') + fileSafe(name) + QStringLiteral(".sock");
}

// Whether a window came forward.
bool handleRequest(const QByteArray& line) {
    if (!line.startsWith(kRaiseRequest)) return false;
    const QString title = QString::fromUtf8(line.mid(int(sizeof(kRaiseRequest)) - 1)).trimmed();
    QWidget* window = FindTopLevelWindow(title, false);
    if (window) {
        window->raise();
        window->activateWindow();
    }
    return state().observer ? state().observer(window) : window != nullptr;
}

// Each connection carries one request line; the peer may have gone by the time it is read.
void serveConnection(QLocalSocket* socket) {
    auto done = std::make_shared<bool>(false);
    auto take = [socket, done] {
        if (*done) return;
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxRequest) {
                *done = true;
                socket->abort();
            }
            return;
        }
        *done = true;
        // The asking copy ends when a window came forward, and waits for this one to end when
        // none did.
        socket->write(handleRequest(socket->readLine(kMaxRequest)) ? kCameForward : kNoWindow);
        if (!state().waitingFor.isEmpty()) {
            QString waiting = state().waitingFor;
            waiting.replace(QLatin1Char('\n'), QLatin1Char(' '));
            socket->write(kWaitingFor + waiting.toUtf8().left(kMaxRequest) + '\n');
        }
        socket->disconnectFromServer();
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [socket, take] {
        take();
        socket->deleteLater();
    });
    take();
    if (socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
}

void startServer(const QString& name) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    auto* server = new QLocalServer(app);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = socketPath(name);
    // We hold the lock, so a socket file left here belongs to a copy that has ended.
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        delete server;
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) serveConnection(socket);
    });
    state().server = server;
}

}  // namespace

QString MutexName(const QString& title, int major, int minor, int revision) {
    return QStringLiteral("%1-%2.%3.%4_APPLICATION_MUTEX")
        .arg(title)
        .arg(major)
        .arg(minor)
        .arg(revision);
}

QString SingleInstance::lockDir() {
    const QString env = qEnvironmentVariable("ROLLWERK_RUNTIME_DIR");
    if (!env.isEmpty()) return env;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return runtime;
    // Qt refused its runtime folder. The shared temp folder is open to every user, and this name
    // is easy to guess: the folder is used only when it is ours alone.
    const QString fallback = fallbackFolder();
    return privateFolder(fallback) ? fallback : QString();
}

bool SingleInstance::privateFolder(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool SingleInstance::acquire(const QString& name) {
    State& st = state();
    st.lastName = name;
    st.refusal.clear();
    if (st.lockFd >= 0) {
        if (st.heldName == name) return true;
        release();
        st.lastName = name;
    }
    const QString dir = lockDir();
    if (dir.isEmpty()) {
        st.refusal = QStringLiteral("no folder of this user's alone is there for its lock file (") +
                     fallbackFolder() + QStringLiteral(")");
        return false;
    }
    QDir().mkpath(dir);
    // An advisory lock on an open file: the system drops it however the process ends, so a copy
    // that crashed never keeps the next one out. Not inherited by programs this one starts. The
    // file is opened as a lock file of this user's (files/OwnFile.h), and one found there is only
    // locked: the process id goes only into a file this call made. Anything else at the name (a
    // link, even one that leads nowhere, a folder, a pipe, another user's file) refuses the lock:
    // a copy that ran without it would let a second one run beside it.
    const QString file = lockPath(name);
    const std::string path = QFile::encodeName(file).toStdString();
    const files::OwnFile lock = files::OpenOwnFile(path, O_RDWR, true, 0600);
    if (lock.fd < 0) {
        const std::string why = files::RefusalOf(lock, path, "lock file");
        st.refusal = why.empty() ? QStringLiteral("its lock file ") + file +
                                       QStringLiteral(" could not be made: ") + reason(lock.error)
                                 : QFile::decodeName(why.c_str());
        return false;
    }
    const int fd = lock.fd;
    const bool created = lock.created;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            st.refusal = QStringLiteral("its lock file ") + file +
                         QStringLiteral(" could not be locked: ") + reason(error);
        return false;
    }
    if (created) {
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.constData(), size_t(pid.size()));
    }
    st.lockFd = fd;
    st.heldName = name;
    startServer(name);
    return true;
}

SingleInstance::Answer SingleInstance::notifyFirst(const QString& title, int timeoutMs) {
    State& st = state();
    st.holderWaitsFor.clear();
    if (st.lastName.isEmpty()) return Answer::Unreachable;
    QLocalSocket socket;
    socket.connectToServer(socketPath(st.lastName));
    if (!socket.waitForConnected(timeoutMs)) return Answer::Unreachable;
    QString line = title;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    socket.write(kRaiseRequest + line.toUtf8() + '\n');
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs)) return Answer::Unreachable;
    }
    QDeadlineTimer deadline(timeoutMs);
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired())
        socket.waitForReadyRead(int(deadline.remainingTime()));
    const QByteArray answer = socket.readLine(kMaxRequest);
    // What the holder waits for follows its answer, before it closes the connection.
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired())
        socket.waitForReadyRead(int(deadline.remainingTime()));
    const QByteArray waiting = socket.readLine(kMaxRequest + 16);
    if (waiting.startsWith(kWaitingFor))
        st.holderWaitsFor = QString::fromUtf8(waiting.mid(int(sizeof(kWaitingFor)) - 1)).trimmed();
    const bool closed = socket.state() != QLocalSocket::ConnectedState;
    socket.abort();
    if (answer == kCameForward) return Answer::CameForward;
    // A holder that lets go of its server while it ends closes the connection unanswered.
    if (answer == kNoWindow || closed) return Answer::NoWindow;
    return Answer::Busy;
}

bool SingleInstance::acquireWithin(const QString& name, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (acquire(name)) return true;
        if (!refusal().isEmpty() || deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
}

void SingleInstance::release() {
    State& st = state();
    if (st.server) {
        // An answer given is delivered before the connection goes with the server: a copy told
        // that a window came forward must hear it as it was said.
        for (QLocalSocket* socket : st.server->findChildren<QLocalSocket*>())
            if (socket->state() != QLocalSocket::UnconnectedState && socket->bytesToWrite() > 0)
                socket->waitForBytesWritten(kAnswerFlushMs);
        delete st.server.data();  // closing removes the socket file
    }
    if (st.lockFd >= 0) {
        ::close(st.lockFd);
        st.lockFd = -1;
    }
    st.heldName.clear();
}

QString SingleInstance::refusal() {
    return state().refusal;
}

bool SingleInstance::isHeld() {
    return state().lockFd >= 0;
}

void SingleInstance::setWaitingFor(const QString& what) {
    state().waitingFor = what;
}

QString SingleInstance::holderWaitsFor() {
    return state().holderWaitsFor;
}

void SingleInstance::setRaiseObserver(std::function<bool(QWidget*)> observer) {
    state().observer = std::move(observer);
}

QWidget* FindTopLevelWindow(const QString& title, bool caseSensitive) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (!w->isVisible() || w->parentWidget()) continue;
        // The title as shown, with a "[*]" placeholder resolved.
        const QString shown = w->windowHandle() ? w->windowHandle()->title() : w->windowTitle();
        if (!shown.isEmpty() && shown.compare(title, cs) == 0) return w;
    }
    return nullptr;
}

}  // namespace win
