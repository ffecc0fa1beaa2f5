#pragma once
// The answers to status and capability queries, computed afresh from the engine's state.

#include <cstdint>

#include "platform/mci/MciParams.h"
#include "platform/mci/cdaudio/PlaybackEngine.h"

namespace cdaudio {

mci::ErrorCode answerStatus(const EngineState& state, std::uint32_t timeFormat, mci::Flags flags,
                            mci::StatusParams& params);

mci::ErrorCode answerDevCaps(mci::Flags flags, mci::GetDevCapsParams& params);

}  // namespace cdaudio
