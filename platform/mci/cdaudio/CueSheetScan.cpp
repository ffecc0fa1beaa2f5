#include "platform/mci/cdaudio/CueSheetScan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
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

// The keywords a sheet may use. Anything else is refused here, before the sheet parser sees it
// and prints its complaints on stderr.
bool knownKeyword(const std::string& keyword) {
    static const std::set<std::string> known{
        "",          "ARRANGER",  "CATALOG",   "CDTEXTFILE", "COMPOSER",  "DISC_ID",
        "FILE",      "FLAGS",     "GENRE",     "INDEX",      "ISRC",      "MESSAGE",
        "PERFORMER", "POSTGAP",   "PREGAP",    "REM",        "SIZE_INFO", "SONGWRITER",
        "TITLE",     "TOC_INFO1", "TOC_INFO2", "TRACK",      "UPC_EAN"};
    return known.count(keyword) != 0;
}

std::vector<std::string> wordsOf(std::istringstream& in) {
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string scanFile(const std::string& line, CueSheetScan& scan) {
    // The type is the last word; the name before it may be quoted and hold spaces.
    const auto end = line.find_last_not_of(" \t\r");
    const auto start = line.find_last_of(" \t", end);
    if (start == std::string::npos || end == std::string::npos) return "FILE without a name";
    const std::string type = upper(line.substr(start + 1, end - start));
    static const std::set<std::string> types{"BINARY", "MOTOROLA", "AIFF", "WAVE", "MP3"};
    if (types.count(type) == 0) return "unknown file type " + type.substr(0, 20);
    scan.fileTypes.push_back(type);
    return {};
}

std::string scanTrack(const std::vector<std::string>& args, CueSheetScan& scan) {
    int number = 0;
    char tail = 0;
    if (args.size() != 2 || std::sscanf(args[0].c_str(), "%d%c", &number, &tail) != 1 ||
        number < 1 || number > 99)
        return "bad TRACK";
    if (scan.fileTypes.empty()) return "TRACK before any FILE";
    if (!scan.trackNumbers.empty() && number <= scan.trackNumbers.back())
        return "track numbers must increase";
    scan.trackNumbers.push_back(number);
    scan.trackFiles.push_back(static_cast<int>(scan.fileTypes.size()) - 1);
    return {};
}

void scanLine(const std::string& line, int lineNumber, CueSheetScan& scan) {
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;
    keyword = upper(keyword);
    const std::vector<std::string> args = wordsOf(in);
    std::string problem;
    if (!knownKeyword(keyword))
        problem = "unknown keyword " + keyword.substr(0, 20);
    else if (keyword == "FILE")
        problem = scanFile(line, scan);
    else if (keyword == "TRACK")
        problem = scanTrack(args, scan);
    else if (keyword == "INDEX" && (args.size() != 2 || !validTime(args[1])))
        problem = "bad INDEX";
    else if ((keyword == "PREGAP" || keyword == "POSTGAP") &&
             (args.size() != 1 || !validTime(args[0])))
        problem = "bad " + keyword;
    if (!problem.empty()) scan.problem = "line " + std::to_string(lineNumber) + ": " + problem;
}

}  // namespace

CueSheetScan scanCueSheet(std::string_view text) {
    CueSheetScan scan;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (scan.problem.empty() && std::getline(lines, line)) scanLine(line, ++lineNumber, scan);
    return scan;
}

}  // namespace cdaudio
