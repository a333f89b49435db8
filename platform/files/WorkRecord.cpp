// The record of the program's work and the start's removal of what ended runs left
// (WorkRecord.h, Record.h).
#include "files/WorkRecord.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>

#include "files/Record.h"
#include "files/WorkFile.h"

namespace files {
namespace {

namespace fs = std::filesystem;

constexpr char kHeader[] = "rollwerk work record 1\n";
constexpr size_t kMaxRecord = 64 * 1024;

struct Work {
    record::Kind kind;
    std::string record;  // its record file; empty when none was written
    long pid;            // the process that made it: a child of a fork holds its parent's list
};

struct State {
    std::mutex lock;
    std::string folder;
    std::map<std::string, Work> work;  // by full name
};

State& state() {
    static State* s = new State;  // outlives every static whose destructor removes work
    return *s;
}

long self() {
    return static_cast<long>(::getpid());
}

std::string fullName(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::absolute(path, ec);
    return ec ? path : p.string();
}

const char* kindName(record::Kind kind) {
    switch (kind) {
        case record::Kind::File:
            return "file";
        case record::Kind::Folder:
            return "folder";
        case record::Kind::Database:
            return "database";
        case record::Kind::Mark:
            return "mark";
    }
    return "";
}

bool kindFrom(const std::string& name, record::Kind& kind) {
    for (record::Kind k :
         {record::Kind::File, record::Kind::Folder, record::Kind::Database, record::Kind::Mark}) {
        if (name == kindName(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

// FNV-1a: a record whose bytes are not all as written does not pass.
std::string endLine(const std::string& body) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : body) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char end[32];
    std::snprintf(end, sizeof end, "end %016llx\n", static_cast<unsigned long long>(h));
    return end;
}

std::string recordText(const std::string& path, record::Kind kind) {
    const std::string body = std::string(kHeader) + "kind " + kindName(kind) + "\npath " +
                             std::to_string(path.size()) + "\n" + path + "\n";
    return body + endLine(body);
}

// The work a record names; false for a record that is not whole.
bool parseRecord(const std::string& text, record::Kind& kind, std::string& path) {
    size_t at = sizeof kHeader - 1;
    if (text.compare(0, at, kHeader) != 0) return false;
    auto line = [&](const char* lead, std::string& value) {
        const size_t nl = text.find('\n', at);
        const std::string l = text.substr(at, nl == std::string::npos ? 0 : nl - at);
        if (nl == std::string::npos || l.rfind(lead, 0) != 0) return false;
        value = l.substr(std::char_traits<char>::length(lead));
        at = nl + 1;
        return true;
    };
    std::string k, length;
    if (!line("kind ", k) || !kindFrom(k, kind) || !line("path ", length)) return false;
    if (length.empty() || length.size() > 5 ||
        length.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const size_t n = std::stoul(length);
    if (n == 0 || text.size() < at + n + 1 || text[at + n] != '\n') return false;
    path = text.substr(at, n);
    at += n + 1;
    return text.compare(at, std::string::npos, endLine(text.substr(0, at))) == 0;
}

// The first `limit` bytes of a file of this user's (never through a link).
std::string readSmall(const std::string& path, size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    std::string text;
    char buf[4096];
    while (text.size() < limit) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

// 1: `path` is a file (or with `folder` a folder) of this user, not a link; 0: nothing is at the
// name; -1: something else is.
int presence(const std::string& path, bool folder) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : -1;
    const bool kind = folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
    return kind && st.st_uid == ::geteuid() ? 1 : -1;
}

// The record folder holds only what this user wrote: a folder of this user's that no one else
// may write in (a record another could plant would name this user's files). 0 or the error.
int fitFolder(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    if (st.st_uid != ::geteuid() || (st.st_mode & 022) != 0) return EACCES;
    return 0;
}

// The folder and those above it that are not there yet, made for this user alone.
int makeFolder(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0 || errno != ENOENT) return fitFolder(folder);
    const std::string above = FolderOf(folder);
    if (above != folder) {
        if (::lstat(above.c_str(), &st) != 0) {
            if (const int error = makeFolder(above); error != 0) return error;
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0) return errno == EEXIST ? fitFolder(folder) : errno;
    // The folder's own name on the disk, as its records will be.
    if (const int error = SyncFolder(above); error != 0) return error;
    return fitFolder(folder);
}

// ".<name>.rollwerk-<pid>.unrecorded" -> "<folder>/<name>".
std::string markedFile(const std::string& mark) {
    static const std::regex form("\\.(.+)\\.rollwerk-[0-9]+\\.unrecorded");
    const size_t cut = mark.find_last_of('/');
    const std::string name = cut == std::string::npos ? mark : mark.substr(cut + 1);
    std::smatch m;
    if (!std::regex_match(name, m, form)) return {};
    return FolderOf(mark) + "/" + m[1].str();
}

// Removes the record file of work that is gone, or was never made.
void dropRecord(const std::string& path) {
    if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace

namespace record {

int write(const std::string& path, Kind kind) {
    State& s = state();
    const std::string full = fullName(path);
    std::string folder;
    {
        std::lock_guard hold(s.lock);
        folder = s.folder;
    }
    std::string name;
    if (!folder.empty()) {
        if (const int error = makeFolder(folder); error != 0) return error;
        name = folder + "/" + std::to_string(self()) + "-XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return errno;
        const std::string text = recordText(full, kind);
        int error = ::fchmod(fd, 0600) == 0 ? 0 : errno;
        if (error == 0) error = WriteAll(fd, text.data(), text.size());
        if (error == 0 && ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
        // The record's name on the disk before the work is made.
        if (error == 0) error = SyncFolder(folder);
        if (error != 0) {
            ::unlink(name.c_str());
            return error;
        }
    }
    std::string earlier;
    {
        std::lock_guard hold(s.lock);
        auto [it, added] = s.work.try_emplace(full, Work{kind, name, self()});
        if (!added) {
            // The same name made again (a database copy's) once the first had gone.
            earlier = it->second.record;
            it->second = Work{kind, name, self()};
        }
    }
    dropRecord(earlier);
    return 0;
}

void withdraw(const std::string& path, bool sync) {
    State& s = state();
    std::string name;
    {
        std::lock_guard hold(s.lock);
        const auto it = s.work.find(fullName(path));
        if (it == s.work.end()) return;
        // A child of a fork leaves its parent's records to the parent.
        if (it->second.pid == self()) name = it->second.record;
        s.work.erase(it);
    }
    dropRecord(name);
    if (sync && !name.empty()) SyncFolder(FolderOf(name));
}

void forget(const std::string& path) {
    withdraw(path, false);
}

bool kindOf(const std::string& path, Kind& kind) {
    State& s = state();
    std::lock_guard hold(s.lock);
    const auto it = s.work.find(fullName(path));
    if (it == s.work.end()) return false;
    kind = it->second.kind;
    return true;
}

std::vector<std::string> namesOf(const std::string& path, Kind kind) {
    if (kind != Kind::Database) return {path};
    return {path, path + "-journal", path + "-wal", path + "-shm"};
}

int remove(const std::string& path, Kind kind) {
    auto unlinkFile = [](const std::string& p) {
        return ::unlink(p.c_str()) == 0 || errno == ENOENT ? 0 : errno;
    };
    switch (kind) {
        case Kind::Folder: {
            if (presence(path, true) == 0) return 0;
            std::error_code ec;
            fs::remove_all(path, ec);
            return ec ? ec.value() : 0;
        }
        case Kind::Database: {
            int error = 0;
            for (const std::string& name : namesOf(path, kind)) {
                if (const int e = unlinkFile(name); e != 0) error = e;
            }
            return error;
        }
        case Kind::File:
        case Kind::Mark:
            return unlinkFile(path);
    }
    return 0;
}

}  // namespace record

void SetRecordFolder(const std::string& folder) {
    State& s = state();
    std::lock_guard hold(s.lock);
    s.folder = folder;
}

std::string RecordFolder() {
    State& s = state();
    std::lock_guard hold(s.lock);
    return s.folder;
}

namespace {

// Whether the work is a folder whose name begins with `prefix`.
bool folderOf(record::Kind kind, const std::string& path, const std::string& prefix) {
    return kind == record::Kind::Folder && fs::path(path).filename().string().rfind(prefix, 0) == 0;
}

// Removes the work that ended runs recorded, into `out`: all of it, or with `prefix` only their
// folders whose names begin with it.
void removeEnded(Leftovers& out, const std::string& prefix = {}) {
    const std::string folder = RecordFolder();
    if (folder.empty() || fitFolder(folder) != 0) return;
    static const std::regex recordName("([0-9]{1,9})-[A-Za-z0-9]{6}");
    std::vector<fs::path> records;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        records.push_back(it->path());
    for (const fs::path& p : records) {
        const std::string name = p.filename().string();
        const std::string rec = p.string();
        std::smatch m;
        if (!std::regex_match(name, m, recordName) || presence(rec, false) != 1 ||
            ProcessRunning(std::stol(m[1].str())))
            continue;
        record::Kind kind;
        std::string path;
        if (!parseRecord(readSmall(rec, kMaxRecord), kind, path)) {
            // Cut short by the end of its run: its work was not made yet.
            if (prefix.empty()) dropRecord(rec);
            continue;
        }
        if (!prefix.empty() && !folderOf(kind, path, prefix)) continue;
        if (kind == record::Kind::Mark) {
            const std::string file = markedFile(path);
            if (presence(path, false) == 1 && !file.empty()) {
                const std::string text = readSmall(path, 128);
                out.unrecorded.push_back({path, file, text.substr(0, text.find('\n')), rec});
                continue;
            }
            dropRecord(rec);
            continue;
        }
        const bool folderKind = kind == record::Kind::Folder;
        if (presence(path, folderKind) == -1) {
            // No longer the work it made (a link, another user's file): not ours to remove.
            dropRecord(rec);
            continue;
        }
        // A copy of a database goes with the side files SQLite made for it.
        bool gone = true, removed = false;
        for (const std::string& n : record::namesOf(path, kind)) {
            if (presence(n, folderKind) != 1) continue;
            if (record::remove(n, folderKind ? record::Kind::Folder : record::Kind::File) != 0) {
                gone = false;
                continue;
            }
            removed = true;
            out.removed.push_back(n);
        }
        if (removed && gone) gone = SyncFolder(FolderOf(path)) == 0;
        // A removal refused (a folder made read-only since) is tried again by a later start.
        if (gone) dropRecord(rec);
    }
}

}  // namespace

Leftovers RemoveLeftovers() {
    Leftovers out;
    removeEnded(out);
    return out;
}

namespace record {

std::vector<std::string> removeEndedFolders(const std::string& prefix) {
    Leftovers out;
    if (!prefix.empty()) removeEnded(out, prefix);
    return out.removed;
}

}  // namespace record

void Settle(const Leftovers::Unrecorded& mark) {
    if (presence(mark.mark, false) == 1) ::unlink(mark.mark.c_str());
    SyncFolder(FolderOf(mark.mark));
    dropRecord(mark.record);
}

void RemoveAllWork() {
    State& s = state();
    std::vector<std::pair<std::string, record::Kind>> mine;
    {
        std::lock_guard hold(s.lock);
        for (const auto& [path, w] : s.work)
            if (w.pid == self() && w.kind != record::Kind::Mark) mine.emplace_back(path, w.kind);
    }
    for (const auto& [path, kind] : mine) {
        if (record::remove(path, kind) == 0 && SyncFolder(FolderOf(path)) == 0)
            record::forget(path);
    }
}

}  // namespace files
