#include "platform/desktop/PanelToDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/mci/Mci.h"
#include "platform/mci/MciPosition.h"

namespace desktop {
namespace {

// Without Wait: a play would otherwise not return before the disc ends.
bool send(mci::DeviceId device, mci::Command command, mci::Flags flags, mci::ParamBlock block) {
    return mci::sendCommand(device, command, flags, block) == mci::error::None;
}

}  // namespace

double readVolume(mci::DeviceId device) {
    mci::ParamBlock block = mci::StatusParams{{}, 0, mci::StatusItem::Volume, 0};
    if (mci::sendCommand(device, mci::Command::Status, mci::flag::Wait | mci::flag::StatusItem,
                         block) != mci::error::None)
        return 1.0;
    return std::get<mci::StatusParams>(block).returnValue / double(mci::kFullVolume);
}

bool writeVolume(mci::DeviceId device, double volume) {
    // NaN is no loudness at all: the one there stays, rather than the sound muted.
    if (std::isnan(volume)) return false;
    mci::SetParams set;
    set.volume =
        static_cast<std::uint32_t>(std::lround(std::clamp(volume, 0.0, 1.0) * mci::kFullVolume));
    return send(device, mci::Command::Set, mci::flag::SetVolume, set);
}

bool seekInTrack(mci::DeviceId device, int track, std::int64_t us, bool playOn) {
    // The place in the track/minute/second/frame format the player sets.
    const std::uint32_t to =
        mci::microsecondsToTmsf(static_cast<std::uint8_t>(track), std::max<std::int64_t>(us, 0));
    if (playOn) {
        mci::PlayParams play;
        play.from = to;
        return send(device, mci::Command::Play, mci::flag::From, play);
    }
    mci::SeekParams seek;
    seek.to = to;
    return send(device, mci::Command::Seek, mci::flag::To, seek);
}

}  // namespace desktop
