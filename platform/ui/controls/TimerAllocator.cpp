/*
 * Keeps one allocator for the whole process and hands it out by shared pointer, so a holder can
 * still stop its timer through an allocator that has since been replaced.
 */
#include "platform/ui/controls/TimerAllocator.h"

namespace {

// Precise timers keep the one-second rhythm; coarse ones may drift by up to 5 %.
class QtTimerAllocator : public TimerAllocator {
public:
    int start(QObject& receiver, int intervalMs) override {
        return receiver.startTimer(intervalMs, Qt::PreciseTimer);
    }
    void stop(QObject& receiver, int id) override { receiver.killTimer(id); }
};

std::shared_ptr<TimerAllocator>& installed() {
    static std::shared_ptr<TimerAllocator> allocator = std::make_shared<QtTimerAllocator>();
    return allocator;
}

}  // namespace

std::shared_ptr<TimerAllocator> TimerAllocator::current() {
    return installed();
}

void TimerAllocator::install(std::shared_ptr<TimerAllocator> allocator) {
    // Null is never stored: it is swapped for a new Qt allocator.
    installed() = allocator ? std::move(allocator) : std::make_shared<QtTimerAllocator>();
}
