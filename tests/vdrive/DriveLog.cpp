#include "DriveLog.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "RealLibc.h"

namespace vdrive {
namespace {

constexpr std::size_t kMaxLine = 1024;

int logFd() {
    static const int fd = [] {
        const char* path = std::getenv("RIZUR_VDRIVE_LOG");
        if (path == nullptr || *path == '\0') return -1;
        return real::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }();
    return fd;
}

// Formats into a line that ends in a newline, cut to kMaxLine.
std::string format(const char* pattern, va_list arguments) {
    char line[kMaxLine];
    const int length = std::vsnprintf(line, sizeof line - 1, pattern, arguments);
    std::string text(line, length < 0 ? 0 : std::min<std::size_t>(length, sizeof line - 2));
    return text + "\n";
}

}  // namespace

void logLine(const char* pattern, ...) {
    if (logFd() < 0) return;
    va_list arguments;
    va_start(arguments, pattern);
    const std::string line = format(pattern, arguments);
    va_end(arguments);
    // One write per line on an O_APPEND descriptor, so lines of several threads never mix.
    if (real::write(logFd(), line.data(), line.size()) < 0) return;
}

void warnOnce(const char* pattern, ...) {
    va_list arguments;
    va_start(arguments, pattern);
    const std::string line = format(pattern, arguments);
    va_end(arguments);
    static std::mutex mutex;
    static std::set<std::string> seen;
    {
        std::lock_guard lock(mutex);
        if (!seen.insert(line).second) return;
    }
    const std::string warning = "rizur-vdrive: " + line, note = "# " + line;
    if (real::write(2, warning.data(), warning.size()) < 0) return;
    if (logFd() >= 0 && real::write(logFd(), note.data(), note.size()) < 0) return;
}

}  // namespace vdrive
