#pragma once
// The media-device component's receiver of completion notices. It lives exactly as long as
// its component, so a notice that arrives after the component is gone reaches nobody.

#include <functional>
#include <utility>

#include "platform/mci/qt/MciNotifyReceiver.h"

class MediaNotifyReceiver : public mci::NotifyReceiver {
    Q_OBJECT
public:
    using Handler = std::function<void(mci::DeviceId, mci::NotifyCode, mci::ErrorCode)>;

    explicit MediaNotifyReceiver(Handler handler) : handler_(std::move(handler)) {}

    void mciNotify(mci::DeviceId device, mci::NotifyCode code, mci::ErrorCode cause) override;

private:
    Handler handler_;
};
