#include "platform/mci/cdaudio/cdtext/CdioLog.h"

#include <cdio/logging.h>

#include <mutex>

namespace cdaudio {
namespace {

void dropMessage(cdio_log_level_t, const char*) {}

}  // namespace

void quietCdioLog() {
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(dropMessage); });
}

}  // namespace cdaudio
