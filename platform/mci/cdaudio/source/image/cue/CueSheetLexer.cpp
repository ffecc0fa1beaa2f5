/*
 * Cuts a text into lines and words and turns single fields into numbers, sector counts and file
 * clauses. Lines and words are views into the caller's text, which must outlive them; upperCase
 * and FileClause hold copies. The number and time parsers check a field's length and digits before
 * digitsValue, which checks nothing itself. Only the line reader keeps state between calls: the
 * text still to read and the count of lines.
 */
#include "platform/mci/cdaudio/source/image/cue/CueSheetLexer.h"

#include <algorithm>

#include "platform/mci/MciPosition.h"

namespace cdaudio {
namespace {

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits as a number; the caller has bounded their count, so nothing overflows.
int digitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

std::optional<std::string_view> CueLineReader::next() {
    if (rest_.empty()) return std::nullopt;
    ++number_;
    const auto end = rest_.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        const std::string_view line = rest_;
        rest_ = {};
        return line;
    }
    const std::string_view line = rest_.substr(0, end);
    // CR LF must go as one ending, or each such line would be followed by an empty one and
    // number() would run ahead.
    const bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
    rest_.remove_prefix(end + (crlf ? 2 : 1));
    return line;
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    for (text = trimBlanks(text); !text.empty();) {
        // Without a further blank, npos becomes the text's size, so the last word takes everything
        // left and the loop ends.
        const auto end = std::min(text.find_first_of(" \t"), text.size());
        words.push_back(text.substr(0, end));
        text = trimBlanks(text.substr(end));
    }
    return words;
}

bool isPlainLine(std::string_view line) {
    return std::none_of(line.begin(), line.end(), [](char c) {
        // Where char is signed, bytes above 0x7f are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7f;
    });
}

std::optional<int> parseSmallNumber(std::string_view text) {
    if (text.size() > 2 || !allDigits(text)) return std::nullopt;
    return digitsValue(text);
}

std::optional<std::int32_t> parseCueTime(std::string_view text) {
    const auto first = text.find(':');
    const auto second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::string_view minutes = text.substr(0, first);
    const std::string_view seconds = text.substr(first + 1, second - first - 1);
    // A third colon stays in the frames field, which then fails as not all digits.
    const std::string_view frames = text.substr(second + 1);
    // Four digits keep the result within 32 bits: 9999:59:74 is 44,999,999 sectors.
    if (minutes.size() > 4 || !allDigits(minutes)) return std::nullopt;
    const std::optional<int> s = parseSmallNumber(seconds), f = parseSmallNumber(frames);
    if (!s || !f || !mci::msfFieldsInRange(*s, *f)) return std::nullopt;
    return static_cast<std::int32_t>(mci::msfToFrames(digitsValue(minutes), *s, *f));
}

std::optional<FileClause> parseFileClause(std::string_view text) {
    text = trimBlanks(text);
    // Splitting at the last blank keeps blanks inside unquoted names: My Disc.bin WAVE gives My
    // Disc.bin and WAVE.
    const auto split = text.find_last_of(" \t");
    if (split == std::string_view::npos) return std::nullopt;
    FileClause clause{{}, upperCase(text.substr(split + 1))};
    std::string_view name = trimBlanks(text.substr(0, split));
    // The size check stops a lone quote from counting as both ends; the test below then refuses
    // it.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    // No path on Linux is longer than PATH_MAX (4096 bytes); a longer name is not a file's.
    if (name.empty() || name.size() > 4096 || name.find('"') != std::string_view::npos)
        return std::nullopt;
    clause.name = name;
    return clause;
}

}  // namespace cdaudio
