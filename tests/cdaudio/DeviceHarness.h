#pragma once
// Drives the CD-audio driver through the command interface, as the media component does, with
// the capturing output in place of the sound card.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CaptureOutput.h"
#include "platform/mci/Mci.h"
#include "platform/mci/qt/MciNotifyReceiver.h"

namespace cdaudio::test {

class NoticeLog : public mci::NotifyReceiver {
public:
    std::vector<mci::NotifyCode> codes;
    std::vector<mci::ErrorCode> causes;
    void mciNotify(mci::DeviceId, mci::NotifyCode code, mci::ErrorCode cause) override {
        codes.push_back(code);
        causes.push_back(cause);
    }
};

class DeviceHarness {
public:
    // With `realOutput` the driver is registered as the application registers it.
    explicit DeviceHarness(bool realOutput = false);
    ~DeviceHarness();
    DeviceHarness(const DeviceHarness&) = delete;
    DeviceHarness& operator=(const DeviceHarness&) = delete;

    mci::ErrorCode open(const std::string& element);
    mci::ErrorCode send(mci::Command command, mci::Flags flags, mci::ParamBlock block);
    mci::ErrorCode setTimeFormat(std::uint32_t format);
    mci::ErrorCode play(std::optional<std::uint32_t> from = {},
                        std::optional<std::uint32_t> to = {});
    mci::ErrorCode seek(mci::Flags flags, std::uint32_t to = 0);
    std::uint32_t status(mci::StatusItem item, std::optional<std::uint32_t> track = {});
    std::uint32_t mode() { return status(mci::StatusItem::Mode); }

    // Runs the event loop (notices arrive through it) until `done` or the time is up.
    bool waitFor(const std::function<bool()>& done,
                 std::chrono::milliseconds patience = std::chrono::seconds(10));
    bool waitForNotice(std::size_t count) {
        return waitFor([&] { return notices->codes.size() >= count; });
    }
    // Moves the output's clock until the running play ends with a notice.
    bool playToEnd();

    std::shared_ptr<CaptureClock> clock = std::make_shared<CaptureClock>();
    std::unique_ptr<NoticeLog> notices = std::make_unique<NoticeLog>();
    mci::DeviceId id = 0;
};

std::string errorString(mci::ErrorCode code);

}  // namespace cdaudio::test
