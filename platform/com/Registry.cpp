#include "com/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "files/OwnFile.h"
#include "files/WorkFile.h"
#include "vb/Err.h"

namespace com {
namespace fs = std::filesystem;

namespace {

constexpr const char* kEnvVar = "ROLLWERK_COMPONENT_REGISTRY";
constexpr const char* kSection = "[ProgID]";
constexpr long kPathFileAccessError = 75;
// How long a registry locked by another program is waited for: 10 s.
constexpr int kLockTries = 200;
constexpr useconds_t kLockPauseUs = 50000;

using Entries = std::vector<std::pair<std::string, fs::path>>;

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool sameId(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto la = static_cast<unsigned char>(a[i]);
        const auto lb = static_cast<unsigned char>(b[i]);
        if (std::tolower(la) != std::tolower(lb)) return false;
    }
    return true;
}

fs::path defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        // Without a home folder there is no registry: a shared fallback such as /tmp would let
        // another user name the libraries this program loads.
        if (!home || !*home) return {};
        base = fs::path(home) / ".config";
    }
    return base / "Rollwerk" / "components.ini";
}

Entries readEntries(const fs::path& file) {
    Entries result;
    std::ifstream in(file);
    if (!in) return result;
    bool inSection = false;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = trim(line);
        if (text.empty() || text.front() == ';' || text.front() == '#') continue;
        if (text.front() == '[') {
            inSection = sameId(text, kSection);
            continue;
        }
        const auto eq = text.find('=');
        if (!inSection || eq == std::string_view::npos) continue;
        const std::string_view key = trim(text.substr(0, eq));
        const std::string_view value = trim(text.substr(eq + 1));
        if (!key.empty() && !value.empty()) result.emplace_back(std::string(key), fs::path(value));
    }
    return result;
}

[[noreturn]] void raiseFileError(const fs::path& file, const std::string& what) {
    throw vb::Err(kPathFileAccessError, "Path/File access error",
                  "component registry " + file.string() + ": " + what);
}

// Writes the whole file beside itself and renames it into place, so a reader never sees half a
// file and a failed write leaves the old one.
void writeEntries(const fs::path& file, const Entries& entries) {
    std::ostringstream text;
    text << "; Rollwerk component registry: programmatic identifier = component library\n"
         << kSection << '\n';
    for (const auto& [id, lib] : entries) text << id << '=' << lib.string() << '\n';
    const std::string data = text.str();

    // Through a work file of this run's own beside it (files/WorkFile.h), never one found there.
    if (const int error = files::WriteWhole(file.string(), data.data(), data.size(), 0644);
        error != 0)
        raiseFileError(file, std::strerror(error));
}

// Holds an exclusive lock beside the registry file for one read-modify-write.
class FileLock {
  public:
    explicit FileLock(const fs::path& file) {
        std::error_code ec;
        const bool made = !fs::exists(file.parent_path(), ec);
        fs::create_directories(file.parent_path(), ec);
        // The user's settings folder is the user's alone.
        if (made) fs::permissions(file.parent_path(), fs::perms::owner_all, ec);
        // Anything but a lock file of this user's at the lock's name (a link, a folder, a pipe,
        // another user's file) is refused at once (files/OwnFile.h); a copy that holds the lock
        // is waited for a while, never without end.
        const std::string lock = file.string() + ".lock";
        const files::OwnFile opened = files::OpenOwnFile(lock, O_RDWR, true, 0600);
        if (opened.fd < 0) {
            const std::string why = files::RefusalOf(opened, lock, "lock file");
            raiseFileError(file, why.empty() ? lock + ": " + std::strerror(opened.error) : why);
        }
        fd_ = opened.fd;
        for (int tries = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; ++tries) {
            const int error = errno;
            if ((error != EWOULDBLOCK && error != EINTR) || tries == kLockTries) {
                ::close(fd_);
                raiseFileError(
                    file, lock + ": " +
                              (error == EWOULDBLOCK ? std::string("another program keeps it locked")
                                                    : std::string(std::strerror(error))));
            }
            ::usleep(kLockPauseUs);
        }
    }
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_ = -1;
};

// An identifier or a path that would change the file's structure is refused.
void checkStorable(std::string_view progid, const fs::path& library) {
    const bool badId = progid.empty() || trim(progid) != progid ||
                       progid.find_first_of("=[];#\r\n") != std::string_view::npos;
    const std::string lib = library.string();
    const bool badLib = !library.is_absolute() || trim(lib) != lib ||
                        lib.find_first_of("\r\n") != std::string::npos;
    if (badId || badLib) {
        throw vb::Err(
            vb::errnum::InvalidProcedureCall, "Invalid procedure call or argument",
            "component registry: cannot register '" + std::string(progid) + "' as '" + lib + "'");
    }
}

}  // namespace

fs::path Registry::path() {
    const char* env = std::getenv(kEnvVar);
    if (env && *env) return fs::path(env);
    return defaultPath();
}

void Registry::setPath(const fs::path& file) {
    if (file.empty()) {
        ::unsetenv(kEnvVar);
    } else {
        ::setenv(kEnvVar, fs::absolute(file).c_str(), 1);
    }
}

std::optional<fs::path> Registry::find(std::string_view progid) {
    for (auto& [id, lib] : readEntries(path())) {
        if (sameId(id, progid)) return lib;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, fs::path>> Registry::entries() {
    return readEntries(path());
}

void Registry::add(std::string_view progid, const fs::path& library) {
    checkStorable(progid, library);
    const fs::path file = path();
    if (file.empty()) raiseFileError(file, "no configuration folder");
    FileLock lock(file);
    Entries entries = readEntries(file);
    // One entry per identifier, in the place of the first one it had.
    auto place = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (sameId(entries[i].first, progid)) {
            place = std::min(place, i);
        }
    }
    std::erase_if(entries, [&](const auto& entry) { return sameId(entry.first, progid); });
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(std::min(place, entries.size())),
                   {std::string(progid), library});
    writeEntries(file, entries);
}

bool Registry::remove(std::string_view progid) {
    const fs::path file = path();
    if (file.empty()) return false;
    FileLock lock(file);
    Entries entries = readEntries(file);
    const auto before = entries.size();
    std::erase_if(entries, [&](const auto& entry) { return sameId(entry.first, progid); });
    if (entries.size() == before) return false;
    writeEntries(file, entries);
    return true;
}

}  // namespace com
