#include "platform/mci/cdaudio/disc/DiscId.h"

#include <discid/discid.h>

#include <memory>

namespace cdaudio {
namespace {

// The lead-in before LSN 0.
constexpr int kLeadInSectors = 150;

struct DiscIdFree {
    void operator()(DiscId* d) const { discid_free(d); }
};

}  // namespace

std::optional<IdTable> idTableOf(const DiscToc& toc) {
    const TrackInfo* lastAudio = toc.lastAudio();
    if (lastAudio == nullptr) return std::nullopt;
    IdTable table;
    table.first = toc.firstNumber();
    table.last = lastAudio->number;
    for (const TrackInfo& t : toc.tracks) {
        if (t.number > table.last) break;
        if (t.number < 1 || t.number > 99) return std::nullopt;
        table.starts[static_cast<std::size_t>(t.number)] = t.startLsn + kLeadInSectors;
    }
    // The driver ends the last audio track where the audio session ends: on a drive 11400
    // sectors before the data session, in an image right where the data begin. Either way
    // that is the lead-out of the pressed disc's first session.
    table.leadOut = lastAudio->endLsn + kLeadInSectors;
    return table;
}

std::string discIdOf(const IdTable& table) {
    std::unique_ptr<DiscId, DiscIdFree> disc(discid_new());
    if (!disc) return {};
    std::array<int, 100> offsets = table.starts;
    offsets[0] = table.leadOut;
    // libdiscid checks the table itself (track numbers, ascending starts, lead-out last).
    if (discid_put(disc.get(), table.first, table.last, offsets.data()) == 0) return {};
    const char* id = discid_get_id(disc.get());
    return id != nullptr ? std::string(id) : std::string();
}

std::string discIdOf(const DiscToc& toc) {
    const std::optional<IdTable> table = idTableOf(toc);
    return table ? discIdOf(*table) : std::string();
}

}  // namespace cdaudio
