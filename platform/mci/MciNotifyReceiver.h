#pragma once
// The receiver of completion notices. A notice is always delivered on the GUI thread, through
// Qt's event loop, whatever thread the device posts it from; a receiver deleted in between
// simply gets nothing.

#include <QObject>
#include <QPointer>

#include "platform/mci/MciTypes.h"

namespace mci {

class NotifyReceiver : public QObject {
    Q_OBJECT
public:
    // Arms notice delivery, so create receivers on the GUI thread.
    explicit NotifyReceiver(QObject* parent = nullptr);
    // `cause` tells why a command failed (NotifyCode::Failure), when the device knows; else 0.
    virtual void mciNotify(DeviceId device, NotifyCode code, ErrorCode cause) = 0;
};

// Thread-safe. Queues the notice for delivery on the application's thread.
void postNotice(const QPointer<NotifyReceiver>& receiver, DeviceId device, NotifyCode code,
                ErrorCode cause = 0);

// Connects notice delivery to the application's event loop. Runs on the GUI thread, once a
// QCoreApplication exists and before the first notice is due; later calls do nothing.
void attachNoticeDelivery();

}  // namespace mci
