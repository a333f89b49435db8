#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <thread>

#include "files/WorkRecord.h"
#include "support/FullFolder.h"
#include "support/Wait.h"
#include "vb/Err.h"
#include "win/Settings.h"

namespace {

class WinSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        win::SetSettingsDir(dir_.path());
    }
    void TearDown() override { win::SetSettingsDir(QString()); }
    QTemporaryDir dir_;
};

TEST_F(WinSettings, ValuesComeBackAsWritten) {
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Period", "none"), "none");
    const QStringList values = {
        "3", "PY_ANNUAL", R"(C:\OSB-QVN\FY2004)", "a,b, c", "=;#[x]\"", "  padded ", "Grüße", ""};
    for (const QString& value : values) {
        win::SaveSetting("OSB-QVN", "Setting", "Value", value);
        EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Value", "default"), value)
            << value.toStdString();
    }
    // One file per application name, in the settings folder.
    win::SaveSetting("OSB", "Setting", "FtpOsbDirectory", "/incoming");
    EXPECT_EQ(win::SettingsFile("OSB-QVN"), dir_.filePath("OSB-QVN.ini"));
    EXPECT_TRUE(QFile::exists(dir_.filePath("OSB-QVN.ini")));
    EXPECT_TRUE(QFile::exists(dir_.filePath("OSB.ini")));
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "FtpOsbDirectory", "x"), "x");
    EXPECT_EQ(QFile::permissions(dir_.filePath("OSB.ini")) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
}

TEST_F(WinSettings, NamesIgnoreLetterCase) {
    win::SaveSetting("OSB-QVN", "Setting", "BasePath", "/opt/rollwerk");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "setting", "BASEPATH"), "/opt/rollwerk");
    win::SaveSetting("OSB-QVN", "SETTING", "basepath", "/srv/rollwerk");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "BasePath"), "/srv/rollwerk");
}

TEST_F(WinSettings, HandEditedListReadsAsOneString) {
    QFile f(dir_.filePath("OSB-QVN.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Setting]\nFTPServer=a,b\n");
    f.close();
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "FTPServer"), "a,b");
}

TEST_F(WinSettings, DeleteKeyThenSection) {
    win::SaveSetting("OSB-QVN", "Setting", "Period", "2");
    win::SaveSetting("OSB-QVN", "Setting", "BasePath", "/opt/rollwerk");
    win::SaveSetting("OSB-QVN", "Other", "Kept", "yes");
    win::SaveSetting("OSB", "Setting", "Period", "other app");

    win::DeleteSetting("OSB-QVN", "Setting", "period");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Period", "gone"), "gone");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "BasePath"), "/opt/rollwerk");

    win::DeleteSetting("OSB-QVN", "Setting");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "BasePath", "gone"), "gone");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Other", "Kept"), "yes");
    EXPECT_EQ(win::GetSetting("OSB", "Setting", "Period"), "other app");

    // What is absent (key, section, file, empty section name) is no error and removes nothing.
    win::DeleteSetting("OSB-QVN", "Setting", "Period");
    win::DeleteSetting("Nobody", "Setting");
    win::DeleteSetting("OSB-QVN", "");
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Other", "Kept"), "yes");
}

