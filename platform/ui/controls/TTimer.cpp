/*
 * Keeps at most one system timer running for each component. The setters store their value and
 * call updateTimer, which stops the old timer before it decides whether to start another. Timer
 * events then pass from the receiver through tick to the handler. The id ties these together: 0
 * means that nothing runs.
 */
#include "platform/ui/controls/TTimer.h"

#include <QTimerEvent>

#include "platform/ui/base/Exceptions.h"
#include "platform/ui/base/HandlerDispatch.h"

// The object that the system timer posts its events to, on the GUI thread.
class TTimer::Receiver : public QObject {
public:
    explicit Receiver(TTimer& timer) : timer_(timer) {}

protected:
    void timerEvent(QTimerEvent* event) override {
        // An event whose id is not the current one is dropped.
        if (event->timerId() == timer_.timerId_) timer_.tick();
    }

private:
    TTimer& timer_;
};

TTimer::TTimer(TComponent* owner)
    : TComponent(owner), receiver_(std::make_unique<Receiver>(*this)) {}

TTimer::~TTimer() {
    stopTimer();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    updateTimer();
}

void TTimer::SetInterval(unsigned intervalMs) {
    if (intervalMs == interval_) return;
    interval_ = intervalMs;
    updateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    updateTimer();
}

void TTimer::updateTimer() {
    stopTimer();
    if (!enabled_ || interval_ == 0 || !onTimer_) return;
    allocator_ = TimerAllocator::current();
    timerId_ = allocator_->start(*receiver_, static_cast<int>(interval_));
    // The setter's new value is already stored when this throws, and the id stays 0, so stopTimer
    // has nothing to stop.
    if (timerId_ == 0) throw EOutOfResources("Not enough timers available");
}

void TTimer::stopTimer() {
    if (timerId_ == 0) return;
    allocator_->stop(*receiver_, timerId_);
    timerId_ = 0;
}

// A handler that throws is reported and the timer keeps running.
void TTimer::tick() {
    dispatchEvent(onTimer_, this);
}
