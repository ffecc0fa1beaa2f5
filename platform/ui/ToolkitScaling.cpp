#include "platform/ui/ToolkitScaling.h"

#include <QByteArray>
#include <QtGlobal>

void keepToolkitFromScaling() {
    // The toolkit reads this once, when its application object is made. A scale factor the
    // user sets by hand (QT_SCALE_FACTOR) is the user's choice and is left to work.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArray("0"));
}
