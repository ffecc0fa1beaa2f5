#pragma once
// The media-control command interface: commands, flags, items and the numeric values that
// devices report. Values that callers decode (modes, time formats) keep the numbers that the
// media component's mapping expects, so the mode arithmetic "low byte minus 12" holds.

#include <cstdint>

namespace mci {

using DeviceId = std::uint32_t;   // 0 means "no device"; the open request is sent to 0
using ErrorCode = std::uint32_t;  // 0 means success

enum class Command : std::uint8_t {
    Open,
    Close,
    Play,
    Pause,
    Resume,
    Stop,
    Seek,
    Status,
    Set,
    GetDevCaps,
    Where,
    Info,  // text about the disc or one of its tracks (InfoParams)
};

// Bit flags of a command. Not every flag applies to every command.
namespace flag {
inline constexpr std::uint32_t Notify = 1u << 0;  // return at once, post a completion notice
inline constexpr std::uint32_t Wait = 1u << 1;    // return when the device has finished
inline constexpr std::uint32_t From = 1u << 2;    // PlayParams::from is valid
inline constexpr std::uint32_t To = 1u << 3;      // PlayParams::to / SeekParams::to is valid
inline constexpr std::uint32_t OpenType = 1u << 8;
inline constexpr std::uint32_t OpenElement = 1u << 9;
inline constexpr std::uint32_t OpenShareable = 1u << 10;
inline constexpr std::uint32_t OpenAlias = 1u << 11;
inline constexpr std::uint32_t SeekToStart = 1u << 12;
inline constexpr std::uint32_t SeekToEnd = 1u << 13;
inline constexpr std::uint32_t StatusItem = 1u << 14;
inline constexpr std::uint32_t Track = 1u << 15;  // StatusParams::track is valid
inline constexpr std::uint32_t SetTimeFormat = 1u << 16;
inline constexpr std::uint32_t SetVolume = 1u << 19;  // SetParams::volume is valid
inline constexpr std::uint32_t GetDevCapsItem = 1u << 17;
inline constexpr std::uint32_t WhereSource = 1u << 18;  // Where: the video source's rectangle
inline constexpr std::uint32_t InfoItem = 1u << 24;     // InfoParams::item is valid
}  // namespace flag
using Flags = std::uint32_t;

enum class StatusItem : std::uint32_t {
    Length = 1,
    Position = 2,
    NumberOfTracks = 3,
    Mode = 4,
    MediaPresent = 5,
    TimeFormat = 6,
    Ready = 7,
    CurrentTrack = 8,
    // The loudness of the device's own sound, in thousandths of full: 1000 where the sound
    // system gives the device no loudness of its own.
    Volume = 9,
    // A number that changes whenever the device comes to hold another disc, also one with the
    // same tracks as the last: what tells a swap apart when nothing else shows it.
    DiscSerial = 10,
};

enum class DevCapsItem : std::uint32_t {
    CanRecord = 1,
    HasAudio = 2,
    HasVideo = 3,
    DeviceType = 4,
    UsesFiles = 5,
    CompoundDevice = 6,
    CanEject = 7,
    CanPlay = 8,
    CanSave = 9,
};

// Text items of Command::Info. With flag::Track they describe that track, else the disc.
enum class InfoItem : std::uint32_t {
    Title = 1,
    Performer = 2,
    // The disc's MusicBrainz disc ID (28 characters), computed from its table of contents as a
    // pressed disc has it; disc only. Empty for a disc without audio.
    DiscId = 3,
    // What to look the disc up by in the disc database, one line per disc ID in the order to
    // try them: the ID, a space, and its table as the service's `toc` parameter (first and last
    // track, lead-out, each track's start, joined by '+'). An image of an enhanced CD has two;
    // the first is the DiscId answer. Disc only; empty for a disc without audio.
    DiscLookup = 4,
};

// Device modes as reported by StatusItem::Mode.
namespace mode {
inline constexpr std::uint32_t NotReady = 524;
inline constexpr std::uint32_t Stop = 525;
inline constexpr std::uint32_t Play = 526;
inline constexpr std::uint32_t Record = 527;
inline constexpr std::uint32_t Seek = 528;
inline constexpr std::uint32_t Pause = 529;
inline constexpr std::uint32_t Open = 530;
}  // namespace mode

// Time formats for StatusItem::TimeFormat and SetParams::timeFormat.
namespace timeformat {
inline constexpr std::uint32_t Milliseconds = 0;
inline constexpr std::uint32_t Msf = 2;    // minutes, seconds, frames from the start of the disc
inline constexpr std::uint32_t Tmsf = 10;  // track, minutes, seconds, frames
}  // namespace timeformat

// Completion notice codes.
enum class NotifyCode : std::uint8_t {
    Successful = 1,
    Superseded = 2,
    Aborted = 4,
    Failure = 8,
};

// A CD frame (sector) is 1/75 s.
inline constexpr std::uint32_t kFramesPerSecond = 75;
// StatusItem::Volume and SetParams::volume count in thousandths of full loudness.
inline constexpr std::uint32_t kFullVolume = 1000;

}  // namespace mci
