/*
 * Converts between the driver's frames and the packed 32-bit values of the three time formats. An
 * incoming position is decoded by absoluteFrame and then held against the disc's audio by
 * parsePosition; outgoing values come from formatPosition or, for lengths, formatDuration.
 * Milliseconds and MSF positions carry the two-second lead-in, while TMSF counts within a track
 * and lengths have no offset. A position format that is neither milliseconds nor MSF is handled as
 * TMSF, so isKnownTimeFormat has to be asked beforehand.
 */
#include "platform/mci/cdaudio/device/DiscTime.h"

#include <algorithm>

#include "platform/mci/MciPosition.h"
#include "platform/mci/MciTypes.h"

namespace cdaudio {
namespace {

// Here a "frame" is one stereo sample, 1/44100 s, as everywhere in the driver. The F of the
// command interface's MSF counts sectors, 1/75 s, which it calls frames.
constexpr std::int64_t kSectorsPerSecond = mci::kFramesPerSecond;
constexpr std::int64_t kSectorsPerMinute = 60 * kSectorsPerSecond;
// The two seconds of lead-in before LSN 0 in absolute addresses.
constexpr std::int64_t kLeadInSectors = 2 * kSectorsPerSecond;

// A negative count becomes 00:00:00, and minutes stop at 255 because the field is one byte. For
// example, 4650 sectors give 1 minute, 62 % 60 = 2 seconds and 0 sectors.
std::uint32_t packSectorsAsMsf(std::int64_t sectors) {
    sectors = std::max<std::int64_t>(sectors, 0);
    return mci::packMsf(
        static_cast<std::uint8_t>(std::min<std::int64_t>(sectors / kSectorsPerMinute, 255)),
        static_cast<std::uint8_t>(sectors / kSectorsPerSecond % 60),
        static_cast<std::uint8_t>(sectors % kSectorsPerSecond));
}

std::optional<std::int64_t> msfToSectors(std::uint32_t minutes, std::uint32_t seconds,
                                         std::uint32_t sectors) {
    if (!mci::msfFieldsInRange(seconds, sectors)) return std::nullopt;
    return mci::msfToFrames(minutes, seconds, sectors);
}

std::optional<std::int64_t> absoluteFrame(const DiscToc& toc, std::uint32_t value,
                                          std::uint32_t format) {
    // Widened to 64 bits before multiplying, as value * 44100 overflows 32 bits after about 97
    // seconds.
    if (format == mci::timeformat::Milliseconds)
        return std::int64_t{value} * kSampleRate / 1000 - kLeadInSectors * kFramesPerSector;
    if (format == mci::timeformat::Msf) {
        auto sectors = msfToSectors(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
        if (!sectors) return std::nullopt;
        return (*sectors - kLeadInSectors) * kFramesPerSector;
    }
    // The offset is not held against the track's length, so it may reach into later tracks.
    const mci::Tmsf p = mci::unpackTmsf(value);
    const TrackInfo* track = toc.track(p.track);
    auto sectors = msfToSectors(p.minutes, p.seconds, p.frames);
    if (track == nullptr || !sectors) return std::nullopt;
    return (track->startLsn + *sectors) * kFramesPerSector;
}

}  // namespace

bool isKnownTimeFormat(std::uint32_t format) {
    return format == mci::timeformat::Milliseconds || format == mci::timeformat::Msf ||
           format == mci::timeformat::Tmsf;
}

std::uint32_t formatPosition(const DiscToc& toc, std::int64_t frame, std::uint32_t format) {
    if (format == mci::timeformat::Milliseconds)
        return static_cast<std::uint32_t>((frame + kLeadInSectors * kFramesPerSector) * 1000 /
                                          kSampleRate);
    if (format == mci::timeformat::Msf)
        return packSectorsAsMsf(frame / kFramesPerSector + kLeadInSectors);
    const TrackInfo* track = toc.audioTrackAt(frame);
    if (track == nullptr) return 0;
    // Negative before the first audio track's INDEX 01, which packSectorsAsMsf turns into zero.
    const std::uint32_t msf = packSectorsAsMsf(frame / kFramesPerSector - track->startLsn);
    return static_cast<std::uint32_t>(track->number) | msf << 8;
}

std::optional<std::int64_t> parsePosition(const DiscToc& toc, std::uint32_t value,
                                          std::uint32_t format) {
    auto frame = absoluteFrame(toc, value, format);
    // The end frame itself is accepted, so a command can name the end of the audio.
    if (!frame || *frame < 0 || *frame > toc.endFrame()) return std::nullopt;
    return std::max(*frame, toc.startFrame());
}

std::uint32_t formatDuration(std::int64_t frames, std::uint32_t format) {
    if (format == mci::timeformat::Milliseconds)
        return static_cast<std::uint32_t>(frames * 1000 / kSampleRate);
    return packSectorsAsMsf(frames / kFramesPerSector);
}

}  // namespace cdaudio
