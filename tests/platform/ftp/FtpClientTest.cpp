// The FTP client against a real FTP server on 127.0.0.1 that each test starts and that stops by
// itself: block sizes at the 1000-byte edges, absolute directories, refused logons and uploads,
// downloads that replace a file only when complete, and explicit TLS offered, required or missing.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "ftp/clsFTP.h"
#include "support/FtpTestServer.h"
#include "win/Settings.h"

namespace {

// The server is started with this password and configure offers it by default, so a test that
// names no password logs on with the right one.
constexpr char kPassword[] = "s3cret-Pw";

// The test server with this file's password.
struct FtpServer : rwtest::FtpTestServer {
    // With certDir left empty the server is the one the TLS test uses as having no TLS. Given a
    // folder, the server has its certificate at cert.pem inside it once it is constructed.
    explicit FtpServer(const QString& root, const QString& certDir = QString())
        : rwtest::FtpTestServer(root, kPassword, certDir) {}
};

// The server's root, the client's local folder and the settings folder lie side by side in one
// temporary folder per test, so a stored or fetched file is checked directly on disk and not
// through the client under test.
class FtpClient : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running on paths that do not exist. Making
    // VEMO makes root_ as well, since mkpath creates missing parents.
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        root_ = tmp_.filePath("root");
        local_ = tmp_.filePath("local");
        QDir().mkpath(root_ + "/VEMO");
        QDir().mkpath(local_);
        win::SetSettingsDir(tmp_.filePath("settings"));
    }
    // Cleared while tmp_ still exists, so that no later test in the process is left with a
    // settings folder that has been deleted.
    void TearDown() override { win::SetSettingsDir(QString()); }

    // Prepares the client without connecting it. The callback captures the fixture, which must
    // therefore outlive the client; a client that is a local of the test body ends first.
    void configure(ftp::clsFTP& f, int port, const std::string& user = "clerk",
                   const std::string& password = kPassword) {
        f.setServer("127.0.0.1");
        f.setPort(port);
        f.setUsername(user);
        f.setPassword(password);
        f.Status = [this](const std::string& m) { messages_.push_back(m); };
    }

    // Opening for writing truncates, so a name used before gets new contents. The file is closed
    // and flushed when f goes out of scope, before the caller can hand the path to the client.
    std::string writeLocal(const QString& name, const QByteArray& bytes) {
        QFile f(local_ + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return (local_ + "/" + name).toStdString();
    }

    // A file that cannot be opened reads as empty. Comparing with non-empty bytes therefore also
    // fails for a missing file, but an empty result does not tell the two apart.
    static QByteArray readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir tmp_;
    QString root_, local_;
    std::vector<std::string> messages_;
};

// Byte i is (7i + 3) mod 251: 3, 10, 17 and so on. The sequence repeats after 251 bytes, and 1000
// is no multiple of 251, so neighbouring 1000-byte blocks differ and a dropped, doubled or swapped
// block shows in the comparison.
QByteArray pattern(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i) b[i] = static_cast<char>((i * 7 + 3) % 251);
    return b;
}

