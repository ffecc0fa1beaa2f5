#include "platform/mci/cdaudio/device/DeviceAnswers.h"

#include <cmath>

#include "platform/mci/MciErrors.h"
#include "platform/mci/MciPosition.h"
#include "platform/mci/cdaudio/device/DiscTime.h"
#include "platform/mci/cdaudio/disc/DiscId.h"

namespace cdaudio {
namespace {

// The device type a CD-audio device reports among its capabilities.
constexpr std::uint32_t kDeviceTypeCdAudio = 516;

std::uint32_t modeValue(DiscMode mode) {
    switch (mode) {
        case DiscMode::NotReady:
            return mci::mode::NotReady;
        case DiscMode::Open:
            return mci::mode::Open;
        case DiscMode::Playing:
            return mci::mode::Play;
        case DiscMode::Paused:
            return mci::mode::Pause;
        case DiscMode::Stopped:
            break;
    }
    return mci::mode::Stop;
}

bool hasDisc(const EngineState& s) {
    return s.mode != DiscMode::NotReady && s.mode != DiscMode::Open;
}

// A track's length is its own; its position is where playing it starts, so a data track
// answers the start of the audio next to it and stepping from track to track never lands on
// data.
mci::ErrorCode trackAnswer(const DiscToc& toc, std::uint32_t format, mci::StatusParams& params) {
    const int number = static_cast<int>(params.track);
    const TrackInfo* track =
        params.item == mci::StatusItem::Length ? toc.track(number) : toc.audioTrackFor(number);
    if (track == nullptr) return mci::error::OutOfRange;
    const std::int64_t start = track->startLsn * kFramesPerSector;
    if (params.item == mci::StatusItem::Length)
        params.returnValue = formatDuration(track->endLsn * kFramesPerSector - start, format);
    else if (format == mci::timeformat::Tmsf)
        params.returnValue = mci::packTmsf({static_cast<std::uint8_t>(track->number), 0, 0, 0});
    else
        params.returnValue = formatPosition(toc, start, format);
    return mci::error::None;
}

// Items that need a disc in the drive.
mci::ErrorCode discAnswer(const EngineState& s, std::uint32_t format, mci::Flags flags,
                          mci::StatusParams& params) {
    if (!hasDisc(s)) return mci::error::DeviceNotReady;
    const DiscToc& toc = *s.toc;
    const bool perTrack = (flags & mci::flag::Track) != 0;
    switch (params.item) {
        case mci::StatusItem::Length:
        case mci::StatusItem::Position:
            if (perTrack) return trackAnswer(toc, format, params);
            // The disc's length is where its end lies, so a position that reached the end
            // equals the length in every time format.
            params.returnValue = formatPosition(
                toc, params.item == mci::StatusItem::Length ? toc.endFrame() : s.position, format);
            return mci::error::None;
        case mci::StatusItem::NumberOfTracks:
            // The number of the last track that plays: a data track after the audio (a
            // CD-Extra's second session) is not one a player steps to.
            params.returnValue = static_cast<std::uint32_t>(toc.lastAudio()->number);
            return mci::error::None;
        case mci::StatusItem::CurrentTrack:
            params.returnValue = static_cast<std::uint32_t>(toc.audioTrackAt(s.position)->number);
            return mci::error::None;
        default:
            return mci::error::BadParameter;
    }
}

// Each of the disc's IDs with its table, one a line, in the order to look them up.
std::string discLookupText(const DiscToc& toc) {
    std::string text;
    for (const IdTable& table : idTablesOf(toc))
        text += discIdOf(table) + ' ' + tocParameterOf(table) + '\n';
    return text;
}

}  // namespace

mci::ErrorCode answerStatus(const EngineState& s, std::uint32_t format, mci::Flags flags,
                            mci::StatusParams& params) {
    params.returnValue = 0;
    if ((flags & mci::flag::StatusItem) == 0) return mci::error::MissingParameter;
    switch (params.item) {
        case mci::StatusItem::Mode:
            params.returnValue = modeValue(s.mode);
            return mci::error::None;
        case mci::StatusItem::MediaPresent:
        case mci::StatusItem::Ready:
            params.returnValue = hasDisc(s) ? 1 : 0;
            return mci::error::None;
        case mci::StatusItem::TimeFormat:
            params.returnValue = format;
            return mci::error::None;
        case mci::StatusItem::DiscSerial:
            params.returnValue = s.discSerial;
            return mci::error::None;
        case mci::StatusItem::Volume:
            params.returnValue =
                static_cast<std::uint32_t>(std::lround(s.volume * mci::kFullVolume));
            return mci::error::None;
        default:
            return discAnswer(s, format, flags, params);
    }
}

mci::ErrorCode answerDevCaps(mci::Flags flags, mci::GetDevCapsParams& params) {
    params.returnValue = 0;
    if ((flags & mci::flag::GetDevCapsItem) == 0) return mci::error::MissingParameter;
    switch (params.item) {
        case mci::DevCapsItem::HasAudio:
        case mci::DevCapsItem::CanEject:
        case mci::DevCapsItem::CanPlay:
            params.returnValue = 1;
            return mci::error::None;
        case mci::DevCapsItem::DeviceType:
            params.returnValue = kDeviceTypeCdAudio;
            return mci::error::None;
        case mci::DevCapsItem::CanRecord:
        case mci::DevCapsItem::HasVideo:
        case mci::DevCapsItem::UsesFiles:
        case mci::DevCapsItem::CompoundDevice:
        case mci::DevCapsItem::CanSave:
            return mci::error::None;
    }
    return mci::error::BadParameter;
}

mci::ErrorCode answerInfo(const EngineState& s, mci::Flags flags, mci::InfoParams& params) {
    params.returnText.clear();
    if ((flags & mci::flag::InfoItem) == 0) return mci::error::MissingParameter;
    const bool perTrack = (flags & mci::flag::Track) != 0;
    if (params.item == mci::InfoItem::DiscId || params.item == mci::InfoItem::DiscLookup) {
        if (perTrack) return mci::error::BadParameter;
        if (!hasDisc(s)) return mci::error::DeviceNotReady;
        params.returnText =
            params.item == mci::InfoItem::DiscId ? discIdOf(*s.toc) : discLookupText(*s.toc);
        return mci::error::None;
    }
    if (params.item != mci::InfoItem::Title && params.item != mci::InfoItem::Performer)
        return mci::error::BadParameter;
    if (!hasDisc(s)) return mci::error::DeviceNotReady;
    const DiscText& text = s.toc->text;
    const TextFields* fields = &text.disc;
    if (perTrack) {
        const int number = static_cast<int>(params.track);
        if (s.toc->track(number) == nullptr) return mci::error::OutOfRange;
        fields = &text.track(number);
    }
    params.returnText = params.item == mci::InfoItem::Title ? fields->title : fields->performer;
    return mci::error::None;
}

}  // namespace cdaudio
