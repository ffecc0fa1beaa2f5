#pragma once
// Locks that say what they guard. Code states its locks with the annotations below; a Clang
// build checks them (-Wthread-safety). They expand to nothing elsewhere.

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
