#pragma once
// What the desktop hands the player when it opens a file or an inserted audio CD with it: a
// path, a file:// URL (a cue sheet from the file manager) or a cdda:// location (an audio CD:
// cdda://sr0 names the drive /dev/sr0). All three become the path of the drive or image.

#include <string>
#include <string_view>

struct DiscLocation {
    std::string path;   // the drive or image; empty for the default drive
    std::string error;  // why the location cannot be played; empty when it can
};

DiscLocation discLocationFrom(std::string_view argument);
