#pragma once
// The device object that the command interface creates for each accepted open request of a
// RecordingMci's type; it hands every command to that script with its own identifier.

#include "platform/mci/MciDevice.h"

namespace fakemci {

class RecordingMci;

class RecordingMciDevice : public mci::Device {
public:
    explicit RecordingMciDevice(RecordingMci& script) : script_(script) {}

    mci::ErrorCode open(mci::DeviceId id, mci::Flags flags, mci::OpenParams& params) override;
    mci::ErrorCode command(mci::Command command, mci::Flags flags,
                           mci::ParamBlock& params) override;

private:
    RecordingMci& script_;
    mci::DeviceId id_ = 0;
};

}  // namespace fakemci
