// The database held against other SQLite programs, and its files as they were (DatabaseHold.h).

#include "upgrade/DatabaseHold.h"

#include <cerrno>

#include "upgrade/KeptDescriptions.h"
#include "upgrade/RawFile.h"
#include "upgrade/WriteRecord.h"

namespace rwdb {

DatabaseHold::DatabaseHold(const std::string& database) {
    // On failure nothing is added to files_, so held() answers false and error_ keeps the reason.
    error_ = alsoHold(resolvedPath(database));
}

DatabaseHold::~DatabaseHold() {
    end();
}

DatabaseHold::DatabaseHold(DatabaseHold&& other) noexcept
    : files_(std::move(other.files_)), error_(other.error_) {
    // The destructor of `other` runs end(); any entry left in its list would release the lock just
    // handed over.
    other.files_.clear();
}

DatabaseHold& DatabaseHold::operator=(DatabaseHold&& other) noexcept {
    if (this != &other) {
        // The old holds are released first: their entries are the only note of what to release,
        // and the next line overwrites them.
        end();
        files_ = std::move(other.files_);
        error_ = other.error_;
        other.files_.clear();
    }
    return *this;
}

int DatabaseHold::alsoHold(const std::string& file) {
    struct stat st {};
    const int error = kept::hold(file, kept::kLockBytes, kept::kLockByteCount, st);
    // Only a hold that was taken is listed, so end() releases exactly those, by the file's
    // identity and not its name, which a rename may change.
    if (error == 0) files_.push_back(st);
    return error;
}

void DatabaseHold::end() {
    for (const struct stat& st : files_) kept::release(st, kept::kLockBytes, kept::kLockByteCount);
    // Emptied so that a second end(), such as the destructor's after an explicit one, releases
    // nothing twice.
    files_.clear();
}

namespace {

constexpr size_t kHead = 512;

}  // namespace

FilesSnapshot FilesSnapshot::of(const std::string& database) {
    FilesSnapshot s;
    const std::string base = resolvedPath(database);
    for (const std::string& path : {base, base + "-journal", base + "-wal", recordPath(database)}) {
        File f;
        f.path = path;
        struct stat st {};
        // A missing file still gets its entry, with zeros and an empty head, so one that appears
        // or goes later compares as different.
        f.there = ::lstat(path.c_str(), &st) == 0;
        if (f.there) {
            f.device = st.st_dev;
            f.inode = st.st_ino;
            f.size = st.st_size;
            // Widened before multiplying: 2 s and 5 ns give 2000000005.
            f.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
            f.changed = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
            // The database through the description the process keeps of it: a close of another
            // would end its connections' locks. SQLite locks none of the others.
            if (path == base && S_ISREG(st.st_mode))
                kept::readHead(path, st, kHead, f.head);
            else if (S_ISREG(st.st_mode))
                f.head = RawFile(path, false).read(0, kHead);
        }
        s.files_.push_back(std::move(f));
    }
    return s;
}

std::string FilesSnapshot::changedSince(const FilesSnapshot& earlier) const {
    // Entries are compared by position, which works because of() lists the same four names in the
    // same order; against an empty `earlier` the database itself is named.
    for (size_t i = 0; i < files_.size(); ++i)
        if (i >= earlier.files_.size() || !(files_[i] == earlier.files_[i])) return files_[i].path;
    return {};
}

}  // namespace rwdb
