// The upload's FTP passwords in a real keyring: a D-Bus session and gnome-keyring of the test's
// own, the login keyring unlocked with a password the test gives it. Both passwords go into the
// keyring, a later run of the program reads them back from it, and neither is written in clear
// into a settings file, a log or a command line.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/data/AppState.h"
#include "app/data/ProgramFolder.h"
#include "app/data/clsGlobalParam.h"
#include "app/upload/SecretStore.h"
#include "app/upload/Submission.h"
#include "app/upload/frmTransfer.h"
#include "forms/TextBox.h"
#include "support/ProgramState.h"
#include "support/TestPresenter.h"
#include "support/Wait.h"
#include "win/Settings.h"

namespace {

const QString kQvn = QStringLiteral("OSB-QVN");
const QString kOsb = QStringLiteral("OSB");
const QString kSetting = QStringLiteral("Setting");
constexpr char kUploadPassword[] = "Upl0ad-Kr-7731";
constexpr char kComponentPassword[] = "C0mp-Kr-5519";

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below a folder, one after the other.
QByteArray everyFile(const QString& dir) {
    QByteArray all;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) all += readAll(it.next());
    return all;
}

// The command lines of every process of the machine that runs now (those of other users that
// this one may read).
QByteArray everyCommandLine() {
    QByteArray all;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toLong(&number);
        if (number) all += readAll("/proc/" + pid + "/cmdline") + '\n';
    }
    return all;
}

// A session bus on a socket in the test's folder, and gnome-keyring's secret service on it.
class PrivateKeyring {
  public:
    explicit PrivateKeyring(const QString& dir) : dir_(dir) {
        for (const char* sub : {"home", "runtime"}) QDir().mkpath(dir + "/" + sub);
        QFile::setPermissions(dir + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        address_ = "unix:path=" + dir + "/bus";
        QFile config(dir + "/bus.conf");
        if (!config.open(QIODevice::WriteOnly)) return;
        config.write(QStringLiteral(
                         "<busconfig><type>session</type><listen>%1</listen>"
                         "<auth>EXTERNAL</auth><policy context=\"default\">"
                         "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                         "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                         .arg(address_)
                         .toUtf8());
        config.close();
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
        env.insert("HOME", dir + "/home");
        env.insert("XDG_RUNTIME_DIR", dir + "/runtime");
        env.insert("XDG_DATA_HOME", dir + "/home/.local/share");
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        bus_.setProcessEnvironment(env);
        bus_.setStandardErrorFile(dir + "/bus.log");
        bus_.start("dbus-daemon", {"--config-file=" + dir + "/bus.conf", "--nofork", "--nopidfile"});
        if (!bus_.waitForStarted(10000) ||
            !rwtest::waitFor([&] { return QFile::exists(dir + "/bus"); }))
            return;
        keyring_.setProcessEnvironment(env);
        keyring_.setStandardOutputFile(dir + "/keyring.log");
        keyring_.setStandardErrorFile(dir + "/keyring.log");
        // --unlock reads the login keyring's password from standard input (and makes the keyring).
        keyring_.start("gnome-keyring-daemon",
                       {"--foreground", "--unlock", "--components=secrets"});
        if (!keyring_.waitForStarted(10000)) return;
        keyring_.write("keyring-test-login");
        keyring_.closeWriteChannel();
        ok_ = rwtest::waitFor([&] {
            return secretTool({"search", "--all", "nothing", "here"}).ok;
        });
    }
    ~PrivateKeyring() {
        for (QProcess* p : {&keyring_, &bus_}) {
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }
    bool ok() const { return ok_; }
    QString address() const { return address_; }
    QString logs() const { return readAll(dir_ + "/keyring.log") + readAll(dir_ + "/bus.log"); }
    struct Result {
        bool ok = false;
        QByteArray out;
    };
    // secret-tool (libsecret-tools) on this session.
    Result secretTool(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env;
        env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
        env.insert("HOME", dir_ + "/home");
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_);
        p.setProcessEnvironment(env);
        p.start("secret-tool", args);
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished(1000);
            return {};
        }
        return {p.exitStatus() == QProcess::NormalExit && p.error() == QProcess::UnknownError,
                p.readAllStandardOutput() + p.readAllStandardError()};
    }

  private:
    QString dir_;
    QString address_;
    QProcess bus_;
    QProcess keyring_;
    bool ok_ = false;
};

class KeyringUpload : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        keyring_ = std::make_unique<PrivateKeyring>(tmp_.filePath("keyring"));
        ASSERT_TRUE(keyring_->ok()) << keyring_->logs().toStdString();
        previousBus_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", keyring_->address().toUtf8());
        QDir().mkpath(tmp_.filePath("program/Export"));
        app::setProgramFolder(tmp_.filePath("program"));
        // A new run of the program: nothing kept in memory, the keyring as the store.
        app::upload::setSecretStore(nullptr);
    }
    void TearDown() override {
        app::upload::setSecretStore(nullptr);
        qputenv("DBUS_SESSION_BUS_ADDRESS", previousBus_);
    }

    QTemporaryDir tmp_;
    rwtest::ProgramState state_;
    std::unique_ptr<PrivateKeyring> keyring_;
    QByteArray previousBus_;
    rwtest::TestPresenter presenter_;
};

TEST_F(KeyringUpload, BothPasswordsGoIntoTheKeyringAndALaterRunReadsThemFromThereAlone) {
    // An earlier installation left the component account's password in clear.
    win::SaveSetting(kOsb, kSetting, "FtpOsbPassword", kComponentPassword);
    {
        app::upload::frmTransfer w;
        w.Load();
        w.cmdConfigure_Click();
        w.txtServer->setText("127.0.0.1");
        w.txtUsername->setText("clerk");
        w.txtPassword->setText(kUploadPassword);
        w.cmdOkFTP_Click();
        // Reading the component account moves its clear password into the keyring.
        EXPECT_EQ(app::upload::readComponentAccount().password, kComponentPassword);
        EXPECT_TRUE(w.Unload());
    }
    EXPECT_TRUE(presenter_.messages().empty());  // no "no keyring" notice

    // The next run: nothing in memory, nothing in clear, both from the keyring.
    app::upload::setSecretStore(nullptr);
    {
        app::upload::frmTransfer w;
        w.Load();
        EXPECT_EQ(w.account().password, kUploadPassword);
        EXPECT_EQ(app::upload::readComponentAccount().password, kComponentPassword);
        EXPECT_TRUE(w.Unload());
    }
    // The keyring holds both, as another program of the desktop finds them.
    const QByteArray listed =
        keyring_->secretTool({"search", "--all", "--unlock", "server", "Rollwerk"}).out;
    EXPECT_TRUE(listed.contains(kUploadPassword)) << listed.toStdString();
    EXPECT_TRUE(listed.contains(kComponentPassword)) << listed.toStdString();

    for (const char* secret : {kUploadPassword, kComponentPassword}) {
        EXPECT_FALSE(everyFile(state_.settingsDir()).contains(secret)) << secret;
        EXPECT_FALSE(everyFile(tmp_.filePath("program")).contains(secret)) << secret;
        EXPECT_FALSE(everyFile(tmp_.filePath("keyring") + "/home").contains(secret)) << secret;
        EXPECT_FALSE(keyring_->logs().contains(secret)) << secret;
        // Nothing the program started (a helper, the keyring's own service) shows it to the
        // other users of the machine.
        EXPECT_FALSE(everyCommandLine().contains(secret)) << secret;
    }
}

}  // namespace
