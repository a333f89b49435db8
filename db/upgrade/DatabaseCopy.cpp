// Copies of a database beside it (DatabaseCopy.h).

#include "upgrade/DatabaseCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <vector>

#include "build/Sqlite.h"
#include "files/WorkFile.h"

namespace rwdb {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void refused(const std::string& path, int error) {
    int code = SQLITE_IOERR;
    if (error == ENOSPC || error == EDQUOT) code = SQLITE_FULL;
    if (error == EACCES || error == EPERM || error == EROFS) code = SQLITE_READONLY;
    if (error == ECANCELED) code = SQLITE_INTERRUPT;
    throw SqliteError(code, path + ": " + std::strerror(error));
}

[[noreturn]] void inTheWay(const std::string& path) {
    throw SqliteError(SQLITE_CANTOPEN,
                      path +
                          " is there already; the program writes its copies only into files it "
                          "makes itself");
}

// The file made for a copy, as the program's work (files/WorkFile.h), with exactly the bits it
// is given: removed again unless the copy is complete.
class MadeFile {
  public:
    MadeFile(const std::string& path, unsigned mode) : path_(path) {
        fd_ = files::CreateDatabaseWork(path, mode);
        if (fd_ < 0) {
            if (errno == EEXIST) inTheWay(path);
            refused(path, errno);
        }
        if (::fstat(fd_, &made_) != 0) fail();
    }
    ~MadeFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!done_) files::RemoveWork(path_);
    }
    MadeFile(const MadeFile&) = delete;
    MadeFile& operator=(const MadeFile&) = delete;

    // The name still stands for the file made here (SQLite opened it by name).
    void checkStillOurs() {
        struct stat now {};
        if (::lstat(path_.c_str(), &now) != 0) fail();
        if (now.st_dev != made_.st_dev || now.st_ino != made_.st_ino)
            throw SqliteError(SQLITE_CANTOPEN, path_ + " was replaced while the copy was written");
    }
    // Bytes 18 and 19 of the header say whether the file is read through a write-ahead log (2)
    // or not (1). The copy holds every page itself, so either is true of it; it says the one of
    // what it is for, as a switch of its mode would write (the file format's own rule).
    void setMode(CopyFor purpose) {
        const unsigned char want = purpose == CopyFor::Working ? 2 : 1;
        unsigned char versions[2] = {};
        if (::pread(fd_, versions, 2, 18) != 2) fail();
        if (versions[0] == want && versions[1] == want) return;
        const unsigned char wanted[2] = {want, want};
        if (::pwrite(fd_, wanted, 2, 18) != 2) fail();
    }
    void finish() {
        if (::fsync(fd_) != 0) fail();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) fail();
        done_ = true;
    }

  private:
    [[noreturn]] void fail() { refused(path_, errno); }

    std::string path_;
    int fd_ = -1;
    struct stat made_ {};
    bool done_ = false;
};

}  // namespace

unsigned filePermissions(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0600;
    return static_cast<unsigned>(st.st_mode) & 07777u;
}

void copyDatabase(sqlite3* from, const std::string& target, unsigned mode, CopyFor purpose) {
    // SQLite would open a -journal found there (or remove it) as belonging to the copy.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        struct stat st {};
        const std::string side = target + suffix;
        if (::lstat(side.c_str(), &st) == 0) inTheWay(side);
    }
    MadeFile file(target, mode);
    {
        Database to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW);
        // No journal beside the copy: a copy cut short is a work file that goes anyway.
        to.exec("PRAGMA journal_mode = OFF");
        sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from, "main");
        if (!backup) throw SqliteError(sqlite3_errcode(to.handle()), target + ": " + to.error());
        // A writer holding the source for a moment makes the step answer busy; it is tried
        // again after a pause, a bounded number of times.
        int rc = SQLITE_OK;
        for (int attempt = 0; attempt < 50; ++attempt) {
            rc = sqlite3_backup_step(backup, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
            sqlite3_sleep(100);
        }
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) throw SqliteError(rc, target + ": " + sqlite3_errstr(rc));
        to.close();
    }
    file.checkStillOurs();
    file.setMode(purpose);
    file.finish();
}

void copyBytes(const std::string& from, const std::string& to, unsigned mode,
               const std::function<bool()>& goOn, bool durable) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) refused(from, errno);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(in);
        refused(from, error);
    }
    std::string work;
    const int out = files::CreateWorkFile(to, mode, work);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        refused(to, error);
    }
    int error = 0;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        // Asked between runs: a large file's copy stops within a run's time.
        if (goOn && !goOn()) {
            error = ECANCELED;
            break;
        }
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        if ((error = files::WriteAll(out, buffer.data(), size_t(n))) != 0) break;
    }
    if (error == 0 && durable && ::fsync(out) != 0) error = errno;
    if (::close(out) != 0 && error == 0) error = errno;
    ::close(in);
    if (error == 0) error = files::RenameToNew(work, to);
    if (error != 0) {
        files::RemoveWork(work);
        if (error == EEXIST) inTheWay(to);
        refused(error == EINVAL || error == ECANCELED ? from : to, error);
    }
}

void renameToNew(const std::string& from, const std::string& to) {
    if (const int error = files::RenameToNew(from, to); error != 0) {
        if (error == EEXIST) inTheWay(to);
        refused(to, error);
    }
}

std::vector<std::string> keptCopies(const std::string& database) {
    const fs::path path(database);
    std::string stem;
    for (char c : path.stem().string()) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) stem += '\\';
        stem += c;
    }
    const std::string stamp = "-[0-9]{8}-[0-9]{6}(-[0-9]+)?";
    const std::regex kept(stem + "(OLD(" + stamp + ")?|-version[0-9]+" + stamp + ")\\.mdb",
                          std::regex::icase);
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code ec;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        if (!it->is_regular_file(ignored) ||
            !std::regex_match(it->path().filename().string(), kept))
            continue;
        found.emplace_back(it->last_write_time(ignored), it->path().string());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::vector<std::string> copies;
    for (auto& [when, name] : found) copies.push_back(std::move(name));
    return copies;
}

}  // namespace rwdb
