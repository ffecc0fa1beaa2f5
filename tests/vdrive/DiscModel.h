#pragma once
// The pressed disc the virtual drive holds: tracks read from a cue sheet over one raw file, laid
// out on the disc as a factory would press them. Audio followed by data (an enhanced CD) puts
// the data in a second session: the first session's lead-out, the second's lead-in and the data
// track's pregap lie between them, so the data track starts 11400 sectors after the audio ends
// and nothing can be read in between. Every other layout is one session.

#include <cstdint>
#include <string>
#include <vector>

namespace vdrive {

inline constexpr int kRawSectorBytes = 2352;
// Lead-out of the first session (90 s), lead-in of the second (60 s), pregap (2 s); 75 sectors
// a second.
inline constexpr std::int32_t kSessionGapSectors = (90 + 60 + 2) * 75;
inline constexpr std::int32_t kMaxDiscSectors = 100 * 60 * 75;  // far beyond any real disc

enum class TrackMode { Audio, Mode1, Mode2 };

struct Track {
    int number = 0;
    TrackMode mode = TrackMode::Audio;
    std::int32_t fileStart = 0;  // INDEX 01, in sectors of the raw file
    std::int32_t lsn = 0;        // where the track starts on the disc
    bool preEmphasis = false;    // an audio track mastered with pre-emphasis
};

// The control field of a track's table of contents entry: data, or audio with or without
// pre-emphasis.
inline std::uint8_t controlOf(const Track& track) {
    if (track.mode != TrackMode::Audio) return 0x04;
    return track.preEmphasis ? 0x01 : 0x00;
}

struct Disc {
    std::vector<Track> tracks;
    std::string catalog;               // media catalogue number, 13 digits, or empty
    std::vector<std::uint8_t> cdText;  // the lead-in's CD-Text packs, when the sheet has text
    std::int32_t fileSectors = 0;      // whole sectors in the raw file
    // Disc sectors [0, audioEnd) are file sectors [0, audioEnd); from dataLsn on, disc sector
    // dataLsn + k is file sector dataFileStart + k. With one session audioEnd is the lead-out
    // and dataLsn equals it.
    std::int32_t audioEnd = 0;
    std::int32_t dataLsn = 0;
    std::int32_t dataFileStart = 0;
    std::int32_t leadout = 0;
    int rawFd = -1;  // the raw file, open for reading

    bool twoSessions() const { return dataLsn != audioEnd; }
    // The first sector of the last session (0 on a one-session disc).
    std::int32_t lastSessionLsn() const { return twoSessions() ? dataLsn : 0; }
    // The file sector that holds disc sector lsn, or -1 where the disc has none (the session
    // gap, or beyond the lead-out).
    std::int32_t fileSectorOf(std::int32_t lsn) const;
    // The track holding disc sector lsn, or nullptr.
    const Track* trackAt(std::int32_t lsn) const;
};

// Reads the sheet at cuePath and opens its raw file. On failure answers a message naming the
// sheet and the fault, and leaves disc empty.
std::string loadCueSheet(const std::string& cuePath, Disc& disc);

// Closes the raw file.
void unloadDisc(Disc& disc);

}  // namespace vdrive
