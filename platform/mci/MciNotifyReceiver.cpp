#include "platform/mci/MciNotifyReceiver.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace mci {

void postNotice(const QPointer<NotifyReceiver>& receiver, DeviceId device, NotifyCode code) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || receiver.isNull()) return;
    // Queued onto the application object, which outlives every receiver; the weak pointer is
    // checked again on the GUI thread because the receiver may be gone by then.
    QMetaObject::invokeMethod(
        app,
        [receiver, device, code] {
            if (!receiver.isNull()) receiver->mciNotify(device, code);
        },
        Qt::QueuedConnection);
}

}  // namespace mci
