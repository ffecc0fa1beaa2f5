// READ TOC/PMA/ATIP (formats 0, 1, 2 and 5), from the pressed disc's layout: an enhanced CD
// answers with two sessions; a disc whose sheet has text answers its CD-Text.

#include <vector>

#include "Mmc.h"

namespace vdrive {
namespace {

constexpr std::uint8_t kLeadoutTrack = 0xaa;

// The lead-out's and a session's entries: data or audio, no more.
std::uint8_t controlOf(TrackMode mode) {
    return mode == TrackMode::Audio ? 0x00 : 0x04;
}

// An address as four bytes: the LBA, or 0, minutes, seconds, frames.
void putAddress(std::uint8_t* out, std::int32_t lsn, bool msf) {
    if (!msf) return putBigEndian(out, 4, static_cast<std::uint32_t>(lsn));
    const std::int32_t lba = lsn + 150;
    out[0] = 0;
    out[1] = static_cast<std::uint8_t>(lba / (60 * 75));
    out[2] = static_cast<std::uint8_t>(lba / 75 % 60);
    out[3] = static_cast<std::uint8_t>(lba % 75);
}

void addDescriptor(std::vector<std::uint8_t>& data, std::uint8_t control, std::uint8_t track,
                   std::int32_t lsn, bool msf) {
    const std::size_t at = data.size();
    data.resize(at + 8);
    data[at + 1] = static_cast<std::uint8_t>(0x10 | control);
    data[at + 2] = track;
    putAddress(data.data() + at + 4, lsn, msf);
}

int sessionOf(const Disc& disc, const Track& track) {
    return disc.twoSessions() && track.lsn >= disc.dataLsn ? 2 : 1;
}

// Format 0: the tracks from the one asked for, then the lead-out.
bool formattedToc(const Disc& disc, std::uint8_t from, bool msf, std::vector<std::uint8_t>& data) {
    data = {0, 0, static_cast<std::uint8_t>(disc.tracks.front().number),
            static_cast<std::uint8_t>(disc.tracks.back().number)};
    if (from > disc.tracks.back().number && from != kLeadoutTrack) return false;
    for (const Track& t : disc.tracks)
        if (from != kLeadoutTrack && t.number >= from)
            addDescriptor(data, controlOf(t), static_cast<std::uint8_t>(t.number), t.lsn, msf);
    addDescriptor(data, controlOf(disc.tracks.back().mode), kLeadoutTrack, disc.leadout, msf);
    return true;
}

// Format 1: the first track of the last session.
void sessionInfo(const Disc& disc, bool msf, std::vector<std::uint8_t>& data) {
    const int last = disc.twoSessions() ? 2 : 1;
    data = {0, 0, 1, static_cast<std::uint8_t>(last)};
    for (const Track& t : disc.tracks)
        if (sessionOf(disc, t) == last) {
            addDescriptor(data, controlOf(t), static_cast<std::uint8_t>(t.number), t.lsn, msf);
            break;
        }
}

void addRawEntry(std::vector<std::uint8_t>& data, int session, std::uint8_t control,
                 std::uint8_t point, std::int32_t lsn, std::uint8_t pmin = 0xff) {
    std::uint8_t address[4];
    putAddress(address, lsn, true);
    if (pmin != 0xff) address[1] = pmin, address[2] = address[3] = 0;
    data.insert(data.end(),
                {static_cast<std::uint8_t>(session), static_cast<std::uint8_t>(0x10 | control), 0,
                 point, 0, 0, 0, 0, address[1], address[2], address[3]});
}

// Format 2: the raw lead-in entries of every session (A0 first track, A1 last track, A2
// lead-out, then one entry per track).
void fullToc(const Disc& disc, std::vector<std::uint8_t>& data) {
    const int sessions = disc.twoSessions() ? 2 : 1;
    data = {0, 0, 1, static_cast<std::uint8_t>(sessions)};
    for (int session = 1; session <= sessions; ++session) {
        std::vector<const Track*> members;
        for (const Track& t : disc.tracks)
            if (sessionOf(disc, t) == session) members.push_back(&t);
        const std::uint8_t control = controlOf(members.front()->mode);
        const std::int32_t end = session < sessions ? disc.audioEnd : disc.leadout;
        addRawEntry(data, session, control, 0xa0, 0,
                    static_cast<std::uint8_t>(members.front()->number));
        addRawEntry(data, session, control, 0xa1, 0,
                    static_cast<std::uint8_t>(members.back()->number));
        addRawEntry(data, session, control, 0xa2, end);
        for (const Track* t : members)
            addRawEntry(data, session, controlOf(*t), static_cast<std::uint8_t>(t->number), t->lsn);
    }
}

}  // namespace

void readToc(Drive& drive, const Packet& packet, Reply& reply) {
    const bool msf = packet.cdb[1] & 0x02;
    // The format is in byte 2; old software puts it in the top bits of byte 9 instead.
    int format = packet.cdb[2] & 0x0f;
    if (format == 0) format = packet.cdb[9] >> 6;
    const std::uint8_t from = packet.cdb[6];
    reply.arguments = "format=" + std::to_string(format) + " track=" + std::to_string(from) +
                      (msf ? " msf" : " lba");
    if (!drive.ready()) return reply.fail(notReady(drive));
    std::vector<std::uint8_t> data;
    if (format == 0 && !formattedToc(drive.disc(), from, msf, data))
        return reply.fail(sense::kInvalidField);
    if (format == 1) sessionInfo(drive.disc(), msf, data);
    if (format == 2) fullToc(drive.disc(), data);
    // A disc without CD-Text refuses format 5, as drives do.
    if (format == 5 && drive.disc().cdText.empty()) return reply.fail(sense::kInvalidField);
    if (format == 5) {
        data = {0, 0, 0, 0};
        data.insert(data.end(), drive.disc().cdText.begin(), drive.disc().cdText.end());
    }
    if (format > 2 && format != 5) return reply.fail(sense::kInvalidField);
    putBigEndian(data.data(), 2, static_cast<std::uint32_t>(data.size() - 2));
    deliver(packet, data.data(), static_cast<unsigned>(data.size()), bigEndian(packet.cdb + 7, 2));
}

}  // namespace vdrive
