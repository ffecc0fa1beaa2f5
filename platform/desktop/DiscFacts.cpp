#include "platform/desktop/DiscFacts.h"

#include <optional>

#include "platform/mci/Mci.h"
#include "platform/mci/MciPosition.h"

namespace desktop {
namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

std::optional<std::uint32_t> status(mci::DeviceId device, mci::StatusItem item,
                                    std::optional<std::uint32_t> track = std::nullopt) {
    mci::StatusParams query;
    query.item = item;
    mci::Flags flags = mci::flag::Wait | mci::flag::StatusItem;
    if (track) {
        query.track = *track;
        flags |= mci::flag::Track;
    }
    mci::ParamBlock block = query;
    if (mci::sendCommand(device, mci::Command::Status, flags, block) != mci::error::None)
        return std::nullopt;
    return std::get<mci::StatusParams>(block).returnValue;
}

std::string info(mci::DeviceId device, mci::InfoItem item, std::optional<std::uint32_t> track) {
    mci::InfoParams query;
    query.item = item;
    mci::Flags flags = mci::flag::Wait | mci::flag::InfoItem;
    if (track) {
        query.track = *track;
        flags |= mci::flag::Track;
    }
    mci::ParamBlock block = query;
    if (mci::sendCommand(device, mci::Command::Info, flags, block) != mci::error::None) return {};
    return std::get<mci::InfoParams>(block).returnText;
}

}  // namespace

const TrackFacts* DiscFacts::track(int number) const {
    if (number < 1 || static_cast<std::size_t>(number) > tracks.size()) return nullptr;
    return &tracks[static_cast<std::size_t>(number) - 1];
}

std::int64_t msfToMicroseconds(std::uint32_t msf) {
    const auto minutes = static_cast<std::int64_t>(msf & 0xff);
    const auto seconds = static_cast<std::int64_t>((msf >> 8) & 0xff);
    const auto frames = static_cast<std::int64_t>((msf >> 16) & 0xff);
    return (minutes * 60 + seconds) * kMicrosecondsPerSecond +
           frames * kMicrosecondsPerSecond / mci::kFramesPerSecond;
}

std::optional<std::uint32_t> readMode(mci::DeviceId device) {
    return status(device, mci::StatusItem::Mode);
}

DiscFacts readDiscFacts(mci::DeviceId device) {
    DiscFacts facts;
    const std::optional<std::uint32_t> count = status(device, mci::StatusItem::NumberOfTracks);
    if (!count) return facts;
    facts.title = info(device, mci::InfoItem::Title, std::nullopt);
    facts.performer = info(device, mci::InfoItem::Performer, std::nullopt);
    for (std::uint32_t t = 1; t <= *count; ++t) {
        TrackFacts track;
        if (auto length = status(device, mci::StatusItem::Length, t))
            track.lengthUs = msfToMicroseconds(*length);
        track.title = info(device, mci::InfoItem::Title, t);
        track.performer = info(device, mci::InfoItem::Performer, t);
        facts.tracks.push_back(std::move(track));
    }
    return facts;
}

}  // namespace desktop
