#pragma once
// The sound output: where the played PCM goes, 44.1 kHz, 16-bit, stereo, interleaved.
//
// Contract of every backend:
// - The output pulls. Between start() and stop() it calls the render function, from a thread
//   of its own (or, for a test output, from the thread that moves its clock), for exactly
//   `frames` frames. Render never blocks for long and always fills the whole buffer; it
//   answers how many frames at the front are sound and whether a shortfall was an underrun
//   (more sound is coming) rather than the end. On an underrun the output may keep only the
//   sound and ask again soon, rather than queue silence in front of the sound still to come.
// - Render and the failure function take the engine's mutex, which is held while the engine
//   calls wake() and latencyFrames(): the output may hold its own locks while it calls render,
//   but those two never take a lock that is held across render (platform/mci/Threads.h).
// - Render may answer `restart`: every frame handed over before this call is dropped unheard
//   (the listener moved on), and the frames of this call are the first heard from now on.
//   Render may be called for zero frames, to learn of a restart while the output has no room.
// - wake() may be called from any thread at any time, render running or not, and returns at
//   once: the output calls render within a few milliseconds even when it has no room, so a
//   restart is not held up behind a full buffer.
// - start() and stop() are called from one control thread, never the GUI thread, never at the
//   same time. start() may take a while (it opens the device); it answers an empty string on
//   success and the sound system's reason otherwise.
// - When stop() returns, render is not running and is not called again before the next
//   start(). Frames handed over but not yet heard are dropped, and until the next start()
//   latencyFrames() tells how many they were, as exactly as the output can learn it: a pause
//   goes on from the first frame not heard.
// - latencyFrames() is how many of the frames handed over are not heard yet, as far as the
//   output knows: never fewer than the truth. It is raised before each render call by the
//   frames asked for, and lowered as the sound is heard. It may be read from any thread, even
//   from one that holds what render waits for: it never waits for render.
// - If the device fails while started, the output calls the failure function once, from any
//   thread, with the reason; its owner then calls stop().
// - The destructor stops the output if it runs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cdaudio {

struct Rendered {
    std::size_t frames = 0;  // frames of sound at the front; silence follows
    bool underrun = false;   // the shortfall is a gap, not the end of the sound
    bool restart = false;    // drop what was handed over before: it will not be heard
};

class AudioOutput {
public:
    using Render = std::function<Rendered(std::int16_t* samples, std::size_t frames)>;
    using Failure = std::function<void(const std::string& reason)>;

    virtual ~AudioOutput() = default;
    virtual std::string start(Render render, Failure onFailure) = 0;
    virtual void stop() = 0;
    virtual std::int64_t latencyFrames() const = 0;
    virtual void wake() = 0;
    // Sets the loudness of this output's own sound, 0..1 of its full loudness on the output's
    // own scale, for now and for later starts. May be called from any thread at any time,
    // started or not, and returns at once without taking a lock that render holds. False when
    // this output has no loudness of its own: it then plays at full.
    virtual bool setVolume(double) { return false; }
    // The loudness the output last reported for its sound, on the same scale, when it has told
    // one since the last setVolume: a change made elsewhere (the desktop's mixer) shows here.
    // Any thread, without a lock that render holds.
    virtual std::optional<double> reportedVolume() const { return std::nullopt; }
};

using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

// The sound server when one answers, else ALSA's default output.
std::unique_ptr<AudioOutput> makeSoundOutput();

}  // namespace cdaudio
