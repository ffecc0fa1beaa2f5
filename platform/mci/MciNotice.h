#pragma once
// Completion notices: who receives them, and the queue that carries them from any thread to
// the GUI thread. This side knows no toolkit; the GUI side (platform/mci/qt) hands out the
// receivers' handles, waits on the queue's file descriptor in its event loop and resolves each
// handle to its receiver there (threads and locks: platform/mci/Threads.h).

#include <cstdint>
#include <vector>

#include "platform/mci/MciTypes.h"

namespace mci {

// Names the receiver of a command's completion notice. A plain value, copied freely on any
// thread; only the GUI thread turns it back into a receiver. Handles are never reused, so a
// handle whose receiver is gone names nobody, never a receiver created later. The empty handle
// (id 0) means "no receiver".
struct Callback {
    std::uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(const Callback&, const Callback&) = default;
};

struct Notice {
    Callback receiver;
    DeviceId device = 0;
    NotifyCode code = NotifyCode::Successful;
    ErrorCode cause = 0;  // why a command failed (NotifyCode::Failure), when known; else 0
};

// Thread-safe and never blocks for long. Queues the notice for the GUI thread; a notice for the
// empty handle is dropped at once.
void postNotice(Callback receiver, DeviceId device, NotifyCode code, ErrorCode cause = 0);

// For the GUI side. The descriptor becomes readable when notices are queued; takeNotices()
// clears it and returns every queued notice, oldest first. Both are thread-safe.
int noticeReadyFd();
std::vector<Notice> takeNotices();

}  // namespace mci
