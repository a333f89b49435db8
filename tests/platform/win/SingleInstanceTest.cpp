#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QWidget>

#include "win/Process.h"
#include "win/SingleInstance.h"

namespace {

// Each test gets its own runtime folder and lock name; the helper inherits the folder.
class WinSingleInstance : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("ROLLWERK_RUNTIME_DIR", dir_.path().toLocal8Bit());
        name_ = win::MutexName("Rollwerk", 4, 0, 5) + QUuid::createUuid().toString(QUuid::Id128);
    }
    void TearDown() override {
        win::SingleInstance::release();
        win::SingleInstance::setRaiseObserver(nullptr);
        qunsetenv("ROLLWERK_RUNTIME_DIR");
    }
    static QString runHelper(const QStringList& args, int* exitCode, qint64* ms = nullptr) {
        QProcess p;
        QElapsedTimer timer;
        timer.start();
        p.start(WIN_TEST_HELPER, args);
        EXPECT_TRUE(p.waitForFinished(15000));
        if (ms) *ms = timer.elapsed();
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    QTemporaryDir dir_;
    QString name_;
};

TEST_F(WinSingleInstance, MutexNameFromTitleAndVersion) {
    EXPECT_EQ(win::MutexName("Rollwerk", 4, 0, 5), "Rollwerk-4.0.5_APPLICATION_MUTEX");
}

TEST_F(WinSingleInstance, SecondStartRaisesFirstWindowAndEndsAtOnce) {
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
    });

    int code = -1;
    qint64 ms = 0;
    EXPECT_EQ(runHelper({"start", name_}, &code, &ms), "second");
    EXPECT_EQ(code, 0);
    EXPECT_LT(ms, 5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests > 0; }, 5000));
    EXPECT_EQ(raised, &main);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));

    // Without a matching window the request is still answered, and nothing is raised.
    main.hide();
    EXPECT_EQ(runHelper({"start", name_}, &code), "second");
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests > 1; }, 5000));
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

}  // namespace
