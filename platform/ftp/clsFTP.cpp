// clsFTP over libcurl; the contract is in clsFTP.h.
#include "ftp/clsFTP.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>

#include "files/WorkFile.h"
#include "win/Settings.h"

namespace ftp {
namespace {

// Size in bytes of one progress step: an upload reads up to the next multiple of it and reports
// each full step through Status.
constexpr long kBlock = 1000;
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kResponseTimeoutSeconds = 60;
// A transfer that moves less than one byte a second for a minute has stalled.
constexpr long kStallSeconds = 60;

// curl's global setup has to come before the first easy handle, and call_once keeps clsFTP objects
// built on several threads from running it twice.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// FTP ends a command at the line break, so a name holding one would split into two commands. A NUL
// is refused too, since the options are handed over with c_str() and would be cut short there.
bool hasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos || s.find('\0') != std::string::npos;
}

// Spaces around the value and the case of the words do not matter; any other value, an empty one
// included, means TLS is not required. Connect reads it anew each time, so a change takes effect
// at the next logon.
bool requireTls() {
    const QString v = win::GetSetting("OSB-QVN", "Setting", "FTPRequireTLS").trimmed();
    return v == "1" || v == "-1" || v.compare("True", Qt::CaseInsensitive) == 0 ||
           v.compare("Yes", Qt::CaseInsensitive) == 0;
}

// Takes errno as an argument so that the caller reads it before another call can change it. The
// text has the same "number: words" shape as fail(), e.g. "2: No such file or directory".
std::string systemError(int err) {
    return std::to_string(err) + ": " + std::strerror(err);
}

// The directory `dir` names when the current one is `current`, without a trailing "/".
std::string resolve(const std::string& current, const std::string& dir) {
    // With current "pub", "a/" gives "pub/a", "/a" gives "/a" and "" gives "pub". While no
    // directory is set, a relative name stays relative to the login directory. ".." is not worked
    // out here but goes to the server as it is.
    std::string path;
    if (!dir.empty() && dir[0] == '/') {
        path = dir;
    } else if (current.empty()) {
        path = dir;
    } else {
        path = current == "/" ? "/" + dir : current + "/" + dir;
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // A lone "/" survives the loop above, so the root does not turn into the empty path, which
    // stands for the login directory.
    return path;
}

}  // namespace

// Outside Connect, a non-null h_ means that a logon succeeded and Disconnect has not been called
// since. curl keeps raw pointers to errbuf and to this object, so it lives on the heap at a fixed
// address and must not be copied or moved.
struct clsFTP::Handle {
    CURL* easy = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
    std::string pending;    // the server's reply line being received
    std::string lastReply;  // the last complete reply line of the current request

    Handle() { easy = curl_easy_init(); }
    // The cleanup runs before the members are destroyed, so the buffer and the strings curl points
    // to still exist while it says goodbye to the server.
    ~Handle() {
        if (easy) curl_easy_cleanup(easy);
    }

    // Data may arrive cut anywhere: after "220 Hi\r\n331 P", lastReply is "220 Hi" and "331 P"
    // waits in pending for its line end. Empty lines do not replace the last reply.
    static size_t onHeader(char* data, size_t size, size_t n, void* self) {
        auto* h = static_cast<Handle*>(self);
        const size_t len = size * n;
        h->pending.append(data, len);
        size_t eol;
        while ((eol = h->pending.find('\n')) != std::string::npos) {
            std::string line = h->pending.substr(0, eol);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) h->lastReply = line;
            h->pending.erase(0, eol + 1);
        }
        // Any count other than the one received would make curl abort the request.
        return len;
    }
};

clsFTP::clsFTP() { globalInit(); }
// Defined here, where Handle is a complete type, because destroying h_ needs its destructor.
clsFTP::~clsFTP() = default;

void clsFTP::raise(const std::string& message) {
    if (Status) Status(message);
}

// Always returns false, so that a caller can record the error and leave in one statement.
bool clsFTP::failText(const std::string& text) {
    lastError_ = text;
    return false;
}

// Reads the error buffer and last reply out of h_, so it must run before h_ is reset, as Connect
// does on a failed logon.
bool clsFTP::fail(int code) {
    std::string text = std::to_string(code) + ": " + curl_easy_strerror(static_cast<CURLcode>(code));
    if (h_ && h_->errbuf[0] != '\0') {
        std::string detail = h_->errbuf;
        while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r'))
            detail.pop_back();
        text += " (" + detail + ")";
    }
    // Only a refusal is worth adding: FTP replies starting with 4 or 5 are failures, so "550 No
    // such file" is appended after a carriage return, while "226 Done" is not.
    if (h_ && !h_->lastReply.empty() && (h_->lastReply[0] == '4' || h_->lastReply[0] == '5'))
        text += "\r" + h_->lastReply;
    return failText(text);
}

