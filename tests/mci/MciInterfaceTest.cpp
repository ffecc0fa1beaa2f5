// The command interface itself: device registry, open and close, error texts, notices, and
// the listener that hears both.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/mci/Mci.h"
#include "platform/mci/MciPosition.h"
#include "platform/mci/MciTraffic.h"
#include "platform/mci/qt/MciNotifyReceiver.h"

namespace {

// A device that answers every command with a fixed code and counts its life.
struct ProbeDevice : mci::Device {
    // Static, so a test can count the live objects without holding one; the interface owns them
    // through the factory's unique_ptr. Tests compare it with fixed numbers such as 0 and 1, so
    // when they share a process each must leave it at zero.
    static inline std::atomic<int> alive{0};
    mci::ErrorCode openAnswer = 0;
    mci::ErrorCode closeAnswer = 0;
    ProbeDevice(mci::ErrorCode o, mci::ErrorCode c) : openAnswer(o), closeAnswer(c) { ++alive; }
    ~ProbeDevice() override { --alive; }
    mci::ErrorCode open(mci::DeviceId, mci::Flags, mci::OpenParams&) override { return openAnswer; }
    // Only Close gets closeAnswer. A probe built with (0, HardwareError) therefore opens, accepts
    // Stop and refuses Close.
    mci::ErrorCode command(mci::Command c, mci::Flags, mci::ParamBlock&) override {
        return c == mci::Command::Close ? closeAnswer : 0;
    }
};

// The device registry is shared by the whole process. open() fills it and TearDown empties it, so
// a test can choose the probe's two answers afresh without meeting the type or devices of the test
// before it.
class MciInterface : public ::testing::Test {
protected:
    // Runs after the test body has ended and its locals are gone. A test may leave a device open,
    // as the refused Close does, and the alive count is back at zero for the next test only
    // because closeAllDevices destroys that device too.
    void TearDown() override {
        mci::closeAllDevices();
        mci::unregisterDeviceType("Probe");
    }
    // Returns the new device's id, or 0 when the open was refused, so a test can check for refusal
    // without seeing the code. The type is registered as "Probe" and asked for as "probe", which
    // makes each open through this helper depend on the lookup ignoring case.
    mci::DeviceId open(mci::ErrorCode openAnswer = 0, mci::ErrorCode closeAnswer = 0) {
        // The answers are captured by copy because the interface keeps the factory after this
        // function has returned, when references to its parameters would dangle.
        mci::registerDeviceType(
            "Probe", [=] { return std::make_unique<ProbeDevice>(openAnswer, closeAnswer); });
        // The block is both request and answer: the type name goes in, and the device id comes
        // back in the same variant. It must be a named, writable object for that reason.
        mci::ParamBlock params = mci::OpenParams{.deviceType = "probe"};
        const auto answer =
            mci::sendCommand(0, mci::Command::Open, mci::flag::Wait | mci::flag::OpenType, params);
        return answer == 0 ? std::get<mci::OpenParams>(params).deviceId : 0;
    }
};

// The same id is closed twice: the first Close reaches the probe and is accepted, the second finds
// no device under that id.
TEST_F(MciInterface, OpensByCaseInsensitiveTypeAndClosesOnAcceptedClose) {
    const mci::DeviceId id = open();
    ASSERT_NE(id, 0u);
    EXPECT_EQ(ProbeDevice::alive, 1);
    mci::ParamBlock close = mci::GenericParams{};
    EXPECT_EQ(mci::sendCommand(id, mci::Command::Close, mci::flag::Wait, close), 0u);
    // The object is destroyed as part of the accepted Close, before sendCommand returns; TearDown
    // is not needed for it.
    EXPECT_EQ(ProbeDevice::alive, 0);
    EXPECT_EQ(mci::sendCommand(id, mci::Command::Close, mci::flag::Wait, close),
              mci::error::InvalidDeviceId);
}

// The driver's answer decides: a non-zero answer to Close leaves both the object and its
// registration in place, and the caller gets the driver's own code.
TEST_F(MciInterface, RejectedCloseKeepsTheDeviceOpen) {
    const mci::DeviceId id = open(0, mci::error::HardwareError);
    mci::ParamBlock close = mci::GenericParams{};
    EXPECT_EQ(mci::sendCommand(id, mci::Command::Close, mci::flag::Wait, close),
              mci::error::HardwareError);
    EXPECT_EQ(ProbeDevice::alive, 1);
}

// The factory has to build a probe before that probe can refuse, so the count goes from 0 to 1 and
// back to 0 within the one call.
TEST_F(MciInterface, RejectedOpenDiscardsTheDriverObject) {
    EXPECT_EQ(open(mci::error::NoDrive), 0u);
    EXPECT_EQ(ProbeDevice::alive, 0);
}

// Three ways an Open can fail before a driver is involved: a name nobody registered, a name not
// announced by its flag, and a block of the wrong kind.
TEST_F(MciInterface, UnknownTypeAndMissingTypeFlagAreRejected) {
    mci::ParamBlock params = mci::OpenParams{.deviceType = "NoSuchType"};
    EXPECT_EQ(mci::sendCommand(0, mci::Command::Open, mci::flag::OpenType, params),
              mci::error::UnknownDeviceType);
    // The block still holds a type name here. Without OpenType the field does not count, so the
    // answer is MissingParameter and not UnknownDeviceType.
    EXPECT_EQ(mci::sendCommand(0, mci::Command::Open, 0, params), mci::error::MissingParameter);
    // The flag promises a type name, but the variant holds GenericParams, which is answered like a
    // missing name.
    mci::ParamBlock wrongBlock = mci::GenericParams{};
    EXPECT_EQ(mci::sendCommand(0, mci::Command::Open, mci::flag::OpenType, wrongBlock),
              mci::error::MissingParameter);
}

TEST(MciErrorText, KnownCodesHaveTextUnknownCodesFail) {
    char buffer[4096];
    EXPECT_TRUE(mci::getErrorString(mci::error::NoDrive, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "No CD drive was found");
    // The buffer still holds the text of the call above, so the empty string expected next shows
    // that a failed lookup overwrites old text.
    EXPECT_FALSE(mci::getErrorString(0xDEAD, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    // A size of 0 has no room even for the terminating null, so a known code fails as well.
    EXPECT_FALSE(mci::getErrorString(mci::error::NoDrive, buffer, 0));
}

TEST(MciErrorText, DetailIsAppendedAndTextIsCutToTheBuffer) {
    // The detail is kept by the interface under its error code and is used by each later lookup of
    // that code until it is replaced. It must be cleared again below, or later tests in the
    // process would see it.
    mci::setErrorDetail(mci::error::SoundOutputFailed, "Device unavailable");
    char buffer[64];
    ASSERT_TRUE(mci::getErrorString(mci::error::SoundOutputFailed, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "The sound output could not be opened: Device unavailable");
    // Eight bytes hold seven characters and the terminating null, hence "The sou". A cut text
    // still counts as success.
    char small[8];
    ASSERT_TRUE(mci::getErrorString(mci::error::SoundOutputFailed, small, sizeof small));
    EXPECT_STREQ(small, "The sou");
    // An empty detail removes the separator too, so the plain text ends without a colon.
    mci::setErrorDetail(mci::error::SoundOutputFailed, "");
    ASSERT_TRUE(mci::getErrorString(mci::error::SoundOutputFailed, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "The sound output could not be opened");
}

// Keeps each notice in order of arrival, and the thread that the latest one was delivered on.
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
    // The handle is taken here and copied into the lambda, so the posting thread never touches the
    // receiver object itself.
    const mci::Callback target = receiver.callback();
    std::thread poster([target] {
        mci::postNotice(target, 7, mci::NotifyCode::Superseded);
        mci::postNotice(target, 7, mci::NotifyCode::Successful);
    });
    // Joining first means that both notices have been posted when the list is found empty, and
    // that no other thread is running while it is read.
    poster.join();
    EXPECT_TRUE(receiver.seen.empty());  // queued, not called from the posting thread
    QCoreApplication::processEvents();
    ASSERT_EQ(receiver.seen.size(), 2u);
    EXPECT_EQ(receiver.seen[0].second, mci::NotifyCode::Superseded);
    EXPECT_EQ(receiver.seen[1].second, mci::NotifyCode::Successful);
    EXPECT_EQ(receiver.thread, QThread::currentThreadId());
}

struct SelfCountingReceiver : mci::NotifyReceiver {
    // Static, because the tests read the count after the receiver itself has been deleted.
    static inline int delivered = 0;
    void mciNotify(mci::DeviceId, mci::NotifyCode, mci::ErrorCode) override { ++delivered; }
};

// The receiver is alive when the notice is posted and gone when it is delivered, so whether it
// still exists has to be decided at delivery.
TEST(MciNotices, NoticeToADeletedReceiverIsDropped) {
    auto* receiver = new SelfCountingReceiver;
    const mci::Callback target = receiver->callback();
    mci::postNotice(target, 1, mci::NotifyCode::Aborted);
    delete receiver;
    QCoreApplication::processEvents();
    EXPECT_EQ(SelfCountingReceiver::delivered, 0);
}

// A handle outlives its receiver in parameter blocks and driver threads; it must never come to
// name another receiver, even one that took the old one's place in memory.
TEST(MciNotices, AHandleNeverNamesALaterReceiver) {
    auto* first = new CountingReceiver;
    const mci::Callback stale = first->callback();
    delete first;
    // If the allocator hands out the same address again, a handle made from the address would be
    // equal to the stale one. The test holds either way, but that case is the one it is after.
    auto later = std::make_unique<CountingReceiver>();  // likely where the first one was
    EXPECT_NE(later->callback(), stale);
    mci::postNotice(stale, 1, mci::NotifyCode::Aborted);
    mci::postNotice(later->callback(), 2, mci::NotifyCode::Successful);
    // An empty handle is allowed and names nobody. The three notices carry devices 1, 2 and 3, so
    // the one that arrives can be told from the two that must not.
    mci::postNotice(mci::Callback{}, 3, mci::NotifyCode::Failure);
    QCoreApplication::processEvents();
    ASSERT_EQ(later->seen.size(), 1u);
    EXPECT_EQ(later->seen[0].first, 2u);
}

// A receiver's handler may delete another receiver whose notice waits in the same batch.
struct DeletingReceiver : mci::NotifyReceiver {
    // Owned by this receiver once set. The handler clears it after the delete, so a second notice
    // would delete null, which does nothing, and the test can see that the handler ran.
    mci::NotifyReceiver* victim = nullptr;
    void mciNotify(mci::DeviceId, mci::NotifyCode, mci::ErrorCode) override {
        delete victim;
        victim = nullptr;
    }
};

TEST(MciNotices, AReceiverDeletedByAnEarlierNoticeGetsNothing) {
    DeletingReceiver killer;
    auto* victim = new SelfCountingReceiver;
    killer.victim = victim;
    // The counter is shared with the other test that uses this type, so only the difference
    // counts.
    const int before = SelfCountingReceiver::delivered;
    // Must be posted before the victim's notice: delivery follows posting order, and the victim
    // has to be gone when its own turn comes.
    mci::postNotice(killer.callback(), 1, mci::NotifyCode::Successful);
    mci::postNotice(victim->callback(), 1, mci::NotifyCode::Successful);
    QCoreApplication::processEvents();
    EXPECT_EQ(killer.victim, nullptr);
    EXPECT_EQ(SelfCountingReceiver::delivered, before);
}

// Records what the interface reports, as text.
struct TrafficLog : mci::TrafficListener {
    std::vector<std::string> lines;
    // An Open is sent to device 0, so the new id is not in the device argument and is read from
    // the answered block. For other blocks get_if gives null and the line ends after the answer.
    void commandAnswered(mci::DeviceId device, mci::Command command, mci::Flags,
                         const mci::ParamBlock& params, mci::ErrorCode answer) override {
        std::string line = "command " + std::to_string(static_cast<int>(command)) + " device " +
                           std::to_string(device) + " answer " + std::to_string(answer);
        if (auto* open = std::get_if<mci::OpenParams>(&params))
            line += " opened " + std::to_string(open->deviceId);
        lines.push_back(line);
    }
    void noticeDelivered(mci::DeviceId device, mci::NotifyCode code, mci::ErrorCode) override {
        lines.push_back("notice " + std::to_string(static_cast<int>(code)) + " device " +
                        std::to_string(device));
    }
};

// The listener hears each command after its answer (the new device's id on Open), refusals
// included, and each notice that reaches a receiver; commands to no device and notices to a
// deleted receiver are not heard.
TEST_F(MciInterface, TheTrafficListenerHearsAnswersAndDeliveredNotices) {
    TrafficLog log;
    mci::setTrafficListener(&log);
    const mci::DeviceId id = open(0, mci::error::HardwareError);
    mci::ParamBlock close = mci::GenericParams{};
    // The probe refuses this Close, which puts a non-zero answer in the log and keeps the device
    // open.
    mci::sendCommand(id, mci::Command::Close, mci::flag::Wait, close);
    // The next id names no device, so this Stop must leave no line. The block can be used again
    // because Stop also takes GenericParams.
    mci::sendCommand(id + 1, mci::Command::Stop, mci::flag::Wait, close);
    CountingReceiver receiver;
    auto* gone = new CountingReceiver;
    mci::postNotice(receiver.callback(), id, mci::NotifyCode::Aborted);
    mci::postNotice(gone->callback(), id, mci::NotifyCode::Failure);
    delete gone;
    QCoreApplication::processEvents();
    // The interface holds a plain pointer to a local object. TearDown closes the device after the
    // log has been destroyed, so the pointer must be cleared before the test ends.
    mci::setTrafficListener(nullptr);
    const std::string device = std::to_string(id);
    // Commands and notices are logged as enum numbers: Open is 0, Close is 1 and Aborted is 4.
    // Renumbering those enums changes the expected lines.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "command 0 device 0 answer 0 opened " + device,
                             "command 1 device " + device + " answer " +
                                 std::to_string(mci::error::HardwareError),
                             "notice 4 device " + device,
                         }));
}

}  // namespace

// A time into a track packs to the frame it falls in, and the packed time reads back as that
// frame's start; the minutes stop at 255.
TEST(MciPosition, MicrosecondsPackIntoTheFrameTheyFallIn) {
    struct Row {
        std::int64_t us;
        mci::Tmsf packed;
        std::int64_t readBack;
    };
    // A second has 75 frames, so one lasts 13'333.3 microseconds. In the fourth row, the half
    // second left after 1 minute and 1 second is 37.5 frames, cut to 37; read back, 37 / 75 s is
    // 493'333, giving 61'493'333. In the last row the minutes stop at 255 while seconds and frames
    // are 0.
    const Row rows[] = {
        {0, {3, 0, 0, 0}, 0},
        {13'333, {3, 0, 0, 0}, 0},                // just short of the first frame's end
        {13'334, {3, 0, 0, 1}, 13'333},           // the second frame, read as its start
        {61'500'000, {3, 1, 1, 37}, 61'493'333},  // a minute, a second, 37.5 frames
        {256LL * 60 * 1'000'000, {3, 255, 0, 0}, 255LL * 60 * 1'000'000},  // past 255 minutes
    };
    for (const Row& row : rows) {
        const mci::Tmsf p = mci::unpackTmsf(mci::microsecondsToTmsf(3, row.us));
        EXPECT_EQ(
            std::tuple(p.track, p.minutes, p.seconds, p.frames),
            std::tuple(row.packed.track, row.packed.minutes, row.packed.seconds, row.packed.frames))
            << row.us;
        // The track takes no part in the way back: the result is the time within the track, cut to
        // whole microseconds.
        EXPECT_EQ(mci::msfToMicroseconds(p.minutes, p.seconds, p.frames), row.readBack) << row.us;
    }
}
