#include "platform/media/MediaNotifyReceiver.h"

void MediaNotifyReceiver::mciNotify(mci::DeviceId device, mci::NotifyCode code,
                                    mci::ErrorCode cause) {
    if (handler_) handler_(device, code, cause);
}
