#pragma once
// Raised by the media-device component when no device is open or the open request fails.

#include "platform/ui/base/Exceptions.h"

class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EMCIDeviceError"; }
};
