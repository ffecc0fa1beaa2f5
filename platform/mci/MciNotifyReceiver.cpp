#include "platform/mci/MciNotifyReceiver.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <deque>
#include <mutex>

#include "platform/mci/MciTraffic.h"

namespace mci {
namespace {

struct Notice {
    QPointer<NotifyReceiver> receiver;
    DeviceId device;
    NotifyCode code;
    ErrorCode cause;
};

// Carries notices from driver threads to the GUI thread. Posters append under a mutex and
// ring an eventfd; the GUI thread's event loop hears the eventfd and delivers. Nothing of Qt's
// own crosses the threads, so the hand-over is plain to every tool that checks it.
class NoticePump {
public:
    static NoticePump& instance() {
        static NoticePump* pump = new NoticePump;  // lives as long as the process
        return *pump;
    }

    void post(Notice notice) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(notice));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);
    }

    // Arms the GUI side once an application exists; must run on the application's thread.
    void attach() {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr || notifier_ != nullptr) return;
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, app);
        QObject::connect(notifier_, &QSocketNotifier::activated, [this] { deliver(); });
    }

private:
    NoticePump() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    void deliver() {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(fd_, &count, sizeof count);
        std::deque<Notice> ready;
        {
            std::lock_guard lock(mutex_);
            ready.swap(queue_);
        }
        for (const Notice& notice : ready) {
            if (notice.receiver.isNull()) continue;
            // Told first: the receiver may hold a message box open for a while.
            reportNotice(notice.device, notice.code, notice.cause);
            notice.receiver->mciNotify(notice.device, notice.code, notice.cause);
        }
    }

    int fd_;
    std::mutex mutex_;
    std::deque<Notice> queue_;
    QPointer<QSocketNotifier> notifier_;
};

}  // namespace

NotifyReceiver::NotifyReceiver(QObject* parent) : QObject(parent) {
    attachNoticeDelivery();
}

void attachNoticeDelivery() {
    NoticePump::instance().attach();
}

void postNotice(const QPointer<NotifyReceiver>& receiver, DeviceId device, NotifyCode code,
                ErrorCode cause) {
    if (receiver.isNull()) return;
    NoticePump::instance().post({receiver, device, code, cause});
}

}  // namespace mci
