#pragma once
// A listener to the command interface's traffic: every command sent to an open device with the
// answer it got, and every completion notice as it is delivered. It lets a part of the program
// follow what the device said to someone else without asking the device again.
//
// Everything arrives on the GUI thread, after the device answered (or the receiver was told).
// One listener at a time; setting another replaces it, and nullptr removes it.

#include "platform/mci/MciParams.h"
#include "platform/mci/MciTypes.h"

namespace mci {

class TrafficListener {
public:
    virtual ~TrafficListener() = default;
    // `params` holds the device's answers (status values, the new device's id on Open).
    virtual void commandAnswered(DeviceId device, Command command, Flags flags,
                                 const ParamBlock& params, ErrorCode answer) = 0;
    virtual void noticeDelivered(DeviceId device, NotifyCode code, ErrorCode cause) = 0;
};

void setTrafficListener(TrafficListener* listener);

// Called by the interface itself.
void reportCommand(DeviceId device, Command command, Flags flags, const ParamBlock& params,
                   ErrorCode answer);
void reportNotice(DeviceId device, NotifyCode code, ErrorCode cause);

}  // namespace mci
