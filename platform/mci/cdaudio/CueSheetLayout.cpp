#include "platform/mci/cdaudio/CueSheetLayout.h"

#include <libcue.h>

#include <algorithm>
#include <map>
#include <utility>

namespace cdaudio {
namespace {

int sectorSize(TrackMode mode) {
    switch (mode) {
        case MODE_MODE1:
        case MODE_MODE2_FORM1:
            return 2048;
        case MODE_MODE2:
            return 2336;
        case MODE_MODE2_FORM2:
            return 2324;
        case MODE_MODE2_FORM_MIX:
            return 2332;
        default:
            return kBytesPerSector;
    }
}

// Converts a position in sectors within a file to the file's unit. In a raw file the sector
// size changes with the mode of the track that the sector belongs to.
class FileOffsets {
public:
    void startTrack(const CueTrackFile& f, long frame, int size) {
        breaks_[f.file].push_back({frame, size});
    }

    std::int64_t offset(const CueTrackFile& f, long frame) const {
        if (!f.raw) return std::int64_t{frame} * kFramesPerSector;
        std::int64_t bytes = 0;
        long at = 0;
        int size = kBytesPerSector;
        for (auto [breakFrame, breakSize] : breaks_.at(f.file)) {
            if (breakFrame > frame) break;
            bytes += std::int64_t{breakFrame - at} * size;
            at = breakFrame;
            size = breakSize;
        }
        return bytes + std::int64_t{frame - at} * size;
    }

private:
    std::map<const ImageFile*, std::vector<std::pair<long, int>>> breaks_;
};

struct Builder {
    const CueSheetScan& scan;
    CueLayout layout;
    FileOffsets offsets;
    std::int32_t cursor = 0;

    void add(std::int32_t count, int file, std::int64_t offset) {
        if (count > 0) layout.segments.push_back({cursor, count, file, offset});
        cursor += count;
    }

    bool addTrack(const Track* track, int i, const CueTrackFile& f);
};

bool Builder::addTrack(const Track* track, int i, const CueTrackFile& f) {
    const bool audio = track_get_mode(track) == MODE_AUDIO;
    const int size = f.raw ? sectorSize(track_get_mode(track)) : kBytesPerSector;
    const long index0 = track_get_index(track, 0), index1 = track_get_index(track, 1);
    const long stored = index0 >= 0 ? index1 - index0 : 0;
    const long unstored = std::max(0L, track_get_zero_pre(track) - stored);
    const std::string what = "track " + std::to_string(scan.trackNumbers[i]) + " in " + f.name;
    if (index1 < 0 || stored < 0 || (!audio && !f.raw)) {
        layout.problem = what + ": bad index or mode";
        return false;
    }
    offsets.startTrack(f, index0 >= 0 ? index0 : index1, size);
    const std::int64_t unit = f.raw ? size : kFramesPerSector;
    const std::int64_t start = offsets.offset(f, index1);
    long length = track_get_length(track);
    if (length < 0) length = static_cast<long>((f.file->length() - start) / unit);
    if (length <= 0 || start + length * unit > f.file->length()) {
        layout.problem = what + ": the file is empty or shorter than the sheet says";
        return false;
    }
    TrackInfo info{scan.trackNumbers[i], audio, cursor, 0, 0};
    add(static_cast<std::int32_t>(unstored), -1, 0);
    add(static_cast<std::int32_t>(stored), audio ? f.index : -1,
        offsets.offset(f, index1 - stored));
    info.startLsn = cursor;
    add(static_cast<std::int32_t>(length), audio ? f.index : -1, start);
    info.endLsn = cursor;
    layout.toc.tracks.push_back(info);
    return true;
}

}  // namespace

CueLayout layOutCueSheet(const Cd* cd, const CueSheetScan& scan,
                         const std::vector<CueTrackFile>& files) {
    Builder builder{scan, {}, {}, 0};
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        if (!builder.addTrack(cd_get_track(cd, i + 1), i, files[i])) break;
    }
    return std::move(builder.layout);
}

}  // namespace cdaudio
