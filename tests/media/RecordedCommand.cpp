/*
 * Turns a recorded command into one line of text that tests can compare as a whole, such as "Seek
 * Wait|To to=3:00:00:00". describe writes the command's name, then the flags through flagNames,
 * then the block's fields through details. Fields that belong to a flag are written only when that
 * flag is set. Numbers beyond a name table and flag bits without a name still appear in numeric
 * form.
 */
#include "tests/media/RecordedCommand.h"

#include <array>
#include <cstdio>
#include <type_traits>

#include "platform/mci/MciPosition.h"

namespace fakemci {
namespace {

struct FlagName {
    mci::Flags flag;
    const char* name;
};

// The order here is the order in the text, whatever order the caller combined the flags in, so
// moving an entry changes the expected strings. Each entry needs a bit of its own: flagNames
// clears a bit once it is named, so a second entry for the same bit would not show.
constexpr std::array kFlagNames{
    FlagName{mci::flag::Notify, "Notify"},
    FlagName{mci::flag::Wait, "Wait"},
    FlagName{mci::flag::From, "From"},
    FlagName{mci::flag::To, "To"},
    FlagName{mci::flag::OpenType, "OpenType"},
    FlagName{mci::flag::OpenElement, "OpenElement"},
    FlagName{mci::flag::OpenShareable, "OpenShareable"},
    FlagName{mci::flag::OpenAlias, "OpenAlias"},
    FlagName{mci::flag::SeekToStart, "SeekToStart"},
    FlagName{mci::flag::SeekToEnd, "SeekToEnd"},
    FlagName{mci::flag::StatusItem, "StatusItem"},
    FlagName{mci::flag::Track, "Track"},
    FlagName{mci::flag::SetTimeFormat, "SetTimeFormat"},
    FlagName{mci::flag::GetDevCapsItem, "GetDevCapsItem"},
    FlagName{mci::flag::WhereSource, "WhereSource"},
    FlagName{mci::flag::InfoItem, "InfoItem"},
};

// Indexed by the numeric value of the command, so the names must keep the order of mci::Command,
// starting at 0.
constexpr std::array kCommandNames{"Open", "Close",  "Play", "Pause",      "Resume", "Stop",
                                   "Seek", "Status", "Set",  "GetDevCaps", "Where",  "Info"};

// Indexed by the item's value. The "?" fills slot 0 so that Length lands on 1; the capability
// names below are laid out the same way.
constexpr std::array kStatusNames{"?",           "Length",       "Position",   "NumberOfTracks",
                                  "Mode",        "MediaPresent", "TimeFormat", "Ready",
                                  "CurrentTrack"};

constexpr std::array kCapsNames{"?",         "CanRecord",      "HasAudio", "HasVideo", "DeviceType",
                                "UsesFiles", "CompoundDevice", "CanEject", "CanPlay",  "CanSave"};

template <class Names, class Value>
std::string nameOf(const Names& names, Value value) {
    const auto index = static_cast<std::size_t>(value);
    // With the twelve command names, a value of 12 is past the end and comes out as "#12" instead
    // of reading outside the array.
    return index < names.size() ? names[index] : "#" + std::to_string(index);
}

// Each piece brings its own leading space, so describe can append the result directly. A block
// type without a branch here yields an empty string.
std::string details(mci::Flags flags, const mci::ParamBlock& params) {
    return std::visit(
        [flags](const auto& p) -> std::string {
            using T = std::decay_t<decltype(p)>;
            std::string out;
            if constexpr (std::is_same_v<T, mci::OpenParams>) {
                if (flags & mci::flag::OpenType) out += " type=" + p.deviceType;
                if (flags & mci::flag::OpenElement) out += " element=" + p.element;
                if (flags & mci::flag::OpenAlias) out += " alias=" + p.alias;
            } else if constexpr (std::is_same_v<T, mci::PlayParams>) {
                if (flags & mci::flag::From) out += " from=" + tmsfText(p.from);
                if (flags & mci::flag::To) out += " to=" + tmsfText(p.to);
            } else if constexpr (std::is_same_v<T, mci::SeekParams>) {
                if (flags & mci::flag::To) out += " to=" + tmsfText(p.to);
            } else if constexpr (std::is_same_v<T, mci::StatusParams>) {
                out += " " + nameOf(kStatusNames, p.item);
                if (flags & mci::flag::Track) out += " track=" + std::to_string(p.track);
            } else if constexpr (std::is_same_v<T, mci::SetParams>) {
                if (flags & mci::flag::SetTimeFormat)
                    out += " format=" + std::to_string(p.timeFormat);
            } else if constexpr (std::is_same_v<T, mci::GetDevCapsParams>) {
                out += " " + nameOf(kCapsNames, p.item);
            } else if constexpr (std::is_same_v<T, mci::InfoParams>) {
                out += p.item == mci::InfoItem::Title ? " Title" : " Performer";
                if (flags & mci::flag::Track) out += " track=" + std::to_string(p.track);
            }
            return out;
        },
        params);
}

}  // namespace

std::string flagNames(mci::Flags flags) {
    std::string out;
    for (const FlagName& f : kFlagNames) {
        if ((flags & f.flag) == 0) continue;
        if (!out.empty()) out += '|';
        out += f.name;
        // Leaves only the unnamed bits for the check after the loop.
        flags &= ~f.flag;
    }
    // Bits without a name still show, so a stray flag cannot hide.
    if (flags != 0) {
        // Room for "0x", eight hex digits and the terminator, which is 11 characters for a 32-bit
        // value.
        std::array<char, 16> hex{};
        std::snprintf(hex.data(), hex.size(), "0x%x", static_cast<unsigned>(flags));
        out += (out.empty() ? "" : "|") + std::string(hex.data());
    }
    return out;
}

// The track is written unpadded and the other fields with at least two digits, so track 3 at two
// seconds reads "3:00:02:00".
std::string tmsfText(std::uint32_t position) {
    const mci::Tmsf p = mci::unpackTmsf(position);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%u:%02u:%02u:%02u", unsigned{p.track},
                  unsigned{p.minutes}, unsigned{p.seconds}, unsigned{p.frames});
    return text.data();
}

std::string describe(const RecordedCommand& recorded) {
    std::string out = nameOf(kCommandNames, recorded.command);
    const std::string flags = flagNames(recorded.flags);
    if (!flags.empty()) out += " " + flags;
    return out + details(recorded.flags, recorded.params);
}

}  // namespace fakemci
