#pragma once
// Opening a file that outside input names (a disc image, a file a sheet points at) so that
// only a regular file is ever read: a FIFO, a device or a directory is refused at once instead
// of blocking the open or being read as data.

#include <cstdint>
#include <filesystem>
#include <string>

namespace cdaudio {

struct RegularFile {
    int fd = -1;            // open for reading, close-on-exec; -1 on failure
    std::int64_t size = 0;  // in bytes, when it was opened
};

// Opens `path` for reading. On failure the descriptor is -1 and `problem` says why; the caller
// names the file, as its own input wrote it.
RegularFile openRegularFile(const std::filesystem::path& path, std::string& problem);

}  // namespace cdaudio
