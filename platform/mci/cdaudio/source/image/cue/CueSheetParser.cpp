// Reads a cue sheet line by line, keeping what places the sound (files, tracks, indexes and
// gaps) and the titles and performers of the disc and its tracks. Other text fields (remarks,
// song writers and the like) are skipped whatever they hold, and no text field can make a sheet
// unreadable. The first line that breaks a rule ends the reading with a message that names the
// line.

#include "platform/mci/cdaudio/source/image/cue/CueSheetParser.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/mci/cdaudio/source/image/cue/CueSheetLexer.h"

namespace cdaudio {
namespace {

enum class Keyword { File, Track, Index, Pregap, Postgap, Flags, Title, Performer, Text };

const std::map<std::string, Keyword, std::less<>>& keywords() {
    static const std::map<std::string, Keyword, std::less<>> table{
        {"FILE", Keyword::File},
        {"TRACK", Keyword::Track},
        {"INDEX", Keyword::Index},
        {"PREGAP", Keyword::Pregap},
        {"POSTGAP", Keyword::Postgap},
        {"FLAGS", Keyword::Flags},
        {"REM", Keyword::Text},
        {"CATALOG", Keyword::Text},
        {"CDTEXTFILE", Keyword::Text},
        {"TITLE", Keyword::Title},
        {"PERFORMER", Keyword::Performer},
        {"SONGWRITER", Keyword::Text},
        {"COMPOSER", Keyword::Text},
        {"ARRANGER", Keyword::Text},
        {"MESSAGE", Keyword::Text},
        {"DISC_ID", Keyword::Text},
        {"GENRE", Keyword::Text},
        {"TOC_INFO1", Keyword::Text},
        {"TOC_INFO2", Keyword::Text},
        {"UPC_EAN", Keyword::Text},
        {"ISRC", Keyword::Text},
        {"SIZE_INFO", Keyword::Text}};
    return table;
}

struct TrackMode {
    const char* name;
    bool audio;
    int sectorBytes;  // in a BINARY file
};

// CD+G tracks carry 96 bytes of subcode after each sector's sound; they are kept as data
// tracks, so they are laid out but never played.
constexpr TrackMode kTrackModes[] = {
    {"AUDIO", true, 2352},       {"CDG", false, 2448},        {"MODE1/2048", false, 2048},
    {"MODE1/2352", false, 2352}, {"MODE2/2048", false, 2048}, {"MODE2/2324", false, 2324},
    {"MODE2/2332", false, 2332}, {"MODE2/2336", false, 2336}, {"MODE2/2352", false, 2352},
    {"CDI/2336", false, 2336},   {"CDI/2352", false, 2352}};

// Rippers write a placeholder word of their own for a data track they could not read (the
// data track of an enhanced CD, say). Only AUDIO is sound, so any other word is a data track;
// an unknown one is taken as raw sectors of 2352 bytes, the size a ripper that read nothing of
// the track would have left in its file.
constexpr TrackMode kUnknownDataMode{"", false, 2352};

const TrackMode& findTrackMode(const std::string& name) {
    const auto* end = std::end(kTrackModes);
    const auto* it = std::find_if(std::begin(kTrackModes), end,
                                  [&](const TrackMode& m) { return name == m.name; });
    return it == end ? kUnknownDataMode : *it;
}

std::string twoDigits(int number) {
    return (number < 10 ? "0" : "") + std::to_string(number);
}

// A word from the sheet for a message: printable ASCII only, and short.
std::string quoteWord(std::string_view word) {
    std::string shown;
    for (char c : word.substr(0, 20)) shown += (c > 0x20 && c < 0x7f) ? c : '?';
    return shown;
}

class Parser {
public:
    std::string line(std::string_view line);
    std::string finish();
    CueSheet sheet;

private:
    std::string file(std::string_view rest);
    std::string track(std::string_view rest);
    std::string index(std::string_view rest);
    std::string gap(std::string_view rest, const std::string& word, bool& seen,
                    std::int32_t& silence);
    std::string flags(std::string_view rest);
    std::string missingIndex01() const;
    bool lastTrackIsPlaceholder() const;
    static std::string_view textValue(std::string_view rest);
    TextFields& textOfHere();

