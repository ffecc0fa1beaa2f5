#pragma once
// Conversion of disc positions (frames of 1/44100 s from LSN 0) to and from the command
// interface's time formats: milliseconds and MSF count from the start of the disc's address
// space (LSN 0 is 00:02:00, as on the disc itself); TMSF counts from INDEX 01 of a track.

#include <cstdint>
#include <optional>

#include "platform/mci/cdaudio/disc/DiscToc.h"

namespace cdaudio {

bool isKnownTimeFormat(std::uint32_t format);

std::uint32_t formatPosition(const DiscToc& toc, std::int64_t frame, std::uint32_t format);

// A position given by a command, or nothing when it lies outside the disc's audio (positions in
// the first track's pregap move to its INDEX 01).
std::optional<std::int64_t> parsePosition(const DiscToc& toc, std::uint32_t value,
                                          std::uint32_t format);

// A length: milliseconds, or minutes/seconds/frames packed as MSF (also in TMSF, where a length
// has no track).
std::uint32_t formatDuration(std::int64_t frames, std::uint32_t format);

}  // namespace cdaudio
