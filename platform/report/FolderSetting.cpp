/*
 * Guards reading and replacing the folder with one mutex, and builds the default path anew
 * whenever get() finds none set.
 */
#include "report/FolderSetting.h"

#include <QCoreApplication>
#include <QDir>

namespace report::detail {

QString FolderSetting::get() const {
    QMutexLocker lock(&mutex_);
    if (!folder_.isEmpty()) return folder_;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(subfolder_));
}

void FolderSetting::set(const QString& folder) {
    QMutexLocker lock(&mutex_);
    folder_ = folder;
}

}  // namespace report::detail
