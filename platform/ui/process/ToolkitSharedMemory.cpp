#include "platform/ui/process/ToolkitSharedMemory.h"

#include <QtGlobal>

#include "platform/ui/process/ToolkitEnvironment.h"

void keepToolkitOffSharedMemory(ToolkitEnvironment& environment) {
    // Read by the X11 platform plugin when it connects; other platforms ignore it.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) environment.set("QT_XCB_NO_MITSHM", "1");
}
