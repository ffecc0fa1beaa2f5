#include "platform/mci/cdaudio/disc/DiscId.h"

#include <discid/discid.h>

#include <memory>

#include "platform/mci/cdaudio/base/LateLibrary.h"

namespace cdaudio {
namespace {

// The lead-in before LSN 0.
constexpr int kLeadInSectors = 150;
// Between the audio session's last sector and its data track's start on a pressed enhanced
// CD: the session's lead-out (90 s), the next session's lead-in (60 s) and the data track's
// pregap (2 s).
constexpr int kSessionGapSectors = 11400;
// The shortest track a disc may hold: 4 s.
constexpr int kShortestTrack = 300;

// The disc ID library, loaded when an ID is first asked for rather than linked: the window
// shows before any disc is named, and every start paid for loading it.
struct DiscIdLibrary {
    decltype(&::discid_new) create;
    decltype(&::discid_free) free;
    decltype(&::discid_put) put;
    decltype(&::discid_get_id) id;
};

const DiscIdLibrary* discIdLibrary() {
    static const LateLibrary<DiscIdLibrary> loaded =
        loadLateLibrary<DiscIdLibrary>("libdiscid.so.0", [](void* handle, DiscIdLibrary& library) {
            return resolveFunction(handle, "discid_new", library.create) &&
                   resolveFunction(handle, "discid_free", library.free) &&
                   resolveFunction(handle, "discid_put", library.put) &&
                   resolveFunction(handle, "discid_get_id", library.id);
        });
    std::string ignored;
    return tableOf(loaded, ignored);
}

struct DiscIdFree {
    const DiscIdLibrary* library;
    void operator()(DiscId* d) const { library->free(d); }
};

// The table with the audio ending where the driver ends it: on a drive where the audio
// session ends, in an image where the data begin.
std::optional<IdTable> audioTableOf(const DiscToc& toc) {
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
    table.leadOut = lastAudio->endLsn + kLeadInSectors;
    return table;
}

// The data track that an image's audio runs on into, or null (a drive ends the audio a
// session gap before its data, and a disc may have no data after its audio).
const TrackInfo* dataRightAfterAudio(const DiscToc& toc) {
    const TrackInfo* lastAudio = toc.lastAudio();
    const TrackInfo* next = lastAudio != nullptr ? toc.track(lastAudio->number + 1) : nullptr;
    if (next == nullptr || next->audio || next->pregapLsn != lastAudio->endLsn) return nullptr;
    return next;
}

}  // namespace

std::vector<IdTable> idTablesOf(const DiscToc& toc) {
    const std::optional<IdTable> audio = audioTableOf(toc);
    if (!audio) return {};
    std::vector<IdTable> tables;
    if (const TrackInfo* data = dataRightAfterAudio(toc)) {
        IdTable own = *audio;
        own.leadOut = data->startLsn + kLeadInSectors - kSessionGapSectors;
        if (own.leadOut - own.starts[static_cast<std::size_t>(own.last)] >= kShortestTrack)
            tables.push_back(own);
    }
    tables.push_back(*audio);
    return tables;
}

std::optional<IdTable> idTableOf(const DiscToc& toc) {
    std::vector<IdTable> tables = idTablesOf(toc);
    if (tables.empty()) return std::nullopt;
    return tables.front();
}

std::string tocParameterOf(const IdTable& table) {
    std::string text = std::to_string(table.first) + '+' + std::to_string(table.last) + '+' +
                       std::to_string(table.leadOut);
    for (int n = table.first; n >= 1 && n <= table.last && n <= 99; ++n)
        text += '+' + std::to_string(table.starts[static_cast<std::size_t>(n)]);
    return text;
}

std::string discIdOf(const IdTable& table) {
    const DiscIdLibrary* library = discIdLibrary();
    if (library == nullptr) return {};
    std::unique_ptr<DiscId, DiscIdFree> disc(library->create(), DiscIdFree{library});
    if (!disc) return {};
    std::array<int, 100> offsets = table.starts;
    offsets[0] = table.leadOut;
    // libdiscid checks the table itself (track numbers, ascending starts, lead-out last).
    if (library->put(disc.get(), table.first, table.last, offsets.data()) == 0) return {};
    const char* id = library->id(disc.get());
    return id != nullptr ? std::string(id) : std::string();
}

std::string discIdOf(const DiscToc& toc) {
    const std::optional<IdTable> table = idTableOf(toc);
    return table ? discIdOf(*table) : std::string();
}

}  // namespace cdaudio
