#include "platform/ui/process/ToolkitScaling.h"

#include "platform/ui/process/ToolkitEnvironment.h"

void keepToolkitFromScaling(ToolkitEnvironment& environment) {
    // A scale factor the user sets by hand (QT_SCALE_FACTOR) is the user's choice and is left
    // to work.
    environment.set("QT_ENABLE_HIGHDPI_SCALING", "0");
}
