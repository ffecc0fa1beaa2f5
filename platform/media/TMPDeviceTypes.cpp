#include "platform/media/TMPDeviceTypes.h"

#include <algorithm>
#include <array>

namespace {

struct Names {
    TMPDeviceTypes type;
    std::string_view stored;  // the value's name in a stored layout
    std::string_view mci;     // the command interface's type name
};

constexpr std::array kNames{
    Names{TMPDeviceTypes::dtAutoSelect, "dtAutoSelect", ""},
    Names{TMPDeviceTypes::dtAVIVideo, "dtAVIVideo", "AVIVideo"},
    Names{TMPDeviceTypes::dtCDAudio, "dtCDAudio", "CDAudio"},
    Names{TMPDeviceTypes::dtDAT, "dtDAT", "DAT"},
    Names{TMPDeviceTypes::dtDigitalVideo, "dtDigitalVideo", "DigitalVideo"},
    Names{TMPDeviceTypes::dtMMMovie, "dtMMMovie", "MMMovie"},
    Names{TMPDeviceTypes::dtOther, "dtOther", "Other"},
    Names{TMPDeviceTypes::dtOverlay, "dtOverlay", "Overlay"},
    Names{TMPDeviceTypes::dtScanner, "dtScanner", "Scanner"},
    Names{TMPDeviceTypes::dtSequencer, "dtSequencer", "Sequencer"},
    Names{TMPDeviceTypes::dtVCR, "dtVCR", "VCR"},
    Names{TMPDeviceTypes::dtVideodisc, "dtVideodisc", "Videodisc"},
    Names{TMPDeviceTypes::dtWaveAudio, "dtWaveAudio", "WaveAudio"},
};

}  // namespace

std::string_view mciDeviceTypeName(TMPDeviceTypes type) {
    auto it = std::find_if(kNames.begin(), kNames.end(),
                           [type](const Names& n) { return n.type == type; });
    return it == kNames.end() ? std::string_view{} : it->mci;
}

std::vector<std::pair<std::string, TMPDeviceTypes>> storedDeviceTypeNames() {
    std::vector<std::pair<std::string, TMPDeviceTypes>> names;
    for (const Names& n : kNames) names.emplace_back(n.stored, n.type);
    return names;
}
