#pragma once
// Shared by the files that replace C library calls.

// The replacements, and the marker below, are the library's only visible symbols; everything
// else is hidden, so the drive's own code never binds to a same-named function elsewhere.
#define VDRIVE_EXPORT extern "C" __attribute__((visibility("default")))

namespace vdrive {

// Whether path names the drive's device node.
bool isDevicePath(const char* path);
// Whether (folder, path) of an *at() call names the drive's device node.
bool isDevicePathAt(int folder, const char* path);

}  // namespace vdrive
