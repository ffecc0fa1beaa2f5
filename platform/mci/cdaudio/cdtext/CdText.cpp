#include "platform/mci/cdaudio/cdtext/CdText.h"

#include <cdio/cdtext.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/mci/cdaudio/cdtext/CdioCdText.h"
#include "platform/mci/cdaudio/cdtext/CdioLog.h"

namespace cdaudio {
namespace {

// CD-Text numbers tracks 1..99; 0 is the disc.
constexpr int kLastCdTextTrack = 99;
constexpr std::size_t kPackBytes = 18;

std::string field(const cdtext_t* cdtext, cdtext_field_t key, int track) {
    const char* value = cdtext_get_const(cdtext, key, static_cast<track_t>(track));
    return value == nullptr ? std::string() : textFromImage(value);
}

TextFields fieldsOf(const cdtext_t* cdtext, int track) {
    return {field(cdtext, CDTEXT_FIELD_TITLE, track), field(cdtext, CDTEXT_FIELD_PERFORMER, track)};
}

}  // namespace

DiscText discTextFrom(cdtext_t* cdtext, int first, int last) {
    DiscText text;
    if (cdtext == nullptr) return text;
    // The first block is the disc's main language; a player shows one.
    cdtext_set_language_index(cdtext, 0);
    text.disc = fieldsOf(cdtext, 0);
    for (int t = std::max(first, 1); t <= std::min(last, kLastCdTextTrack); ++t)
        if (TextFields fields = fieldsOf(cdtext, t); !fields.empty()) text.setTrack(t, fields);
    return text;
}

DiscText discTextFromPacks(const std::uint8_t* packs, std::size_t size, int first, int last) {
    const std::unique_ptr<cdtext_t, decltype(&cdtext_destroy)> cdtext(cdtext_init(),
                                                                      cdtext_destroy);
    // libcdio takes whole packs only, and says why it refuses others on its log, which stays
    // quiet here as everywhere in the player.
    if (!cdtext || size == 0 || size % kPackBytes != 0) return {};
    quietCdioLog();
    // libcdio takes the packs as writable bytes; it is given a copy.
    std::vector<std::uint8_t> copy(packs, packs + size);
    if (cdtext_data_init(cdtext.get(), copy.data(), copy.size()) != 0) return {};
    return discTextFrom(cdtext.get(), first, last);
}

}  // namespace cdaudio
