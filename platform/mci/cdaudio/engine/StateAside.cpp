/*
 * Each poll hands over a finished answer and, when no question is out, starts a detached thread
 * whose result waits in the shared state for a later poll.
 */
#include "platform/mci/cdaudio/engine/StateAside.h"

#include <thread>
#include <utility>

#include "platform/mci/Threads.h"

namespace cdaudio {

// What the question's thread and the asker share; the thread keeps it alive after the engine
// has gone.
struct StateAside::Shared {
    explicit Shared(std::function<MediaState()> question) : ask(std::move(question)) {}

    const std::function<MediaState()> ask;
    mci::Mutex mutex;
    bool asking GUARDED_BY(mutex) = false;
    std::optional<MediaState> answer GUARDED_BY(mutex);
};

StateAside::StateAside(std::function<MediaState()> ask)
    : shared_(ask ? std::make_shared<Shared>(std::move(ask)) : nullptr) {}

std::optional<MediaState> StateAside::poll() {
    if (!shared_) return std::nullopt;
    mci::MutexLock lock(shared_->mutex);
    // Emptied as it is taken, so an answer is handed over once.
    std::optional<MediaState> answer = std::exchange(shared_->answer, std::nullopt);
    if (!shared_->asking) {
        shared_->asking = true;
        std::thread([shared = shared_] {
            // Asked without the mutex: a poll made meanwhile finds `asking` set and returns at
            // once.
            const MediaState state = shared->ask();
            mci::MutexLock done(shared->mutex);
            shared->answer = state;
            shared->asking = false;
        }).detach();
    }
    return answer;
}

}  // namespace cdaudio
