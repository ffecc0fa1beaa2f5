#include "platform/mci/cdaudio/engine/SourceWorker.h"

#include <condition_variable>
#include <cstdint>

#include "platform/mci/Threads.h"

namespace cdaudio {
namespace {

// How long the close waits for a call still in progress.
constexpr auto kCloseWait = std::chrono::milliseconds(300);
// How often a wait asks whether its call is still wanted.
constexpr auto kGiveUpCheck = std::chrono::milliseconds(100);

}  // namespace

// What the worker's thread and its owner share; the thread keeps it alive after an abandon.
struct SourceWorker::Shared {
    mci::Mutex mutex;
    std::condition_variable wake;
    // Set before the thread starts; afterwards used by the worker's thread alone.
    std::unique_ptr<DiscSource> source;
    std::function<void(DiscSource&)> job GUARDED_BY(mutex);  // the call waiting to run, if any
    bool running GUARDED_BY(mutex) = false;  // a call is in progress on the worker's thread
    std::uint64_t submitted GUARDED_BY(mutex) = 0;
    std::uint64_t finished GUARDED_BY(mutex) = 0;
    bool abandoned GUARDED_BY(mutex) = false;
};

SourceWorker::SourceWorker(std::unique_ptr<DiscSource> source)
    : shared_(std::make_shared<Shared>()) {
    shared_->source = std::move(source);
    thread_ = std::thread([shared = shared_] { serve(shared); });
}

SourceWorker::~SourceWorker() {
    abandon();
    bool running = false;
    {
        // A call that ends soon (a read of a few sectors) is waited for, so that the source is
        // closed here and can put its drive's settings back before the program ends.
        mci::MutexLock lock(shared_->mutex);
        const auto deadline = std::chrono::steady_clock::now() + kCloseWait;
        while (shared_->running && std::chrono::steady_clock::now() < deadline)
            shared_->mutex.waitUntil(shared_->wake, deadline);
        running = shared_->running;
    }
    // An idle worker sees the abandon and ends at once; a busy one may be stuck in the drive
    // for seconds, and nobody needs to wait for it.
    if (running)
        thread_.detach();
    else
        thread_.join();
}

void SourceWorker::abandon() {
    {
        mci::MutexLock lock(shared_->mutex);
        shared_->abandoned = true;
    }
    shared_->wake.notify_all();
}

SourceWorker::Wait SourceWorker::run(std::function<void(DiscSource&)> job, Deadline deadline,
                                     const std::function<bool()>& giveUp) {
    Shared& shared = *shared_;
    mci::MutexLock lock(shared.mutex);
    if (shared.abandoned) return Wait::Abandoned;
    shared.job = std::move(job);
    const std::uint64_t ticket = ++shared.submitted;
    shared.wake.notify_all();
    while (shared.finished < ticket && !shared.abandoned) {
        if (giveUp) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) return Wait::Late;
            // A far deadline is not converted to a time the wait could overflow on.
            shared.mutex.waitUntil(shared.wake,
                                   deadline - now > kGiveUpCheck ? now + kGiveUpCheck : deadline);
            if (shared.finished >= ticket || shared.abandoned) break;
            mci::MutexUnlock unlocked(shared.mutex);
            if (giveUp()) return Wait::Late;
            continue;
        }
        if (deadline == Deadline::max()) {
            shared.mutex.wait(shared.wake);  // no conversion of a far deadline to overflow
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) return Wait::Late;
        shared.mutex.waitUntil(shared.wake, deadline);
    }
    return shared.finished >= ticket ? Wait::Done : Wait::Abandoned;
}

bool SourceWorker::busy() {
    mci::MutexLock lock(shared_->mutex);
    return shared_->finished < shared_->submitted;
}

void SourceWorker::serve(const std::shared_ptr<Shared>& shared) {
    {
        mci::MutexLock lock(shared->mutex);
        while (true) {
            while (!shared->job && !shared->abandoned) shared->mutex.wait(shared->wake);
            if (shared->abandoned) break;
            std::function<void(DiscSource&)> job = std::move(shared->job);
            shared->job = nullptr;
            shared->running = true;
            {
                mci::MutexUnlock unlocked(shared->mutex);
                job(*shared->source);
            }
            shared->running = false;
            ++shared->finished;
            shared->wake.notify_all();
        }
    }
    // The source goes with its thread: a drive handle is closed where it was last used.
    shared->source.reset();
}

}  // namespace cdaudio
