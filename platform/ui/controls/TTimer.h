#pragma once
// A component that raises OnTimer every Interval milliseconds while Enabled. The system timer
// runs whenever the timer is enabled, has a nonzero interval and a handler; each change of
// these restarts it, and setting a value that is already held changes nothing.

#include <QObject>
#include <memory>

#include "platform/ui/base/TComponent.h"
#include "platform/ui/controls/TimerAllocator.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned intervalMs);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    // Attaching a handler to an enabled timer starts it; raises EOutOfResources when the
    // system has no timer to give.
    void SetOnTimer(TNotifyEvent handler);

    // Whether a system timer is running for this component.
    bool Running() const { return timerId_ != 0; }

private:
    class Receiver;
    void updateTimer();
    void stopTimer();
    void tick();

    std::unique_ptr<Receiver> receiver_;
    // The allocator that started the running timer, which must also stop it.
    std::shared_ptr<TimerAllocator> allocator_;
    int timerId_ = 0;
    bool enabled_ = true;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
};
