#include "report/PrintSystem.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <cups/pwg.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcReport)

namespace report::printsystem {
namespace {

constexpr std::chrono::milliseconds kDefaultBudget{20000};
std::atomic<long long> budgetMs{0};

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// The one rule of every step: ok, ok with attributes ignored or substituted, ok with
// conflicting attributes.
bool accepted(ipp_status_t status) {
    return status <= IPP_STATUS_OK_CONFLICTING;
}

QString printerUri(const QString& printer) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                     ippPort(), "/printers/%s", printer.toUtf8().constData());
    return QString::fromUtf8(uri);
}

QString joined(ipp_t* response, const char* name) {
    ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_ZERO);
    QStringList values;
    for (int i = 0; attr && i < ippGetCount(attr); ++i)
        values << QString::fromUtf8(ippGetString(attr, i, nullptr));
    return values.join(QLatin1Char(','));
}

struct Options {
    int count = 0;
    cups_option_t* list = nullptr;
    ~Options() { cupsFreeOptions(count, list); }
    void add(const QString& name, const QString& value) {
        count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count, &list);
    }
};

constexpr double kHundredthsMmPerTwip = 2540.0 / 1440.0;

}  // namespace

std::chrono::milliseconds waitBudget() {
    const long long ms = budgetMs.load();
    return ms > 0 ? std::chrono::milliseconds(ms) : kDefaultBudget;
}

void setWaitBudget(std::chrono::milliseconds budget) {
    budgetMs.store(budget.count());
}

QString notAnsweredText(bool answeredBefore) {
    return answeredBefore ? QStringLiteral("the print system stopped answering")
                          : QStringLiteral("the print system cannot be reached");
}

// The connection and what the conversation has learnt so far. The scheduler's address is taken
// on the thread that makes the session: libcups keeps it per thread.
struct Session::Conversation {
    QByteArray server;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    QByteArray user;
    QDeadlineTimer deadline;
    http_t* http = nullptr;
    bool tried = false;     // a connection was tried
    bool answered = false;  // the scheduler answered a question

    ~Conversation() {
        if (http) httpClose(http);
    }

    // libcups asks this while it waits for an answer: 0 ends the wait.
    static int stillWaiting(http_t*, void* data) {
        return static_cast<Conversation*>(data)->deadline.hasExpired() ? 0 : 1;
    }

    bool connect() {
        if (http) return true;
        if (tried) return false;
        tried = true;
        if (deadline.hasExpired()) return false;
        const int msec = int(std::min<qint64>(deadline.remainingTime(), 60000));
        http = httpConnect2(server.constData(), port, nullptr, AF_UNSPEC, encryption, 1, msec,
                            nullptr);
        if (http) httpSetTimeout(http, 0.2, &Conversation::stillWaiting, this);
        return http != nullptr;
    }

    // The scheduler's answer to a question, whatever its status (cupsLastError()), or none when
    // it gave no answer (the failure is then in `failure()`).
    Ipp answer(ipp_t* request, const char* resource = "/") {
        if (!connect()) {
            ippDelete(request);
            return nullptr;
        }
        Ipp response(cupsDoRequest(http, request, resource));
        if (response) answered = true;
        return response;
    }

    // A question with its answer, or none (the failure is then in `failure()`).
    Ipp ask(ipp_t* request, const char* resource = "/") {
        Ipp response = answer(request, resource);
        if (!response || !accepted(cupsLastError())) return nullptr;
        return response;
    }

