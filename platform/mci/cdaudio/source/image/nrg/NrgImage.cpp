#include "platform/mci/cdaudio/source/image/nrg/NrgImage.h"

#include <algorithm>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/cdtext/CdText.h"
#include "platform/mci/cdaudio/source/image/MappedImage.h"
#include "platform/mci/cdaudio/source/image/nrg/NrgChunks.h"

namespace cdaudio {
namespace {

// A disc's first track is preceded by a 150-sector pregap before LSN 0. An image stores it
// with the first track; any stored pregap longer than that is playable from LSN 0 on.
constexpr std::int64_t kLeadInPregapSectors = 150;

// Tracks written one at a time are each preceded by a 2-second gap that the image does not
// store; the first track's lies before LSN 0.
constexpr std::int64_t kTrackAtOncePregapSectors = 150;

bool layOut(const std::vector<NrgTrack>& tracks, MappedImage& image, std::string& problem) {
    std::int32_t lsn = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const NrgTrack& t = tracks[i];
        const std::int64_t stored = (t.trackOffset - t.pregapOffset) / t.sectorSize;
        const std::int64_t skipped = i == 0 ? std::min(stored, kLeadInPregapSectors) : 0;
        const std::int64_t silent = t.silentPregap && i > 0 ? kTrackAtOncePregapSectors : 0;
        const std::int64_t sectors = (t.endOffset - t.trackOffset) / t.sectorSize;
        const std::int64_t end = lsn + silent + stored - skipped + sectors;
        if (end > kMaxImageSectors) {
            problem = "the NRG image describes more than a day of sound";
            return false;
        }
        const auto start = static_cast<std::int32_t>(end - sectors);
        image.toc.tracks.push_back({static_cast<int>(i) + 1, t.audio, lsn, start,
                                    static_cast<std::int32_t>(end), t.audio && t.preEmphasis});
        image.appendSilence(silent * kBytesPerSector);
        const PieceSource from =
            t.audio ? PieceSource{0, t.pregapOffset + skipped * t.sectorSize, t.sectorSize, 0}
                    : PieceSource{};
        image.append((end - lsn - silent) * kBytesPerSector, from);
        lsn = static_cast<std::int32_t>(end);
    }
    return true;
}

OpenedSource failure(const std::filesystem::path& path, const std::string& problem) {
    return {nullptr, {}, {mci::error::BadImage, path.string() + ": " + problem}};
}

}  // namespace

bool isNrgImage(const std::filesystem::path& path) {
    std::string ignored;
    const auto file = openRawFile(path, ignored);
    return file && hasNrgFooter(*file);
}

OpenedSource openNrgImage(const std::filesystem::path& path) {
    std::string problem;
    auto file = openRawFile(path, problem);
    if (!file) return failure(path, problem);
    const NrgLayout layout = readNrgLayout(*file);
    if (!layout.problem.empty()) return failure(path, layout.problem);
    MappedImage image;
    image.files.push_back(std::move(file));
    if (!layOut(layout.tracks, image, problem)) return failure(path, problem);
    if (!layout.cdTextPacks.empty())
        image.toc.text = discTextFromPacks(layout.cdTextPacks.data(), layout.cdTextPacks.size(),
                                           image.toc.firstNumber(), image.toc.lastNumber());
    return openMappedImage(std::move(image), path.string());
}

}  // namespace cdaudio