// The folder the store makes is the user's alone, as the user's program folder is.
TEST_F(WinSettings, TheFolderItMakesIsTheUsersAlone) {
    const QString folder = dir_.filePath("config/Rollwerk");
    win::SetSettingsDir(folder);
    win::SaveSetting("OSB-QVN", "Setting", "Period", "2");
    const QFileDevice::Permissions perms = QFile::permissions(folder);
    EXPECT_TRUE(
        perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(perms &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
}

// What keeps the settings from their file is said in words; nothing when nothing does.
TEST_F(WinSettings, WhatStandsInThePlaceOfTheFileIsSaid) {
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> make;  // with the settings folder's name
        QString problem;                                  // "<folder>" stands for the folder
    };
    const Case cases[] = {
        {"no folder yet", [](const QString&) {}, QString()},
        {"the file", [](const QString&) { win::SaveSetting("OSB-QVN", "Setting", "Period", "2"); },
         QString()},
        {"a folder in place of the file",
         [](const QString& folder) { QDir().mkpath(folder + "/OSB-QVN.ini"); },
         QStringLiteral("it is a folder, not a file")},
        {"a file in place of the folder",
         [](const QString& folder) {
             QFile blocker(folder);
             blocker.open(QIODevice::WriteOnly);
         },
         QStringLiteral("its folder <folder> is a file, not a folder")},
        {"a link in place of the file",
         [](const QString& folder) {
             QDir().mkpath(folder);
             QFile::link(folder + "/elsewhere.ini", folder + "/OSB-QVN.ini");
         },
         QStringLiteral("it is a link, not a file")},
        {"a link in place of its lock",
         [](const QString& folder) {
             QDir().mkpath(folder);
             QFile::link(folder + "/nowhere", folder + "/OSB-QVN.ini.lock");
         },
         QStringLiteral("its lock file <folder>/OSB-QVN.ini.lock is a link, not a lock file")},
        {"a folder in place of its lock",
         [](const QString& folder) { QDir().mkpath(folder + "/OSB-QVN.ini.lock"); },
         QStringLiteral("its lock file <folder>/OSB-QVN.ini.lock is a folder, not a lock file")},
        {"a lock file", [](const QString& folder) {
             QDir().mkpath(folder);
             QFile lock(folder + "/OSB-QVN.ini.lock");
             lock.open(QIODevice::WriteOnly);
         },
         QString()},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir_.filePath(QString::number(++n));
        win::SetSettingsDir(folder);
        c.make(folder);
        EXPECT_EQ(win::SettingsFileProblem("OSB-QVN").toStdString(),
                  QString(c.problem).replace("<folder>", folder).toStdString());
    }
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A write of a setting, by a process of its own (a write that waits without end would keep a test
// from ending): "saved", or "refused: " and why.
QString saveInOwnProcess(const QString& folder, const QString& value) {
    QProcess p;
    p.start(WIN_TEST_HELPER, {"save", folder, "Database", value});
    if (!rwtest::waitFor([&] { return p.state() == QProcess::NotRunning; })) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("still waiting");
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// What stands at the settings file's name or at its lock's is judged at once: a link is never
// written through, a link or a folder at the lock's name is refused, and the lock of a process that
// has ended is no reason to wait. A lock file that holds no lock information (empty, cut short) is
// cleared only once it is stale by age: a copy pre-empted between making its lock and writing it
// keeps its lock, and the write is refused after a while.
TEST_F(WinSettings, WhatStandsAtTheFileOrItsLockIsJudgedAtOnce) {
    const QString file = dir_.filePath("OSB-QVN.ini");
    const QString lock = file + ".lock";
    const QString outside = dir_.filePath("RADUZU.mdb");
    const QByteArray database("SQLite format 3\0the clerk's figures", 35);
    struct Case {
        const char* name;
        std::function<void()> plant;
        QString outcome;  // "<file>" and "<lock>" stand for the two names
    };
    const pid_t ended = [] {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }();
    auto emptyLock = [&](qint64 secondsAgo) {
        QFile f(lock);
        f.open(QIODevice::WriteOnly);
        f.close();
        const struct timespec then[2] = {{time(nullptr) - secondsAgo, 0},
                                         {time(nullptr) - secondsAgo, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(lock).constData(), then, 0);
    };
    const Case cases[] = {
        {"a link at the file to a database", [&] { QFile::link(outside, file); },
         "refused: Path/File access error: cannot write Database to <file>: it is a link, not a "
         "file"},
        {"a link at the file that leads nowhere",
         [&] { QFile::link(dir_.filePath("nowhere.ini"), file); },
         "refused: Path/File access error: cannot write Database to <file>: it is a link, not a "
         "file"},
        {"a link at the lock that leads nowhere",
         [&] { QFile::link(dir_.filePath("nowhere.lock"), lock); },
         "refused: Path/File access error: cannot write Database to <file>: its lock file <lock> "
         "is a link, not a lock file"},
        {"a folder at the lock", [&] { QDir().mkpath(lock); },
         "refused: Path/File access error: cannot write Database to <file>: its lock file <lock> "
         "is a folder, not a lock file"},
        // The toolkit would read the lock's information from it and wait for a writer.
        {"a pipe at the lock", [&] { ::mkfifo(QFile::encodeName(lock).constData(), 0600); },
         "refused: Path/File access error: cannot write Database to <file>: its lock file <lock> "
         "is a pipe, not a lock file"},
        {"an empty lock file made a moment ago", [&] { emptyLock(1); },
         "refused: Path/File access error: cannot write Database to <file>: another program is "
         "writing it (its lock file <lock> is held); try again when it has ended"},
        {"an empty lock file left an hour ago", [&] { emptyLock(3600); }, "saved"},
        {"the lock of a process that has ended",
         [&] {
             QFile f(lock);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray::number(qint64(ended)) + "\nrollwerk405\n" +
                     QSysInfo::machineHostName().toUtf8() + "\n");
         },
         "saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& p : {file, lock, outside, dir_.filePath("nowhere.ini"),
                                 dir_.filePath("nowhere.lock")}) {
            if (!QFile::remove(p)) QDir(p).removeRecursively();
        }
        {
            QFile db(outside);
            ASSERT_TRUE(db.open(QIODevice::WriteOnly));
            db.write(database);
        }
        c.plant();
        const QString outcome = saveInOwnProcess(dir_.path(), "/srv/Data/RADUZU.mdb");

        EXPECT_EQ(outcome.toStdString(),
                  QString(c.outcome).replace("<file>", file).replace("<lock>", lock).toStdString());
        EXPECT_EQ(contents(outside), database) << "written through a link";
        EXPECT_FALSE(QFile::exists(dir_.filePath("nowhere.ini")));
        EXPECT_FALSE(QFile::exists(dir_.filePath("nowhere.lock")));
        if (c.outcome == "saved") {
            EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Database"), "/srv/Data/RADUZU.mdb");
            EXPECT_FALSE(QFileInfo::exists(lock)) << "the lock outlived the write";
        } else if (std::string(c.name).find("empty lock") != std::string::npos) {
            EXPECT_TRUE(QFileInfo::exists(lock)) << "another copy's lock was taken";
        }
    }
    // Nothing of the writes' work is left beside the file.
    QFile::remove(lock);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"OSB-QVN.ini", "RADUZU.mdb"}));
}

