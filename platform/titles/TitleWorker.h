#pragma once
// Runs the lookup's heavy steps on a thread of its own, one job at a time and in the order
// given: reading and parsing an answer, checking, decoding, scaling and storing a cover. Each
// result is handed back through the event loop of the thread that made the worker, so that
// the window never waits for them: the results wait in a queue under the worker's mutex, and
// an eventfd that the loop watches is rung for them.
//
// A job must own what it touches (capture by value), or touch only what outlives the worker.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QSocketNotifier;

namespace titles {

class TitleWorker {
public:
    TitleWorker();
    // Drops the jobs not started, lets the running one finish and waits for it: no result is
    // handed back after this.
    ~TitleWorker();
    TitleWorker(const TitleWorker&) = delete;
    TitleWorker& operator=(const TitleWorker&) = delete;

    // Runs `job` on the worker, then `apply` with its result on the maker's thread, from its
    // event loop (never within this call).
    template <class Result, class Job, class Apply>
    void run(Job job, Apply apply) {
        post([this, job = std::move(job), apply = std::move(apply)]() mutable {
            Result result = job();
            handBack([apply = std::move(apply), result = std::move(result)]() mutable {
                apply(std::move(result));
            });
        });
    }

    // Runs `job` on the worker, with nothing to hand back. Called on the maker's thread only.
    void post(std::function<void()> job);

private:
    void handBack(std::function<void()> apply);
    void applyResults();
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;     // guarded by mutex_
    std::deque<std::function<void()>> results_;  // guarded by mutex_
    bool stopping_ = false;                      // guarded by mutex_
    int resultsReady_ = -1;  // the eventfd rung for results; made with the thread
    std::unique_ptr<QSocketNotifier> notifier_;  // on the maker's thread
    std::thread thread_;
};

}  // namespace titles
