#include "platform/ui/process/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

// FcInit loads the configuration that every later fontconfig call made by the toolkit uses.
FontConfigWarmUp::FontConfigWarmUp() : reader_([] { FcInit(); }) {}

void FontConfigWarmUp::wait() {
    if (reader_.joinable()) reader_.join();
}
