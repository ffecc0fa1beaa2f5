#pragma once
// read(2) through the drive's block device: 2048-byte blocks, each the user data of one data
// sector; an audio sector cannot be read this way, as on Linux's sr driver.

#include <sys/types.h>

#include <cstddef>

#include "Drive.h"

namespace vdrive {

// The block device's size in bytes: nothing without a readable disc.
long long blockDeviceBytes(const Drive& drive);
// Reads size bytes from byte offset; answers the bytes read (0 at the end), or -1 with error
// set when the first block cannot be read.
ssize_t readBlocks(const Drive& drive, long long offset, void* buffer, std::size_t size,
                   int& error);

}  // namespace vdrive
