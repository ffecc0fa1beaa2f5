/*
 * Sends device commands as a program would and gathers the notices that come back. The constructor
 * registers the device type, open stores the id that later commands use, and the destructor undoes
 * both. Waiting runs the Qt event loop, because notices are delivered through it.
 */
#include "DeviceHarness.h"

#include <QCoreApplication>
#include <thread>

#include "platform/mci/cdaudio/device/CdAudioDriver.h"

namespace cdaudio::test {

DeviceHarness::DeviceHarness(bool realOutput) {
    if (realOutput)
        ::registerCdAudioDriver();
    else
        registerCdAudioDriver(clock->factory());
}

DeviceHarness::~DeviceHarness() {
    // Devices go before their type, and both before the clock and the notice log, which are
    // members and outlive this body.
    mci::closeAllDevices();
    mci::unregisterDeviceType("CDAudio");
}

mci::ErrorCode DeviceHarness::open(const std::string& element) {
    mci::ParamBlock block = mci::OpenParams{
        .callback = notices->callback(), .deviceType = "CDAudio", .element = element};
    const mci::ErrorCode answer = mci::sendCommand(
        0, mci::Command::Open,
        mci::flag::OpenType | mci::flag::OpenElement | mci::flag::OpenShareable, block);
    // Taken even when the open failed, so check the answer before using the id.
    id = std::get<mci::OpenParams>(block).deviceId;
    return answer;
}

mci::ErrorCode DeviceHarness::send(mci::Command command, mci::Flags flags, mci::ParamBlock block) {
    return mci::sendCommand(id, command, flags, block);
}

mci::ErrorCode DeviceHarness::setTimeFormat(std::uint32_t format) {
    return send(mci::Command::Set, mci::flag::SetTimeFormat, mci::SetParams{.timeFormat = format});
}

mci::ErrorCode DeviceHarness::play(std::optional<std::uint32_t> from,
                                   std::optional<std::uint32_t> to) {
    mci::Flags flags = mci::flag::Notify;
    // A position of 0 still sets the flag: play(0) names a start, while play() leaves it to the
    // device.
    if (from) flags |= mci::flag::From;
    if (to) flags |= mci::flag::To;
    return send(
        mci::Command::Play, flags,
        mci::PlayParams{
            .callback = notices->callback(), .from = from.value_or(0), .to = to.value_or(0)});
}

mci::ErrorCode DeviceHarness::seek(mci::Flags flags, std::uint32_t to) {
    return send(mci::Command::Seek, flags, mci::SeekParams{.to = to});
}

std::uint32_t DeviceHarness::status(mci::StatusItem item, std::optional<std::uint32_t> track) {
    mci::ParamBlock block = mci::StatusParams{.item = item, .track = track.value_or(0)};
    const mci::Flags flags = mci::flag::StatusItem | (track ? mci::flag::Track : 0);
    // The largest 32-bit value marks a failed query.
    if (mci::sendCommand(id, mci::Command::Status, flags, block) != mci::error::None) return ~0u;
    return std::get<mci::StatusParams>(block).returnValue;
}

bool DeviceHarness::waitFor(const std::function<bool()>& done, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool DeviceHarness::playToEnd() {
    // Only notices after this point count. Any code ends the wait, including one for a failure, so
    // the caller has to look at the last code.
    const std::size_t before = notices->codes.size();
    return waitFor(
        [&] {
            // Each round moves about 93 ms of CD sound and then sleeps 1 ms, so plays run much
            // faster than real time.
            clock->pump(4096);
            return notices->codes.size() > before;
        },
        std::chrono::seconds(30));
}

std::string errorString(mci::ErrorCode code) {
    char buffer[4096];
    return mci::getErrorString(code, buffer, sizeof buffer) ? buffer : "";
}

}  // namespace cdaudio::test
