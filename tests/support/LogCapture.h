#pragma once
// The program's warnings (qWarning, qCWarning) logged while a LogCapture lives, in order; one at a
// time, on the test's thread.

#include <QStringList>
#include <QtGlobal>

namespace rwtest {

class LogCapture {
  public:
    LogCapture() {
        lines().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtWarningMsg) lines() << message;
            });
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }

  private:
    QtMessageHandler previous_;
};

}  // namespace rwtest
