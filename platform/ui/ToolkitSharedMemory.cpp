#include "platform/ui/ToolkitSharedMemory.h"

#include <QByteArray>
#include <QtGlobal>

void keepToolkitOffSharedMemory() {
    // Read by the X11 platform plugin when it connects; other platforms ignore it.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArray("1"));
}
