// The names of the program's work files and the removal of ended runs' leftovers (WorkFiles.h).
#include "app/exchange/WorkFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>

#include "app/exchange/Seal.h"
#include "files/WorkFile.h"

namespace exchange {

namespace fs = std::filesystem;

namespace {

// Names the program's work files by process id and, at a later start, clears away what ended runs
// left behind. DatabaseWorkName and UnrecordedMark write this process's id into a name.
// RemoveLeftovers reads the id back out of each name it recognises and acts only when
// ProcessRunning denies that process and ownEntry accepts the entry. Work files and copies are
// deleted, while marks are only reported, because the caller has to settle the export file first.
constexpr char kTag[] = "rollwerk-";
// RemoveLeftovers spells this ending and kTag out again in its patterns, so a change here must be
// made there too, or old marks are no longer found.
constexpr char kUnrecorded[] = ".unrecorded";

std::string pid() {
    return std::to_string(::getpid());
}

// The entry is ours to remove: of this user, of the kind wanted, and not reached through a link.
bool ownEntry(const fs::path& p, bool folder) {
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link counts as neither folder nor regular
    // file and is refused.
    if (::lstat(p.c_str(), &st) != 0 || st.st_uid != ::getuid()) return false;
    return folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

bool ended(const std::string& digits) {
    // Nine digits at most keep std::stol and the cast to pid_t in range; a longer number counts as
    // not ended, so its entry stays.
    if (digits.empty() || digits.size() > 9) return false;
    return !ProcessRunning(std::stol(digits));
}

void removeEntry(const fs::path& p, bool folder, Leftovers& out) {
    std::error_code ec;
    if (folder) {
        fs::remove_all(p, ec);
    } else {
        fs::remove(p, ec);
    }
    // A refused removal throws nothing and is left out of the list; the entry stays for a later
    // start to try again.
    if (!ec) out.removed.push_back(p.string());
}

// The listing is complete before the caller removes anything, so removals cannot disturb the
// iteration. A folder that cannot be opened gives an empty list.
std::vector<fs::path> entries(const std::string& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path());
    return out;
}

// The first line of a small file of ours.
std::string firstLine(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    char buf[128];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
    // Without a line break, find gives npos and the whole text, at most 128 bytes, is returned.
    return text.substr(0, text.find('\n'));
}

}  // namespace

bool ProcessRunning(long id) {
    if (id <= 0) return true;  // no process of ours; leave it alone
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it
    // exists but belongs to another user.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

std::string TemporaryFolder() {
    const char* env = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return env && *env ? env : "/tmp";
}

std::string TemporaryWriteRefusal(int systemError) {
    // An exhausted disk quota is reported as a full disk as well.
    if (systemError == ENOSPC || systemError == EDQUOT)
        return "the disk holding the temporary folder " + TemporaryFolder() + " is full";
    return "the temporary folder " + TemporaryFolder() +
           " could not be written: " + RefusedWriteReason(systemError);
}

// For "/d/leas.mdb" and step "making", process 4711 gets "/d/leas.mdb.making-4711".
// RemoveLeftovers knows only the steps in its copy pattern, so a new step must be added there.
std::string DatabaseWorkName(const std::string& database, const std::string& step) {
    return database + "." + step + "-" + pid();
}

UnrecordedMark::UnrecordedMark(const std::string& file, const std::string& stamp) {
    const fs::path p(file);
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string path =
        (folder / ("." + p.filename().string() + "." + kTag + pid() + kUnrecorded)).string();
    // O_EXCL makes a name already taken an error instead of overwriting it. For "/d/a.mdb" and
    // process 4711 the name is "/d/.a.mdb.rollwerk-4711.unrecorded".
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool ok = fd >= 0;
    if (ok) {
        const std::string line = stamp + "\n";
        ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        // The mark must be on the disk before the file it guards gets its name.
        ok = ::fsync(fd) == 0 && ok;
        // ok stands last so that the flush and the close run even after a failed write.
        ok = ::close(fd) == 0 && ok;
    }
    if (!ok) {
        const int err = errno;
        // A name found taken is not this mark's to remove.
        if (fd >= 0) ::unlink(path.c_str());
        throw SealError(path + ": " + std::strerror(err), folder.string(), err);
    }
    path_ = path;
}

UnrecordedMark::~UnrecordedMark() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

UnrecordedMark::UnrecordedMark(UnrecordedMark&& other) noexcept : path_(std::move(other.path_)) {
    // The emptied path keeps the moved-from object's destructor from removing a mark that now
    // belongs to this one.
    other.path_.clear();
}

UnrecordedMark& UnrecordedMark::operator=(UnrecordedMark&& other) noexcept {
    if (this != &other) {
        // The mark held so far goes first, since its path is about to be overwritten.
        if (!path_.empty()) ::unlink(path_.c_str());
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

Leftovers RemoveLeftovers(const std::vector<std::string>& folders) {
    Leftovers out;
    // rollwerk-<kind>-<pid>-XXXXXX
    static const std::regex privateFolder("rollwerk-[a-z]+(?:-[a-z]+)*-([0-9]+)-[A-Za-z0-9]{6}");
    for (const fs::path& p : entries(TemporaryFolder())) {
        std::smatch m;
        const std::string name = p.filename().string();
        if (std::regex_match(name, m, privateFolder) && ended(m[1]) && ownEntry(p, true))
            removeEntry(p, true, out);
    }

    // .<name>.rollwerk-<pid>.unrecorded
    static const std::regex mark("\\.(.+)\\.rollwerk-([0-9]+)\\.unrecorded");
    // <database>.reconciled-<pid>, <database>.making-<pid>, <database>.copy-<pid>-<8 hex>, each
    // with the database's own side files.
    static const std::regex copy(
        ".+\\.mdb\\.(?:reconciled|making)-([0-9]+)(?:-journal|-wal|-shm)?|"
        ".+\\.mdb\\.copy-([0-9]+)-[0-9a-f]{8}(?:-journal|-wal|-shm)?",
        std::regex::icase);
    std::vector<std::string> seen;
    for (const std::string& folder : folders) {
        std::error_code ec;
        const std::string canonical = fs::weakly_canonical(folder, ec).string();
        // A folder given twice, perhaps in another spelling, is read once; otherwise its marks,
        // which stay in place here, would be reported twice.
        if (folder.empty() || std::find(seen.begin(), seen.end(), canonical) != seen.end())
            continue;
        seen.push_back(canonical);
        for (const fs::path& p : entries(folder)) {
            std::smatch m;
            const std::string name = p.filename().string();
            // .<name>.rollwerk-<pid>-XXXXXX: a file, or a folder of work made for one file
            if (const long owner = files::HiddenWorkOwner(name); owner > 0) {
                if (!ProcessRunning(owner)) {
                    if (ownEntry(p, false)) {
                        removeEntry(p, false, out);
                    } else if (ownEntry(p, true)) {
                        removeEntry(p, true, out);
                    }
                }
            } else if (std::regex_match(name, m, mark) && ended(m[2]) && ownEntry(p, false)) {
                out.unrecorded.push_back(
                    {p.string(), (p.parent_path() / m[1].str()).string(), firstLine(p)});
            } else if (std::regex_match(name, m, copy)) {
                // Only one of the two alternatives matched: "leas.mdb.making-4711" fills the first
                // group, "leas.mdb.copy-4711-0a1b2c3d-wal" the second.
                const std::string id = m[1].matched ? m[1].str() : m[2].str();
                if (ended(id) && ownEntry(p, false)) removeEntry(p, false, out);
            }
        }
    }
    return out;
}

}  // namespace exchange