// A write of the settings on a disk with no room left, or with room for only part of what the
// write makes (its lock, the record of its work, the copies of the file), says that the disk is
// full, whichever of them did not fit, and leaves the file as it was and nothing beside it. Without
// the right to mount a disk of the test's own (support/FullFolder.h) it is skipped.
TEST_F(WinSettings, AWriteOnAFullDiskSaysTheDiskIsFull) {
    const QString folder = dir_.filePath("disk");
    rwtest::FullFolder disk(folder.toStdString());
    if (!disk.ready()) GTEST_SKIP() << disk.why;
    // The program keeps the record of its work in the settings folder, on the same disk.
    const std::string record = files::RecordFolder();
    win::SetSettingsDir(folder);
    files::SetRecordFolder(QFile::encodeName(win::WorkRecordFolder()).toStdString());
    // A file of three blocks of the disk.
    win::SaveSetting("OSB-QVN", "Setting", "Notes", QString(10000, 'n'));
    const QString file = win::SettingsFile("OSB-QVN");
    const QByteArray before = contents(file);
    const QString full = "Path/File access error: cannot write Database to " + file +
                         ": the disk holding the settings folder " + folder + " is full";
    int refused = 0;
    bool saved = false;
    // Room for `blocks` blocks: as many one-byte files are made before the disk is filled, and
    // removed after.
    for (int blocks = 0; blocks <= 12 && !saved; ++blocks) {
        SCOPED_TRACE(blocks);
        QFile::remove(folder + "/filler");
        for (int i = 0; i < blocks; ++i) {
            QFile room(folder + "/room" + QString::number(i));
            ASSERT_TRUE(room.open(QIODevice::WriteOnly));
            room.write("r");
        }
        disk.fill();
        for (int i = 0; i < blocks; ++i) QFile::remove(folder + "/room" + QString::number(i));
        try {
            win::SaveSetting("OSB-QVN", "Setting", "Database", "/srv/Data/RADUZU.mdb");
            saved = true;
        } catch (const vb::Err& e) {
            ++refused;
            EXPECT_EQ(e.Description, full.toStdString());
            EXPECT_EQ(contents(file), before);
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({"filler", "OSB-QVN.ini", "work"}));
        EXPECT_TRUE(QDir(win::WorkRecordFolder()).isEmpty()) << "a record outlived its work";
    }
    EXPECT_TRUE(saved) << "no room was enough";
    EXPECT_GE(refused, 3) << "the lock, the record and the copies each took room";
    EXPECT_EQ(win::GetSetting("OSB-QVN", "Setting", "Database"), "/srv/Data/RADUZU.mdb");
    files::SetRecordFolder(record);
}

TEST_F(WinSettings, FailedWriteRaises) {
    QFile blocker(dir_.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    win::SetSettingsDir(dir_.filePath("file/sub"));  // a folder that cannot exist
    EXPECT_THROW(win::SaveSetting("OSB-QVN", "Setting", "Period", "1"), vb::Err);
}

}  // namespace
