#pragma once
// Cue sheets that more than one test file plays or reads.

#include <string>

namespace cdaudio::test {

// Three tracks, one file each, as rippers write them by default: each track's pregap kept at
// the end of the file before, so INDEX 00 lies in the previous FILE and INDEX 01 at the start
// of the track's own. Meant for files a (40 sectors), b (50) and c (20): track 2's pregap is
// a's last 10 sectors, track 3's is b's last 5.
inline std::string gapsInPreviousFileSheet(const std::string& extension, const std::string& type) {
    auto file = [&](const char* stem) {
        return "FILE \"" + std::string(stem) + "." + extension + "\" " + type + "\n";
    };
    return file("a") + "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n" +
           "  TRACK 02 AUDIO\n    INDEX 00 00:00:30\n" + file("b") +
           "    INDEX 01 00:00:00\n  TRACK 03 AUDIO\n    INDEX 00 00:00:45\n" + file("c") +
           "    INDEX 01 00:00:00\n";
}

}  // namespace cdaudio::test
