#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include <QDir>
#include <QFileInfo>

#include "support/Wait.h"
#include "win/Process.h"
#include "win/SingleInstance.h"

namespace {

// Each test gets its own runtime folder and lock name; the helper inherits the folder.
class WinSingleInstance : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("ROLLWERK_RUNTIME_DIR", dir_.path().toLocal8Bit());
        // The folder is the test's own, so the program's own name is no other run's.
        name_ = win::MutexName("Rollwerk", 4, 0, 5);
    }
    void TearDown() override {
        win::SingleInstance::release();
        win::SingleInstance::setRaiseObserver(nullptr);
        qunsetenv("ROLLWERK_RUNTIME_DIR");
    }
    static QString runHelper(const QStringList& args, int* exitCode) {
        QProcess p;
        p.start(WIN_TEST_HELPER, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    // The same while this process goes on serving its own events (the raise request).
    static QString runServed(const QStringList& args, int* exitCode) {
        QProcess p;
        p.start(WIN_TEST_HELPER, args);
        EXPECT_TRUE(rwtest::waitFor([&] { return p.state() == QProcess::NotRunning; }));
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    QTemporaryDir dir_;
    QString name_;
};

TEST_F(WinSingleInstance, MutexNameFromTitleAndVersion) {
    EXPECT_EQ(win::MutexName("Rollwerk", 4, 0, 5), "Rollwerk-4.0.5_APPLICATION_MUTEX");
}

// The second copy learns from the first whether a window came forward: one that has none (it is
// ending) is told so, and one that does not answer in time (busy) keeps no second copy waiting.
TEST_F(WinSingleInstance, SecondStartRaisesFirstWindowAndHearsWhetherOneCameForward) {
    ASSERT_TRUE(win::SingleInstance::acquire(name_));
    // Only a visible top-level window titled "Rollwerk", letter case aside, is brought forward.
    QWidget logon;
    logon.setWindowTitle("Logon");
    logon.show();
    QWidget hidden;
    hidden.setWindowTitle("Rollwerk");
    QWidget main;
    main.setWindowTitle("ROLLWERK");
    main.show();
    logon.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&logon));
    QWidget* raised = nullptr;
    int requests = 0;
    win::SingleInstance::setRaiseObserver([&](QWidget* w) {
        raised = w;
        ++requests;
        return w != nullptr;
    });

    // This process handles no event until the helper has ended: the request goes unanswered.
    int code = -1;
    EXPECT_EQ(runHelper({"start", name_}, &code), "second busy");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests > 0; }, 5000));
    EXPECT_EQ(raised, &main);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));

    // Served, the request is answered.
    EXPECT_EQ(runServed({"start", name_}, &code), "second forward");
    EXPECT_EQ(raised, &main);
    // Without a matching window nothing is raised, and the answer says so.
    main.hide();
    EXPECT_EQ(runServed({"start", name_}, &code), "second nowindow");
    EXPECT_EQ(raised, nullptr);

    // Once the first copy lets go, the next start is the first again.
    win::SingleInstance::release();
    EXPECT_FALSE(win::SingleInstance::isHeld());
    EXPECT_EQ(runHelper({"start", name_}, &code), "first");
}

TEST_F(WinSingleInstance, LockOfKilledProcessDoesNotRefuse) {
    QProcess holder;
    holder.start(WIN_TEST_HELPER, {"hold", name_});
    ASSERT_TRUE(holder.waitForReadyRead(15000));
    ASSERT_EQ(QString::fromLocal8Bit(holder.readAllStandardOutput()).trimmed(), "held");
    EXPECT_FALSE(win::SingleInstance::acquire(name_));

    holder.kill();  // no clean-up of its own: the lock and socket files stay behind
    ASSERT_TRUE(holder.waitForFinished(15000));
    EXPECT_TRUE(win::SingleInstance::acquire(name_));
    EXPECT_TRUE(win::SingleInstance::isHeld());
}

TEST_F(WinSingleInstance, EndProcessRunsExitStepsAndEndsWithCode) {
    const QString marker = dir_.filePath("marker");
    int code = -1;
    runHelper({"end", name_, marker, "7"}, &code);
    EXPECT_EQ(code, 7);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_TRUE(win::SingleInstance::acquire(name_));
    EXPECT_EQ(win::GetProcessID(), QCoreApplication::applicationPid());
}