    // Why the last step failed, in words the clerk can act on.
    QString failure() const {
        // One that never answered the session cannot be reached, however long it was waited for.
        const QString gone = notAnsweredText(answered);
        if (!http || deadline.hasExpired()) return gone;
        const ipp_status_t status = cupsLastError();
        const QString text = QString::fromUtf8(cupsLastErrorString()).trimmed();
        // A connection that broke leaves no answer of the scheduler's, only the socket's error
        // (often none at all: "Success").
        const bool lost = httpError(http) != 0 || text.isEmpty() ||
                          text.compare(QLatin1String("Success"), Qt::CaseInsensitive) == 0 ||
                          status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        if (lost) return gone;
        // The scheduler's own words for these are its keywords ("Forbidden"): said here. A
        // printer's list of users it refuses, or the scheduler's policy, answers either.
        if (status == IPP_STATUS_ERROR_FORBIDDEN || status == IPP_STATUS_ERROR_NOT_AUTHORIZED) {
            return QStringLiteral(
                       "the printer refused the user \"%1\": it does not let that user print "
                       "on it (its print system's administrator decides who may)")
                .arg(QString::fromUtf8(user));
        }
        return text;
    }
};

Session::Session(QDeadlineTimer deadline) : c_(std::make_unique<Conversation>()) {
    c_->server = QByteArray(cupsServer());
    c_->port = ippPort();
    c_->encryption = cupsEncryption();
    c_->user = QByteArray(cupsUser());
    c_->deadline = deadline;
}

Session::~Session() = default;

void Session::setDeadline(QDeadlineTimer deadline) {
    c_->deadline = deadline;
}

bool Session::waitedOut() const {
    return c_->tried && c_->deadline.hasExpired();
}

bool Session::answered() const {
    return c_->answered;
}

void Session::answeredBefore() {
    c_->answered = true;
}

Printers Session::printers() {
    Printers out;
    // Asked on the session's connection, within its deadline: a scheduler that stalls costs
    // that wait alone, and one that has no printer says so ("not found") rather than nothing.
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 c_->user.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    const Ipp response = c_->answer(request);
    const ipp_status_t status = cupsLastError();
    if (!response || (!accepted(status) && status != IPP_STATUS_ERROR_NOT_FOUND)) {
        out.error = c_->failure();
        return out;
    }
    out.reachable = true;
    for (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(response.get(), "printer-name", IPP_TAG_NAME))
        out.names << QString::fromUtf8(ippGetString(a, 0, nullptr));
    if (out.names.isEmpty()) return out;
    // The user's own default (lpoptions, LPDEST, PRINTER) before the scheduler's, as the print
    // system's own tools take it; one that is no longer installed is none.
    if (const char* name = cupsGetDefault2(c_->http)) {
        const QString chosen = QString::fromUtf8(name);
        if (out.names.contains(chosen)) out.defaultName = chosen;
    } else if (c_->deadline.hasExpired()) {
        // It stopped answering between the two questions: no default is known, not "none".
        out = Printers();
        out.error = c_->failure();
    }
    return out;
}

PrinterState Session::printerState(const QString& printer) {
    PrinterState st;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(printer).toUtf8().constData());
    static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state",
                                         "printer-state-reasons", "printer-state-message",
                                         "sides-supported", "media-supported"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    const Ipp response = c_->answer(request);
    if (!response || !accepted(cupsLastError())) {
        st.gone = response && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        st.error = c_->failure();
        return st;
    }
    st.found = true;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-is-accepting-jobs",
                                              IPP_TAG_BOOLEAN))
        st.accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        st.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
    st.reasons = joined(response.get(), "printer-state-reasons");
    st.message = joined(response.get(), "printer-state-message");
    const QString sides = joined(response.get(), "sides-supported");
    const QString media = joined(response.get(), "media-supported");
    if (!sides.isEmpty()) st.sidesSupported = sides.split(QLatin1Char(','));
    if (!media.isEmpty()) st.mediaSupported = media.split(QLatin1Char(','));
    return st;
}

// libcups's connection for the calls given none, on this thread (made when there is none).
// Declared here, as libcups's own tools use it; weak, so that a libcups without it is seen.
extern "C" http_t* _cupsConnect(void) __attribute__((weak));

