#pragma once
// A desktop ends the programs of a session that closes with SIGTERM; a terminal that goes away
// sends SIGHUP, and Ctrl+C sends SIGINT. Each of them is turned into one call on the GUI
// thread, so that the program ends the way it does when its window closes: the message loop
// returns and everything is cleaned up in order. A second such signal while that is under way
// ends the program at once, as the user then expects. A signal the program was started with
// ignored (by nohup, or a shell's background job) stays ignored.

#include <functional>
#include <memory>

class QSocketNotifier;

class SessionEndSignals {
public:
    explicit SessionEndSignals(std::function<void()> onSessionEnd);
    ~SessionEndSignals();
    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

private:
    void onSignalled();

    int pipe_[2] = {-1, -1};  // written by the signal handler, read on the GUI thread
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onSessionEnd_;
};
