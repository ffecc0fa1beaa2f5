#pragma once
// The single entry of the media-control command interface.

#include <string>

#include "platform/mci/MciDevice.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/MciParams.h"
#include "platform/mci/MciTypes.h"

namespace mci {

// Registers (or replaces) the driver for a device type; type names compare case-insensitively.
void registerDeviceType(const std::string& typeName, DeviceFactory factory);
void unregisterDeviceType(const std::string& typeName);

// Sends a command. Open goes to device 0 with OpenParams naming the type; every other command
// goes to the identifier that Open returned. Closes and destroys the device on an accepted Close.
// A block of the wrong kind for the command answers error::MissingParameter.
ErrorCode sendCommand(DeviceId device, Command command, Flags flags, ParamBlock& params);

// Closes every open device without asking it (used at process end and between tests).
void closeAllDevices();

}  // namespace mci
