#include "ControlFile.h"

#include <sstream>
#include <stdexcept>

namespace vdrive {
namespace {

// Bounds that keep a typo from stalling a test for hours or shifting reads by whole tracks.
constexpr long kMaxSlowMs = 60 * 1000;
constexpr long kMaxJitterFrames = 10 * 588;  // ten sectors of stereo frames
constexpr long kMaxSector = 100 * 60 * 75;
constexpr long kMaxSeed = 1L << 30;
constexpr long kMaxSpeed = 52;

// word as a whole number in [low, high].
bool parseWhole(const std::string& word, long low, long high, long& value) {
    std::size_t used = 0;
    try {
        value = std::stol(word, &used, 10);
    } catch (const std::exception&) {
        return false;
    }
    return used == word.size() && value >= low && value <= high;
}

bool readNumber(std::istringstream& words, long low, long high, long& value) {
    std::string word;
    return static_cast<bool>(words >> word) && parseWhole(word, low, high, value);
}

bool atEnd(std::istringstream& words) {
    std::string extra;
    return !(words >> extra);
}

std::string discDirective(std::istringstream& words, Control& control) {
    std::string path;
    std::getline(words >> std::ws, path);
    while (!path.empty() && (path.back() == ' ' || path.back() == '\t' || path.back() == '\r'))
        path.pop_back();
    if (path.empty()) return "disc needs the path of a cue sheet";
    control.discPath = path;
    return {};
}

std::string trayDirective(std::istringstream& words, Control& control) {
    std::string state;
    words >> state;
    if ((state != "open" && state != "closed") || !atEnd(words))
        return "tray must be 'open' or 'closed'";
    control.trayOpen = state == "open";
    return {};
}

// "unreadable FIRST COUNT" and "damaged FIRST COUNT".
std::string rangeDirective(std::istringstream& words, const std::string& name,
                           std::vector<SectorRange>& ranges) {
    long first = 0, count = 0;
    if (!readNumber(words, 0, kMaxSector, first) || !readNumber(words, 1, kMaxSector, count) ||
        !atEnd(words))
        return name + " needs FIRST (a sector, 0 or more) and COUNT (1 or more)";
    ranges.push_back({static_cast<std::int32_t>(first), static_cast<std::int32_t>(count)});
    return {};
}

bool anyIn(const std::vector<SectorRange>& ranges, std::int32_t lsn, std::int32_t count) {
    for (const SectorRange& r : ranges)
        if (lsn < r.first + r.count && r.first < lsn + count) return true;
    return false;
}

std::string slowDirective(std::istringstream& words, Control& control) {
    long ms = 0;
    if (!readNumber(words, 0, kMaxSlowMs, ms) || !atEnd(words))
        return "slow needs milliseconds from 0 to " + std::to_string(kMaxSlowMs);
    control.slowMs = static_cast<int>(ms);
    return {};
}

// "speed X [SEEK_MS]": reads at X times 75 sectors a second, after a seek where they jump.
std::string speedDirective(std::istringstream& words, Control& control) {
    long speed = 0, seek = 0;
    if (!readNumber(words, 1, kMaxSpeed, speed))
        return "speed needs a drive speed from 1 to " + std::to_string(kMaxSpeed);
    std::string seekWord;
    if (words >> seekWord && (!parseWhole(seekWord, 0, kMaxSlowMs, seek) || !atEnd(words)))
        return "speed's optional seek must be milliseconds from 0 to " + std::to_string(kMaxSlowMs);
    control.speed = static_cast<int>(speed);
    control.seekMs = static_cast<int>(seek);
    return {};
}

// "fail MS" and "spinup MS": milliseconds.
std::string millisecondsDirective(std::istringstream& words, const std::string& name, int& ms) {
    long value = 0;
    if (!readNumber(words, 0, kMaxSlowMs, value) || !atEnd(words))
        return name + " needs milliseconds from 0 to " + std::to_string(kMaxSlowMs);
    ms = static_cast<int>(value);
    return {};
}

// "hang SECTOR MS".
std::string hangDirective(std::istringstream& words, Control& control) {
    long sector = 0, ms = 0;
    if (!readNumber(words, 0, kMaxSector, sector) || !readNumber(words, 0, kMaxSlowMs, ms) ||
        !atEnd(words))
        return "hang needs a SECTOR (0 or more) and milliseconds from 0 to " +
               std::to_string(kMaxSlowMs);
    control.hangSector = static_cast<std::int32_t>(sector);
    control.hangMs = static_cast<int>(ms);
    return {};
}

// "jitter FRAMES [SEED]": the seed picks another repeatable sequence of shifts.
std::string jitterDirective(std::istringstream& words, Control& control) {
    long frames = 0, seed = 1;
    if (!readNumber(words, 0, kMaxJitterFrames, frames))
        return "jitter needs frames from 0 to " + std::to_string(kMaxJitterFrames);
    std::string seedWord;
    if (words >> seedWord && (!parseWhole(seedWord, 1, kMaxSeed, seed) || !atEnd(words)))
        return "jitter's optional seed must be a whole number from 1 to " +
               std::to_string(kMaxSeed);
    control.jitterFrames = static_cast<int>(frames);
    control.jitterSeed = static_cast<std::uint64_t>(seed);
    return {};
}

std::string directive(const std::string& line, Control& control) {
    std::istringstream words(line);
    std::string name;
    if (!(words >> name) || name.front() == '#') return {};
    if (name == "disc") return discDirective(words, control);
    if (name == "tray") return trayDirective(words, control);
    if (name == "unreadable") return rangeDirective(words, name, control.unreadable);
    if (name == "damaged") return rangeDirective(words, name, control.damaged);
    if (name == "noc2") {
        control.noC2 = true;
        return atEnd(words) ? std::string() : "noc2 takes nothing after it";
    }
    if (name == "slow") return slowDirective(words, control);
    if (name == "jitter") return jitterDirective(words, control);
    if (name == "speed") return speedDirective(words, control);
    if (name == "fail") return millisecondsDirective(words, name, control.failMs);
    if (name == "spinup") return millisecondsDirective(words, name, control.spinupMs);
    if (name == "hang") return hangDirective(words, control);
    return "unknown directive '" + name + "'";
}

}  // namespace

bool Control::unreadableAny(std::int32_t lsn, std::int32_t count) const {
    return anyIn(unreadable, lsn, count);
}

bool Control::damagedAny(std::int32_t lsn, std::int32_t count) const {
    return anyIn(damaged, lsn, count);
}

std::string parseControl(const std::string& text, Control& control) {
    control = Control{};
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string fault = directive(line, control);
        if (!fault.empty()) return "line " + std::to_string(number) + ": " + fault;
    }
    return {};
}

}  // namespace vdrive
