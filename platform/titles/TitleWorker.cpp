#include "platform/titles/TitleWorker.h"

#include <QMetaObject>

namespace titles {

TitleWorker::TitleWorker() : receiver_(std::make_unique<QObject>()) {}

TitleWorker::~TitleWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    // Results posted but not yet applied go with their receiver.
    receiver_.reset();
}

void TitleWorker::post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    // Started with the first job: most runs of the player never look anything up.
    if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
    wake_.notify_one();
}

// Called on the worker's thread, which only ends after the receiver's last use here.
void TitleWorker::handBack(std::function<void()> apply) {
    QMetaObject::invokeMethod(receiver_.get(), std::move(apply), Qt::QueuedConnection);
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
