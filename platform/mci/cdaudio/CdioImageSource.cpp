#include "platform/mci/cdaudio/CdioImageSource.h"

#include <array>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/CdioSupport.h"
#include "platform/mci/cdaudio/CdrdaoTocCopy.h"

namespace cdaudio {
namespace {

class CdioImageSource final : public DiscSource {
public:
    explicit CdioImageSource(CdioHandle cdio) : cdio_(std::move(cdio)) {}

    DiscToc readToc(SourceError& error) override { return readCdioToc(cdio_.get(), false, error); }

    ReadStatus readAudio(std::int32_t lsn, int count, std::uint8_t* out) override {
        const auto answer =
            cdio_read_audio_sectors(cdio_.get(), out, lsn, static_cast<std::uint32_t>(count));
        return answer == DRIVER_OP_SUCCESS ? ReadStatus::Ok : ReadStatus::Error;
    }

private:
    CdioHandle cdio_;
};

bool readsEveryTrack(DiscSource& source, const DiscToc& toc) {
    std::array<std::uint8_t, kBytesPerSector> sector{};
    for (const TrackInfo& t : toc.tracks) {
        if (!t.audio) continue;
        if (source.readAudio(t.startLsn, 1, sector.data()) != ReadStatus::Ok ||
            source.readAudio(t.endLsn - 1, 1, sector.data()) != ReadStatus::Ok)
            return false;
    }
    return true;
}

}  // namespace

OpenedSource openCdioImage(const std::string& path, CdioImageKind kind) {
    quietCdioLog();
    CdioHandle cdio;
    if (kind == CdioImageKind::Cdrdao) {
        const CdrdaoTocCopy copy(path);
        if (!copy.path().empty()) cdio.reset(cdio_open(copy.path().c_str(), DRIVER_CDRDAO));
    } else {
        cdio.reset(cdio_open(path.c_str(), DRIVER_NRG));
    }
    if (!cdio) return {nullptr, {}, {mci::error::BadImage, path + ": the image cannot be read"}};
    auto source = std::make_unique<CdioImageSource>(std::move(cdio));
    SourceError error;
    DiscToc toc = source->readToc(error);
    if (error.code != 0) {
        error.detail = error.detail.empty() ? path : path + ": " + error.detail;
        return {nullptr, {}, error};
    }
    if (!readsEveryTrack(*source, toc))
        return {
            nullptr, {}, {mci::error::BadImage, path + ": a data file is missing or too short"}};
    return {std::move(source), std::move(toc), {}};
}

}  // namespace cdaudio
