#pragma once
// What the bench programs share: medians, the end of a run that cannot go on, the raw side's
// SQLite calls, with the comparison of two values read, and what a process reads of its own use
// of the system (the bytes it read, its peak memory, its processor time). A failure ends the
// program with its name and the reason on stderr.

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

[[noreturn]] inline void die(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(1);
}

inline sqlite3* rawOpen(const std::string& path, int flags = SQLITE_OPEN_READWRITE) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) die("cannot open " + path);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

inline void rawExec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "?";
        sqlite3_free(err);
        die(sql.substr(0, 120) + ": " + msg);
    }
}

// Whether column `i` of the rows `a` and `b` stand at hold the same value: the same type, and
// bit for bit the same number (a REAL by its eight bytes, never by the 15 digits SQLite's text of
// it gives) or the same bytes of text or blob.
inline bool sameValue(sqlite3_stmt* a, sqlite3_stmt* b, int i) {
    const int type = sqlite3_column_type(a, i);
    if (type != sqlite3_column_type(b, i)) return false;
    switch (type) {
        case SQLITE_NULL:
            return true;
        case SQLITE_INTEGER:
            return sqlite3_column_int64(a, i) == sqlite3_column_int64(b, i);
        case SQLITE_FLOAT: {
            const double x = sqlite3_column_double(a, i), y = sqlite3_column_double(b, i);
            std::uint64_t bx = 0, by = 0;
            std::memcpy(&bx, &x, sizeof x);
            std::memcpy(&by, &y, sizeof y);
            return bx == by;
        }
        default: {
            const void* va = sqlite3_column_blob(a, i);
            const void* vb = sqlite3_column_blob(b, i);
            const int na = sqlite3_column_bytes(a, i), nb = sqlite3_column_bytes(b, i);
            return na == nb && (na == 0 || std::memcmp(va, vb, static_cast<size_t>(na)) == 0);
        }
    }
}

// Every file of the database at `path` (its log, its log's index, its record) and its folder
// synced to the disk, so that the next side's work flushes nothing the last one left in the page
// cache.
inline void synced(const std::string& path) {
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    for (const std::string& name :
         {path, path + "-wal", path + "-shm", path + "-record", folder.empty() ? "." : folder}) {
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        if (::fsync(fd) != 0) die("cannot sync " + name);
        ::close(fd);
    }
}

// The bytes this process has asked the system for so far (/proc/self/io's rchar: every read and
// pread, served from the page cache or the disk alike, so that a warm cache hides nothing of what
// a work reads; read_bytes would count only what the disk gave).
inline long long bytesRead() {
    std::FILE* io = std::fopen("/proc/self/io", "r");
    long long n = -1;
    char key[64];
    long long value = 0;
    while (io && std::fscanf(io, "%63s %lld", key, &value) == 2)
        if (std::strcmp(key, "rchar:") == 0) n = value;
    if (io) std::fclose(io);
    return n;
}

// The processor time this process has taken so far, in milliseconds: every thread's, those that
// ended included.
inline double cpuMs() {
    timespec t{};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) die("no processor time");
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), -1 where it is not there.
inline long statusKb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kb = std::atol(line + n);
    if (f) std::fclose(f);
    return kb;
}

// The peak of the resident set a work adds to what the process held as it began: the peak is
// started again from the present set (clear_refs 5, Linux 4.0 on), so that the process's own
// loading, before the work, counts for nothing.
class WorkPeak {
  public:
    WorkPeak() {
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        before_ = statusKb("VmRSS:");
    }
    long kb() const { return statusKb("VmHWM:") - before_; }

  private:
    long before_ = 0;
};

}  // namespace bench