// What a file holds; "" when it cannot be read.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Anything but a lock file of this user's at the lock's name keeps every copy from running, each
// told why: a copy that ran without the lock would let the next run beside it. What is there is
// neither followed nor written.
TEST_F(WinSingleInstance, WhatStandsAtTheLocksNameKeepsEveryCopyFromRunningAndIsSaid) {
    const QString lock = dir_.filePath(name_ + ".lock");
    const QString victim = dir_.filePath("victim");
    struct Case {
        const char* name;
        std::function<bool()> plant;  // false: it cannot be set up here
        QString problem;
    };
    const QByteArray path = QFile::encodeName(lock);
    const Case cases[] = {
        {"a link to a file", [&] { return QFile::link(victim, lock); },
         " is a link, not a lock file"},
        {"a link that leads nowhere", [&] { return QFile::link(dir_.filePath("nowhere"), lock); },
         " is a link, not a lock file"},
        {"a folder", [&] { return QDir().mkpath(lock); }, " is a folder, not a lock file"},
        {"a pipe", [&] { return ::mkfifo(path.constData(), 0600) == 0; },
         " is a pipe, not a lock file"},
        {"another user's file",
         [&] {
             return ::close(::open(path.constData(), O_CREAT | O_WRONLY, 0600)) == 0 &&
                    ::chown(path.constData(), 4321, 4321) == 0;
         },
         " belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (::unlink(path.constData()) != 0) QDir(lock).removeRecursively();
        write(victim, "precious\n");
        if (!c.plant()) {
            // Only root gives a file to another user (the last case).
            ASSERT_NE(::geteuid(), 0u) << "could not plant " << c.name;
            GTEST_SKIP() << "this user cannot give a file to another user";
        }
        const QString refused = "refused: its lock file " + lock + c.problem;
        int code = -1;
        EXPECT_EQ(runHelper({"start", name_}, &code).toStdString(), refused.toStdString());
        EXPECT_EQ(runHelper({"start", name_}, &code).toStdString(), refused.toStdString());
        EXPECT_FALSE(win::SingleInstance::acquire(name_));
        EXPECT_FALSE(win::SingleInstance::isHeld());
        EXPECT_EQ(win::SingleInstance::refusal().toStdString(),
                  refused.mid(int(qstrlen("refused: "))).toStdString());
        EXPECT_EQ(contents(victim), "precious\n");
        EXPECT_FALSE(QFileInfo::exists(dir_.filePath("nowhere")));
    }
}

// A lock file left by an earlier copy is locked again, not rewritten.
TEST_F(WinSingleInstance, ALockFileLeftByAnEarlierCopyIsLockedAgainNotRewritten) {
    const QString lock = dir_.filePath(name_ + ".lock");
    write(lock, "kept\n");
    EXPECT_TRUE(win::SingleInstance::acquire(name_));
    EXPECT_TRUE(win::SingleInstance::isHeld());
    EXPECT_EQ(contents(lock), "kept\n");
}

// An environment variable set for one scope, and put back as it was.
class EnvVar {
  public:
    EnvVar(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
        set(value);
    }
    ~EnvVar() { set(old_); }

  private:
    void set(const QByteArray& value) {
        if (value.isNull()) {
            qunsetenv(name_);
        } else {
            qputenv(name_, value);
        }
    }
    const char* name_;
    QByteArray old_;
};

int modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Without a runtime folder the lock goes into "rollwerk-<uid>" of the temp folder, a name another
// user can take first: one taken so refuses the lock, and no copy runs.
TEST_F(WinSingleInstance, TheTempFolderFallbackIsUsedOnlyWhenItIsOursAlone) {
    const EnvVar noOverride("ROLLWERK_RUNTIME_DIR", {});
    const EnvVar noXdg("XDG_RUNTIME_DIR", {});
    const EnvVar temp("TMPDIR", dir_.path().toLocal8Bit());
    // Qt refuses a runtime folder that is a symbolic link.
    const QString user = QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name);
    ASSERT_TRUE(QFile::link(dir_.path(), dir_.filePath("runtime-" + user)));
    const QString fallback = dir_.filePath("rollwerk-" + QString::number(::getuid()));
    const QByteArray path = QFile::encodeName(fallback);
    const QString victim = dir_.filePath("victim");
    ASSERT_TRUE(QDir().mkpath(victim));

    struct Case {
        const char* name;
        std::function<bool()> plant;  // false: the case cannot be set up here
    };
    const Case refused[] = {
        {"a symbolic link to another folder", [&] { return QFile::link(victim, fallback); }},
        {"a folder every user may write to",
         [&] {
             return ::mkdir(path.constData(), 0700) == 0 && ::chmod(path.constData(), 0777) == 0;
         }},
        {"a folder of another user",
         [&] {
             return ::geteuid() == 0 && ::mkdir(path.constData(), 0700) == 0 &&
                    ::chown(path.constData(), 4321, 4321) == 0;
         }},
        {"a file",
         [&] { return ::close(::open(path.constData(), O_CREAT | O_WRONLY, 0600)) == 0; }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        if (c.plant()) {
            EXPECT_EQ(win::SingleInstance::lockDir().toStdString(), "");
            EXPECT_FALSE(win::SingleInstance::acquire(name_));
            EXPECT_FALSE(win::SingleInstance::isHeld());
            EXPECT_EQ(
                win::SingleInstance::refusal().toStdString(),
                ("no folder of this user's alone is there for its lock file (" + fallback + ")")
                    .toStdString());
            EXPECT_TRUE(QDir(victim).isEmpty());
        }
        if (::unlink(path.constData()) != 0) QDir(fallback).removeRecursively();
    }

    // Nothing there yet: the folder is made for us alone and holds the lock.
    EXPECT_EQ(win::SingleInstance::lockDir().toStdString(), fallback.toStdString());
    EXPECT_EQ(modeOf(fallback), 0700);
    EXPECT_TRUE(win::SingleInstance::acquire(name_));
    EXPECT_TRUE(win::SingleInstance::isHeld());
    EXPECT_TRUE(QFile::exists(fallback + "/" + name_ + ".lock"));
}

}  // namespace
