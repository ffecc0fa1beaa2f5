#include "platform/mci/cdaudio/SourceWorker.h"

namespace cdaudio {

// What the worker's thread and its owner share; the thread keeps it alive after an abandon.
struct SourceWorker::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::unique_ptr<DiscSource> source;
    std::function<void(DiscSource&)> job;  // the call waiting to run, if any
    bool running = false;                  // a call is in progress on the worker's thread
    std::uint64_t submitted = 0;
    std::uint64_t finished = 0;
    bool abandoned = false;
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
        std::lock_guard lock(shared_->mutex);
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
        std::lock_guard lock(shared_->mutex);
        shared_->abandoned = true;
    }
    shared_->wake.notify_all();
}

bool SourceWorker::run(std::function<void(DiscSource&)> job) {
    std::unique_lock lock(shared_->mutex);
    if (shared_->abandoned) return false;
    shared_->job = std::move(job);
    const std::uint64_t ticket = ++shared_->submitted;
    shared_->wake.notify_all();
    shared_->wake.wait(lock, [&] { return shared_->finished >= ticket || shared_->abandoned; });
    return shared_->finished >= ticket;
}

void SourceWorker::serve(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    while (true) {
        shared->wake.wait(lock, [&] { return shared->job || shared->abandoned; });
        if (shared->abandoned) break;
        std::function<void(DiscSource&)> job = std::move(shared->job);
        shared->job = nullptr;
        shared->running = true;
        lock.unlock();
        job(*shared->source);
        lock.lock();
        shared->running = false;
        ++shared->finished;
        shared->wake.notify_all();
    }
    // The source goes with its thread: a drive handle is closed where it was last used.
    std::unique_ptr<DiscSource> source = std::move(shared->source);
    lock.unlock();
    source.reset();
}

}  // namespace cdaudio
