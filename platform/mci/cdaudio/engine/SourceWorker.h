#pragma once
// Runs every call on a disc source on a thread of its own, one call at a time, so that the
// engine can stop waiting for a call that hangs (a drive retrying a scratch for seconds, a slow
// spin-up) and close at once. An abandoned call finishes on its own; the source is freed after
// it, on the worker's thread.
//
// A call's job must own everything it touches (capture by value): after abandon() its caller
// no longer waits, and the job may still run.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio {

class SourceWorker {
public:
    explicit SourceWorker(std::unique_ptr<DiscSource> source);
    // Abandons what runs, then joins the thread, or leaves it to finish alone while a call is
    // still in progress.
    ~SourceWorker();
    SourceWorker(const SourceWorker&) = delete;
    SourceWorker& operator=(const SourceWorker&) = delete;

    using Deadline = std::chrono::steady_clock::time_point;
    enum class Wait { Done, Late, Abandoned };

    // Runs `job` with the source and waits for its result; nothing once abandoned.
    template <class Result>
    std::optional<Result> call(std::function<Result(DiscSource&)> job) {
        Result answer{};
        if (callBefore(Deadline::max(), std::move(job), answer) != Wait::Done) return std::nullopt;
        return answer;
    }

    // As call(), waiting until `deadline` at the latest: a job still running then is Late,
    // finishes alone, and its result is dropped. Call nothing while busy(). While it waits,
    // `giveUp` (if any) is asked now and then, without the worker's lock: true makes the job
    // Late at once.
    template <class Result>
    Wait callBefore(Deadline deadline, std::function<Result(DiscSource&)> job, Result& answer,
                    const std::function<bool()>& giveUp = {}) {
        auto result = std::make_shared<std::optional<Result>>();
        const Wait wait =
            run([job = std::move(job), result](DiscSource& source) { *result = job(source); },
                deadline, giveUp);
        if (wait == Wait::Done) answer = std::move(**result);
        return wait;
    }

    // A job given up as late still runs.
    bool busy();

    // From any thread: every waiting and later call answers nothing at once.
    void abandon();

private:
    struct Shared;
    Wait run(std::function<void(DiscSource&)> job, Deadline deadline,
             const std::function<bool()>& giveUp);
    static void serve(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace cdaudio
