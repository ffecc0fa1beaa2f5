#include "platform/media/MediaNotifyReceiver.h"

void MediaNotifyReceiver::mciNotify(mci::DeviceId device, mci::NotifyCode code) {
    if (handler_) handler_(device, code);
}
