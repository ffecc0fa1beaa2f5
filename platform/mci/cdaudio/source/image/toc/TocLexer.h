#pragma once
// Splits the text of a cdrdao TOC file into tokens: words, quoted strings, plain numbers,
// times (m:s:f), byte offsets (#n) and the punctuation of CD-TEXT blocks. Comments run from
// "//" to the end of the line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cdaudio {

enum class TocTokenKind { Word, String, Number, Time, ByteOffset, Open, Close, Colon, Comma };

struct TocToken {
    TocTokenKind kind = TocTokenKind::Word;
    std::string text;        // a word, or a string's contents without quotes or escapes
    std::int64_t value = 0;  // a number, a byte offset, or a time in sectors (1/75 s)
    int line = 0;
};

struct TocTokens {
    std::vector<TocToken> tokens;
    std::string problem;  // "line N: ..." when the text cannot be split
};

TocTokens lexToc(std::string_view text);

}  // namespace cdaudio
