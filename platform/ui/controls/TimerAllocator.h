#pragma once
// Where TTimer gets its system timers from. The production allocator uses Qt's per-object
// timers; a test can install one that runs out, to see what the timer does without a timer.

#include <QObject>
#include <memory>

class TimerAllocator {
public:
    virtual ~TimerAllocator() = default;
    // Starts a repeating timer that posts timer events to `receiver` every `intervalMs`
    // milliseconds; returns its id, or 0 when no timer is available.
    virtual int start(QObject& receiver, int intervalMs) = 0;
    virtual void stop(QObject& receiver, int id) = 0;

    // The allocator in use; Qt's own unless a test installed another.
    static std::shared_ptr<TimerAllocator> current();
    // Installs `allocator` for timers started from now on; nullptr restores Qt's own.
    static void install(std::shared_ptr<TimerAllocator> allocator);
};
