#include "platform/mci/MciTraffic.h"

namespace mci {
namespace {

// GUI thread only, like every command and delivery.
TrafficListener* current = nullptr;

}  // namespace

void setTrafficListener(TrafficListener* listener) {
    current = listener;
}

void reportCommand(DeviceId device, Command command, Flags flags, const ParamBlock& params,
                   ErrorCode answer) {
    if (current != nullptr) current->commandAnswered(device, command, flags, params, answer);
}

void reportNotice(DeviceId device, NotifyCode code, ErrorCode cause) {
    if (current != nullptr) current->noticeDelivered(device, code, cause);
}

}  // namespace mci
