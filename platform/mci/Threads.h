#pragma once
// Threads and locks of the command interface and the CD-audio driver, in one place. Headers
// elsewhere say only what is local to them.
//
// Threads
// - The GUI thread sends every command (mci::sendCommand) and takes every notice; commands
//   need no lock of the command interface. A device's command() changes the play state under
//   the engine's mutex, wakes the engine's thread for anything slow and returns within
//   milliseconds. Closing a device joins the engine's thread, which never waits for the GUI.
// - The engine's thread (PlaybackEngine, its loop in EngineLoop.cpp), one per open CD-audio
//   device: makes, starts, stops and frees the sound output, hands reads to the source worker
//   and stores what they bring into the ring buffer, ends a play once its last frame is heard,
//   and asks a drive now and then about its disc.
// - The source worker (SourceWorker), one per device: after the open, the only thread that
//   calls the disc source, one call at a time. The engine may stop waiting for a call that
//   hangs in the drive; that call then finishes alone and the worker frees the source.
// - The output's thread: the ALSA output's writer thread, or the sound client's own thread for
//   a stream of the sound server (the tests' capture output: the test's thread). It calls the
//   engine's render and reports a failure, and both take the engine's mutex.
// - Notice delivery: any thread may post a notice (mci::postNotice). It is queued under the
//   queue's mutex and an eventfd is rung; the GUI thread drains the queue and finds the
//   receiver from its opaque handle. No Qt object crosses threads.
//
// Locks, and what each guards
// - PlaybackEngine::mutex_: the play state (mode, position, table of contents, the running play
//   and its ring buffer, the pending notice) and the engine's record of its output.
// - SourceWorker's mutex: the call handed to the worker, and the counts that tell the caller
//   its call is done.
// - An output's own locks (the sound client's loop lock, a lock over its latency report): see
//   AudioOutput.h. The sound client calls render with its loop lock held.
// - The notice queue's mutex, and the mutex over the errors' detail texts (MciErrors.h).
//
// The one ordering rule: locks nest in this order only. An output's own lock, then the
// engine's mutex, then at most one leaf lock (an output's latency report, the notice queue,
// the error details), under which nothing else is taken or called. So nothing that may wait
// for another thread is called with the engine's mutex held: not the output's start() or
// stop() (stop waits for a render, which needs the mutex), not the source worker (a read may
// take seconds), not a join. Only the output's wake() and latencyFrames(), which never wait,
// are called under it.
//
// Code states its locks with the annotations below, and the Clang build checks them
// (-Wthread-safety): a data member GUARDED_BY its lock, a function that REQUIRES a lock held
// or EXCLUDES it. They expand to nothing for other compilers.

#include <chrono>
#include <condition_variable>
#include <mutex>

#if defined(__clang__)
#define RIZUR_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define RIZUR_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) RIZUR_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY RIZUR_THREAD_ANNOTATION(scoped_lockable)
// A data member that is only read or written with the named lock held.
#define GUARDED_BY(x) RIZUR_THREAD_ANNOTATION(guarded_by(x))
// A function that is called with the named locks held, and returns with them held.
#define REQUIRES(...) RIZUR_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
// A function that must not be called with the named locks held: it takes them itself.
#define EXCLUDES(...) RIZUR_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) RIZUR_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) RIZUR_THREAD_ANNOTATION(release_capability(__VA_ARGS__))

namespace mci {

// A std::mutex that the analysis knows as a lock (the standard library's carries no
// annotations). Waiting on a condition variable goes through it, so that the analysis sees the
// lock held before and after the wait.
class CAPABILITY("mutex") Mutex {
public:
    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }

    // Sleeps until `wake` is notified (or spuriously), the mutex released meanwhile.
    void wait(std::condition_variable& wake) REQUIRES(this) {
        std::unique_lock held(mutex_, std::adopt_lock);
        wake.wait(held);
        held.release();
    }
    // As wait(), for at most `timeout`.
    template <class Rep, class Period>
    void waitFor(std::condition_variable& wake, std::chrono::duration<Rep, Period> timeout)
        REQUIRES(this) {
        std::unique_lock held(mutex_, std::adopt_lock);
        wake.wait_for(held, timeout);
        held.release();
    }

    // As wait(), until `deadline` at the latest.
    template <class Clock, class Duration>
    void waitUntil(std::condition_variable& wake, std::chrono::time_point<Clock, Duration> deadline)
        REQUIRES(this) {
        std::unique_lock held(mutex_, std::adopt_lock);
        wake.wait_until(held, deadline);
        held.release();
    }

private:
    std::mutex mutex_;
};

// Holds a mutex for its scope.
class SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~MutexLock() RELEASE() { mutex_.unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Mutex& mutex_;
};

// Lets go of a held mutex for its scope, to wait for something slow without it.
class SCOPED_CAPABILITY MutexUnlock {
public:
    explicit MutexUnlock(Mutex& mutex) RELEASE(mutex) : mutex_(mutex) { mutex_.unlock(); }
    ~MutexUnlock() RELEASE() { mutex_.lock(); }
    MutexUnlock(const MutexUnlock&) = delete;
    MutexUnlock& operator=(const MutexUnlock&) = delete;

private:
    Mutex& mutex_;
};

}  // namespace mci
