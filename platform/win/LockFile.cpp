// What stands at the name of a lock file (LockFile.h).
#include "win/LockFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace win {

QString LockFileProblem(const QString& lock) {
    struct stat st {};
    // lstat looks at the name itself, so a link is reported even when it points to a regular file;
    // a failed call gives the empty answer.
    if (::lstat(QFile::encodeName(lock).constData(), &st) != 0) return {};
    const QString prefix = QStringLiteral("its lock file ") + lock;
    if (S_ISLNK(st.st_mode)) return prefix + QStringLiteral(" is a link, not a lock file");
    if (S_ISDIR(st.st_mode)) return prefix + QStringLiteral(" is a folder, not a lock file");
    if (!S_ISREG(st.st_mode)) return prefix + QStringLiteral(" is not a lock file");
    // Reached only for a regular file, whose owner is compared with the effective user.
    if (st.st_uid != ::geteuid()) return prefix + QStringLiteral(" belongs to another user");
    return {};
}

}  // namespace win
