// Fuzz target for NRG images: the input is the whole image file. The open may fail, but never
// crash, hang or leak; when it succeeds the table of contents must be sound and every audio
// track readable. The image lives in an anonymous memory file, so no disc is written to.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzOpenCheck.h"
#include "platform/mci/cdaudio/source/image/nrg/NrgImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("fuzz.nrg", MFD_CLOEXEC);
    if (fd < 0) abort();
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const bool footer = cdaudio::isNrgImage(path);
    const cdaudio::OpenedSource opened = cdaudio::openNrgImage(path);
    if (opened.source && !footer) abort();
    cdaudio::test::checkOpened(opened);
    close(fd);
    return 0;
}
