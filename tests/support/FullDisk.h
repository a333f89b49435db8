#pragma once
// A folder on a disk that is full: a small tmpfs mounted on it in a mount namespace of the
// calling thread's own, filled to its last byte. The mount is seen by that thread (and the
// programs it starts) alone, and goes with the object, or with the process at the latest.
// Making it needs the right to mount (root); full() says whether it was made.

#include <sched.h>
#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace rwtest {

class FullDisk {
  public:
    explicit FullDisk(const QString& folder) : folder_(folder) {
        QDir().mkpath(folder);
        if (unshare(CLONE_NEWNS) != 0) return;
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
        if (mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0) return;
        mounted_ = true;
        // A folder for printouts, made while there is room.
        QDir().mkpath(QDir(folder).filePath("Printouts"));
        QFile filler(QDir(folder).filePath("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // The last few bytes too.
        while (filler.write("x", 1) == 1) {
        }
        full_ = true;
    }
    ~FullDisk() {
        if (mounted_) umount2(folder_.toLocal8Bit().constData(), MNT_DETACH);
    }
    bool full() const { return full_; }
    // The files on the disk besides the filler.
    QStringList files() const {
        QStringList out;
        for (const QString& sub : {QString("."), QString("Printouts")})
            for (const QString& f : QDir(QDir(folder_).filePath(sub)).entryList(QDir::Files))
                if (f != "filler") out << sub + "/" + f;
        return out;
    }

  private:
    QString folder_;
    bool mounted_ = false;
    bool full_ = false;
};

}  // namespace rwtest
