#include "platform/mci/MciNotice.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <mutex>
#include <utility>

namespace mci {
namespace {

// Posters append under the mutex and ring the eventfd; the GUI thread's event loop hears the
// eventfd and takes the whole queue. Only plain values cross the threads.
class NoticeQueue {
public:
    static NoticeQueue& instance() {
        static NoticeQueue* queue = new NoticeQueue;  // lives as long as the process
        return *queue;
    }

    void post(const Notice& notice) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(notice);
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
    }

    std::vector<Notice> take() {
        // Cleared before the queue is taken: a notice posted in between rings again and is at
        // worst found by this call, leaving one wake-up with nothing to do.
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(fd_, &count, sizeof count);
        std::vector<Notice> ready;
        std::lock_guard lock(mutex_);
        ready.swap(queue_);
        return ready;
    }

    int fd() const { return fd_; }

private:
    NoticeQueue() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    const int fd_;
    std::mutex mutex_;  // guards queue_
    std::vector<Notice> queue_;
};

}  // namespace

void postNotice(Callback receiver, DeviceId device, NotifyCode code, ErrorCode cause) {
    if (!receiver) return;
    NoticeQueue::instance().post({receiver, device, code, cause});
}

int noticeReadyFd() {
    return NoticeQueue::instance().fd();
}

std::vector<Notice> takeNotices() {
    return NoticeQueue::instance().take();
}

}  // namespace mci
