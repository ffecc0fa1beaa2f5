#include "platform/mci/cdaudio/source/image/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cdaudio {

RegularFile openRegularFile(const std::filesystem::path& path, std::string& problem) {
    // O_NONBLOCK makes the open of a FIFO return at once (a FIFO's open waits for a writer
    // otherwise); the type check below then refuses it. Regular files ignore the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        problem = std::strerror(errno);
        return {};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = "not a regular file";
        return {};
    }
    return {fd, static_cast<std::int64_t>(info.st_size)};
}

}  // namespace cdaudio