namespace {

// What bounds libcups's questions on this thread while a bound lives (a BoundScope, of which each
// DefaultConnectionBound holds one). A connection made under a bound and waited on after it gives
// up by the bound the thread has then: at once under none.
struct ThreadBound {
    int live = 0;
    QDeadlineTimer deadline;
    std::function<void()> waiting;
    bool waitedOut = false;
};
thread_local ThreadBound threadBound;

// While one lives, the connections libcups makes on this thread connect and wait within its
// deadline; `waiting` is called meanwhile as DefaultConnectionBound says.
class BoundScope {
  public:
    BoundScope(QDeadlineTimer deadline, std::function<void()> waiting) : before_(threadBound) {
        threadBound = {before_.live + 1, deadline, std::move(waiting), false};
    }
    ~BoundScope() { threadBound = before_; }
    BoundScope(const BoundScope&) = delete;
    BoundScope& operator=(const BoundScope&) = delete;

  private:
    ThreadBound before_;
};

// libcups asks this while it waits for an answer: 0 ends the wait.
int boundWaiting(http_t*, void* data) {
    auto* b = static_cast<ThreadBound*>(data);
    if (b->deadline.hasExpired()) {
        b->waitedOut = b->waitedOut || b->live > 0;
        return 0;
    }
    if (b->live > 0 && b->waiting) b->waiting();
    return 1;
}

// libcups itself, as the process loaded it (null where it cannot be found).
void* libcupsLibrary() {
    static void* const library = [] {
        Dl_info cups{};
        return dladdr(reinterpret_cast<void*>(&cupsServer), &cups) != 0
                   ? dlopen(cups.dli_fname, RTLD_NOW | RTLD_NOLOAD)
                   : nullptr;
    }();
    return library;
}

// libcups's own `name`, which the program's below stands before.
template <class F>
F libcups(const char* name) {
    void* const library = libcupsLibrary();
    return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

using Connect = http_t* (*)(const char*, int, http_addrlist_t*, int, http_encryption_t, int, int,
                            int*);
using Reconnect = int (*)(http_t*, int, int*);
using Dests = int (*)(http_t*, cups_dest_t**);
using Enumerate = int (*)(unsigned, int, int*, cups_ptype_t, cups_ptype_t, cups_dest_cb_t, void*);
using Wait = int (*)(http_t*, int, int);

Connect libcupsConnect() {
    static const Connect connect = libcups<Connect>("httpConnect2");
    return connect;
}

// Under a bound whose deadline has passed, what libcups would ask is not asked: it gave up.
bool pastTheBound() {
    ThreadBound& b = threadBound;
    if (b.live == 0 || !b.deadline.hasExpired()) return false;
    b.waitedOut = true;
    return true;
}

// What is left of the thread's bound for a wait of `msec` (-1: none).
int withinTheBound(int msec) {
    const qint64 left = threadBound.live > 0 ? threadBound.deadline.remainingTime() : -1;
    if (left < 0 || (msec >= 0 && msec <= left)) return msec;
    return int(std::max<qint64>(1, left));
}

}  // namespace

}  // namespace report::printsystem

// libcups's calls to these go through the process's symbols, so the program's stand before
// libcups's. While a DefaultConnectionBound (or a BoundScope) lives on the thread: every
// connection libcups makes, or makes again after one broke (the driver's description of a
// printer is fetched on one of its own, to the print system's socket or a remote queue's
// server), connects within the bound and waits within it; its look for printers besides the print
// system's (the network it browses for a second or more when the print system has not answered
// about a printer, and as it lists them) is cut to what is left of the bound; and once the bound
// has passed none of these is made; and its waits for a connection to have something to read
// (the second it gives a request's first answer before it sends the rest) look at the bound, and
// call its `waiting`, every fifth of a second, as its waits for an answer do. Elsewhere they are
// libcups's, untouched.
extern "C" __attribute__((visibility("default"))) http_t* httpConnect2(
    const char* host, int port, http_addrlist_t* addrlist, int family, http_encryption_t encryption,
    int blocking, int msec, int* cancel) {
    using namespace report::printsystem;
    const Connect connect = libcupsConnect();
    if (!connect || pastTheBound()) return nullptr;
    http_t* http =
        connect(host, port, addrlist, family, encryption, blocking, withinTheBound(msec), cancel);
    if (http && threadBound.live > 0) httpSetTimeout(http, 0.2, &boundWaiting, &threadBound);
    return http;
}

