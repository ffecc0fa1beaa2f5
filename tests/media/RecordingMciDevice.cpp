/*
 * Forwards the open request and each later command to the script it was built with, adding the
 * identifier that open stores to every command.
 */
#include "tests/media/RecordingMciDevice.h"

#include "tests/media/RecordingMci.h"

namespace fakemci {

mci::ErrorCode RecordingMciDevice::open(mci::DeviceId id, mci::Flags flags,
                                        mci::OpenParams& params) {
    id_ = id;
    return script_.open(flags, params);
}

mci::ErrorCode RecordingMciDevice::command(mci::Command command, mci::Flags flags,
                                           mci::ParamBlock& params) {
    return script_.command(id_, command, flags, params);
}

}  // namespace fakemci
