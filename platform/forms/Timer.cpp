#include "forms/Timer.h"

namespace forms {

Timer::Timer(QObject* parent) : QObject(parent) {
    connect(&timer_, &QTimer::timeout, this, &Timer::TimerEvent);
}

void Timer::setInterval(int ms) {
    interval_ = std::max(0, ms);
    update();
}

void Timer::setEnabled(bool on) {
    enabled_ = on;
    update();
}

void Timer::update() {
    if (enabled_ && interval_ > 0) {
        timer_.start(interval_);  // restarts the count, as a new setting does
    } else {
        timer_.stop();
    }
}

}  // namespace forms
