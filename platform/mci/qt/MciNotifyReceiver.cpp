#include "platform/mci/qt/MciNotifyReceiver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <unordered_map>

#include "platform/mci/MciTraffic.h"

namespace mci {
namespace {

// The living receivers by handle. Touched only on the GUI thread (receivers are created and
// deleted there, and notices are delivered there), so it needs no lock.
struct Receivers {
    std::uint64_t lastId = 0;
    std::unordered_map<std::uint64_t, NotifyReceiver*> byId;
};

Receivers& liveReceivers() {
    static Receivers* table = new Receivers;  // lives as long as the process
    return *table;
}

NotifyReceiver* resolve(Callback handle) {
    const auto& byId = liveReceivers().byId;
    auto it = byId.find(handle.id);
    return it == byId.end() ? nullptr : it->second;
}

void deliverQueuedNotices() {
    for (const Notice& notice : takeNotices()) {
        // Looked up one by one: an earlier receiver's handler may have deleted a later one.
        NotifyReceiver* receiver = resolve(notice.receiver);
        if (receiver == nullptr) continue;
        // Told first: the receiver may hold a message box open for a while.
        reportNotice(notice.device, notice.code, notice.cause);
        receiver->mciNotify(notice.device, notice.code, notice.cause);
    }
}

QPointer<QSocketNotifier>& deliveryNotifier() {
    static QPointer<QSocketNotifier> notifier;
    return notifier;
}

}  // namespace

NotifyReceiver::NotifyReceiver(QObject* parent)
    : QObject(parent), callback_{++liveReceivers().lastId} {
    liveReceivers().byId.emplace(callback_.id, this);
    attachNoticeDelivery();
}

NotifyReceiver::~NotifyReceiver() {
    liveReceivers().byId.erase(callback_.id);
}

void attachNoticeDelivery() {
    QCoreApplication* app = QCoreApplication::instance();
    QPointer<QSocketNotifier>& notifier = deliveryNotifier();
    if (app == nullptr || notifier != nullptr) return;
    notifier = new QSocketNotifier(noticeReadyFd(), QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, [] { deliverQueuedNotices(); });
}

}  // namespace mci
