#pragma once
// A physical CD drive, read through libcdio-paranoia.

#include <string>

#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio {

// Opens the named drive, or the system's default drive when `device` is empty.
OpenedSource openCdDrive(const std::string& device);

}  // namespace cdaudio
