#include "win/Settings.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "files/OwnFile.h"
#include "files/WorkFile.h"
#include "vb/Err.h"

namespace win {
namespace {

QMutex g_dirMutex;
QString g_dirOverride;

// The registry the store stands in for compares names without regard to case; so does this store:
// an existing entry with another spelling is the same entry.
QString matchName(const QStringList& existing, const QString& name) {
    for (const QString& candidate : existing) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0) return candidate;
    }
    return name;
}

QString sectionName(QSettings& s, const QString& section) {
    return matchName(s.childGroups(), section);
}

QString keyName(QSettings& s, const QString& key) {
    return matchName(s.childKeys(), key);
}

// An application name only ever names a file inside the settings folder.
QString fileBaseName(const QString& appName) {
    QString base = appName;
    for (QChar& c : base) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) c = QLatin1Char('_');
    }
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("_");
    return base;
}

[[noreturn]] void cannotWrite(const QString& what, const QString& file, const QString& why) {
    throw vb::Err(75,
                  ("Path/File access error: cannot write " + what + " to " + file + ": " + why)
                      .toStdString(),
                  "Settings");
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString lockPathOf(const QString& file) {
    return file + QStringLiteral(".lock");
}

// What stands at the name of a settings file's lock when it is no lock file of this user's, in
// words (files/OwnFile.h); empty when nothing is there or a lock file of this user's is. Judged
// on the file opened where it stands, before the toolkit takes its lock there.
QString lockFileProblem(const QString& lock) {
    const std::string path = encoded(lock).toStdString();
    const files::OwnFile found = files::OpenOwnFile(path, O_RDONLY);
    if (found.fd >= 0) ::close(found.fd);
    return QFile::decodeName(files::RefusalOf(found, path, "lock file").c_str());
}

QString fullDisk() {
    return QStringLiteral("the disk holding the settings folder ") + SettingsDir() +
           QStringLiteral(" is full");
}

// A write into the settings folder that the system refused, with its error number, in words: a
// full disk as a full disk.
QString writeRefusal(int error) {
    return error == ENOSPC || error == EDQUOT ? fullDisk() : systemError(error);
}

// Whether the settings folder's disk has less room than `needed` bytes. Where the toolkit keeps
// the system's reason for a refused write to itself, this tells a full disk.
bool lacksRoom(qint64 needed) {
    const QStorageInfo disk(SettingsDir());
    return disk.isValid() && disk.bytesAvailable() < needed;
}

// How long a lock that another copy of the program holds is waited for: it writes the file in a
// moment, so a lock held longer is a copy that hangs, and the write is refused.
constexpr int kLockWaitMs = 5000;
// How old a lock file that holds no lock information must be before it is taken for one a copy
// left (the toolkit's own measure, which older copies of the program use too).
constexpr int kStaleLockMs = 30000;

// The lock of one settings file, as the toolkit takes it (other copies of the program, older ones
// among them, take the same). What is at its name is judged first, never waited on without end.
// A lock of a process that has ended goes at once (the toolkit sees that). A file that holds no
// lock information (empty, or cut short by a power cut) goes only once it is stale by age
// (kStaleLockMs since it was last written), never because it is empty: a copy pre-empted between
// making its lock and writing it keeps its lock.
class SettingsLock {
  public:
    // What is at the lock's name has passed lockFileProblem (a dangling link, a folder or a pipe
    // there would keep the toolkit's lock waiting without end).
    SettingsLock(const QString& file, const QString& what) : path_(lockPathOf(file)), lock_(path_) {
        lock_.setStaleLockTime(kStaleLockMs);
        if (lock_.tryLock(kLockWaitMs)) return;
        switch (lock_.error()) {
            case QLockFile::LockFailedError: {
                qint64 pid = 0;
                QString host, app;
                const QString holder = lock_.getLockInfo(&pid, &host, &app)
                                           ? QStringLiteral(" by process %1").arg(pid)
                                           : QString();
                cannotWrite(what, file,
                            QStringLiteral("another program is writing it (its lock file ") +
                                path_ + QStringLiteral(" is held") + holder +
                                QStringLiteral("); try again when it has ended"));
            }
            case QLockFile::PermissionError:
                cannotWrite(what, file,
                            QStringLiteral("this user may not make its lock file ") + path_);
            default:
                // A lock file takes a block of the disk.
                cannotWrite(what, file,
                            lacksRoom(4096) ? fullDisk()
                                            : QStringLiteral("its lock file ") + path_ +
                                                  QStringLiteral(" could not be made"));
        }
    }
    ~SettingsLock() { lock_.unlock(); }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

  private:
    QString path_;
    QLockFile lock_;
};

// A folder of work for one settings file (files/WorkFile.h), removed with what is in it. The
// toolkit writes the file only as a copy in here: it would follow a link at the file's own name,
// and wait on its lock without end.
class WorkFolder {
  public:
    explicit WorkFolder(const QString& file) {
        std::string name;
        error_ = files::CreateWorkFolder(encoded(file).toStdString(), name);
        if (error_ == 0) path_ = QFile::decodeName(name.c_str());
    }
    ~WorkFolder() {
        if (!path_.isEmpty()) files::RemoveWork(encoded(path_).toStdString());
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool made() const { return !path_.isEmpty(); }
    int error() const { return error_; }
    QString copy() const { return path_ + QStringLiteral("/settings.ini"); }
    // The copy under a second name, read back by it: the toolkit keeps what it last read or wrote
    // of a name and would answer that.
    QString readBack() const { return path_ + QStringLiteral("/read-back.ini"); }

  private:
    QString path_;
    int error_ = 0;
};

// Copies the settings file into `copy`: 0 or the system's error number. A file that is not there
// copies as none; the file itself is read, never what a link at its name leads to, and a pipe or
// anything else but a plain file there is refused at once (EINVAL), never waited on.
int copyOut(const QString& file, const QString& copy) {
    const int in = ::open(encoded(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return errno == ENOENT ? 0 : errno;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(in);
        return error;
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    const int out = files::CreateNew(encoded(copy).toStdString(), 0600);
    int error = out < 0 ? errno : 0;
    char buf[16384];
    while (error == 0) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        error = files::WriteAll(out, buf, size_t(n));
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0 && error == 0) error = errno;
    return error;
}

qint64 millisecondsOf(const struct timespec& t) {
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The copy the toolkit wrote holds every value `written` holds, as read back from the disk.
bool holdsAll(const QSettings& written, const WorkFolder& work) {
    if (::link(encoded(work.copy()).constData(), encoded(work.readBack()).constData()) != 0)
        return false;
    QSettings back(work.readBack(), QSettings::IniFormat);
    QStringList keys = written.allKeys(), read = back.allKeys();
    keys.sort();
    read.sort();
    if (back.status() != QSettings::NoError || keys != read) return false;
    for (const QString& key : keys) {
        if (back.value(key) != written.value(key)) return false;
    }
    return true;
}

// Puts the copy written by the toolkit on the disk and in the file's place.
int putInPlace(const QString& copy, const QString& file) {
    const QByteArray path = encoded(copy);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    // The store holds the user's own values, some of them account names; only the user reads it.
    if (::fchmod(fd, 0600) != 0) error = errno;
    // The toolkit knows a file it has read by its size and its time to the millisecond: the new
    // file is given a later time than the one it replaces, so that no reader keeps the old values.
    struct stat old {}, now {};
    if (error == 0 && ::lstat(encoded(file).constData(), &old) == 0 && ::fstat(fd, &now) == 0 &&
        millisecondsOf(now.st_mtim) <= millisecondsOf(old.st_mtim)) {
        const qint64 later = millisecondsOf(old.st_mtim) + 1;
        const struct timespec times[2] = {{0, UTIME_OMIT},
                                          {time_t(later / 1000), long(later % 1000) * 1000000}};
        if (::futimens(fd, times) != 0) error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    if (error != 0) return error;
    return files::RenameIntoPlace(path.toStdString(), encoded(file).toStdString());
}

// Changes the settings file of `appName` through `change`, holding its lock: the toolkit works
// on a copy, which then takes the file's name whole.
void modify(const QString& appName, const QString& what,
            const std::function<void(QSettings&)>& change) {
    const QString file = SettingsFile(appName);
    if (const QString problem = SettingsFileProblem(appName); !problem.isEmpty())
        cannotWrite(what, file, problem);
    SettingsLock lock(file, what);
    WorkFolder work(file);
    if (!work.made()) cannotWrite(what, file, writeRefusal(work.error()));
    if (const int error = copyOut(file, work.copy()); error != 0)
        cannotWrite(what, file, writeRefusal(error));
    {
        QSettings s(work.copy(), QSettings::IniFormat);
        change(s);
        // The toolkit writes the copy anew beside the old one: at least as much room again, and
        // a block for what changed. Judged before it writes, as a failed write frees its room.
        const bool room = !lacksRoom(QFileInfo(work.copy()).size() + 4096);
        s.sync();
        // The toolkit says only that it could not write the copy; on a full disk it can even
        // answer success for a copy left empty, which would take the place of every setting.
        if (s.status() != QSettings::NoError || !holdsAll(s, work))
            cannotWrite(what, file,
                        room ? QStringLiteral("the copy could not be written") : fullDisk());
    }
    if (const int error = putInPlace(work.copy(), file); error != 0)
        cannotWrite(what, file, writeRefusal(error));
}

// The value of `key` in `section` of a settings file, read by the toolkit from `path`.
std::optional<QString> readValue(const QString& path, const QString& section, const QString& key) {
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(sectionName(s, section));
    const QString name = keyName(s, key);
    if (!s.contains(name)) return std::nullopt;
    const QVariant value = s.value(name);
    // A value edited by hand with commas in it reads back as a list; it is still one string.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool isPlainFile(const QString& path) {
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

QString SettingsDir() {
    {
        QMutexLocker lock(&g_dirMutex);
        if (!g_dirOverride.isEmpty()) return g_dirOverride;
    }
    const QString env = qEnvironmentVariable("ROLLWERK_SETTINGS_DIR");
    if (!env.isEmpty()) return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Rollwerk");
}

void SetSettingsDir(const QString& dir) {
    QMutexLocker lock(&g_dirMutex);
    g_dirOverride = dir;
}

QString WorkRecordFolder() {
    return SettingsDir() + QStringLiteral("/work");
}

QString SettingsFile(const QString& appName) {
    return SettingsDir() + QLatin1Char('/') + fileBaseName(appName) + QStringLiteral(".ini");
}

QString SettingsFileProblem(const QString& appName) {
    const QFileInfo folder(SettingsDir());
    if (folder.exists() && !folder.isDir())
        return QStringLiteral("its folder ") + folder.filePath() +
               QStringLiteral(" is a file, not a folder");
    const QString file = SettingsFile(appName);
    struct stat st {};
    if (::lstat(encoded(file).constData(), &st) == 0) {
        // Written through, a link would put the settings into whatever file it leads to.
        if (S_ISLNK(st.st_mode)) return QStringLiteral("it is a link, not a file");
        if (S_ISDIR(st.st_mode)) return QStringLiteral("it is a folder, not a file");
        if (!S_ISREG(st.st_mode)) return QStringLiteral("it is not a file");
        if (!QFileInfo(file).isReadable()) return QStringLiteral("this user may not read it");
    }
    return lockFileProblem(lockPathOf(file));
}

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    const QString file = SettingsFile(appName);
    // A link or a folder at the file's name holds no settings (the start says so).
    if (!isPlainFile(file)) return defaultValue;
    const std::optional<QString> value = readValue(file, section, key);
    return value ? *value : defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value) {
    const QString dir = SettingsDir();
    const bool made = !QFileInfo::exists(dir);
    if (!QDir().mkpath(dir)) {
        throw vb::Err(75, ("Path/File access error: cannot create " + dir).toStdString(),
                      "Settings");
    }
    // The folder of the user's own values is the user's alone, as the user's program folder is.
    if (made)
        QFile::setPermissions(
            dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    modify(appName, key, [&](QSettings& s) {
        s.beginGroup(sectionName(s, section));
        s.setValue(keyName(s, key), value);
        s.endGroup();
    });
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    // An empty section would name the whole file.
    if (section.isEmpty() || !isPlainFile(SettingsFile(appName))) return;
    modify(appName, key.isEmpty() ? section : key, [&](QSettings& s) {
        const QString group = sectionName(s, section);
        if (key.isEmpty()) {
            s.remove(group);
        } else {
            s.beginGroup(group);
            s.remove(keyName(s, key));
            s.endGroup();
        }
    });
}

}  // namespace win
