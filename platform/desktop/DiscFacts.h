#pragma once
// What the player shows of the disc beside the window: its tracks with their lengths and the
// disc's own text. Read with one burst of queries when a disc is first seen, never per second.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/mci/MciTypes.h"
#include "platform/titles/DiscTitles.h"

namespace desktop {

struct TrackFacts {
    std::int64_t lengthUs = 0;
    std::string title;
    std::string performer;
};

struct DiscFacts {
    std::string title;
    std::string performer;
    int discNumber = 0;  // the disc's place in a set of more than one; 0 when unknown or alone
    std::string discId;  // the disc database's ID of the disc; empty when it has none
    std::string
        discLookup;      // the IDs to look the disc up by, with their tables (InfoItem::DiscLookup)
    std::string artUrl;  // a file:// URL of the stored front cover, when there is one
    std::vector<TrackFacts> tracks;  // tracks[0] is track 1
    std::uint32_t serial = 0;        // the device's disc serial when these were read

    bool hasTracks() const { return !tracks.empty(); }
    // Whether the disc names itself (CD-Text, a sheet's titles): its title and every track's
    // are its own. Such a disc is not looked up, for the little a lookup would add (credits,
    // a cover) is not worth a request and the network library it loads.
    bool hasOwnTitles() const;
    const TrackFacts* track(int number) const;
};

// Asks the device for the disc's tracks, lengths and text. Assumes the device counts in the
// track/minute/second/frame format that the player sets. A disc the device cannot answer for
// (none in the drive) gives no tracks.
DiscFacts readDiscFacts(mci::DeviceId device);

// Fills what the disc does not say of itself from the disc database's titles: the disc's own
// text always stays first.
void fillFrom(DiscFacts& facts, const titles::DiscTitles& found);

// The device's disc serial (see mci::StatusItem::DiscSerial), or nothing when it does not answer.
std::optional<std::uint32_t> readDiscSerial(mci::DeviceId device);

// The device's mode (mci::mode values), or nothing when it does not answer.
std::optional<std::uint32_t> readMode(mci::DeviceId device);

}  // namespace desktop
