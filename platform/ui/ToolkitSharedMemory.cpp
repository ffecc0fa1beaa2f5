#include "platform/ui/ToolkitSharedMemory.h"

#include <QtGlobal>

#include "platform/ui/ToolkitEnvironment.h"

void keepToolkitOffSharedMemory(ToolkitEnvironment& environment) {
    // Read by the X11 platform plugin when it connects; other platforms ignore it.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) environment.set("QT_XCB_NO_MITSHM", "1");
}
