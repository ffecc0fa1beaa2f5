#pragma once
// The answers to status, capability and text queries, computed afresh from the engine's state.

#include <cstdint>

#include "platform/mci/MciParams.h"
#include "platform/mci/cdaudio/engine/PlaybackEngine.h"

namespace cdaudio {

mci::ErrorCode answerStatus(const EngineState& state, std::uint32_t timeFormat, mci::Flags flags,
                            mci::StatusParams& params);

mci::ErrorCode answerDevCaps(mci::Flags flags, mci::GetDevCapsParams& params);

// The disc's own text: its title or performer, or a track's with flag::Track. A disc that says
// nothing answers empty text; a track the disc does not have is out of range. The disc ID
// (disc only) is computed from the table of contents, the same way for drives and images.
mci::ErrorCode answerInfo(const EngineState& state, mci::Flags flags, mci::InfoParams& params);

}  // namespace cdaudio
