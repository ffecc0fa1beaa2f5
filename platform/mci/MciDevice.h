#pragma once
// The contract between the command interface and a device driver.
//
// - The interface creates a driver object for each accepted open request of its type and calls
//   open() once. A nonzero answer discards the object.
// - Commands are sent on one thread only, the GUI thread: open(), command() and the destructor
//   all run there, one at a time, so a driver needs no lock for state that only they touch.
//   command() must return within milliseconds: a driver never waits on the sound system or on
//   a slow read there; such work runs on the driver's own threads.
// - Commands with flag::Notify post their completion notice with mci::postNotice, from any
//   thread; a notice still pending when a later command takes over is posted as Superseded or
//   Aborted.
// - After a Close that answers 0 the interface destroys the object; the destructor must stop
//   every thread of the driver.
// Every thread and lock of the interface and the CD-audio driver: platform/mci/Threads.h.

#include <functional>
#include <memory>

#include "platform/mci/MciParams.h"
#include "platform/mci/MciTypes.h"

namespace mci {

class Device {
public:
    virtual ~Device() = default;
    virtual ErrorCode open(DeviceId id, Flags flags, OpenParams& params) = 0;
    virtual ErrorCode command(Command command, Flags flags, ParamBlock& params) = 0;
};

using DeviceFactory = std::function<std::unique_ptr<Device>()>;

}  // namespace mci
