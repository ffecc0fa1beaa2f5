#include "platform/mci/cdaudio/CueSheetScan.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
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

void scanLine(const std::string& line, int lineNumber, CueSheetScan& scan) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    keyword = upper(keyword);
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (keyword == "FILE") {
        // The type is the last word; the name before it may be quoted and hold spaces.
        const auto end = line.find_last_not_of(" \t\r");
        const auto start = line.find_last_of(" \t", end);
        scan.fileTypes.push_back(upper(line.substr(start + 1, end - start)));
    } else if (keyword == "TRACK") {
        int number = 0;
        if (!(words >> number) || number < 1 || number > 99)
            scan.problem = where + "bad track number";
        else if (scan.fileTypes.empty())
            scan.problem = where + "TRACK before any FILE";
        else if (!scan.trackNumbers.empty() && number <= scan.trackNumbers.back())
            scan.problem = where + "track numbers must increase";
        scan.trackNumbers.push_back(number);
        scan.trackFiles.push_back(static_cast<int>(scan.fileTypes.size()) - 1);
    } else if (keyword == "INDEX" || keyword == "PREGAP" || keyword == "POSTGAP") {
        std::string first, second;
        words >> first >> second;
        if (!validTime(keyword == "INDEX" ? second : first)) scan.problem = where + "bad time";
    }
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
