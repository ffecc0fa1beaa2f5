// The end of the session: a signal is heard on the GUI thread whether it came before or after
// anyone listened, a second one would end the program at once, and the message boxes on show
// go away as their OK buttons would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <csignal>

#include "platform/ui/failure/MessageBoxes.h"
#include "platform/ui/process/SessionEndSignals.h"

namespace {

bool hasDefaultAction(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
}

// Runs the event loop until `heard` is true or a second has passed.
void waitFor(const int& heard) {
    QElapsedTimer clock;
    clock.start();
    while (heard == 0 && clock.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

TEST(SessionEnd, ASignalCaughtBeforeAnyoneListensIsHeardOnceTheLoopRuns) {
    SessionEndSignals::catchFromNow();
    EXPECT_FALSE(hasDefaultAction(SIGTERM));
    std::raise(SIGTERM);
    EXPECT_TRUE(hasDefaultAction(SIGTERM)) << "a second signal must end the program at once";
    int heard = 0;
    {
        SessionEndSignals listener([&heard] { ++heard; });
        waitFor(heard);
        QApplication::processEvents();
    }
    EXPECT_EQ(heard, 1);
}

TEST(SessionEnd, EachSignalIsHeardWhileListening) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        int heard = 0;
        SessionEndSignals listener([&heard] { ++heard; });
        std::raise(signal);
        waitFor(heard);
        EXPECT_EQ(heard, 1) << "signal " << signal;
    }
    EXPECT_TRUE(hasDefaultAction(SIGTERM)) << "the default action is back once nobody listens";
}

// A second box comes up while the first shows; both go, the later first.
TEST(SessionEnd, TheBoxesOnShowAreDismissed) {
    std::vector<std::string> ended;
    QTimer::singleShot(0, [&ended] {
        QTimer::singleShot(0, [] { dismissErrorBoxes(); });
        showErrorBox({MessageBoxKind::HandlerFailure, "Second", "later"});
        ended.push_back("second");
    });
    showErrorBox({MessageBoxKind::StartupFailure, "Application Error", "first"});
    ended.push_back("first");
    EXPECT_EQ(ended, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