extern "C" __attribute__((visibility("default"))) int httpReconnect2(http_t* http, int msec,
                                                                     int* cancel) {
    using namespace report::printsystem;
    static const Reconnect own = libcups<Reconnect>("httpReconnect2");
    if (!own || pastTheBound()) return -1;
    return own(http, withinTheBound(msec), cancel);
}

extern "C" __attribute__((visibility("default"))) int cupsGetDests2(http_t* http,
                                                                    cups_dest_t** dests) {
    using namespace report::printsystem;
    static const Dests own = libcups<Dests>("cupsGetDests2");
    if (dests) *dests = nullptr;
    if (!own || pastTheBound()) return 0;
    return own(http, dests);
}

extern "C" __attribute__((visibility("default"))) int cupsEnumDests(unsigned flags, int msec,
                                                                    int* cancel, cups_ptype_t type,
                                                                    cups_ptype_t mask,
                                                                    cups_dest_cb_t cb,
                                                                    void* user_data) {
    using namespace report::printsystem;
    static const Enumerate own = libcups<Enumerate>("cupsEnumDests");
    if (!own || pastTheBound()) return 0;
    return own(flags, withinTheBound(msec), cancel, type, mask, cb, user_data);
}

extern "C" __attribute__((visibility("default"))) int _httpWait(http_t* http, int msec,
                                                                int usessl) {
    using namespace report::printsystem;
    static const Wait own = libcups<Wait>("_httpWait");
    if (!own) return 0;
    if (threadBound.live == 0) return own(http, msec, usessl);
    constexpr int kLookEvery = 200;  // ms, as libcups looks while it waits for an answer
    for (int left = msec;;) {
        const int slice = left < 0 ? kLookEvery : std::min(left, kLookEvery);
        if (own(http, withinTheBound(slice), usessl)) return 1;
        if ((left >= 0 && (left -= slice) <= 0) || pastTheBound()) return 0;
        if (threadBound.waiting) threadBound.waiting();
    }
}

namespace report::printsystem {

namespace {

// The dialog's questions about one printer, shared by the thread that asks them and the one that
// waits for their answer, which may stop waiting first.
struct DialogQuestions {
    QByteArray server, user, printer;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    QDeadlineTimer deadline;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool answered = false;

    static int stillWaiting(http_t*, void* data) {
        return static_cast<DialogQuestions*>(data)->deadline.hasExpired() ? 0 : 1;
    }

    // A failed call answered by the scheduler, as against a connection lost or a wait given up.
    bool schedulerAnswered() const {
        const ipp_status_t status = cupsLastError();
        return !deadline.hasExpired() && status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE &&
               status != IPP_STATUS_ERROR_INTERNAL;
    }

