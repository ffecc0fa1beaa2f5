#pragma once
// The whole text of a sheet (a cue sheet or a TOC file), read from a regular file only and
// never more than a sheet could be: real sheets are a few kilobytes.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace cdaudio {

inline constexpr std::size_t kMaxSheetBytes = 1 << 20;

// Answers nothing on failure and says why in `problem` (without the file's name), calling the
// file a `kind` ("cue sheet", "TOC file").
std::optional<std::string> readSheetFile(const std::filesystem::path& path, const std::string& kind,
                                         std::string& problem);

}  // namespace cdaudio