std::string clsFTP::urlFor(const std::string& path) const {
    std::string host = server_;
    // An IPv6 address such as ::1 becomes [::1], or its colons would be read as the start of the
    // port.
    if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
    const int port = port_ == 0 ? 21 : port_;
    std::string url = "ftp://" + host + ":" + std::to_string(port) + "/";
    if (!path.empty()) {
        // "/" inside the path is escaped too: the server receives it as one CWD argument, and a
        // leading "/" makes the path absolute on the server.
        char* escaped = curl_easy_escape(h_->easy, path.data(), static_cast<int>(path.size()));
        if (escaped) {
            url += escaped;
            curl_free(escaped);
        }
    }
    return url;
}

// Sets every option of one request from scratch, so that nothing of the one before carries over.
bool clsFTP::prepare(const std::string& path) {
    CURL* c = h_->easy;
    h_->errbuf[0] = '\0';
    h_->lastReply.clear();
    h_->pending.clear();
    // curl copies the URL string, so the temporary may go at the end of the statement.
    curl_easy_setopt(c, CURLOPT_URL, urlFor(path).c_str());
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, nullptr);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, nullptr);
    return true;
}

// Blocks until the request ends. The easy handle keeps its connection open between calls, so later
// requests can use the same logon.
int clsFTP::perform() {
    return static_cast<int>(curl_easy_perform(h_->easy));
}

bool clsFTP::Connect() {
    // Runs before the checks, so even a refused Connect leaves the object disconnected.
    Disconnect();
    if (hasLineBreak(username_) || hasLineBreak(password_) || hasLineBreak(server_))
        return failText("Names holding line breaks are refused");
    h_ = std::make_unique<Handle>();
    if (!h_->easy) {
        h_.reset();
        return failText(std::to_string(CURLE_FAILED_INIT) + ": " +
                        curl_easy_strerror(CURLE_FAILED_INIT));
    }
    CURL* c = h_->easy;
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, h_->errbuf);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, username_.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password_.c_str());
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    // CURLUSESSL_ALL fails the request when the server offers no TLS; CURLUSESSL_TRY goes on
    // without it.
    curl_easy_setopt(c, CURLOPT_USE_SSL,
                     static_cast<long>(requireTls() ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, kResponseTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Handle::onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, h_.get());

    // Logging on is the whole request: the root of the login, without a listing.
    directory_.clear();
    prepare("");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const int rc = perform();
    if (rc != CURLE_OK) {
        fail(rc);
        h_.reset();
        return false;
    }
    raise("Connected to " + server_);
    return true;
}

void clsFTP::Disconnect() {
    h_.reset();  // closing the handle sends QUIT and closes the connection
    directory_.clear();
}

bool clsFTP::SetDirectory(const std::string& directory) {
    if (hasLineBreak(directory)) return failText("Names holding line breaks are refused");
    if (!h_) return failText("Not connected");
    const std::string target = resolve(directory_, directory);
    // The trailing "/" makes curl take the whole path as a directory to enter; without it the last
    // part would be a file name. "pub/a" is sent as "pub/a/", and the empty path asks for no
    // change of directory.
    prepare(target.empty() || target == "/" ? target : target + "/");
    curl_easy_setopt(h_->easy, CURLOPT_NOBODY, 1L);
    const int rc = perform();
    if (rc != CURLE_OK) return fail(rc);
    // Stored only after the server accepted it, so a failed change leaves the former directory in
    // force.
    directory_ = target;
    raise("Current Directory: " + directory);
    return true;
}

namespace {

// The state of one upload, shared by curl's read callback and SendFile. A file of 2500 bytes is
// read as 1000, 1000 and 500; 1000 and 2000 are announced, and the rest shows only in the final
// total.
struct Upload {
    std::FILE* file = nullptr;
    long long length = 0;
    long long sent = 0;
    long long announced = 0;
    int readErrno = 0;
    std::exception_ptr thrown;
    const std::function<void(const std::string&)>* status = nullptr;

    // Full blocks that curl has taken since the last call are announced before the next is read.
    void announce() {
        while (announced + kBlock <= sent) {
            announced += kBlock;
            if (*status) (*status)("Bytes Transferred: " + std::to_string(announced));
        }
    }

    static size_t onRead(char* buffer, size_t size, size_t n, void* self) {
        auto* u = static_cast<Upload*>(self);
        try {
            u->announce();
        } catch (...) {
            // An exception from the Status handler must not unwind through curl's C code; it is
            // kept here and SendFile throws it again once curl has returned.
            u->thrown = std::current_exception();
            return CURL_READFUNC_ABORT;
        }
        long long want = static_cast<long long>(size * n);
        // Stops a read at the block's edge even when curl's buffer is small: with 1200 sent, at
        // most 800 are read.
        const long long blockLeft = kBlock - u->sent % kBlock;
        if (want > blockLeft) want = blockLeft;
        if (want > u->length - u->sent) want = u->length - u->sent;
        if (want <= 0) return 0;
        const size_t got = std::fread(buffer, 1, static_cast<size_t>(want), u->file);
        if (got != static_cast<size_t>(want)) {
            // A short read without a stream error means the file shrank after its length was
            // taken, and is reported as EIO. Bytes added since then are not sent.
            u->readErrno = std::ferror(u->file) ? errno : EIO;
            if (u->readErrno == 0) u->readErrno = EIO;
            return CURL_READFUNC_ABORT;
        }
        u->sent += static_cast<long long>(got);
        return got;
    }
};

}  // namespace

