#include "platform/mci/cdaudio/CueSheetScan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace cdaudio {
namespace {

std::string upper(std::string word) {
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return word;
}

// "mm:ss:ff" with seconds below 60 and frames below 75.
bool validTime(const std::string& time) {
    int minutes = 0, seconds = 0, frames = 0;
    char tail = 0;
    if (std::sscanf(time.c_str(), "%d:%d:%d%c", &minutes, &seconds, &frames, &tail) != 3)
        return false;
    return minutes >= 0 && seconds >= 0 && seconds < 60 && frames >= 0 && frames < 75;
}

// What follows each keyword a sheet may use. Any other keyword, or arguments of the wrong
// form, are refused here, before the sheet parser sees them and prints its complaints on stderr.
enum class Args { Any, Text, Time, Index, Track, File, Flags };

const std::map<std::string, Args>& keywords() {
    static const std::map<std::string, Args> table{{"", Args::Any},
                                                   {"REM", Args::Any},
                                                   {"FILE", Args::File},
                                                   {"TRACK", Args::Track},
                                                   {"INDEX", Args::Index},
                                                   {"PREGAP", Args::Time},
                                                   {"POSTGAP", Args::Time},
                                                   {"FLAGS", Args::Flags},
                                                   {"ARRANGER", Args::Text},
                                                   {"CATALOG", Args::Text},
                                                   {"CDTEXTFILE", Args::Text},
                                                   {"COMPOSER", Args::Text},
                                                   {"DISC_ID", Args::Text},
                                                   {"GENRE", Args::Text},
                                                   {"ISRC", Args::Text},
                                                   {"MESSAGE", Args::Text},
                                                   {"PERFORMER", Args::Text},
                                                   {"SIZE_INFO", Args::Text},
                                                   {"SONGWRITER", Args::Text},
                                                   {"TITLE", Args::Text},
                                                   {"TOC_INFO1", Args::Text},
                                                   {"TOC_INFO2", Args::Text},
                                                   {"UPC_EAN", Args::Text}};
    return table;
}

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// One word, or a quoted string that runs to the end of the line.
bool isText(std::string_view text) {
    if (text.empty()) return false;
    if (text.front() != '"') return text.find_first_of(" \t\"") == std::string_view::npos;
    return text.size() >= 2 && text.back() == '"' &&
           text.substr(1, text.size() - 2).find('"') == std::string_view::npos;
}

std::vector<std::string> wordsOf(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(upper(w));
    return words;
}

bool allIn(const std::vector<std::string>& words, const std::set<std::string>& allowed) {
    return !words.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& w) {
        return allowed.count(w) != 0;
    });
}

std::string scanFile(std::string_view rest, CueSheetScan& scan) {
    // The type is the last word; the name before it may be quoted and hold spaces.
    const auto split = rest.find_last_of(" \t");
    if (split == std::string_view::npos || !isText(trim(rest.substr(0, split)))) return "bad FILE";
    const std::string type = upper(std::string(rest.substr(split + 1)));
    if (!allIn({type}, {"BINARY", "MOTOROLA", "AIFF", "WAVE", "MP3"})) return "unknown file type";
    scan.fileTypes.push_back(type);
    return {};
}

std::string scanTrack(const std::vector<std::string>& args, CueSheetScan& scan) {
    static const std::set<std::string> modes{"AUDIO",      "CDG",        "MODE1/2048", "MODE1/2352",
                                             "MODE2/2336", "MODE2/2352", "CDI/2336",   "CDI/2352"};
    int number = 0;
    char tail = 0;
    if (args.size() != 2 || std::sscanf(args[0].c_str(), "%d%c", &number, &tail) != 1 ||
        number < 1 || number > 99 || modes.count(args[1]) == 0)
        return "bad TRACK";
    if (scan.fileTypes.empty()) return "TRACK before any FILE";
    if (!scan.trackNumbers.empty() && number <= scan.trackNumbers.back())
        return "track numbers must increase";
    scan.trackNumbers.push_back(number);
    scan.trackFiles.push_back(static_cast<int>(scan.fileTypes.size()) - 1);
    return {};
}

std::string scanArgs(Args kind, const std::string& keyword, std::string_view rest,
                     CueSheetScan& scan) {
    const std::vector<std::string> args = wordsOf(rest);
    const bool ok = kind == Args::Any || (kind == Args::Text && isText(rest)) ||
                    (kind == Args::Time && args.size() == 1 && validTime(args[0])) ||
                    (kind == Args::Index && args.size() == 2 && validTime(args[1])) ||
                    (kind == Args::Flags && allIn(args, {"DCP", "4CH", "PRE", "SCMS", "DATA"}));
    if (kind == Args::File) return scanFile(rest, scan);
    if (kind == Args::Track) return scanTrack(args, scan);
    return ok ? std::string() : "bad " + keyword;
}

// Plain ASCII outside quotes (names and titles in quotes may be UTF-8), no control characters,
// and every quote closed on its line.
bool plainLine(std::string_view line) {
    bool quoted = false;
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') quoted = !quoted;
        if ((byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7f || (!quoted && byte > 0x7f))
            return false;
    }
    return !quoted;
}

void scanLine(std::string_view line, int lineNumber, CueSheetScan& scan) {
    if (!plainLine(line)) {
        scan.problem = "line " + std::to_string(lineNumber) + ": not plain text";
        return;
    }
    line = trim(line);
    const auto end = std::min(line.find_first_of(" \t"), line.size());
    const std::string keyword = upper(std::string(line.substr(0, end)));
    const auto known = keywords().find(keyword);
    const std::string problem =
        known == keywords().end() ? "unknown keyword " + keyword.substr(0, 20)
                                  : scanArgs(known->second, keyword, trim(line.substr(end)), scan);
    if (!problem.empty()) scan.problem = "line " + std::to_string(lineNumber) + ": " + problem;
}

}  // namespace

CueSheetScan scanCueSheet(std::string_view text) {
    CueSheetScan scan;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (scan.problem.empty() && std::getline(lines, line)) scanLine(line, ++lineNumber, scan);
    if (scan.problem.empty() && scan.trackNumbers.empty())
        scan.problem = "the sheet names no tracks";
    return scan;
}

}  // namespace cdaudio
