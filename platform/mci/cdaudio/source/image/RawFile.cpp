/*
 * Opens a regular file and serves reads at any offset with pread, which leaves the descriptor's
 * own position untouched.
 */
#include "platform/mci/cdaudio/source/image/RawFile.h"

#include <unistd.h>

#include <cerrno>

#include "platform/mci/cdaudio/source/image/RegularFile.h"

namespace cdaudio {

RawFile::~RawFile() {
    ::close(fd_);
}

bool RawFile::read(std::int64_t offset, std::size_t bytes, void* out) const {
    auto* to = static_cast<unsigned char*>(out);
    while (bytes > 0) {
        const ssize_t got = ::pread(fd_, to, bytes, offset);
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ended early; bytes already copied stay in `out`.
        if (got <= 0) return false;
        to += got;
        offset += got;
        bytes -= static_cast<std::size_t>(got);
    }
    return true;
}

std::unique_ptr<RawFile> openRawFile(const std::filesystem::path& path, std::string& problem) {
    const RegularFile file = openRegularFile(path, problem);
    if (file.fd < 0) return nullptr;
    // The RawFile now owns the descriptor and closes it when destroyed.
    return std::make_unique<RawFile>(file.fd, file.size);
}

}  // namespace cdaudio
