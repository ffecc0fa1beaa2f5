#pragma once
// The pieces of a cue sheet's text: its lines, whatever they end in, and the fields a line may
// hold (words, times, a file clause). Each takes bounded input and answers nothing on failure
// rather than guessing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cdaudio {

// Walks the lines of a text. A line ends at LF, CRLF or a CR alone (as sheets saved on old
// Macintosh systems do); a last line without an ending still counts.
class CueLineReader {
public:
    explicit CueLineReader(std::string_view text) : rest_(text) {}

    // The next line without its ending, or nothing at the end of the text.
    std::optional<std::string_view> next();
    int number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
};

std::string upperCase(std::string_view text);
std::string_view trimBlanks(std::string_view text);
std::vector<std::string_view> splitWords(std::string_view text);

// True when the line holds no control characters other than tabs. Bytes above 0x7f are text:
// titles in real sheets are UTF-8 or a legacy code page, often without quotes.
bool isPlainLine(std::string_view line);

// A decimal number of one or two digits ("1", "01", "99").
std::optional<int> parseSmallNumber(std::string_view text);

// "mm:ss:ff" (minutes of up to four digits, seconds below 60, frames below 75) as a count of
// sectors of 1/75 s.
std::optional<std::int32_t> parseCueTime(std::string_view text);

struct FileClause {
    std::string name;  // without quotes
    std::string type;  // upper case, not yet checked
};

// What follows FILE: a name, quoted or not, then the type as the last word.
std::optional<FileClause> parseFileClause(std::string_view text);

}  // namespace cdaudio