    // As the toolkit asks them (its printer support's cupsGetNamedDest and cupsGetPPD), on a
    // connection of their own to the session's scheduler.
    bool ask() {
        // libcups keeps the scheduler's address per thread.
        cupsSetServer(server.constData());
        ippSetPort(port);
        cupsSetEncryption(encryption);
        cupsSetUser(user.constData());
        // The driver's description comes on a connection libcups makes for it: within the
        // deadline too, so that the thread ends by itself.
        const BoundScope bound(deadline, {});
        if (deadline.hasExpired()) return false;
        const int msec = int(std::min<qint64>(deadline.remainingTime(), 60000));
        http_t* http = httpConnect2(server.constData(), port, nullptr, AF_UNSPEC, encryption, 1,
                                    msec, nullptr);
        if (!http) return false;
        httpSetTimeout(http, 0.2, &DialogQuestions::stillWaiting, this);
        bool said = false;
        if (cups_dest_t* dest = cupsGetNamedDest(http, printer.constData(), nullptr)) {
            cupsFreeDests(1, dest);
            char ppd[1024] = "";
            time_t modified = 0;
            // Asked as the toolkit asks it, by libcups's PPD call (deprecated, not gone).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            const http_status_t status =
                cupsGetPPD3(http, printer.constData(), &modified, ppd, sizeof ppd);
#pragma GCC diagnostic pop
            if (status == HTTP_STATUS_OK && ppd[0]) ::unlink(ppd);
            said = status != HTTP_STATUS_ERROR && !deadline.hasExpired();
        } else {
            said = schedulerAnswered();
        }
        httpClose(http);
        return said;
    }
};

}  // namespace

QString Session::askAsTheDialogDoes(const QString& printer) {
    auto q = std::make_shared<DialogQuestions>();
    q->server = c_->server;
    q->port = c_->port;
    q->encryption = c_->encryption;
    q->user = c_->user;
    q->printer = printer.toUtf8();
    q->deadline = c_->deadline;
    std::thread([q] {
        const bool answered = q->ask();
        const std::lock_guard<std::mutex> lock(q->mutex);
        q->answered = answered;
        q->done = true;
        q->ended.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(q->mutex);
    // A little past the deadline: the questions' own waits end at it.
    const auto until =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(std::max<qint64>(0, c_->deadline.remainingTime())) +
        std::chrono::milliseconds(500);
    q->ended.wait_until(lock, until, [&] { return q->done; });
    if (q->done && q->answered) {
        c_->answered = true;
        return QString();
    }
    return notAnsweredText(c_->answered);
}

struct DefaultConnectionBound::Bound {
    QByteArray server;  // the print system's address as the bound began
    int port = 0;
    std::optional<BoundScope> scope;
};

DefaultConnectionBound::DefaultConnectionBound(QDeadlineTimer deadline,
                                               std::function<void()> waiting) {
    if (!available()) {
        static std::once_flag said;
        std::call_once(said, [] {
            qCWarning(lcReport) << "libcups has no _cupsConnect, or its connections are not made "
                                   "through the program's: the print dialog's questions to the "
                                   "print system keep libcups's own waits";
        });
        return;
    }
    b_ = std::make_unique<Bound>();
    b_->server = QByteArray(cupsServer());
    b_->port = ippPort();
    b_->scope.emplace(deadline, std::move(waiting));
    // Taken here and not kept: a later call of libcups's may free it. One it makes anew is made
    // bounded.
    if (http_t* http = _cupsConnect()) httpSetTimeout(http, 0.2, &boundWaiting, &threadBound);
}

DefaultConnectionBound::~DefaultConnectionBound() {
    if (!b_) return;
    // Setting the same address again closes the connection libcups keeps, whichever it is now:
    // none is left with this bound's wait.
    cupsSetServer(b_->server.constData());
    ippSetPort(b_->port);
}

bool DefaultConnectionBound::available() {
    // The process's symbols do not change while it runs: looked at once.
    static const bool yes = [] {
        if (!_cupsConnect || !libcupsConnect()) return false;
        // The process's httpConnect2, and so the rest, is the program's (not so where libcups
        // was loaded first).
        Dl_info first{}, program{};
        return dladdr(dlsym(RTLD_DEFAULT, "httpConnect2"), &first) != 0 &&
               dladdr(reinterpret_cast<void*>(&libcupsConnect), &program) != 0 &&
               first.dli_fbase == program.dli_fbase;
    }();
    return yes;
}

bool DefaultConnectionBound::waitedOut() const {
    return b_ && threadBound.waitedOut;
}

namespace {

// IPP's printer-state-reasons (without their -report, -warning or -error) in the clerk's words,
// as they read after "the printer is".
constexpr std::pair<const char*, const char*> kStateWords[] = {
    {"paused", "paused"},
    {"moving-to-paused", "pausing"},
    {"stopping", "stopping"},
    {"stopped-partly", "partly stopped"},
    {"shutdown", "shut down"},
    {"offline", "offline"},
    {"timed-out", "not answering"},
    {"connecting-to-device", "not connected yet"},
    {"media-empty", "out of paper"},
    {"media-needed", "waiting for paper to be loaded"},
    {"media-low", "low on paper"},
    {"media-jam", "jammed"},
    {"toner-empty", "out of toner"},
    {"toner-low", "low on toner"},
    {"marker-supply-empty", "out of ink or toner"},
    {"marker-supply-low", "low on ink or toner"},
    {"marker-waste-full", "with its waste container full"},
    {"door-open", "with a door open"},
    {"cover-open", "with a cover open"},
    {"interlock-open", "with a door or cover open"},
    {"input-tray-missing", "without a paper tray"},
    {"output-tray-missing", "without its output tray"},
    {"output-area-full", "with its output tray full"},
    {"spool-area-full", "with no room left for jobs"},
    {"cups-missing-filter", "without a filter it needs"},
};

}  // namespace

QString stateInWords(const PrinterState& state, const QStringList& saidElsewhere) {
    // What the printer is, and what it only warns of (a reason of severity "warning"), apart;
    // and every reason by keyword and words, which a message may only repeat.
    QStringList words, warnings, named;
    for (QString reason : state.reasons.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        reason = reason.trimmed();
        const bool warning = reason.endsWith(QLatin1String("-warning"));
        for (const char* severity : {"-report", "-warning", "-error"})
            if (reason.endsWith(QLatin1String(severity))) reason.chop(int(std::strlen(severity)));
        // Nothing to say, or nothing said.
        if (reason == QLatin1String("none") || reason == QLatin1String("other")) continue;
        QString said;
        for (const auto& [keyword, word] : kStateWords)
            if (reason == QLatin1String(keyword)) said = QString::fromLatin1(word);
        if (said.isEmpty()) said = reason.section(QLatin1Char('.'), -1).replace('-', ' ');
        named << reason << said;
        if (saidElsewhere.contains(reason)) continue;
        QStringList& list = warning ? warnings : words;
        if (!said.isEmpty() && !list.contains(said)) list << said;
    }
    for (const QString& w : words) warnings.removeAll(w);  // what it is, it need not warn of
    const auto joined = [](const QStringList& list) {
        QString text;
        for (qsizetype i = 0; i < list.size(); ++i)
            text += (i == 0                 ? QString()
                     : i + 1 == list.size() ? QStringLiteral(" and ")
                                            : QStringLiteral(", ")) +
                    list[i];
        return text;
    };
    QStringList parts;
    if (!words.isEmpty()) parts << joined(words);
    if (!warnings.isEmpty())
        parts << (warnings.size() == 1 ? QStringLiteral("a warning: ")
                                       : QStringLiteral("warnings: ")) +
                     joined(warnings);
    const QString message = state.message.trimmed();
    if (!message.isEmpty() && !named.contains(message, Qt::CaseInsensitive))
        parts << QStringLiteral("the reason given: ") + message;
    return parts.join(QStringLiteral("; "));
}

QString paperName(const QString& media) {
    const pwg_media_t* m = pwgMediaForPWG(media.toUtf8().constData());
    return m && m->ppd ? QString::fromUtf8(m->ppd) : media;
}

QString mediaName(const QSizeF& portraitTwips) {
    const pwg_media_t* media = pwgMediaForSize(int(portraitTwips.width() * kHundredthsMmPerTwip + 0.5),
                                               int(portraitTwips.height() * kHundredthsMmPerTwip + 0.5));
    return media ? QString::fromUtf8(media->pwg) : QString();
}

Submitted Session::submit(const Job& job) {
    Submitted out;
    const QByteArray name = job.printer.toUtf8();
    const QByteArray title = job.title.toUtf8();
    const QByteArray uri = printerUri(job.printer).toUtf8();
    Options options;
    const QString media = mediaName(job.paper);
    if (!media.isEmpty()) options.add(QStringLiteral("media"), media);
    options.add(QStringLiteral("orientation-requested"),
                QString::number(job.landscape ? IPP_ORIENT_LANDSCAPE : IPP_ORIENT_PORTRAIT));
    if (job.copies > 1) {
        options.add(QStringLiteral("copies"), QString::number(job.copies));
        options.add(QStringLiteral("multiple-document-handling"),
                    job.collate ? QStringLiteral("separate-documents-collated-copies")
                                : QStringLiteral("separate-documents-uncollated-copies"));
    }
    if (!job.sides.isEmpty()) options.add(QStringLiteral("sides"), job.sides);
    if (job.monochrome) options.add(QStringLiteral("print-color-mode"), QStringLiteral("monochrome"));
    for (const auto& [n, v] : job.options) options.add(n, v);

    // Create-Job asked directly: its answer names the attributes the printer would not take.
    ipp_t* create = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 c_->user.constData());
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    cupsEncodeOptions2(create, options.count, options.list, IPP_TAG_OPERATION);
    cupsEncodeOptions2(create, options.count, options.list, IPP_TAG_JOB);
    const Ipp created = c_->ask(create, ("/printers/" + name).constData());
    ipp_attribute_t* idAttr =
        created ? ippFindAttribute(created.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    if (!idAttr || ippGetInteger(idAttr, 0) <= 0) {
        out.error = created ? QStringLiteral("the print system gave the job no number")
                            : c_->failure();
        out.notAccepting = !created && c_->http && !c_->deadline.hasExpired() &&
                           cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS;
        return out;
    }
    const int id = ippGetInteger(idAttr, 0);
    QStringList asked;  // "name value" of each attribute the answer says was not taken
    for (ipp_attribute_t* a = ippFirstAttribute(created.get()); a;
         a = ippNextAttribute(created.get())) {
        if (ippGetGroupTag(a) == IPP_TAG_UNSUPPORTED_GROUP && ippGetName(a))
            asked << QString::fromUtf8(ippGetName(a));
    }
    for (const QString& n : asked)
        out.notHonoured << n + QLatin1Char(' ') +
                               QString::fromUtf8(cupsGetOption(n.toUtf8().constData(),
                                                               options.count, options.list));

    bool sent = cupsStartDocument(c_->http, name.constData(), id, title.constData(),
                                  CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(c_->http, job.pdf.constData(), size_t(job.pdf.size())) ==
                       HTTP_STATUS_CONTINUE;
    sent = sent && accepted(cupsFinishDocument(c_->http, name.constData()));
    if (!sent) {
        out.error = c_->failure();
        // A job without its document would wait for it for ever.
        if (!c_->deadline.hasExpired()) cupsCancelJob2(c_->http, name.constData(), id, 0);
        return out;
    }

    out.id = id;
    out.first = jobState(id);
    return out;
}

JobState Session::jobState(int id) {
    JobState st;
    // By the job's own address: a job whose printer was removed meanwhile is still known.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", id);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 c_->user.constData());
    static const char* const wanted[] = {"job-state", "job-state-reasons",
                                         "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    const Ipp response = c_->answer(request);
    if (!response) {
        st.error = c_->failure();
        return st;
    }
    st.answered = true;
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return st;
    if (!accepted(cupsLastError())) {
        st.answered = false;
        st.error = c_->failure();
        return st;
    }
    st.found = true;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM))
        st.state = ippGetInteger(a, 0);
    st.reasons = joined(response.get(), "job-state-reasons");
    st.message = joined(response.get(), "job-printer-state-message").trimmed();
    return st;
}

bool Session::pause() {
    constexpr qint64 kLookEvery = 100;  // ms
    if (c_->deadline.hasExpired()) return false;
    const qint64 left = c_->deadline.remainingTime();  // -1: no deadline
    std::this_thread::sleep_for(
        std::chrono::milliseconds(left < 0 ? kLookEvery : std::min(kLookEvery, left)));
    return !c_->deadline.hasExpired();
}

}  // namespace report::printsystem
