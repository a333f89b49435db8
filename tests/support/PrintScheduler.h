#pragma once
// A print system of a test's own: the CUPS scheduler (Debian cups-daemon) started in the
// foreground with its own cupsd.conf and cups-files.conf in `folder`, listening on a socket
// there, file devices allowed; no system service is touched, and it runs as root or as a normal
// user. The scheduler goes with the object. Queues are added and changed with the client tools
// (cups-client) pointed at it. A "keeping" queue writes each job's document, unchanged, to
// `folder`/out/<queue>.pdf (its driver's one filter copies the PDF); any other queue sends its
// jobs to /dev/null, or to the device "fail:" (kFailingDevice), which fails every job at once; a
// queue may have a driver of the test's own (driver()).
//
// A SchedulerProxy stands between the program and the scheduler: it passes every byte on, and
// asks the test about each piece the program sends before it does, so that a test can act at a
// given step of a print (reject the queue, kill the scheduler, cancel the job) or hold the step
// until the scheduler has done something.
//
// Needs Qt6::Core, Qt6::Network and libcups (the job attributes are read over IPP).

#include <cups/cups.h>
#include <signal.h>
#include <sys/prctl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <functional>
#include <string_view>
#include <vector>

#include "support/Wait.h"

namespace rwtest {

class PrintScheduler {
  public:
    struct JobInfo {
        int id = 0;
        QString printer;  // the queue's name
        QString name;     // job-name
        int state = 0;    // IPP job-state (3 pending ... 9 completed)
        QString media;
        int orientation = 0;  // orientation-requested: 3 portrait, 4 landscape
        int copies = 1;
    };

    explicit PrintScheduler(const QString& folder) : dir_(folder) {
        for (const char* sub : {"spool", "cache", "state", "log", "root", "out", "bin",
                                "serverbin/backend"})
            QDir().mkpath(dir_.filePath(sub));
        // The scheduler's programs are the system's, with one backend more.
        const QDir system("/usr/lib/cups");
        for (const QString& entry : system.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry == "backend") continue;
            QFile::link(system.filePath(entry), dir_.filePath("serverbin/" + entry));
        }
        const QDir backends(system.filePath("backend"));
        for (const QString& entry : backends.entryList(QDir::Files | QDir::NoDotAndDotDot))
            QFile::link(backends.filePath(entry), dir_.filePath("serverbin/backend/" + entry));
        // The scheduler runs filters as its own user when it runs as root: they must reach
        // the folder (and pass through the one it is in).
        const QString parent = QFileInfo(folder).absolutePath();
        QFile::setPermissions(parent, QFile::permissions(parent) | QFile::ExeGroup | QFile::ExeOther);
        QFile::setPermissions(folder, QFile::permissions(folder) | QFile::ExeGroup |
                                          QFile::ReadGroup | QFile::ExeOther | QFile::ReadOther);
        write("cups-files.conf",
              QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                             "StateDir %1/state\nTempDir %1/spool\nAccessLog %1/log/access_log\n"
                             "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                             "Printcap %1/printcap\nFileDevice Yes\nServerBin %1/serverbin\n")
                  .arg(folder));
        write("cupsd.conf", QStringLiteral("Listen %1\nLogLevel info\nBrowsing No\n"
                                           "DefaultAuthType None\nWebInterface No\n"
                                           "<Location />\nOrder allow,deny\nAllow all\n"
                                           "</Location>\n<Policy default>\n<Limit All>\n"
                                           "Order allow,deny\nAllow all\n</Limit>\n</Policy>\n")
                                .arg(socket()));
        write("bin/keep", QString("#!/bin/sh\n") + kPassDocument + "\n");
        write("serverbin/backend/fail",
              "#!/bin/sh\nif [ $# -eq 0 ]; then echo 'direct fail \"Unknown\" \"Failing device\"'; "
              "exit 0; fi\necho 'ERROR: The device does not answer' >&2\nexit 1\n");
        for (const char* program : {"bin/keep", "serverbin/backend/fail"})
            QFile::setPermissions(dir_.filePath(program),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::ExeOther);
        write("keep.ppd", ppd());
        start();
    }
    ~PrintScheduler() { stop(); }
    PrintScheduler(const PrintScheduler&) = delete;
    PrintScheduler& operator=(const PrintScheduler&) = delete;

