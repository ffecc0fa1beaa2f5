#pragma once
// Every event handler runs through dispatchEvent: an exception that leaves the handler ends
// that handler only and goes to the handler failure report; the program goes on.

#include <exception>
#include <functional>

#include "platform/ui/base/TObject.h"

// Runs `handler` (if set) with `sender`, catching whatever it throws.
void dispatchEvent(const TNotifyEvent& handler, TObject* sender);

// Where caught exceptions go. The application installs the failure report here; with no
// reporter installed an exception is dropped.
using HandlerFailureReporter = std::function<void(std::exception_ptr)>;
void setHandlerFailureReporter(HandlerFailureReporter reporter);
