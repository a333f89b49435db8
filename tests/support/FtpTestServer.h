#pragma once
// A throw-away FTP server on 127.0.0.1 for a test: tests/platform/ftp/ftpserver.py (Debian
// python3-pyftpdlib) serving `root`, started by the constructor, stopped by the destructor, and
// gone by itself after a minute. Accounts (password `password`): "clerk" reads and writes,
// "reader" only reads, "keeper" writes but refuses to replace a file, naming it in its reply.
// With `certDir` it offers explicit TLS and writes its certificate there as cert.pem.
// port() is 0 when the server did not start.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace rwtest {

class FtpTestServer {
  public:
    FtpTestServer(const QString& root, const QString& password, const QString& certDir = QString()) {
        QStringList args{QStringLiteral(RW_SOURCE_DIR "/tests/platform/ftp/ftpserver.py"),
                         "--root", root, "--password", password, "--lifetime", "60"};
        if (!certDir.isEmpty()) args << "--tls" << "--certdir" << certDir;
        proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The Debian interpreter carries python3-pyftpdlib; another python3 on PATH may not.
        proc_.start(QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                      : QStringLiteral("python3"),
                    args);
        if (!proc_.waitForStarted(10000)) return;
        while (!proc_.canReadLine() && proc_.waitForReadyRead(15000)) {
        }
        port_ = QString::fromLatin1(proc_.readLine()).trimmed().toInt();
    }
    ~FtpTestServer() {
        proc_.closeWriteChannel();
        if (!proc_.waitForFinished(5000)) {
            proc_.kill();
            proc_.waitForFinished(5000);
        }
    }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;
    int port() const { return port_; }

  private:
    QProcess proc_;
    int port_ = 0;
};

}  // namespace rwtest
