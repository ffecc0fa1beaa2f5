#include "CueSheet.h"

#include <cctype>
#include <sstream>

namespace vdrive {
namespace {

std::string upper(std::string word) {
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

// The rest of the line after the keyword, without surrounding blanks.
std::string restOf(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    const auto first = rest.find_first_not_of(" \t");
    const auto last = rest.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : rest.substr(first, last - first + 1);
}

// "mm:ss:ff" as sectors; -1 if malformed or a field is out of range.
std::int32_t parseTime(const std::string& text) {
    int minutes = 0, seconds = 0, frames = 0;
    char colon1 = 0, colon2 = 0;
    std::istringstream in(text);
    if (!(in >> minutes >> colon1 >> seconds >> colon2 >> frames) || colon1 != ':' ||
        colon2 != ':' || !in.eof())
        return -1;
    if (minutes < 0 || minutes > 99 || seconds < 0 || seconds > 59 || frames < 0 || frames > 74)
        return -1;
    return (minutes * 60 + seconds) * 75 + frames;
}

bool parseMode(const std::string& word, TrackMode& mode) {
    if (word == "AUDIO")
        mode = TrackMode::Audio;
    else if (word == "MODE1/2352")
        mode = TrackMode::Mode1;
    else if (word == "MODE2/2352")
        mode = TrackMode::Mode2;
    else
        return false;
    return true;
}

class Parser {
public:
    explicit Parser(CueSheet& sheet) : sheet_(sheet) {}

    // Answers an empty string or the fault of this line (without its number).
    std::string line(const std::string& text) {
        std::istringstream words(text);
        std::string keyword;
        if (!(words >> keyword)) return {};
        keyword = upper(keyword);
        if (keyword == "FILE") return file(restOf(words));
        if (keyword == "TRACK") return track(words);
        if (keyword == "INDEX") return index(words);
        if (keyword == "CATALOG") return catalog(restOf(words));
        if (keyword == "PREGAP" || keyword == "POSTGAP")
            return keyword + " is not supported: store gaps in the file and mark them INDEX 00";
        if (keyword == "TITLE") return addText(sheet_.titles, restOf(words));
        if (keyword == "PERFORMER") return addText(sheet_.performers, restOf(words));
        if (keyword == "FLAGS") return flags(words);
        if (keyword == "REM" || keyword == "SONGWRITER" || keyword == "ISRC") return {};
        return "unknown keyword '" + keyword + "'";
    }

    std::string finish() const {
        if (sheet_.fileName.empty()) return "no FILE line";
        if (sheet_.tracks.empty()) return "no TRACK line";
        sheet_.titles.resize(sheet_.tracks.size() + 1);
        sheet_.performers.resize(sheet_.tracks.size() + 1);
        for (const CueTrack& t : sheet_.tracks)
            if (t.index1 < 0) return "track " + std::to_string(t.number) + " has no INDEX 01";
        return {};
    }

private:
    std::string file(const std::string& rest) {
        if (!sheet_.fileName.empty()) return "a second FILE: only one file per disc";
        std::string name, type;
        if (!rest.empty() && rest.front() == '"') {
            const auto close = rest.find('"', 1);
            if (close == std::string::npos) return "FILE name has no closing quote";
            name = rest.substr(1, close - 1);
            type = rest.substr(close + 1);
        } else {
            std::istringstream parts(rest);
            parts >> name;
            type = restOf(parts);
        }
        std::istringstream typeWords(type);
        typeWords >> type;
        if (name.empty()) return "FILE without a name";
        if (upper(type) != "BINARY") return "FILE type must be BINARY";
        sheet_.fileName = name;
        return {};
    }

    std::string track(std::istringstream& words) {
        int number = 0;
        std::string modeWord;
        if (sheet_.fileName.empty()) return "TRACK before FILE";
        if (!(words >> number >> modeWord) || number < 1 || number > 99)
            return "TRACK needs a number from 1 to 99 and a type";
        if (!sheet_.tracks.empty() && number != sheet_.tracks.back().number + 1)
            return "TRACK " + std::to_string(number) + " does not follow track " +
                   std::to_string(sheet_.tracks.back().number);
        CueTrack t;
        t.number = number;
        if (!parseMode(upper(modeWord), t.mode))
            return "track type '" + modeWord + "' is not AUDIO, MODE1/2352 or MODE2/2352";
        sheet_.tracks.push_back(t);
        lastIndex_ = -1;
        return {};
    }

    // Only the pre-emphasis flag changes what the drive reports; the others are left alone.
    std::string flags(std::istringstream& words) {
        if (sheet_.tracks.empty()) return "FLAGS before TRACK";
        for (std::string flag; words >> flag;)
            if (upper(flag) == "PRE") sheet_.tracks.back().preEmphasis = true;
        return {};
    }

    std::string index(std::istringstream& words) {
        int number = -1;
        if (sheet_.tracks.empty()) return "INDEX before TRACK";
        if (!(words >> number) || number < 0 || number > 99) return "INDEX needs a number";
        const std::int32_t at = parseTime(restOf(words));
        if (at < 0) return "INDEX time must be mm:ss:ff with ss < 60 and ff < 75";
        if (at <= previousStart_) return "INDEX does not come after the previous one";
        CueTrack& t = sheet_.tracks.back();
        if (number == 0 && lastIndex_ >= 0) return "INDEX 00 must come first in its track";
        if (number > 1 && t.index1 < 0) return "INDEX 01 must come before higher indexes";
        if (number == 0) t.index0 = at;
        if (number == 1) t.index1 = at;
        lastIndex_ = number;
        previousStart_ = at;
        return {};
    }

    std::string catalog(const std::string& rest) {
        if (rest.size() != 13 || rest.find_first_not_of("0123456789") != std::string::npos)
            return "CATALOG must be 13 digits";
        sheet_.catalog = rest;
        return {};
    }

    // The text of the disc (before any track) or of the latest track.
    std::string addText(std::vector<std::string>& entries, std::string rest) const {
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
            rest = rest.substr(1, rest.size() - 2);
        entries.resize(sheet_.tracks.size() + 1);
        entries[sheet_.tracks.size()] = rest;
        return {};
    }

    CueSheet& sheet_;
    int lastIndex_ = -1;
    std::int32_t previousStart_ = -1;
};

}  // namespace

std::string parseCueSheet(const std::string& text, CueSheet& sheet) {
    Parser parser(sheet);
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string fault = parser.line(line);
        if (!fault.empty()) return "line " + std::to_string(number) + ": " + fault;
    }
    return parser.finish();
}

}  // namespace vdrive
