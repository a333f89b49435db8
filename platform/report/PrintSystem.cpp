#include "report/PrintSystem.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <memory>

namespace report::printsystem {
namespace {

// A connection of its own for each question: the scheduler may have been restarted or stopped
// since the last one, and Qt's print plugin keeps libcups' default connection for itself.
struct Connection {
    http_t* http = nullptr;
    Connection() {
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            10000, nullptr);
    }
    ~Connection() {
        if (http) httpClose(http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    explicit operator bool() const { return http != nullptr; }
};

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

QString lastError() {
    return QString::fromUtf8(cupsLastErrorString());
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

Printers printers() {
    Printers out;
    Connection conn;
    if (!conn) return out;
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(conn.http, &dests);
    if (n == 0 && cupsLastError() >= IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        cupsFreeDests(n, dests);
        return out;
    }
    out.reachable = true;
    for (int i = 0; i < n; ++i) {
        // Instances ("printer/instance") are settings of a printer, not printers of their own.
        if (dests[i].instance) continue;
        const QString name = QString::fromUtf8(dests[i].name);
        out.names << name;
        if (dests[i].is_default) out.defaultName = name;
    }
    cupsFreeDests(n, dests);
    return out;
}

PrinterState printerState(const QString& printer) {
    PrinterState st;
    Connection conn;
    if (!conn) {
        st.error = QStringLiteral("the print system cannot be reached");
        return st;
    }
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(printer).toUtf8().constData());
    static const char* const wanted[] = {"printer-is-accepting-jobs", "printer-state",
                                         "printer-state-reasons", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    Ipp response(cupsDoRequest(conn.http, request, "/"));
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        st.error = lastError();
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
    return st;
}

QString mediaName(const QSizeF& portraitTwips) {
    const pwg_media_t* media = pwgMediaForSize(int(portraitTwips.width() * kHundredthsMmPerTwip + 0.5),
                                               int(portraitTwips.height() * kHundredthsMmPerTwip + 0.5));
    return media ? QString::fromUtf8(media->pwg) : QString();
}

Submitted submit(const Job& job) {
    Submitted out;
    Connection conn;
    if (!conn) {
        out.error = QStringLiteral("the print system cannot be reached");
        return out;
    }
    const QByteArray name = job.printer.toUtf8();
    const QByteArray title = job.title.toUtf8();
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

    const int id = cupsCreateJob(conn.http, name.constData(), title.constData(), options.count,
                                 options.list);
    if (id <= 0) {
        out.error = lastError();
        return out;
    }
    bool sent = cupsStartDocument(conn.http, name.constData(), id, title.constData(),
                                  CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(conn.http, job.pdf.constData(), size_t(job.pdf.size())) ==
                       HTTP_STATUS_CONTINUE;
    sent = sent && cupsFinishDocument(conn.http, name.constData()) == IPP_STATUS_OK;
    if (!sent) {
        out.error = lastError();
        // A job without its document would wait for it for ever.
        cupsCancelJob2(conn.http, name.constData(), id, 0);
        return out;
    }

    // Taken: the job must exist now, and not be aborted or cancelled already.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(job.printer).toUtf8().constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    static const char* const wanted[] = {"job-state", "job-state-reasons"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    Ipp response(cupsDoRequest(conn.http, request, "/"));
    out.id = id;
    // A scheduler that keeps no job history may have forgotten a job done at once.
    if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) return out;
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM))
        out.state = ippGetInteger(a, 0);
    out.stateReasons = joined(response.get(), "job-state-reasons");
    if (out.state == IPP_JSTATE_CANCELED || out.state == IPP_JSTATE_ABORTED) {
        out.error = QStringLiteral("the job was %1 (%2)")
                        .arg(out.state == IPP_JSTATE_CANCELED ? QStringLiteral("cancelled")
                                                              : QStringLiteral("aborted"),
                             out.stateReasons);
        out.id = 0;
    }
    return out;
}

}  // namespace report::printsystem
