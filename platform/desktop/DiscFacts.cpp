/*
 * Queries an MCI device for what a disc says of itself, and merges in titles found elsewhere. The
 * readers share one template that fills a parameter block, sends it and takes the answer out of
 * the block; one wrapper narrows that to a number, another to a text. The track count is asked
 * first, and without it nothing else is. The merge writes only into blank fields, apart from the
 * cover. Nothing is kept between calls, so a caller must read again to learn of a change.
 */
#include "platform/desktop/DiscFacts.h"

#include <QUrl>
#include <algorithm>
#include <optional>

#include "platform/mci/Mci.h"
#include "platform/mci/MciPosition.h"

namespace desktop {
namespace {

// Sends a query of one item, of the disc or of one track; the answered block, or nothing when
// the device refused it.
template <class Params, class Item>
std::optional<Params> ask(mci::DeviceId device, mci::Command command, mci::Flags itemFlag,
                          Item item, std::optional<std::uint32_t> track) {
    Params query;
    query.item = item;
    mci::Flags flags = mci::flag::Wait | itemFlag;
    if (track) {
        query.track = *track;
        flags |= mci::flag::Track;
    }
    // The answer comes back in this copy and not in query, so the result is taken from block.
    // Params must be the alternative that belongs to the command.
    mci::ParamBlock block = query;
    if (mci::sendCommand(device, command, flags, block) != mci::error::None) return std::nullopt;
    return std::get<Params>(block);
}

std::optional<std::uint32_t> status(mci::DeviceId device, mci::StatusItem item,
                                    std::optional<std::uint32_t> track = std::nullopt) {
    const auto answer =
        ask<mci::StatusParams>(device, mci::Command::Status, mci::flag::StatusItem, item, track);
    // Stays nothing rather than 0, so a refusal cannot be taken for an answered 0.
    if (!answer) return std::nullopt;
    return answer->returnValue;
}

// A refusal and a blank answer both give an empty string, which fillFrom later takes as a gap to
// fill.
std::string info(mci::DeviceId device, mci::InfoItem item, std::optional<std::uint32_t> track) {
    const auto answer =
        ask<mci::InfoParams>(device, mci::Command::Info, mci::flag::InfoItem, item, track);
    return answer ? answer->returnText : std::string();
}

}  // namespace

const TrackFacts* DiscFacts::track(int number) const {
    // Tracks count from 1, so 0 gives null, as does a number past the last. The pointer reaches
    // into the vector and holds only until that changes.
    if (number < 1 || static_cast<std::size_t>(number) > tracks.size()) return nullptr;
    return &tracks[static_cast<std::size_t>(number) - 1];
}

bool DiscFacts::hasOwnTitles() const {
    // hasTracks() is needed because std::all_of is true for an empty range.
    return !title.empty() && hasTracks() &&
           std::all_of(tracks.begin(), tracks.end(),
                       [](const TrackFacts& t) { return !t.title.empty(); });
}

namespace {

void fillIfEmpty(std::string& field, const std::string& found) {
    if (field.empty()) field = found;
}

}  // namespace

void fillFrom(DiscFacts& facts, const titles::DiscTitles& found) {
    fillIfEmpty(facts.title, found.album);
    fillIfEmpty(facts.performer, found.albumArtist);
    if (facts.discNumber == 0) facts.discNumber = found.discNumber;
    // With 12 tracks on the disc and 10 found, tracks 11 and 12 keep what they have; the count of
    // tracks never changes here.
    const std::size_t count = std::min(facts.tracks.size(), found.tracks.size());
    for (std::size_t i = 0; i < count; ++i) {
        fillIfEmpty(facts.tracks[i].title, found.tracks[i].title);
        fillIfEmpty(facts.tracks[i].performer, found.tracks[i].artist);
    }
    // Unlike the texts, a found cover replaces an artUrl that is already set.
    if (!found.coverFile.empty())
        facts.artUrl =
            QUrl::fromLocalFile(QString::fromStdString(found.coverFile)).toString().toStdString();
}

std::optional<std::uint32_t> readDiscSerial(mci::DeviceId device) {
    return status(device, mci::StatusItem::DiscSerial);
}

std::optional<std::uint32_t> readMode(mci::DeviceId device) {
    return status(device, mci::StatusItem::Mode);
}

DiscFacts readDiscFacts(mci::DeviceId device) {
    DiscFacts facts;
    const std::optional<std::uint32_t> count = status(device, mci::StatusItem::NumberOfTracks);
    if (!count) return facts;
    facts.title = info(device, mci::InfoItem::Title, std::nullopt);
    facts.performer = info(device, mci::InfoItem::Performer, std::nullopt);
    facts.discId = info(device, mci::InfoItem::DiscId, std::nullopt);
    facts.discLookup = info(device, mci::InfoItem::DiscLookup, std::nullopt);
    facts.serial = status(device, mci::StatusItem::DiscSerial).value_or(0);
    for (std::uint32_t t = 1; t <= *count; ++t) {
        TrackFacts track;
        // A refused length stays 0 and the track is still added, so tracks[t - 1] remains track t.
        if (auto length = status(device, mci::StatusItem::Length, t))
            track.lengthUs = mci::msfToMicroseconds(*length);
        track.title = info(device, mci::InfoItem::Title, t);
        track.performer = info(device, mci::InfoItem::Performer, t);
        facts.tracks.push_back(std::move(track));
    }
    return facts;
}

}  // namespace desktop
