#include "platform/mci/cdaudio/source/image/MappedImage.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/mci/MciErrors.h"

namespace cdaudio {
namespace {

class MappedImageSource final : public DiscSource {
public:
    explicit MappedImageSource(MappedImage image) : image_(std::move(image)) {}

    DiscToc readToc(SourceError&) override { return image_.toc; }

    ReadStatus readAudio(std::int32_t lsn, int count, std::uint8_t* out) override {
        return read(lsn, count, out, false);
    }

    // Reads as readAudio does, but of a file decoded on read only checks that the bytes lie
    // within it: a sheet of many sound files opens none of them before it plays.
    bool checkAudio(std::int32_t lsn, int count, std::uint8_t* out) const {
        return read(lsn, count, out, true) == ReadStatus::Ok;
    }

private:
    ReadStatus read(std::int32_t lsn, int count, std::uint8_t* out, bool checkOnly) const {
        if (lsn < 0 || count < 0) return ReadStatus::Error;
        std::int64_t at = std::int64_t{lsn} * kBytesPerSector;
        std::int64_t wanted = std::int64_t{count} * kBytesPerSector;
        if (at + wanted > image_.length()) return ReadStatus::Error;
        if (wanted == 0) return ReadStatus::Ok;
        const auto& pieces = image_.pieces();
        // The pieces cover the disc without holes, so the one that holds `at` is the last
        // that starts at or before it, and the rest of the read follows in order.
        auto it =
            std::upper_bound(pieces.begin(), pieces.end(), at,
                             [](std::int64_t b, const ImagePiece& p) { return b < p.discByte; });
        for (--it; wanted > 0; ++it) {
            const std::int64_t within = at - it->discByte;
            const std::int64_t n = std::min(wanted, it->bytes - within);
            if (!readPiece(it->from, within, n, out, checkOnly)) return ReadStatus::Error;
            at += n;
            wanted -= n;
            out += n;
        }
        return ReadStatus::Ok;
    }

    // Reads `bytes` bytes of a piece from `within` bytes into it. Sectors with sub-channel data
    // are read one stretch at a time, skipping the 96 bytes after each sector's audio.
    bool readPiece(const PieceSource& from, std::int64_t within, std::int64_t bytes,
                   std::uint8_t* out, bool checkOnly) const {
        if (from.file < 0) {
            std::memset(out, 0, static_cast<std::size_t>(bytes));
            return true;
        }
        const ImageBytes& file = *image_.files[static_cast<std::size_t>(from.file)];
        std::int64_t stream = from.streamByte + within;
        while (bytes > 0) {
            const std::int64_t inSector = stream % kBytesPerSector;
            const std::int64_t n = from.stride == kBytesPerSector
                                       ? bytes
                                       : std::min(bytes, kBytesPerSector - inSector);
            const std::int64_t offset =
                from.base + stream / kBytesPerSector * from.stride + inSector;
            if (checkOnly && file.decodedOnRead()) {
                if (offset < 0 || offset + n > file.size()) return false;
            } else if (!file.read(offset, static_cast<std::size_t>(n), out)) {
                return false;
            }
            stream += n;
            bytes -= n;
            out += n;
        }
        return true;
    }

    MappedImage image_;
};

bool readsEveryTrack(const MappedImageSource& source, const DiscToc& toc) {
    std::array<std::uint8_t, kBytesPerSector> sector{};
    for (const TrackInfo& t : toc.tracks) {
        if (!t.audio) continue;
        if (!source.checkAudio(t.startLsn, 1, sector.data()) ||
            !source.checkAudio(t.endLsn - 1, 1, sector.data()))
            return false;
    }
    return true;
}

}  // namespace

void MappedImage::append(std::int64_t bytes, const PieceSource& from) {
    if (bytes <= 0) return;
    // Runs of silence are joined, so a file of many short gaps stays a short list.
    if (from.file < 0 && !pieces_.empty() && pieces_.back().from.file < 0)
        pieces_.back().bytes += bytes;
    else
        pieces_.push_back({length_, bytes, from});
    length_ += bytes;
}

std::int64_t audioBytesIn(std::int64_t bytes, int stride) {
    if (bytes <= 0) return 0;
    return bytes / stride * kBytesPerSector +
           std::min<std::int64_t>(bytes % stride, kBytesPerSector);
}

OpenedSource openMappedImage(MappedImage image, const std::string& name) {
    if (image.toc.tracks.empty())
        return {nullptr, {}, {mci::error::BadImage, name + ": the image holds no tracks"}};
    if (!image.toc.hasAudio()) return {nullptr, {}, {mci::error::NoAudioTracks, name}};
    DiscToc toc = image.toc;
    auto source = std::make_unique<MappedImageSource>(std::move(image));
    if (!readsEveryTrack(*source, toc))
        return {nullptr, {}, {mci::error::BadImage, name + ": a track cannot be read"}};
    return {std::move(source), std::move(toc), {}};
}

}  // namespace cdaudio
