#include "platform/ui/process/SessionEndSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

// The pipe from the handler to the GUI thread: a byte per signal, written by the handler and
// read when an event loop runs. -1 while the signals are not caught.
int readFd = -1;
volatile std::sig_atomic_t wakeFd = -1;

void setDisposition(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

bool startedIgnored(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// Only async-signal-safe calls: the first signal wakes the GUI thread, and every handler goes
// back to the default so that a second signal ends the program even if the clean-up hangs.
extern "C" void onSessionEndSignal(int signal) {
    const int savedErrno = errno;
    for (int each : kSessionEndSignals)
        if (!startedIgnored(each)) setDisposition(each, SIG_DFL);
    const char byte = static_cast<char>(signal);
    if (wakeFd >= 0) [[maybe_unused]]
        auto written = write(wakeFd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

void SessionEndSignals::catchFromNow() {
    if (readFd >= 0) return;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the default actions remain
    readFd = pipeFds[0];
    wakeFd = pipeFds[1];
    for (int signal : kSessionEndSignals)
        if (!startedIgnored(signal)) setDisposition(signal, onSessionEndSignal);
}

void SessionEndSignals::release(const sigset_t& held) {
    sigprocmask(SIG_UNBLOCK, &held, nullptr);
}

SessionEndSignals::SessionEndSignals(std::function<void()> onSessionEnd)
    : onSessionEnd_(std::move(onSessionEnd)) {
    catchFromNow();
    if (readFd < 0) return;
    // A signal caught before now has left its byte in the pipe: the notifier fires at once.
    notifier_ = std::make_unique<QSocketNotifier>(readFd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { onSignalled(); });
}

SessionEndSignals::~SessionEndSignals() {
    for (int signal : kSessionEndSignals)
        if (!startedIgnored(signal)) setDisposition(signal, SIG_DFL);
    const int writeFd = wakeFd;
    wakeFd = -1;
    notifier_.reset();
    for (int fd : {readFd, writeFd})
        if (fd >= 0) close(fd);
    readFd = -1;
}

void SessionEndSignals::onSignalled() {
    char drained[16];
    while (read(readFd, drained, sizeof drained) > 0) {
    }
    if (onSessionEnd_) onSessionEnd_();
}
