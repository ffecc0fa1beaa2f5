#pragma once
// The ioctls a program sends to the drive's device node (see LinuxIoctls.cpp).

#include <string>

#include "Drive.h"

namespace vdrive {

struct Outcome {
    int result = 0;         // what ioctl returns
    int error = 0;          // errno when result is -1
    std::string arguments;  // for the log: the request's main arguments
    std::string status;     // for the log: a packet's SCSI status, in place of the result
};

// Answers one ioctl; sets name to the request's name for the log. The caller holds the
// drive's mutex.
Outcome answerIoctl(Drive& drive, unsigned long request, void* argument, std::string& name);

// How long the request keeps the drive busy: a packet command that reads the disc takes as long
// as the control file's timing says; everything else is answered at once.
int discReadMilliseconds(Drive& drive, unsigned long request, const void* argument);

}  // namespace vdrive
