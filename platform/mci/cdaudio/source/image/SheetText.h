#pragma once
// The text of a sheet (a cue sheet or a TOC file) as the tools that write them save it, made
// UTF-8 for the readers: Windows tools save UTF-16 with a byte-order mark, editors put a UTF-8
// byte-order mark in front, and DOS-era tools end the file with an end-of-file byte (0x1A).

#include <optional>
#include <string>
#include <string_view>

namespace cdaudio {

// Drops a UTF-8 byte-order mark, converts UTF-16 that starts with its byte-order mark (either
// byte order) and drops 0x1A bytes at the very end. Any other text is answered as it is. Answers
// nothing for UTF-16 with an odd count of bytes, which no tool writes whole.
std::optional<std::string> sheetTextAsUtf8(std::string_view raw);

}  // namespace cdaudio
