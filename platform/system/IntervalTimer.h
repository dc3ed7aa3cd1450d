#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// A timer whose interval in milliseconds is its state: 0 is stopped, anything else ticks at that period.
// Writing the interval it already runs at leaves its period alone, so the next tick is not delayed.
class IntervalTimer : public QObject {
    Q_OBJECT

public:
    explicit IntervalTimer(QObject* parent = nullptr);

    int interval() const { return interval_; }
    void setInterval(int milliseconds);
    // Milliseconds until the next tick, or -1 when stopped.
    int remainingTime() const { return timer_.remainingTime(); }

signals:
    void tick();

private:
    QTimer timer_;
    int interval_ = 0;
};

} // namespace platform
