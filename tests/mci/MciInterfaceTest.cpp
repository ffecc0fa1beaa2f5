// The command interface itself: device registry, open and close, error texts, notices.
#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/mci/Mci.h"

namespace {

// A device that answers every command with a fixed code and counts its life.
struct ProbeDevice : mci::Device {
    static inline std::atomic<int> alive{0};
    mci::ErrorCode openAnswer = 0;
    mci::ErrorCode closeAnswer = 0;
    ProbeDevice(mci::ErrorCode o, mci::ErrorCode c) : openAnswer(o), closeAnswer(c) { ++alive; }
    ~ProbeDevice() override { --alive; }
    mci::ErrorCode open(mci::DeviceId, mci::Flags, mci::OpenParams&) override { return openAnswer; }
    mci::ErrorCode command(mci::Command c, mci::Flags, mci::ParamBlock&) override {
        return c == mci::Command::Close ? closeAnswer : 0;
    }
};

class MciInterface : public ::testing::Test {
protected:
    void TearDown() override {
        mci::closeAllDevices();
        mci::unregisterDeviceType("Probe");
    }
    mci::DeviceId open(mci::ErrorCode openAnswer = 0, mci::ErrorCode closeAnswer = 0) {
        mci::registerDeviceType("Probe", [=] {
            return std::make_unique<ProbeDevice>(openAnswer, closeAnswer);
        });
        mci::ParamBlock params = mci::OpenParams{.deviceType = "probe"};
        const auto answer = mci::sendCommand(0, mci::Command::Open,
                                             mci::flag::Wait | mci::flag::OpenType, params);
        return answer == 0 ? std::get<mci::OpenParams>(params).deviceId : 0;
    }
};

TEST_F(MciInterface, OpensByCaseInsensitiveTypeAndClosesOnAcceptedClose) {
    const mci::DeviceId id = open();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(ProbeDevice::alive, 1);
    mci::ParamBlock close = mci::GenericParams{};
    EXPECT_EQ(mci::sendCommand(id, mci::Command::Close, mci::flag::Wait, close), 0u);
    EXPECT_EQ(ProbeDevice::alive, 0);
    EXPECT_EQ(mci::sendCommand(id, mci::Command::Close, mci::flag::Wait, close),
              mci::error::InvalidDeviceId);
}

TEST_F(MciInterface, RejectedCloseKeepsTheDeviceOpen) {
    const mci::DeviceId id = open(0, mci::error::HardwareError);
    mci::ParamBlock close = mci::GenericParams{};
    EXPECT_EQ(mci::sendCommand(id, mci::Command::Close, mci::flag::Wait, close),
              mci::error::HardwareError);
    EXPECT_EQ(ProbeDevice::alive, 1);
}

TEST_F(MciInterface, RejectedOpenDiscardsTheDriverObject) {
    EXPECT_EQ(open(mci::error::NoDrive), 0u);
    EXPECT_EQ(ProbeDevice::alive, 0);
}

TEST_F(MciInterface, UnknownTypeAndMissingTypeFlagAreRejected) {
    mci::ParamBlock params = mci::OpenParams{.deviceType = "NoSuchType"};
    EXPECT_EQ(mci::sendCommand(0, mci::Command::Open, mci::flag::OpenType, params),
              mci::error::UnknownDeviceType);
    EXPECT_EQ(mci::sendCommand(0, mci::Command::Open, 0, params), mci::error::MissingParameter);
    mci::ParamBlock wrongBlock = mci::GenericParams{};
    EXPECT_EQ(mci::sendCommand(0, mci::Command::Open, mci::flag::OpenType, wrongBlock),
              mci::error::MissingParameter);
}

TEST(MciErrorText, KnownCodesHaveTextUnknownCodesFail) {
    char buffer[4096];
    EXPECT_TRUE(mci::getErrorString(mci::error::NoDrive, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "No CD drive was found");
    EXPECT_FALSE(mci::getErrorString(0xDEAD, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(mci::getErrorString(mci::error::NoDrive, buffer, 0));
}

TEST(MciErrorText, DetailIsAppendedAndTextIsCutToTheBuffer) {
    mci::setErrorDetail(mci::error::SoundOutputFailed, "Device unavailable");
    char buffer[64];
    ASSERT_TRUE(mci::getErrorString(mci::error::SoundOutputFailed, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "The sound output could not be opened: Device unavailable");
    char small[8];
    ASSERT_TRUE(mci::getErrorString(mci::error::SoundOutputFailed, small, sizeof small));
    EXPECT_STREQ(small, "The sou");
    mci::setErrorDetail(mci::error::SoundOutputFailed, "");
    ASSERT_TRUE(mci::getErrorString(mci::error::SoundOutputFailed, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "The sound output could not be opened");
}

struct CountingReceiver : mci::NotifyReceiver {
    std::vector<std::pair<mci::DeviceId, mci::NotifyCode>> seen;
    Qt::HANDLE thread = nullptr;
    void mciNotify(mci::DeviceId d, mci::NotifyCode c, mci::ErrorCode) override {
        seen.emplace_back(d, c);
        thread = QThread::currentThreadId();
    }
};

TEST(MciNotices, PostedFromAnyThreadArriveOnTheGuiThreadInOrder) {
    CountingReceiver receiver;
    QPointer<mci::NotifyReceiver> target(&receiver);
    std::thread poster([target] {
        mci::postNotice(target, 7, mci::NotifyCode::Superseded);
        mci::postNotice(target, 7, mci::NotifyCode::Successful);
    });
    poster.join();
    EXPECT_TRUE(receiver.seen.empty());  // queued, not called from the posting thread
    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.seen.size(), 2u);
    EXPECT_EQ(receiver.seen[0].second, mci::NotifyCode::Superseded);
    EXPECT_EQ(receiver.seen[1].second, mci::NotifyCode::Successful);
    EXPECT_EQ(receiver.thread, QThread::currentThreadId());
}

struct SelfCountingReceiver : mci::NotifyReceiver {
    static inline int delivered = 0;
    void mciNotify(mci::DeviceId, mci::NotifyCode, mci::ErrorCode) override { ++delivered; }
};

TEST(MciNotices, NoticeToADeletedReceiverIsDropped) {
    auto* receiver = new SelfCountingReceiver;
    QPointer<mci::NotifyReceiver> target(receiver);
    mci::postNotice(target, 1, mci::NotifyCode::Aborted);
    delete receiver;
    QCoreApplication::processEvents();
    EXPECT_EQ(SelfCountingReceiver::delivered, 0);
}

}  // namespace
