#include "platform/ui/base/HandlerDispatch.h"

#include <utility>

namespace {
HandlerFailureReporter& reporter() {
    static HandlerFailureReporter r;
    return r;
}
}  // namespace

void setHandlerFailureReporter(HandlerFailureReporter r) {
    reporter() = std::move(r);
}

void dispatchEvent(const TNotifyEvent& handler, TObject* sender) {
    if (!handler) return;
    try {
        handler(sender);
    } catch (...) {
        if (reporter()) reporter()(std::current_exception());
    }
}
