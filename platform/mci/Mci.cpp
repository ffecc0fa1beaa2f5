#include "platform/mci/Mci.h"

#include <QString>
#include <map>
#include <mutex>
#include <utility>

#include "platform/mci/MciTraffic.h"

namespace mci {
namespace {

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) <
               0;
    }
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, DeviceFactory, CaseInsensitiveLess> factories;
    std::map<DeviceId, std::shared_ptr<Device>> open;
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
    DeviceFactory factory;
    DeviceId id = 0;
    {
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(open->deviceType);
        if (it == r.factories.end()) return error::UnknownDeviceType;
        factory = it->second;
        id = r.nextId++;
    }
    std::shared_ptr<Device> device = factory();
    if (!device) return error::OutOfMemory;
    if (ErrorCode answer = device->open(id, flags, *open); answer != error::None) return answer;
    open->deviceId = id;
    std::lock_guard lock(r.mutex);
    r.open.emplace(id, std::move(device));
    return error::None;
}

std::shared_ptr<Device> findDevice(DeviceId id) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.open.find(id);
    return it == r.open.end() ? nullptr : it->second;
}

}  // namespace

void registerDeviceType(const std::string& typeName, DeviceFactory factory) {
    std::lock_guard lock(registry().mutex);
    registry().factories[typeName] = std::move(factory);
}

void unregisterDeviceType(const std::string& typeName) {
    std::lock_guard lock(registry().mutex);
    registry().factories.erase(typeName);
}

ErrorCode sendCommand(DeviceId device, Command command, Flags flags, ParamBlock& params) {
    if (command == Command::Open) {
        const ErrorCode answer = openDevice(flags, params);
        reportCommand(device, command, flags, params, answer);
        return answer;
    }
    std::shared_ptr<Device> target = findDevice(device);
    if (!target) return error::InvalidDeviceId;
    const ErrorCode answer = target->command(command, flags, params);
    if (command == Command::Close && answer == error::None) {
        std::lock_guard lock(registry().mutex);
        registry().open.erase(device);
    }
    reportCommand(device, command, flags, params, answer);
    return answer;
}

void closeAllDevices() {
    std::map<DeviceId, std::shared_ptr<Device>> closing;
    {
        std::lock_guard lock(registry().mutex);
        closing.swap(registry().open);
    }
    // Destroyed here, outside the lock, so a driver's destructor may take its time.
}

}  // namespace mci
