#pragma once
#include <QObject>
#include <QTimer>

namespace forms {

// A timer control: raises TimerEvent every Interval milliseconds while Enabled and Interval > 0.
class Timer : public QObject {
    Q_OBJECT
  public:
    explicit Timer(QObject* parent = nullptr);

    QString Name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }
    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);

  signals:
    void TimerEvent();

  private:
    void update();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

}  // namespace forms
