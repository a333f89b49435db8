#include "win/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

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

void writeOut(QSettings& s, const QString& what) {
    s.sync();
    if (s.status() != QSettings::NoError) {
        const QString problem =
            QFileInfo(s.fileName()).isDir() ? QStringLiteral(" (a folder)") : QString();
        throw vb::Err(
            75,
            ("Path/File access error: cannot write " + what + " to " + s.fileName() + problem)
                .toStdString(),
            "Settings");
    }
    // The store holds the user's own values, some of them account names; only the user reads it.
    QFile::setPermissions(s.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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

QString SettingsFile(const QString& appName) {
    return SettingsDir() + QLatin1Char('/') + fileBaseName(appName) + QStringLiteral(".ini");
}

QString SettingsFileProblem(const QString& appName) {
    const QFileInfo folder(SettingsDir());
    if (folder.exists() && !folder.isDir())
        return QStringLiteral("its folder ") + folder.filePath() +
               QStringLiteral(" is a file, not a folder");
    const QFileInfo file(SettingsFile(appName));
    if (!file.exists()) return {};
    if (file.isDir()) return QStringLiteral("it is a folder, not a file");
    if (!file.isFile()) return QStringLiteral("it is not a file");
    if (!file.isReadable()) return QStringLiteral("this user may not read it");
    return {};
}

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    const QString file = SettingsFile(appName);
    if (!QFile::exists(file)) return defaultValue;
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(sectionName(s, section));
    const QString name = keyName(s, key);
    if (!s.contains(name)) return defaultValue;
    const QVariant value = s.value(name);
    // A value edited by hand with commas in it reads back as a list; it is still one string.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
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
    QSettings s(SettingsFile(appName), QSettings::IniFormat);
    s.beginGroup(sectionName(s, section));
    s.setValue(keyName(s, key), value);
    s.endGroup();
    writeOut(s, key);
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    const QString file = SettingsFile(appName);
    // An empty section would name the whole file.
    if (section.isEmpty() || !QFile::exists(file)) return;
    QSettings s(file, QSettings::IniFormat);
    const QString group = sectionName(s, section);
    if (key.isEmpty()) {
        s.remove(group);
    } else {
        s.beginGroup(group);
        s.remove(keyName(s, key));
        s.endGroup();
    }
    writeOut(s, key.isEmpty() ? section : key);
}

}  // namespace win
