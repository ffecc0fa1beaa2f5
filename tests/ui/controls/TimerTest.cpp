// The timer component: starts when a handler meets an enabled timer, ignores rewrites of the
// value it holds, fails cleanly without a system timer, and survives a failing handler.
#include <gtest/gtest.h>

#include <QTest>
#include <exception>

#include "platform/ui/base/HandlerDispatch.h"
#include "platform/ui/controls/TTimer.h"
#include "platform/ui/controls/TimerAllocator.h"
#include "tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// Hands out Qt timers, or none at all, and counts what it was asked for.
class CountingAllocator : public TimerAllocator {
public:
    // Makes start() return 0, the value Qt's startTimer gives when it fails.
    bool exhausted = false;
    // Counts attempts, including those that got no timer.
    int starts = 0;
    int stops = 0;
    int lastInterval = 0;

    // The request is recorded before the outcome is chosen. When exhausted, no Qt timer is
    // created.
    int start(QObject& receiver, int intervalMs) override {
        ++starts;
        lastInterval = intervalMs;
        return exhausted ? 0 : receiver.startTimer(intervalMs);
    }
    void stop(QObject& receiver, int id) override {
        ++stops;
        receiver.killTimer(id);
    }
};

// The reporter a test installs may refer to that test's local variables, so TearDown replaces it,
// along with the allocator, before the next test runs.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { TimerAllocator::install(allocator); }
    void TearDown() override {
        TimerAllocator::install(nullptr);
        setHandlerFailureReporter({});
    }
    // Shared, so the test can still read the counters after handing the allocator to install().
    std::shared_ptr<CountingAllocator> allocator = std::make_shared<CountingAllocator>();
};

TEST_F(TimerTest, StartsWhenTheHandlerIsAttachedWithTheDefaults) {
    TTimer timer(nullptr);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    // Enabled with a valid interval, yet idle: the handler is still missing.
    EXPECT_FALSE(timer.Running());
    timer.SetOnTimer([](TObject*) {});
    EXPECT_TRUE(timer.Running());
    EXPECT_EQ(allocator->starts, 1);
    EXPECT_EQ(allocator->lastInterval, 1000);
}

TEST_F(TimerTest, SettingTheHeldValueChangesNothing) {
    TTimer timer(nullptr);
    timer.SetOnTimer([](TObject*) {});
    // Both values equal the defaults, so the running timer is neither stopped nor started again
    // and the count stays at 1.
    timer.SetEnabled(true);
    timer.SetInterval(1000);
    EXPECT_EQ(allocator->starts, 1);
    EXPECT_EQ(allocator->stops, 0);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Running());
    timer.SetEnabled(true);
    // Off and on again is a real change, hence the second start.
    EXPECT_EQ(allocator->starts, 2);
    // A zero interval stops the timer even though it was left enabled.
    timer.SetInterval(0);
    EXPECT_FALSE(timer.Running());
}

TEST_F(TimerTest, NoSystemTimerRaisesOutOfResources) {
    allocator->exhausted = true;
    TTimer timer(nullptr);
    // Caught by hand instead of with EXPECT_THROW, because the message and class name are checked
    // too. Attaching the handler is the step that asks for a timer, so it is the one that throws.
    try {
        timer.SetOnTimer([](TObject*) {});
        FAIL() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Not enough timers available");
        EXPECT_STREQ(e.ClassName(), "EOutOfResources");
    }
    EXPECT_FALSE(timer.Running());
}

// The same failure while the player layout loads passes through loadForm unchanged.
TEST_F(TimerTest, NoSystemTimerFailsTheLayoutLoad) {
    allocator->exhausted = true;
    EXPECT_THROW(loadPlayerForm(), EOutOfResources);
}

TEST_F(TimerTest, FailingTickIsReportedAndTheNextTickStillComes) {
    std::vector<std::string> reported;
    setHandlerFailureReporter([&reported](std::exception_ptr error) {
        try {
            // An exception_ptr can't be read directly; rethrowing it gives access to the message.
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            reported.push_back(e.Message());
        }
    });
    TTimer timer(nullptr);
    // Set before the handler is attached, so the timer starts at 10 ms straight away.
    timer.SetInterval(10);
    int ticks = 0;
    timer.SetOnTimer([&ticks](TObject*) {
        ++ticks;
        // Only the first tick throws, so exactly one report is expected however many ticks follow.
        if (ticks == 1) throw Exception("first tick failed");
    });
    // Runs the event loop until the second tick arrives, for at most two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 2000);
    EXPECT_EQ(reported, std::vector<std::string>{"first tick failed"});
    EXPECT_TRUE(timer.Running());
}

TEST_F(TimerTest, ReleasingTheTimerStopsIt) {
    int ticks = 0;
    {
        TTimer timer(nullptr);
        timer.SetInterval(5);
        // No events are processed before the scope ends, so the handler can't run while the timer
        // lives.
        timer.SetOnTimer([&ticks](TObject*) { ++ticks; });
    }
    EXPECT_EQ(allocator->stops, 1);
    // Six intervals of 5 ms: a timer left running would have ticked by now.
    QTest::qWait(30);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
