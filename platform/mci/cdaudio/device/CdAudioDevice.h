#pragma once
// The CD-audio device: takes the command interface's commands, answers them from the playback
// engine's state, and converts positions between the engine's frames and the time format the
// caller chose. Every member runs on the thread that sends commands, so its own state (the time
// format) needs no lock; the engine guards what its threads share.

#include <cstdint>
#include <memory>

#include "platform/mci/MciDevice.h"
#include "platform/mci/cdaudio/engine/PlaybackEngine.h"
#include "platform/mci/cdaudio/engine/PlaybackSettings.h"
#include "platform/mci/cdaudio/output/AudioOutput.h"

namespace cdaudio {

class CdAudioDevice final : public mci::Device {
public:
    explicit CdAudioDevice(AudioOutputFactory output, PlaybackSettings settings = {})
        : output_(std::move(output)), settings_(settings) {}

    mci::ErrorCode open(mci::DeviceId id, mci::Flags flags, mci::OpenParams& params) override;
    mci::ErrorCode command(mci::Command command, mci::Flags flags,
                           mci::ParamBlock& params) override;

private:
    mci::ErrorCode dispatch(mci::Command command, mci::Flags flags, mci::ParamBlock& params);
    mci::ErrorCode play(mci::Flags flags, mci::PlayParams& params);
    mci::ErrorCode resume(mci::Flags flags, const mci::GenericParams& params);
    mci::ErrorCode seek(mci::Flags flags, const mci::SeekParams& params);
    mci::ErrorCode status(mci::Flags flags, mci::StatusParams& params);
    mci::ErrorCode set(mci::Flags flags, const mci::SetParams& params);

    AudioOutputFactory output_;
    PlaybackSettings settings_;
    mci::DeviceId id_ = 0;
    std::unique_ptr<PlaybackEngine> engine_;
    std::uint32_t timeFormat_ = mci::timeformat::Msf;  // what CD-audio devices start in
};

}  // namespace cdaudio
