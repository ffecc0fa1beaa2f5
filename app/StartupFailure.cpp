#include "app/StartupFailure.h"

#include "platform/ui/FailureReports.h"
#include "platform/ui/MessageBoxes.h"

void reportStartupFailure(std::exception_ptr error) {
    showErrorBox({MessageBoxKind::StartupFailure, "Application Error", startupFailureText(error)});
}
