#pragma once
#include <QString>

// The per-user settings store: values addressed by application name, section and key, every value
// a string. One INI file per application name ("OSB-QVN.ini", "OSB.ini") in the settings folder;
// sections are the file's groups. Names are matched without regard to letter case.
namespace win {

// The stored value, or `defaultValue` when the key (or its file) is absent.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// Stores the value and writes it to disk at once: a copy of the file takes its name whole, under
// the file's lock (held by another copy of the program a few seconds at the most). Throws vb::Err
// when the store cannot be written, naming the file and why.
void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);

// Removes one key, or the whole section when `key` is empty. Removing what is absent is no error.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());

// The folder that holds the settings files: the one set by SetSettingsDir, else the environment
// variable ROLLWERK_SETTINGS_DIR, else "Rollwerk" in the user's configuration folder.
QString SettingsDir();
// Points the store at another folder (tests); an empty text returns to the default.
void SetSettingsDir(const QString& dir);
// The folder of the record of the program's work files (files/WorkRecord.h): "work" in the
// settings folder, which lasts over a power cut and is the user's own.
QString WorkRecordFolder();
// The file that holds the settings of one application name.
QString SettingsFile(const QString& appName);
// What keeps the settings of `appName` from being read and kept in their file, in words ("it is a
// folder, not a file", "it is a link, not a file", "its lock file <path> is a folder, not a lock
// file"); empty when nothing does (the file is there, or can be made). A link at the file's name is
// never written through and holds no settings; a writer never waits on anything at the lock's
// name but a lock file.
QString SettingsFileProblem(const QString& appName);

}  // namespace win
