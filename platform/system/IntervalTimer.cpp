/*
 * Keeps a precise Qt timer in step with one number, the interval, and passes each timeout straight
 * on as the tick signal.
 */
#include "platform/system/IntervalTimer.h"

namespace platform {

IntervalTimer::IntervalTimer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &IntervalTimer::tick);
}

void IntervalTimer::setInterval(int milliseconds) {
    // A negative interval is stored as 0, so interval() never reports one.
    if (milliseconds <= 0) {
        interval_ = 0;
        timer_.stop();
        return;
    }
    if (milliseconds == interval_ && timer_.isActive())
        return;
    interval_ = milliseconds;
    timer_.start(milliseconds);
}

} // namespace platform
