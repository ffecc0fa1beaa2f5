#pragma once
// The C library's own functions under the ones this library replaces, found once with
// dlsym(RTLD_NEXT). The drive's own files (control file, cue sheet, raw image, log) go through
// these, so they never pass back through the replacements.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace vdrive::real {

// The next definition of name after this library; aborts if the C library has none.
void* next(const char* name);

int open(const char* path, int flags, mode_t mode = 0);
int openat(int folder, const char* path, int flags, mode_t mode = 0);
int close(int fd);
int ioctl(int fd, unsigned long request, void* arg);
ssize_t read(int fd, void* buffer, std::size_t size);
ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset);
ssize_t write(int fd, const void* buffer, std::size_t size);
off_t lseek(int fd, off_t offset, int whence);
int stat(const char* path, struct stat* out);
int fstat(int fd, struct stat* out);

// Reads a whole text file of at most maxBytes; answers an empty string or a message.
std::string readTextFile(const std::string& path, std::size_t maxBytes, std::string& text);

}  // namespace vdrive::real
