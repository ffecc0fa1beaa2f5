/*
 * Feeds one thread from a queue of jobs and carries their results back to the maker's event loop.
 * A job run by serve() calls handBack(), which queues a closure and raises the eventfd's count;
 * the notifier then has applyResults() run it. One mutex guards both queues and the stop flag, and
 * is released while jobs and closures run.
 */
#include "platform/titles/TitleWorker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>

namespace titles {

TitleWorker::TitleWorker() = default;

TitleWorker::~TitleWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    // Joined before the descriptor closes, since the running job may still write to it.
    if (thread_.joinable()) thread_.join();
    notifier_.reset();
    if (resultsReady_ >= 0) ::close(resultsReady_);
    results_.clear();  // the thread has ended: no lock needed
}

void TitleWorker::post(std::function<void()> job) {
    // Started with the first job: most runs of the player never look anything up.
    if (!thread_.joinable()) {
        resultsReady_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        notifier_ = std::make_unique<QSocketNotifier>(resultsReady_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { applyResults(); });
        thread_ = std::thread([this] { serve(); });
    }
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

// On the worker's thread.
void TitleWorker::handBack(std::function<void()> apply) {
    {
        const std::lock_guard lock(mutex_);
        results_.push_back(std::move(apply));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(resultsReady_, &one, sizeof one);
}

// On the maker's thread, from its event loop.
void TitleWorker::applyResults() {
    std::uint64_t rung = 0;
    // One read takes the whole count and zeroes it: three results waiting give 3 and a single
    // pass. Reading before the swap matters, as a result queued after the swap rings again.
    [[maybe_unused]] const ssize_t n = ::read(resultsReady_, &rung, sizeof rung);
    std::deque<std::function<void()>> ready;
    {
        const std::lock_guard lock(mutex_);
        ready.swap(results_);
    }
    // Run unlocked, because a closure may call post(), which takes the same mutex.
    for (std::function<void()>& apply : ready) apply();
}

void TitleWorker::serve() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace titles
