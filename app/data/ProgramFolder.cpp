/*
 * Resolves the program's folder from the override if one is set, then the application's directory,
 * then the current directory while no QCoreApplication exists.
 */
#include "app/data/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace app {
namespace {

QString& programFolderOverride() {
    static QString folder;
    return folder;
}

}  // namespace

QString ProgramFolder() {
    const QString& folder = programFolderOverride();
    if (!folder.isEmpty()) return folder;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

std::string ShippedDatabase() {
    return QDir(ProgramFolder()).filePath(QStringLiteral("Template/RADUZU.mdb")).toStdString();
}

void setProgramFolder(const QString& folder) {
    // cleanPath resolves dots and drops a trailing separator: "C:/x/../app/" is kept as "C:/app".
    QString f = QDir::cleanPath(folder);
    programFolderOverride() = folder.isEmpty() ? QString() : f;
}

}  // namespace app
