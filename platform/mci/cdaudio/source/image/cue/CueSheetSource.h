#pragma once
// Disc images described by a cue sheet: BINARY files of raw sectors and WAVE files, one file
// for the whole disc or one per track, with INDEX 00 and PREGAP pregaps.

#include <filesystem>
#include <string>

#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio {

// Opens the sheet and every file it names, checks them against each other, and reads the first
// and last sector of every audio track.
OpenedSource openCueSheet(const std::filesystem::path& sheet);

// The same for a sheet already read: `text` as if it were the file `sheet`, whose folder holds
// the files it names.
OpenedSource openCueSheetText(const std::string& text, const std::filesystem::path& sheet);

}  // namespace cdaudio
