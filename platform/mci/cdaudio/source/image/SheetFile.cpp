#include "platform/mci/cdaudio/source/image/SheetFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/mci/cdaudio/source/image/RegularFile.h"

namespace cdaudio {

std::optional<std::string> readSheetFile(const std::filesystem::path& path, const std::string& kind,
                                         std::string& problem) {
    const RegularFile file = openRegularFile(path, problem);
    if (file.fd < 0) return std::nullopt;
    if (file.size > static_cast<std::int64_t>(kMaxSheetBytes)) {
        ::close(file.fd);
        problem = "too large for a " + kind + " (" + std::to_string(file.size) + " bytes)";
        return std::nullopt;
    }
    // Read to the end rather than to the size measured at the open: a file that grows
    // meanwhile is still held to the cap. The buffer starts at the measured size plus one byte
    // (so the end shows without a second allocation) and grows only for a growing file: a
    // sheet of a few kilobytes costs a few kilobytes, not the cap zero-filled.
    std::string text(static_cast<std::size_t>(file.size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > kMaxSheetBytes) break;
            text.resize(std::min(text.size() * 2, kMaxSheetBytes + 1), '\0');
        }
        const ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) problem = "the " + kind + " cannot be read (" + std::strerror(errno) + ")";
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(file.fd);
    if (!problem.empty()) return std::nullopt;
    if (got > kMaxSheetBytes) {
        problem = "too large for a " + kind;
        return std::nullopt;
    }
    text.resize(got);
    return text;
}

}  // namespace cdaudio
