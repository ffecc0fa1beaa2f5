/*
 * Turns the start-up exception into text and shows it in an error box.
 */
#include "app/StartupFailure.h"

#include "platform/ui/failure/FailureReports.h"
#include "platform/ui/failure/MessageBoxes.h"

void reportStartupFailure(std::exception_ptr error) {
    showErrorBox({MessageBoxKind::StartupFailure, "Application Error", startupFailureText(error)});
}