    QString socket() const { return dir_.filePath("cups.sock"); }
    // Whether the scheduler's process lives now: one killed a moment ago is seen gone, though
    // this thread has run no events since (its end is taken in at once).
    bool running() const {
        if (daemon_.state() == QProcess::Running) daemon_.waitForFinished(0);
        return daemon_.state() == QProcess::Running;
    }
    // The scheduler's log, for a failing test's message.
    QString errorLog() const {
        QFile f(dir_.filePath("log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Starts the scheduler (again) and waits until it answers; false when it does not.
    bool start() {
        if (running()) return true;
        daemon_.setProcessChannelMode(QProcess::ForwardedChannels);
        // A test that dies takes its scheduler with it.
        daemon_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon_.start(tool("cupsd"), {"-f", "-c", dir_.filePath("cupsd.conf"), "-s",
                                      dir_.filePath("cups-files.conf")});
        if (!daemon_.waitForStarted(10000)) return false;
        return waitFor([&] { return !running() || answers(); }) && running();
    }
    // Whether the scheduler answers a question now. (Its socket may be left from one that was
    // killed, and "lpstat -r" succeeds whether or not a scheduler answers.)
    bool answers() const {
        http_t* http = httpConnect2(socket().toUtf8().constData(), 0, nullptr, AF_UNSPEC,
                                    HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
        if (!http) return false;
        ipp_t* response = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
        const bool answered = response != nullptr;
        ippDelete(response);
        httpClose(http);
        return answered;
    }
    // The scheduler killed at once, as a crash would; any thread may call it. stop() or start()
    // afterwards, on the test's thread, tidies up.
    void kill() const {
        if (const qint64 pid = daemon_.processId(); pid > 0) ::kill(pid_t(pid), SIGKILL);
    }
    // The scheduler frozen by its process id (true) or let go on (false): a frozen scheduler
    // still takes connections, as a hung one does, and answers nothing.
    bool hold(bool held) const {
        const qint64 pid = daemon_.processId();
        return pid > 0 && ::kill(pid_t(pid), held ? SIGSTOP : SIGCONT) == 0;
    }
    // The scheduler down: it no longer answers.
    void stop() {
        if (daemon_.state() == QProcess::NotRunning) return;
        hold(false);  // a frozen scheduler would not end when asked
        daemon_.terminate();
        if (!daemon_.waitForFinished(10000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
        QFile::remove(socket());
    }

    bool addQueue(const QString& name, bool keeping, bool makeDefault) {
        QStringList args{"-p", name, "-E"};
        if (keeping)
            args << "-v" << "file://" + keptFile(name) << "-P" << dir_.filePath("keep.ppd");
        else
            args << "-v" << "file:///dev/null";
        if (!client("lpadmin", args)) return false;
        return !makeDefault || client("lpadmin", {"-d", name});
    }
    QString keptFile(const QString& queue) const { return dir_.filePath("out/" + queue + ".pdf"); }
    // A queue with a driver whose one filter is `filterLine` (as a PPD's cupsFilter gives it,
    // "application/pdf 0 /path"; "" the keeping one) and the device `device`, plus lpadmin's
    // `more` arguments; `letter` false: its paper is A4 alone.
    bool addQueue(const QString& name, const QString& filterLine, const QString& device,
                  const QStringList& more, bool letter = true) {
        const QString file = "ppd-" + name + ".ppd";
        write(file.toUtf8().constData(), ppd(filterLine, letter));
        return client("lpadmin", QStringList{"-p", name, "-E", "-v", device, "-P",
                                             dir_.filePath(file)} + more);
    }
    QString folder() const { return dir_.path(); }
    // A driver of the test's own for addQueue: its one filter runs the shell `body`, its job's
    // document in "$6"; the answer is its filter line.
    QString driver(const QString& name, const QString& body) const {
        const QString program = "bin/" + name;
        write(program.toUtf8().constData(), "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(dir_.filePath(program), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadGroup |
                                                          QFile::ExeGroup | QFile::ReadOther |
                                                          QFile::ExeOther);
        return "application/pdf 0 " + dir_.filePath(program);
    }
    // A driver that waits until the file `gate` is there, then runs `then` (kPassDocument: the
    // document goes on to the device unchanged).
    QString gatedDriver(const QString& name, const QString& gate, const QString& then) const {
        return driver(name, "while [ ! -e '" + gate + "' ]; do sleep 0.05; done\n" + then);
    }
    static constexpr const char* kPassDocument =
        "if [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi";
    // A device that fails every job at once ("The device does not answer").
    static constexpr const char* kFailingDevice = "fail:/device";

    // Runs a client tool (lpadmin, cupsreject, cupsdisable, ...) against the scheduler.
    bool client(const QString& name, const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVER", socket());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(tool(name), args);
        if (!p.waitForFinished(15000)) return false;
        output_ = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString lastOutput() const { return output_; }

    // Every job the scheduler knows, oldest first.
    std::vector<JobInfo> jobs() const {
        std::vector<JobInfo> out;
        http_t* http = httpConnect2(socket().toUtf8().constData(), 0, nullptr, AF_UNSPEC,
                                    HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
        if (!http) return out;
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     "ipp://localhost/");
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        // The job's name is shown to its owner only.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        static const char* const wanted[] = {"job-id", "job-name", "job-state", "media",
                                             "orientation-requested", "copies", "job-printer-uri"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(wanted)), nullptr, wanted);
        ipp_t* response = cupsDoRequest(http, request, "/");
        JobInfo job;
        for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a;
             a = ippNextAttribute(response)) {
            // Each job is a group of its own; groups of one kind are parted by a nameless
            // attribute.
            const char* name = ippGetName(a);
            if (!name || ippGetGroupTag(a) != IPP_TAG_JOB) {
                if (job.id) out.push_back(job);
                job = JobInfo();
                continue;
            }
            if (std::string_view(name) == "job-id" && job.id) {
                out.push_back(job);
                job = JobInfo();
            }
            const QString n = QString::fromLatin1(name);
            if (n == "job-id") job.id = ippGetInteger(a, 0);
            if (n == "job-name") job.name = QString::fromUtf8(ippGetString(a, 0, nullptr));
            if (n == "job-state") job.state = ippGetInteger(a, 0);
            if (n == "media") job.media = QString::fromUtf8(ippGetString(a, 0, nullptr));
            if (n == "orientation-requested") job.orientation = ippGetInteger(a, 0);
            if (n == "copies") job.copies = ippGetInteger(a, 0);
            if (n == "job-printer-uri")
                job.printer = QString::fromUtf8(ippGetString(a, 0, nullptr)).section('/', -1);
        }
        if (job.id) out.push_back(job);
        ippDelete(response);
        httpClose(http);
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.id < b.id; });
        return out;
    }

    // Waits until the job is done (completed, cancelled or aborted); false when it never is.
    bool waitDone(int id) const {
        return waitFor([&] {
            for (const JobInfo& j : jobs())
                if (j.id == id && j.state >= IPP_JSTATE_CANCELED) return true;
            return false;
        });
    }

  private:
    static QString tool(const QString& name) {
        const QString found =
            QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
        return found.isEmpty() ? name : found;
    }
    void write(const char* name, const QString& text) const {
        QFile f(dir_.filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.toUtf8());
    }
    QString ppd(QString filterLine = QString(), bool letter = true) const {
        if (filterLine.isEmpty()) filterLine = "application/pdf 0 " + dir_.filePath("bin/keep");
        QString t = QStringLiteral(
            "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
            "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"KEEP.PPD\"\n"
            "*Manufacturer: \"Test\"\n*Product: \"(Keep)\"\n*ModelName: \"Keep\"\n"
            "*ShortNickName: \"Keep\"\n*NickName: \"Keep\"\n*PSVersion: \"(3010.000) 0\"\n"
            "*cupsVersion: 2.4\n*cupsFilter: \"%1\"\n");
        t = t.arg(filterLine);
        const QString letterSize = letter ? "*%1 Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
                                          : "";
        for (const char* option : {"PageSize", "PageRegion"}) {
            t += QStringLiteral("*OpenUI *%1: PickOne\n*OrderDependency: 10 AnySetup *%1\n"
                                "*Default%1: A4\n") +
                 letterSize +
                 QStringLiteral("*%1 A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                                "*CloseUI: *%1\n");
            t = t.arg(QString::fromLatin1(option));
        }
        t += QStringLiteral("*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
                            "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n");
        if (letter)
            t += QStringLiteral("*ImageableArea Letter/US Letter: \"0 0 612 792\"\n"
                                "*PaperDimension Letter/US Letter: \"612 792\"\n");
        return t;
    }

    QDir dir_;
    mutable QProcess daemon_;
    mutable QString output_;
};

// Runs on a thread of its own: the program's and Qt's own questions to the scheduler may come
// from the test's thread and wait there.
class SchedulerProxy {
  public:
    enum class Step { Pass, Hold, Cut };
    // What to do with a request the program has sent and the proxy has not passed on yet (its
    // IPP operation: 0x0005 Create-Job, 0x0006 Send-Document, 0x0009 Get-Job-Attributes,
    // 0x000B Get-Printer-Attributes; kGetFile for a file asked by HTTP GET, as a printer's driver
    // description is): pass it, hold it (asked again a moment later), or cut the connection.
    // Bytes that begin no request (a document's data) always pass. The hook runs on the proxy's
    // thread.
    using Hook = std::function<Step(int operation)>;
    static constexpr int kGetFile = 0x10000;
    void setHook(Hook hook) {
        QMutexLocker lock(&mutex_);
        hook_ = std::move(hook);
    }
    // The status the scheduler's answer to a request of `operation` is given instead of its
    // own (IPP status code), or -1 to leave it as it is. Runs on the proxy's thread.
    using Answer = std::function<int(int operation)>;
    void setAnswer(Answer answer) {
        QMutexLocker lock(&mutex_);
        answer_ = std::move(answer);
    }

    // Listens on `folder`/proxy.sock and passes on to the scheduler's socket `target`.
    SchedulerProxy(const QString& folder, const QString& target)
        : path_(QDir(folder).filePath("proxy.sock")), target_(target) {
        QFile::remove(path_);
        context_.moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                server_ = new QLocalServer(&context_);
                listening_ = server_->listen(path_);
                QObject::connect(server_, &QLocalServer::newConnection, server_, [this] {
                    while (QLocalSocket* client = server_->nextPendingConnection()) join(client);
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~SchedulerProxy() {
        QMetaObject::invokeMethod(
            &context_, [this] { qDeleteAll(context_.children()); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    SchedulerProxy(const SchedulerProxy&) = delete;
    SchedulerProxy& operator=(const SchedulerProxy&) = delete;

    QString socket() const { return path_; }
    bool listening() const { return listening_; }
    // How many connections the program has opened through the proxy so far (a session of the
    // program is one).
    int connections() const { return connections_.load(); }

  private:
    // The IPP operation of the request that `pending` begins with, -1 while its head has not
    // all come.
    static int operation(const QByteArray& pending) {
        const qsizetype body = ippStart(pending);
        return body < 0 ? -1 : (uchar(pending[body + 2]) << 8) | uchar(pending[body + 3]);
    }

    // Where the IPP message of `bytes` begins (after the HTTP head and a chunk's size line),
    // -1 when `bytes` do not hold one whole.
    static qsizetype ippStart(const QByteArray& bytes) {
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        if (end < 0) return -1;
        qsizetype body = end + 4;
        if (bytes.left(end).toLower().contains("transfer-encoding: chunked")) {
            const qsizetype line = bytes.indexOf("\r\n", body);
            if (line < 0) return -1;
            body = line + 2;
        }
        return bytes.size() >= body + 4 ? body : -1;
    }

    struct Pair {
        QPointer<QLocalSocket> client, up;
        QByteArray pending;
        QTimer retry;
        int status = -1;     // the status the answer to the request passed last is to get
        QByteArray answer;   // that answer, while its IPP head has not all come
    };
    void join(QLocalSocket* client) {
        ++connections_;
        client->setParent(&context_);
        auto* up = new QLocalSocket(client);
        up->connectToServer(target_);
        // No scheduler behind: the program finds no one there, as without the proxy.
        if (!up->waitForConnected(5000)) {
            client->abort();
            client->deleteLater();
            return;
        }
        auto* pair = new Pair;
        pair->client = client;
        pair->up = up;
        pair->retry.setSingleShot(true);
        pair->retry.setInterval(20);
        QObject::connect(&pair->retry, &QTimer::timeout, client, [this, pair] { pass(*pair); });
        QObject::connect(client, &QLocalSocket::readyRead, client, [this, pair] {
            pair->pending += pair->client->readAll();
            pass(*pair);
        });
        QObject::connect(pair->up, &QLocalSocket::readyRead, client, [pair] {
            if (!pair->client) return;
            if (pair->status < 0) {
                pair->client->write(pair->up->readAll());
                return;
            }
            // The answer whose status is to be changed: held until its IPP head has come, the
            // interim "100 Continue" answers passed as they are.
            pair->answer += pair->up->readAll();
            QByteArray out;
            while (pair->answer.startsWith("HTTP/1.1 1") || pair->answer.startsWith("HTTP/1.0 1")) {
                const qsizetype end = pair->answer.indexOf("\r\n\r\n");
                if (end < 0) break;
                out += pair->answer.left(end + 4);
                pair->answer.remove(0, end + 4);
            }
            if (const qsizetype at = pair->answer.startsWith("HTTP/") ? ippStart(pair->answer) : -1;
                at >= 0) {
                pair->answer[at + 2] = char((pair->status >> 8) & 0xff);
                pair->answer[at + 3] = char(pair->status & 0xff);
                out += pair->answer;
                pair->answer.clear();
                pair->status = -1;
            }
            pair->client->write(out);
        });
        QObject::connect(pair->up, &QLocalSocket::disconnected, client, [pair] {
            if (pair->client) pair->client->disconnectFromServer();
        });
        QObject::connect(client, &QLocalSocket::disconnected, client, [client] {
            client->deleteLater();
        });
        QObject::connect(client, &QObject::destroyed, [pair] { delete pair; });
    }
    void pass(Pair& pair) {
        if (pair.pending.isEmpty() || !pair.client || !pair.up) return;
        const bool ipp = pair.pending.startsWith("POST ");
        const bool request = ipp || pair.pending.startsWith("GET ");
        const int op = ipp                                 ? operation(pair.pending)
                       : pair.pending.contains("\r\n\r\n") ? kGetFile
                                                           : -1;
        // The rest of a request's head comes at once: wait for it.
        if (request && op < 0) return;
        Hook hook;
        {
            QMutexLocker lock(&mutex_);
            hook = hook_;
        }
        switch (hook && request ? hook(op) : Step::Pass) {
            case Step::Pass:
                if (ipp) {
                    Answer answer;
                    {
                        QMutexLocker lock(&mutex_);
                        answer = answer_;
                    }
                    pair.status = answer ? answer(op) : -1;
                }
                pair.up->write(pair.pending);
                pair.pending.clear();
                break;
            case Step::Hold: pair.retry.start(); break;
            case Step::Cut:
                pair.pending.clear();
                pair.up->abort();
                pair.client->abort();
                break;
        }
    }

    QString path_, target_;
    QThread thread_;
    QObject context_;
    QLocalServer* server_ = nullptr;
    bool listening_ = false;
    std::atomic<int> connections_{0};
    QMutex mutex_;
    Hook hook_;
    Answer answer_;
};

}  // namespace rwtest
