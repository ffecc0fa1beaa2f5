#pragma once
// The receiver of completion notices, on Qt. A notice is always delivered on the GUI thread,
// through Qt's event loop, whatever thread the device posts it from; a receiver deleted in
// between simply gets nothing.

#include <QObject>

#include "platform/mci/MciNotice.h"
#include "platform/mci/MciTypes.h"

namespace mci {

// Create, use and delete receivers on the GUI thread only.
class NotifyReceiver : public QObject {
    Q_OBJECT
public:
    // Takes a handle of its own and arms notice delivery.
    explicit NotifyReceiver(QObject* parent = nullptr);
    ~NotifyReceiver() override;

    // The handle that names this receiver in a parameter block.
    Callback callback() const { return callback_; }

    // `cause` tells why a command failed (NotifyCode::Failure), when the device knows; else 0.
    virtual void mciNotify(DeviceId device, NotifyCode code, ErrorCode cause) = 0;

private:
    const Callback callback_;
};

// Connects notice delivery to the application's event loop. Runs on the GUI thread, once a
// QCoreApplication exists and before the first notice is due; later calls do nothing.
void attachNoticeDelivery();

}  // namespace mci
