#pragma once
// A scripted, recording stand-in for a device driver. While it exists, every open request for
// its type name creates a fake device that records each command it receives (device id,
// flags, a copy of the parameter block as sent) and answers from `disc`, a small model of a CD.
// Per-command and per-status-item switches make the device reject a command with a chosen
// code. Accepted commands sent with flag::Notify post a Successful notice to their callback.
//
//   fakemci::RecordingMci mci;               // registers "CDAudio"
//   mci.disc = fakemci::FakeDisc::withTracks(5, length);
//   mci.reject(mci::Command::Play);
//   ... drive the component ...
//   EXPECT_THAT(mci.log(), ElementsAre("Status Wait|StatusItem Position", ...));
//
// Commands sent to device 0 other than Open never reach a device, so they are not recorded;
// the interface answers them with error::InvalidDeviceId. Creating and destroying a
// RecordingMci closes every open device of the interface, so tests start and end clean.

#include <map>
#include <string>
#include <vector>

#include "platform/mci/MciErrors.h"
#include "tests/media/FakeDisc.h"
#include "tests/media/RecordedCommand.h"

namespace fakemci {

class RecordingMci {
public:
    explicit RecordingMci(std::string typeName = "CDAudio");
    ~RecordingMci();
    RecordingMci(const RecordingMci&) = delete;
    RecordingMci& operator=(const RecordingMci&) = delete;

    FakeDisc disc;
    bool postNotices = true;

    // Every later `command` (Open included) answers `code` and changes nothing; a rejected
    // status or capability query leaves junk in the block's return value.
    void reject(mci::Command command, mci::ErrorCode code = mci::error::HardwareError);
    void rejectStatus(mci::StatusItem item, mci::ErrorCode code = mci::error::HardwareError);
    void accept(mci::Command command);

    const std::vector<RecordedCommand>& commands() const { return commands_; }
    std::vector<std::string> log() const;  // describe() of each recorded command
    void clearLog() { commands_.clear(); }

    // Called by the fake devices.
    mci::ErrorCode open(mci::Flags flags, const mci::OpenParams& params);
    mci::ErrorCode command(mci::DeviceId device, mci::Command command, mci::Flags flags,
                           mci::ParamBlock& params);

    // What a rejected query leaves in its return value, so a reader that ignores the answer
    // code shows.
    static constexpr std::uint32_t kJunk = 0xDEADBEEF;

private:
    mci::ErrorCode rejection(mci::Command command, mci::ParamBlock& params) const;

    std::string typeName_;
    std::vector<RecordedCommand> commands_;
    std::map<mci::Command, mci::ErrorCode> rejected_;
    std::map<mci::StatusItem, mci::ErrorCode> rejectedStatus_;
};

}  // namespace fakemci
