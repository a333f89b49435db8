#pragma once
// A print system of a test's own: the CUPS scheduler (Debian cups-daemon) started in the
// foreground with its own cupsd.conf and cups-files.conf in `folder`, listening on a socket
// there, file devices allowed; no system service is touched, and it runs as root or as a normal
// user. The scheduler goes with the object. Queues are added and changed with the client tools
// (cups-client) pointed at it. A "keeping" queue writes each job's document, unchanged, to
// `folder`/out/<queue>.pdf (its driver's one filter copies the PDF); any other queue sends its
// jobs to /dev/null.
//
// Needs Qt6::Core and libcups (the job attributes are read over IPP).

#include <cups/cups.h>
#include <signal.h>
#include <sys/prctl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <algorithm>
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
        for (const char* sub : {"spool", "cache", "state", "log", "root", "out", "bin"})
            QDir().mkpath(dir_.filePath(sub));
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
                             "Printcap %1/printcap\nFileDevice Yes\n")
                  .arg(folder));
        write("cupsd.conf", QStringLiteral("Listen %1\nLogLevel info\nBrowsing No\n"
                                           "DefaultAuthType None\nWebInterface No\n"
                                           "<Location />\nOrder allow,deny\nAllow all\n"
                                           "</Location>\n<Policy default>\n<Limit All>\n"
                                           "Order allow,deny\nAllow all\n</Limit>\n</Policy>\n")
                                .arg(socket()));
        write("bin/keep", "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n");
        QFile::setPermissions(dir_.filePath("bin/keep"), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ExeOwner | QFile::ReadGroup |
                                                             QFile::ExeGroup | QFile::ReadOther |
                                                             QFile::ExeOther);
        write("keep.ppd", ppd());
        start();
    }
    ~PrintScheduler() { stop(); }
    PrintScheduler(const PrintScheduler&) = delete;
    PrintScheduler& operator=(const PrintScheduler&) = delete;

    QString socket() const { return dir_.filePath("cups.sock"); }
    bool running() const { return daemon_.state() == QProcess::Running; }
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
        return waitFor([&] {
                   return !running() || (QFileInfo::exists(socket()) && client("lpstat", {"-r"}));
               }) &&
               running();
    }
    // The scheduler down: it no longer answers.
    void stop() {
        if (daemon_.state() == QProcess::NotRunning) return;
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
    QString ppd() const {
        QString t = QStringLiteral(
            "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
            "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"KEEP.PPD\"\n"
            "*Manufacturer: \"Test\"\n*Product: \"(Keep)\"\n*ModelName: \"Keep\"\n"
            "*ShortNickName: \"Keep\"\n*NickName: \"Keep\"\n*PSVersion: \"(3010.000) 0\"\n"
            "*cupsVersion: 2.4\n*cupsFilter: \"application/pdf 0 %1\"\n");
        t = t.arg(dir_.filePath("bin/keep"));
        for (const char* option : {"PageSize", "PageRegion"}) {
            t += QStringLiteral("*OpenUI *%1: PickOne\n*OrderDependency: 10 AnySetup *%1\n"
                                "*Default%1: A4\n"
                                "*%1 Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
                                "*%1 A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                                "*CloseUI: *%1\n")
                     .arg(QString::fromLatin1(option));
        }
        t += QStringLiteral(
            "*DefaultImageableArea: A4\n*ImageableArea Letter/US Letter: \"0 0 612 792\"\n"
            "*ImageableArea A4/A4: \"0 0 595 842\"\n*DefaultPaperDimension: A4\n"
            "*PaperDimension Letter/US Letter: \"612 792\"\n*PaperDimension A4/A4: \"595 842\"\n");
        return t;
    }

    QDir dir_;
    QProcess daemon_;
    mutable QString output_;
};

}  // namespace rwtest
