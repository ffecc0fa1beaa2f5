#pragma once
// Asks a drive for its state beside the source worker, while the worker is busy with a read the
// drive hangs on: an opened tray is seen within the checks' interval rather than when the read
// ends. Each question runs on a short thread of its own, as a drive may answer it only once its
// read ends too; the engine's thread never waits for it, and at most one is out at a time.

#include <functional>
#include <memory>
#include <optional>

#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio {

class StateAside {
public:
    // `ask` may be null (no drive): then nothing is ever asked.
    explicit StateAside(std::function<MediaState()> ask);

    // The answer that came since the last poll, if one did; asks again when no question is out.
    // Any thread, never waits for the drive.
    std::optional<MediaState> poll();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace cdaudio