    int currentFile_ = -1;
    std::vector<std::int32_t> lastPosition_;  // per file: the latest INDEX in it, or -1
    int lastIndexNumber_ = -1;                // in the current track
    int fileOfLastTrack_ = -1;                // the file current at the latest TRACK line
    bool pregapSeen_ = false, postgapSeen_ = false;
};

std::string Parser::line(std::string_view text) {
    text = trimBlanks(text);
    if (text.empty()) return {};
    const auto end = std::min(text.find_first_of(" \t"), text.size());
    const std::string word = upperCase(text.substr(0, end));
    const std::string_view rest = trimBlanks(text.substr(end));
    const auto known = keywords().find(word);
    // A skipped line may hold anything (rippers leave NUL bytes in remarks); a line that is
    // read must be text.
    if (known != keywords().end() && known->second == Keyword::Text) return {};
    if (!isPlainLine(text)) return "not plain text";
    if (known == keywords().end()) return "unknown keyword " + quoteWord(word);
    const bool inTrack = !sheet.tracks.empty();
    const bool anywhere = known->second == Keyword::Text || known->second == Keyword::Title ||
                          known->second == Keyword::Performer || known->second == Keyword::File ||
                          known->second == Keyword::Track;
    if (!inTrack && !anywhere) return word + " before any TRACK";
    switch (known->second) {
        case Keyword::File:
            return file(rest);
        case Keyword::Track:
            return track(rest);
        case Keyword::Index:
            return index(rest);
        case Keyword::Pregap:
            return gap(rest, word, pregapSeen_, sheet.tracks.back().pregapSilence);
        case Keyword::Postgap:
            return gap(rest, word, postgapSeen_, sheet.tracks.back().postgapSilence);
        case Keyword::Flags:
            return flags(rest);
        case Keyword::Title:
            textOfHere().title = textFromImage(textValue(rest));
            return {};
        case Keyword::Performer:
            textOfHere().performer = textFromImage(textValue(rest));
            return {};
        case Keyword::Text:
            return {};
    }
    return {};
}

// A text field's value: what lies between its quotes, or the rest of the line unquoted.
std::string_view Parser::textValue(std::string_view rest) {
    if (rest.empty() || rest.front() != '"') return rest;
    rest.remove_prefix(1);
    return rest.substr(0, rest.find('"'));
}

TextFields& Parser::textOfHere() {
    return sheet.tracks.empty() ? sheet.text : sheet.tracks.back().text;
}

std::string Parser::file(std::string_view rest) {
    std::optional<FileClause> clause = parseFileClause(rest);
    if (!clause) return "bad FILE";
    static const std::set<std::string> types{"BINARY", "MOTOROLA", "AIFF", "WAVE", "MP3"};
    if (types.count(clause->type) == 0) return "unknown file type " + quoteWord(clause->type);
    std::replace(clause->name.begin(), clause->name.end(), '\\', '/');
    if (currentFile_ >= 0 && lastPosition_[static_cast<std::size_t>(currentFile_)] < 0)
        return "no INDEX in " + sheet.files[static_cast<std::size_t>(currentFile_)].name;
    // Every FILE line starts its file from the beginning, also a file named before: rippers
    // that write one line per track name the same file again with positions from its start.
    currentFile_ = static_cast<int>(sheet.files.size());
    sheet.files.push_back({std::move(clause->name), std::move(clause->type)});
    lastPosition_.push_back(-1);
    return {};
}

std::string Parser::track(std::string_view rest) {
    const std::vector<std::string_view> words = splitWords(rest);
    const std::optional<int> number = words.size() == 2 ? parseSmallNumber(words[0]) : std::nullopt;
    if (!number || *number < 1) return "bad TRACK";
    const TrackMode& mode = findTrackMode(upperCase(words[1]));
    if (currentFile_ < 0) return "TRACK before any FILE";
    if (!sheet.tracks.empty()) {
        if (std::string problem = missingIndex01(); !problem.empty()) return problem;
        if (*number <= sheet.tracks.back().writtenNumber) return "track numbers must increase";
    }
    CueTrack track;
    track.writtenNumber = *number;
    track.audio = mode.audio;
    track.sectorBytes = mode.sectorBytes;
    sheet.tracks.push_back(track);
    fileOfLastTrack_ = currentFile_;
    lastIndexNumber_ = -1;
    pregapSeen_ = postgapSeen_ = false;
    return {};
}

std::string Parser::index(std::string_view rest) {
    const std::vector<std::string_view> words = splitWords(rest);
    const std::optional<int> number = words.size() == 2 ? parseSmallNumber(words[0]) : std::nullopt;
    const std::optional<std::int32_t> at = number ? parseCueTime(words[1]) : std::nullopt;
    if (!at) return "bad INDEX";
    CueTrack& track = sheet.tracks.back();
    const std::string name = "INDEX " + twoDigits(*number);
    if (*number <= lastIndexNumber_) return "INDEX numbers must increase within a track";
    if (*number >= 2 && lastIndexNumber_ < 1) return name + " before INDEX 01";
    if (*number >= 2 && track.index1.file != currentFile_)
        return name + " in another file than INDEX 01";
    std::int32_t& last = lastPosition_[static_cast<std::size_t>(currentFile_)];
    if (*at < last)
        return name + " lies before the INDEX above it in " +
               sheet.files[static_cast<std::size_t>(currentFile_)].name;
    last = *at;
    lastIndexNumber_ = *number;
    if (*number == 0) {
        track.hasIndex0 = true;
        track.index0 = {currentFile_, *at};
    } else if (*number == 1) {
        track.index1 = {currentFile_, *at};
    }
    return {};
}

std::string Parser::gap(std::string_view rest, const std::string& word, bool& seen,
                        std::int32_t& silence) {
    const std::vector<std::string_view> words = splitWords(rest);
    const std::optional<std::int32_t> length =
        words.size() == 1 ? parseCueTime(words[0]) : std::nullopt;
    if (!length) return "bad " + word;
    if (seen) return "a second " + word + " in one track";
    seen = true;
    silence = *length;
    return {};
}

std::string Parser::flags(std::string_view rest) {
    static const std::set<std::string> known{"DCP", "4CH", "PRE", "SCMS", "DATA"};
    const std::vector<std::string_view> words = splitWords(rest);
    const bool ok = !words.empty() && std::all_of(words.begin(), words.end(), [](auto w) {
        return known.count(upperCase(w)) != 0;
    });
    if (!ok) return "bad FLAGS";
    sheet.tracks.back().preEmphasis =
        std::any_of(words.begin(), words.end(), [](auto w) { return upperCase(w) == "PRE"; });
    return {};
}

std::string Parser::missingIndex01() const {
    const CueTrack& track = sheet.tracks.back();
    if (track.index1.file >= 0) return {};
    return "track " + std::to_string(track.writtenNumber) + " has no INDEX 01";
}

// A ripper that did not read a data track (the data session of an enhanced CD) still lists
// it last, after the last file, with a made-up mode word and only its INDEX 00: nothing of it
// is in the files. An audio track without INDEX 01 is a broken sheet, never a placeholder.
// The last file holds an INDEX already: the placeholder comes after another track in it.
bool Parser::lastTrackIsPlaceholder() const {
    const CueTrack& track = sheet.tracks.back();
    return !track.audio && track.index1.file < 0 && fileOfLastTrack_ == currentFile_;
}

std::string Parser::finish() {
    if (sheet.tracks.empty()) return "the sheet names no tracks";
    if (sheet.tracks.size() > 1 && lastTrackIsPlaceholder()) {
        sheet.tracks.back().placeholder = true;
        return {};
    }
    if (std::string problem = missingIndex01(); !problem.empty()) return problem;
    if (lastPosition_[static_cast<std::size_t>(currentFile_)] < 0)
        return "no INDEX in " + sheet.files[static_cast<std::size_t>(currentFile_)].name;
    return {};
}

}  // namespace

CueSheet parseCueSheet(std::string_view text) {
    Parser parser;
    CueLineReader lines(text);
    std::string problem;
    while (problem.empty()) {
        const std::optional<std::string_view> line = lines.next();
        if (!line) break;
        problem = parser.line(*line);
        if (!problem.empty()) problem = "line " + std::to_string(lines.number()) + ": " + problem;
    }
    if (problem.empty()) problem = parser.finish();
    CueSheet sheet = std::move(parser.sheet);
    sheet.problem = std::move(problem);
    return sheet;
}

}  // namespace cdaudio
