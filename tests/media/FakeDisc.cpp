/*
 * Answers device commands from a few plain fields, so that a fake device behaves like a drive with
 * a disc in it. The command selects a branch, the branch checks that the variant holds the block
 * it needs, and then either state is copied into the block or the state is changed. Transport
 * commands write the mode and position that later Status queries read. No time passes in the
 * model: a playing disc keeps its position until a command moves it. A wrong block is refused
 * before any state changes.
 */
#include "tests/media/FakeDisc.h"

#include "platform/mci/MciErrors.h"

namespace fakemci {

FakeDisc FakeDisc::withTracks(std::uint8_t tracks, std::uint32_t length) {
    FakeDisc disc;
    for (std::uint8_t t = 1; t <= tracks; ++t) disc.trackStarts.push_back(mci::packTmsf({t}));
    disc.length = length;
    // Comes after the loop because start() reads the track list; for a disc of no tracks it falls
    // back to track 1.
    disc.position = disc.start();
    return disc;
}

std::uint32_t FakeDisc::start() const {
    return trackStarts.empty() ? mci::packTmsf({1}) : trackStarts.front();
}

// Commands with a block of their own are handled first and return. What is left must carry
// GenericParams, and a command without a line of its own, such as Close, is accepted and changes
// nothing.
mci::ErrorCode FakeDisc::answer(mci::Command command, mci::Flags flags, mci::ParamBlock& params) {
    using mci::Command;
    if (command == Command::Status) {
        auto* status = std::get_if<mci::StatusParams>(&params);
        return status ? answerStatus(flags, *status) : mci::error::MissingParameter;
    }
    if (command == Command::GetDevCaps) {
        auto* caps = std::get_if<mci::GetDevCapsParams>(&params);
        if (!caps || !(flags & mci::flag::GetDevCapsItem)) return mci::error::MissingParameter;
        auto it = capabilities.find(caps->item);
        // An item not in the map is answered with 0 and success, not with an error. By default
        // that covers CanRecord and HasVideo.
        caps->returnValue = it == capabilities.end() ? 0 : it->second;
        return 0;
    }
    if (command == Command::Where) return mci::error::UnrecognizedCommand;  // no video
    if (command == Command::Set) {
        auto* set = std::get_if<mci::SetParams>(&params);
        if (!set) return mci::error::MissingParameter;
        // A Set without this flag is accepted and leaves the format as it was.
        if (flags & mci::flag::SetTimeFormat) timeFormat = set->timeFormat;
        return 0;
    }
    if (command == Command::Play) {
        auto* request = std::get_if<mci::PlayParams>(&params);
        return request ? play(flags, *request) : mci::error::MissingParameter;
    }
    if (command == Command::Seek) {
        auto* request = std::get_if<mci::SeekParams>(&params);
        return request ? seek(flags, *request) : mci::error::MissingParameter;
    }
    if (!std::holds_alternative<mci::GenericParams>(params)) return mci::error::MissingParameter;
    if (command == Command::Pause) mode = mci::mode::Pause;
    // Position is left alone, so playing goes on from where the disc stands.
    if (command == Command::Resume) mode = mci::mode::Play;
    if (command == Command::Stop) mode = mci::mode::Stop;
    return 0;
}

mci::ErrorCode FakeDisc::answerStatus(mci::Flags flags, mci::StatusParams& params) const {
    if (!(flags & mci::flag::StatusItem)) return mci::error::MissingParameter;
    std::uint32_t& value = params.returnValue;
    switch (params.item) {
        case mci::StatusItem::Position:
            // With three tracks, 1 to 3 are answered and 0 or 4 is OutOfRange, which leaves the
            // returned value untouched.
            if (!(flags & mci::flag::Track)) {
                value = position;
            } else if (params.track >= 1 && params.track <= trackStarts.size()) {
                value = trackStarts[params.track - 1];
            } else {
                return mci::error::OutOfRange;
            }
            return 0;
        case mci::StatusItem::Length:
            value = length;
            return 0;
        case mci::StatusItem::NumberOfTracks:
            value = static_cast<std::uint32_t>(trackStarts.size());
            return 0;
        case mci::StatusItem::Mode:
            value = mode;
            return 0;
        case mci::StatusItem::TimeFormat:
            value = timeFormat;
            return 0;
        case mci::StatusItem::CurrentTrack:
            // The track is taken from the packed position, so it follows each seek or play without
            // a field of its own.
            value = mci::tmsfTrack(position);
            return 0;
        case mci::StatusItem::MediaPresent:
        case mci::StatusItem::Ready:
            value = 1;
            return 0;
        case mci::StatusItem::DiscSerial:
            value = 0;
            return 0;
        case mci::StatusItem::Volume:
            value = mci::kFullVolume;
            return 0;
    }
    // The switch has no default label; an item without a case ends up here.
    return mci::error::BadParameter;
}

mci::ErrorCode FakeDisc::play(mci::Flags flags, const mci::PlayParams& params) {
    // Without From the disc plays on from its present position.
    if (flags & mci::flag::From) position = params.from;
    mode = mci::mode::Play;
    return 0;
}

// A seek leaves the disc stopped at the new place, as a drive does.
mci::ErrorCode FakeDisc::seek(mci::Flags flags, const mci::SeekParams& params) {
    // If several flags are set, start wins over end and end over To. With none of them the seek is
    // refused before the mode changes, so a playing disc goes on playing.
    if (flags & mci::flag::SeekToStart) {
        position = start();
    } else if (flags & mci::flag::SeekToEnd) {
        position = length;
    } else if (flags & mci::flag::To) {
        position = params.to;
    } else {
        return mci::error::MissingParameter;
    }
    mode = mci::mode::Stop;
    return 0;
}

}  // namespace fakemci
