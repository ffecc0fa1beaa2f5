/*
 * Plays the part of an MCI device for tests: it registers a device type, records what reaches it
 * and answers from a script. open and command log the request first and then look for a scripted
 * rejection; command passes whatever is not rejected to the disc.
 */
#include "tests/media/RecordingMci.h"

#include <memory>
#include <utility>

#include "platform/mci/Mci.h"
#include "tests/media/RecordingMciDevice.h"

namespace fakemci {
namespace {

mci::Callback callbackOf(const mci::ParamBlock& params) {
    return std::visit([](const auto& p) { return p.callback; }, params);
}

}  // namespace

RecordingMci::RecordingMci(std::string typeName) : typeName_(std::move(typeName)) {
    mci::closeAllDevices();
    // The factory captures this, so the object must stay at its address while the type is
    // registered.
    mci::registerDeviceType(typeName_,
                            [this] { return std::make_unique<RecordingMciDevice>(*this); });
}

RecordingMci::~RecordingMci() {
    // Done first, so that no new device can be created from this script once the open ones are
    // closed.
    mci::unregisterDeviceType(typeName_);
    // Devices refer to this script; none may outlive it.
    mci::closeAllDevices();
}

void RecordingMci::reject(mci::Command command, mci::ErrorCode code) {
    rejected_[command] = code;
}

void RecordingMci::rejectStatus(mci::StatusItem item, mci::ErrorCode code) {
    // Kept apart from rejected_, so accept does not lift it.
    rejectedStatus_[item] = code;
}

void RecordingMci::accept(mci::Command command) {
    rejected_.erase(command);
}

std::vector<std::string> RecordingMci::log() const {
    std::vector<std::string> lines;
    for (const RecordedCommand& c : commands_) lines.push_back(describe(c));
    return lines;
}

mci::ErrorCode RecordingMci::open(mci::Flags flags, const mci::OpenParams& params) {
    commands_.push_back({0, mci::Command::Open, flags, params});
    auto it = rejected_.find(mci::Command::Open);
    return it == rejected_.end() ? mci::error::None : it->second;
}

mci::ErrorCode RecordingMci::command(mci::DeviceId device, mci::Command command, mci::Flags flags,
                                     mci::ParamBlock& params) {
    // Copied before a rejection or the disc writes into the block, and refused commands are logged
    // too.
    commands_.push_back({device, command, flags, params});
    if (const mci::ErrorCode code = rejection(command, params); code != mci::error::None)
        return code;
    const mci::ErrorCode answer = disc.answer(command, flags, params);
    // A refused command posts no notice.
    if (answer == mci::error::None && (flags & mci::flag::Notify) && postNotices)
        mci::postNotice(callbackOf(params), device, mci::NotifyCode::Successful);
    return answer;
}

mci::ErrorCode RecordingMci::rejection(mci::Command command, mci::ParamBlock& params) const {
    mci::ErrorCode code = mci::error::None;
    if (auto it = rejected_.find(command); it != rejected_.end()) code = it->second;
    if (auto* status = std::get_if<mci::StatusParams>(&params)) {
        // A rejection of the item takes precedence over one of the whole Status command.
        if (auto it = rejectedStatus_.find(status->item); it != rejectedStatus_.end())
            code = it->second;
        if (code != mci::error::None) status->returnValue = kJunk;
    }
    if (auto* caps = std::get_if<mci::GetDevCapsParams>(&params); caps && code != mci::error::None)
        caps->returnValue = kJunk;
    return code;
}

}  // namespace fakemci
