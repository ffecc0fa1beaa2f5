#pragma once
// The kinds of device the media-device component can open, and their command-interface
// type names.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class TMPDeviceTypes {
    dtAutoSelect,
    dtAVIVideo,
    dtCDAudio,
    dtDAT,
    dtDigitalVideo,
    dtMMMovie,
    dtOther,
    dtOverlay,
    dtScanner,
    dtSequencer,
    dtVCR,
    dtVideodisc,
    dtWaveAudio,
};

// The type name that an open request carries, e.g. "CDAudio"; empty for dtAutoSelect, which
// leaves the choice of driver to the element's kind.
std::string_view mciDeviceTypeName(TMPDeviceTypes type);

// The value whose stored name is `name` (e.g. "dtCDAudio"), for the layout reader.
std::optional<TMPDeviceTypes> deviceTypeFromName(std::string_view name);

// Every value with its stored name, for a layout reader's table of identifiers.
std::vector<std::pair<std::string, TMPDeviceTypes>> storedDeviceTypeNames();
