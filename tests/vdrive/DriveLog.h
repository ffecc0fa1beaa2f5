#pragma once
// The drive's record of what reached it: one line per command, appended to the file named by
// RIZUR_VDRIVE_LOG (the line format is in VirtualDrive.h). Warnings about the test's own
// mistakes (a bad control file or cue sheet, a request the drive does not know) also go to
// stderr, once each, so they are seen without a log.

namespace vdrive {

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warnOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vdrive
