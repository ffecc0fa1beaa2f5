#pragma once
// A desktop ends the programs of a session that closes with SIGTERM; a terminal that goes away
// sends SIGHUP, and Ctrl+C sends SIGINT. Each of them is turned into one call on the GUI
// thread, so that the program ends the way it does when its window closes: the message loop
// returns and everything is cleaned up in order. A second such signal while that is under way
// ends the program at once, as the user then expects. A signal the program was started with
// ignored (by nohup, or a shell's background job) stays ignored.
//
// The signals are caught from the first moment (catchFromNow, first thing in main, then release
// of those the launcher held while the program loaded): one that comes before the GUI thread
// listens waits, and is heard as soon as an event loop runs, be it the message loop or a
// message box's.

#include <signal.h>

#include <array>
#include <functional>
#include <memory>

class QSocketNotifier;

inline constexpr std::array kSessionEndSignals{SIGTERM, SIGINT, SIGHUP};

class SessionEndSignals {
public:
    // Catches the signals from now on, if not already caught. Async-signal work only.
    static void catchFromNow();
    // Lets through the signals in `held` that were blocked while the program loaded, once they
    // are caught: one that came meanwhile is caught now.
    static void release(const sigset_t& held);

    // Turns each caught signal into a call of `onSessionEnd` on the GUI thread; catches the
    // signals first if that was not done yet.
    explicit SessionEndSignals(std::function<void()> onSessionEnd);
    // Gives the signals back their default action.
    ~SessionEndSignals();
    SessionEndSignals(const SessionEndSignals&) = delete;
    SessionEndSignals& operator=(const SessionEndSignals&) = delete;

private:
    void onSignalled();

    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onSessionEnd_;
};
