#pragma once
// Turns an open request's element into a disc source: nothing means the default drive; a
// device node a named drive; a file a disc image, chosen by its kind.

#include <optional>
#include <string>

#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio {

OpenedSource openDiscSource(const std::optional<std::string>& element);

}  // namespace cdaudio