bool clsFTP::SendFile(const std::string& sourceFile, std::string& destinationFile) {
    // An empty destination is filled with the source's last path part ("/tmp/a.txt" gives
    // "a.txt"), and the caller sees that name even if the sending then fails.
    if (destinationFile.empty()) {
        const size_t cut = sourceFile.find_last_of("/\\");
        destinationFile = cut == std::string::npos ? sourceFile : sourceFile.substr(cut + 1);
    }
    if (hasLineBreak(destinationFile) || hasLineBreak(sourceFile))
        return failText("Names holding line breaks are refused");

    Upload up;
    up.status = &Status;
    up.file = std::fopen(sourceFile.c_str(), "rb");
    if (!up.file) return failText(systemError(errno));
    struct FileCloser {
        std::FILE* f;
        ~FileCloser() { std::fclose(f); }
    } closer{up.file};
    struct stat st {};
    if (fstat(fileno(up.file), &st) != 0) return failText(systemError(errno));
    // fopen can open a directory for reading on Linux, so the type is checked here, before its
    // size is taken for a length.
    if (!S_ISREG(st.st_mode)) return failText(systemError(EISDIR));
    up.length = static_cast<long long>(st.st_size);
    if (up.length < 1) return failText("Attempting to send an empty file");
    if (!h_) return failText("Not connected");

    prepare(resolve(directory_, destinationFile));
    CURL* c = h_->easy;
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(up.length));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &Upload::onRead);
    curl_easy_setopt(c, CURLOPT_READDATA, &up);
    const int rc = perform();
    // `up` lives on this stack frame, while the handle lives on.
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    // Both cases make curl report only an abort by the callback, so the real cause is looked at
    // before rc.
    if (up.thrown) std::rethrow_exception(up.thrown);
    if (up.readErrno != 0) return failText(systemError(up.readErrno));
    if (rc != CURLE_OK) return fail(rc);
    // curl returns success only after the server's positive reply to the stored file.
    up.announce();
    // Blocks completed by the last read are announced just above, since curl need not call the
    // reader again once it has the full length.
    raise("Transfer Complete: " + std::to_string(up.sent) + " Bytes Total");
    return true;
}

namespace {

struct Download {
    int fd = -1;
    int writeErrno = 0;

    static size_t onWrite(char* data, size_t size, size_t n, void* self) {
        auto* d = static_cast<Download*>(self);
        const size_t len = size * n;
        size_t done = 0;
        while (done < len) {
            // write may take only part of the data, so the loop goes on from what is done; a
            // signal before any byte was written just repeats the call.
            const ssize_t w = ::write(d->fd, data + done, len - done);
            if (w < 0) {
                if (errno == EINTR) continue;
                d->writeErrno = errno;
                return 0;
            }
            done += static_cast<size_t>(w);
        }
        return len;
    }
};

}  // namespace

// The data goes to a work file that takes the local name only after a complete transfer, so a
// failure leaves an existing local file as it was. An empty remote file yields an empty local one.
bool clsFTP::GetFile(const std::string& remoteFile, const std::string& localFile) {
    if (hasLineBreak(remoteFile)) return failText("Names holding line breaks are refused");
    if (!h_) return failText("Not connected");
    std::string tmp;
    Download d;
    d.fd = files::CreateWorkFile(localFile, 0600, tmp);
    if (d.fd < 0) return failText(systemError(errno));

    prepare(resolve(directory_, remoteFile));
    CURL* c = h_->easy;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Download::onWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &d);
    const int rc = perform();
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);

    bool ok = rc == CURLE_OK && d.writeErrno == 0;
    int err = d.writeErrno;
    // Flushed before the rename, so that the final name does not come to stand for data not yet on
    // the disk.
    if (ok && ::fsync(d.fd) != 0) {
        ok = false;
        err = errno;
    }
    // Closed whatever happened before, but its error counts only if nothing failed earlier, which
    // keeps the first cause.
    if (::close(d.fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && (err = files::RenameIntoPlace(tmp, localFile)) != 0) ok = false;
    if (!ok) {
        files::RemoveWork(tmp);
        // A failed write also makes curl return an error, but the system's error says more, so it
        // goes first; err is 0 when only the transfer failed.
        if (err != 0) return failText(systemError(err));
        return fail(rc);
    }
    return true;
}

}  // namespace ftp