TEST_F(FtpClient, UploadFeedsWholeBlocksAndReportsCompletionOnlyForTheStoredFile) {
    FtpServer server(root_);
    ASSERT_GT(server.port(), 0);
    struct Case {
        int size;
        std::vector<std::string> progress;
    };
    // Progress is expected for whole blocks and the rest shows up in the total alone: 1001 bytes
    // give one progress message for 1000 and then a completion of 1001, while 999 bytes give the
    // completion alone.
    const std::vector<Case> cases = {
        {1, {}},
        {999, {}},
        {1000, {"Bytes Transferred: 1000"}},
        {1001, {"Bytes Transferred: 1000"}},
        {3000, {"Bytes Transferred: 1000", "Bytes Transferred: 2000", "Bytes Transferred: 3000"}},
    };
    ftp::clsFTP f;
    configure(f, server.port());
    ASSERT_TRUE(f.Connect()) << f.LastError();
    ASSERT_TRUE(f.SetDirectory("/"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QString name = QString("f%1.bin").arg(c.size);
        const QByteArray bytes = pattern(c.size);
        const std::string source = writeLocal(name, bytes);
        // Drops the messages of the connection, the directory change and the previous upload,
        // because the whole list is compared below, order included.
        messages_.clear();
        // Left empty, the remote name is filled in by SendFile with the local file's own name,
        // such as f999.bin.
        std::string remote;
        ASSERT_TRUE(f.SendFile(source, remote)) << f.LastError();
        EXPECT_EQ(remote, name.toStdString());
        std::vector<std::string> expected = c.progress;
        expected.push_back("Transfer Complete: " + std::to_string(c.size) + " Bytes Total");
        EXPECT_EQ(messages_, expected);
        EXPECT_EQ(readAll(root_ + "/" + name), bytes);
    }

    // An empty file is refused before anything reaches the server.
    const std::string empty = writeLocal("empty.bin", QByteArray());
    std::string remote;
    messages_.clear();
    EXPECT_FALSE(f.SendFile(empty, remote));
    EXPECT_EQ(f.LastError(), "Attempting to send an empty file");
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(QFile::exists(root_ + "/empty.bin"));
    f.Disconnect();
}

TEST_F(FtpClient, DirectoriesStartingWithSlashAreAbsoluteOnTheServer) {
    FtpServer server(root_);
    ASSERT_GT(server.port(), 0);
    ftp::clsFTP f;
    configure(f, server.port());
    ASSERT_TRUE(f.Connect()) << f.LastError();
    EXPECT_EQ(messages_.back(), "Connected to 127.0.0.1");

    ASSERT_TRUE(f.SetDirectory("/VEMO")) << f.LastError();
    EXPECT_EQ(messages_.back(), "Current Directory: /VEMO");
    // A name given here is the one stored, in place of the local a.bin.
    std::string remote = "in-vemo.bin";
    ASSERT_TRUE(f.SendFile(writeLocal("a.bin", pattern(10)), remote)) << f.LastError();
    EXPECT_TRUE(QFile::exists(root_ + "/VEMO/in-vemo.bin"));

    // Relative to the current directory, "VEMO" would be /VEMO/VEMO, which does not exist.
    EXPECT_FALSE(f.SetDirectory("VEMO"));
    // The server's reply follows a carriage return in LastError, so searching for it together with
    // the code finds the reply itself and not the same digits elsewhere in the text.
    EXPECT_NE(f.LastError().find("\r550"), std::string::npos) << f.LastError();

    // The refused change must leave the connection usable, as the same client goes on from here.
    ASSERT_TRUE(f.SetDirectory("/")) << f.LastError();
    remote = "in-root.bin";
    ASSERT_TRUE(f.SendFile(writeLocal("b.bin", pattern(10)), remote)) << f.LastError();
    EXPECT_TRUE(QFile::exists(root_ + "/in-root.bin"));
}

TEST_F(FtpClient, RefusedLogonGivesTheServerReplyAndNeverThePassword) {
    FtpServer server(root_);
    ASSERT_GT(server.port(), 0);
    ftp::clsFTP f;
    configure(f, server.port(), "clerk", "wrong-Pw");
    EXPECT_FALSE(f.Connect());
    EXPECT_NE(f.LastError().find("\r530"), std::string::npos) << f.LastError();
    EXPECT_EQ(f.LastError().find("wrong-Pw"), std::string::npos);
    // The status callback must stay silent too: a refused logon reports no connection.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FtpClient, RefusedUploadFailsWithTheReplyAndNoCompletion) {
    FtpServer server(root_);
    ASSERT_GT(server.port(), 0);
    ftp::clsFTP f;
    // This user may log on, but the server answers its uploads with 550.
    configure(f, server.port(), "reader");
    ASSERT_TRUE(f.Connect()) << f.LastError();
    ASSERT_TRUE(f.SetDirectory("/"));
    messages_.clear();
    std::string remote;
    EXPECT_FALSE(f.SendFile(writeLocal("x.bin", pattern(2500)), remote));
    EXPECT_NE(f.LastError().find("\r550"), std::string::npos) << f.LastError();
    // The 2500 bytes contain two whole blocks, so progress messages may have come before the
    // refusal and are allowed; a completion message is not.
    for (const std::string& m : messages_)
        EXPECT_EQ(m.rfind("Transfer Complete: ", 0), std::string::npos) << m;
    EXPECT_FALSE(QFile::exists(root_ + "/x.bin"));

    // A missing local file fails with the system's description.
    EXPECT_FALSE(f.SendFile((local_ + "/missing.bin").toStdString(), remote));
    EXPECT_NE(f.LastError().find("No such file"), std::string::npos) << f.LastError();
}

// FTP ends a command at a line break, so the remainder of such a name would reach the server as a
// command of its own, here one deleting keep.bin. The file has to exist beforehand, since its
// survival is the evidence.
TEST_F(FtpClient, NamesWithLineBreaksAreRefusedBeforeAnythingIsSent) {
    FtpServer server(root_);
    ASSERT_GT(server.port(), 0);
    QFile victim(root_ + "/keep.bin");
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.close();
    ftp::clsFTP f;
    configure(f, server.port());
    ASSERT_TRUE(f.Connect()) << f.LastError();
    std::string remote = "x.bin\r\nDELE keep.bin";
    EXPECT_FALSE(f.SendFile(writeLocal("x.bin", pattern(5)), remote));
    EXPECT_FALSE(f.SetDirectory("/\nDELE keep.bin"));
    EXPECT_FALSE(f.GetFile("keep.bin\r\nDELE keep.bin", (local_ + "/k").toStdString()));
    EXPECT_TRUE(QFile::exists(root_ + "/keep.bin"));
    EXPECT_FALSE(QFile::exists(root_ + "/x.bin"));
}

TEST_F(FtpClient, DownloadReplacesTheLocalFileOnlyWhenItArrivedWhole) {
    FtpServer server(root_);
    ASSERT_GT(server.port(), 0);
    const QByteArray served = pattern(4321);
    {
        // The inner scope closes the file, so all its bytes are on disk before the server is asked
        // for it.
        QFile r(root_ + "/VEMO/component.bin");
        ASSERT_TRUE(r.open(QIODevice::WriteOnly));
        r.write(served);
    }
    // Old contents in the target let the test see that it was replaced and not merely created.
    const std::string target = writeLocal("component.bin", "old copy");
    ftp::clsFTP f;
    configure(f, server.port());
    ASSERT_TRUE(f.Connect()) << f.LastError();
    ASSERT_TRUE(f.SetDirectory("/VEMO"));
    ASSERT_TRUE(f.GetFile("component.bin", target)) << f.LastError();
    EXPECT_EQ(readAll(QString::fromStdString(target)), served);

    const std::string other = writeLocal("other.bin", "kept");
    EXPECT_FALSE(f.GetFile("absent.bin", other));
    EXPECT_NE(f.LastError().find("\r550"), std::string::npos) << f.LastError();
    EXPECT_EQ(readAll(QString::fromStdString(other)), QByteArray("kept"));
    // No temporary file is left beside the targets.
    EXPECT_EQ(QDir(local_).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(FtpClient, ExplicitTlsIsUsedWhenOfferedVerifiedAndRequiredOnRequest) {
    const QString certDir = tmp_.filePath("cert");
    QDir().mkpath(certDir);
    FtpServer tls(root_, certDir);
    ASSERT_GT(tls.port(), 0);
    FtpServer plain(root_);
    ASSERT_GT(plain.port(), 0);
    // The server's own certificate doubles as the CA file, so whether it is trusted depends on
    // setCaFile alone.
    const std::string ca = (certDir + "/cert.pem").toStdString();

    struct Case {
        const char* name;
        bool tlsServer;
        bool trusted;
        bool required;
        bool connects;
    };
    const Case cases[] = {
        {"offered and trusted", true, true, false, true},
        {"offered, certificate not trusted: no fallback to clear text", true, false, false, false},
        {"required and offered", true, true, true, true},
        {"required, server without TLS", false, true, true, false},
        {"not offered, not required", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for both values in each round, because the setting outlasts the client and would
        // otherwise carry over from the previous case.
        win::SaveSetting("OSB-QVN", "Setting", "FTPRequireTLS", c.required ? "1" : "0");
        ftp::clsFTP f;
        configure(f, c.tlsServer ? tls.port() : plain.port());
        if (c.trusted) f.setCaFile(ca);
        ASSERT_EQ(f.Connect(), c.connects) << f.LastError();
        if (!c.connects) continue;
        std::string remote = std::string("tls-") + (c.tlsServer ? "on" : "off") + ".bin";
        ASSERT_TRUE(f.SetDirectory("/VEMO")) << f.LastError();
        EXPECT_TRUE(f.SendFile(writeLocal("t.bin", pattern(1500)), remote)) << f.LastError();
        // The 1500 bytes span a whole block and a partial one, so both kinds pass through the
        // encrypted and the clear connection.
        EXPECT_EQ(readAll(root_ + "/VEMO/" + QString::fromStdString(remote)), pattern(1500));
    }
}

}  // namespace
