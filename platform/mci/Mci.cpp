#include "platform/mci/Mci.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "platform/mci/MciTraffic.h"

namespace mci {
namespace {

// Device type names are ASCII, so case is folded for A-Z only, whatever the locale says.
char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct CaseInsensitiveLess {
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return foldAscii(x) < foldAscii(y); });
    }
};

// Commands are sent on the GUI thread only (MciDevice.h), so the registry needs no lock.
struct Registry {
    std::map<std::string, DeviceFactory, CaseInsensitiveLess> factories;
    std::map<DeviceId, std::unique_ptr<Device>> open;
    DeviceId nextId = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

ErrorCode openDevice(Flags flags, ParamBlock& params) {
    auto* open = std::get_if<OpenParams>(&params);
    if (open == nullptr || (flags & flag::OpenType) == 0) return error::MissingParameter;
    Registry& r = registry();
    auto it = r.factories.find(open->deviceType);
    if (it == r.factories.end()) return error::UnknownDeviceType;
    const DeviceId id = r.nextId++;
    std::unique_ptr<Device> device = it->second();
    if (!device) return error::OutOfMemory;
    if (ErrorCode answer = device->open(id, flags, *open); answer != error::None) return answer;
    open->deviceId = id;
    r.open.emplace(id, std::move(device));
    return error::None;
}

}  // namespace

void registerDeviceType(const std::string& typeName, DeviceFactory factory) {
    registry().factories[typeName] = std::move(factory);
}

void unregisterDeviceType(const std::string& typeName) {
    registry().factories.erase(typeName);
}

ErrorCode sendCommand(DeviceId device, Command command, Flags flags, ParamBlock& params) {
    if (command == Command::Open) {
        const ErrorCode answer = openDevice(flags, params);
        reportCommand(device, command, flags, params, answer);
        return answer;
    }
    auto& open = registry().open;
    auto it = open.find(device);
    if (it == open.end()) return error::InvalidDeviceId;
    const ErrorCode answer = it->second->command(command, flags, params);
    if (command == Command::Close && answer == error::None) open.erase(device);
    reportCommand(device, command, flags, params, answer);
    return answer;
}

void closeAllDevices() {
    // Taken out of the registry first, so that a driver's destructor sees a consistent one.
    std::map<DeviceId, std::unique_ptr<Device>> closing;
    closing.swap(registry().open);
}

}  // namespace mci
