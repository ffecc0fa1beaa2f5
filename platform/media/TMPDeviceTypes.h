#pragma once
// The kinds of device the media-device component can open, and their command-interface
// type names.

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

// Every value with its stored name, for a layout reader's table of identifiers.
std::vector<std::pair<std::string, TMPDeviceTypes>> storedDeviceTypeNames();
