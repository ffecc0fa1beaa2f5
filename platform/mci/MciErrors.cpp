#include "platform/mci/MciErrors.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace mci {
namespace {

struct Entry {
    ErrorCode code;
    const char* text;
};

constexpr std::array kTable{
    Entry{error::InvalidDeviceId, "The device identifier is not that of an open device"},
    Entry{error::UnrecognizedCommand, "The device does not know this command"},
    Entry{error::UnsupportedFunction, "The device cannot do this"},
    Entry{error::MissingParameter, "The command lacks a parameter it needs"},
    Entry{error::BadParameter, "The command has a parameter the device cannot use"},
    Entry{error::UnknownDeviceType, "No driver for this kind of device is installed"},
    Entry{error::DeviceNotReady, "The device is not ready"},
    Entry{error::HardwareError, "The drive reported a hardware error"},
    Entry{error::OutOfRange, "The position lies outside the disc"},
    Entry{error::BadTimeFormat, "The device does not know this time format"},
    Entry{error::NoDrive, "No CD drive was found"},
    Entry{error::NoDisc, "The drive has no disc"},
    Entry{error::NoAudioTracks, "The disc has no audio tracks"},
    Entry{error::ElementNotFound, "The drive or disc image was not found"},
    Entry{error::BadImage, "The disc image is damaged or of an unknown kind"},
    Entry{error::ReadFailed, "The disc could not be read"},
    Entry{error::SoundOutputFailed, "The sound output could not be opened"},
    Entry{error::SoundOutputLost, "The sound output was lost"},
    Entry{error::OutOfMemory, "There is not enough memory for this command"},
    Entry{error::DeviceBusy, "The device is in use by another program"},
};

std::mutex detailMutex;
std::map<ErrorCode, std::string>& details() {
    static std::map<ErrorCode, std::string> table;
    return table;
}

}  // namespace

const char* errorText(ErrorCode code) {
    auto it = std::find_if(kTable.begin(), kTable.end(),
                           [code](const Entry& e) { return e.code == code; });
    return it == kTable.end() ? nullptr : it->text;
}

void setErrorDetail(ErrorCode code, std::string detail) {
    std::lock_guard lock(detailMutex);
    if (detail.empty())
        details().erase(code);
    else
        details()[code] = std::move(detail);
}

bool getErrorString(ErrorCode code, char* buffer, std::size_t length) {
    if (buffer == nullptr || length == 0) return false;
    buffer[0] = '\0';
    const char* text = errorText(code);
    if (text == nullptr) return false;
    std::string full = text;
    {
        std::lock_guard lock(detailMutex);
        auto it = details().find(code);
        if (it != details().end()) full += ": " + it->second;
    }
    const std::size_t n = std::min(full.size(), length - 1);
    std::memcpy(buffer, full.data(), n);
    buffer[n] = '\0';
    return true;
}

}  // namespace mci
