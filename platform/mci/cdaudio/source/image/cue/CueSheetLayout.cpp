#include "platform/mci/cdaudio/source/image/cue/CueSheetLayout.h"

#include <algorithm>

#include "platform/mci/cdaudio/source/image/MappedImage.h"

namespace cdaudio {
namespace {

// As the end of a stretch: the end of the file.
constexpr std::int64_t kFileEnd = -1;

// Where the last stretch read from a file ended, in sectors and in the file's unit. Stretches
// of one file come in order, so each offset follows from the one before, with the sector size
// of the track each stretch belongs to (raw files may mix modes).
struct FileCursor {
    std::int64_t sector = 0;
    std::int64_t offset = 0;
};

struct Builder {
    const CueSheet& sheet;
    const std::vector<ImageFile*>& files;
    CueLayout layout{};
    std::vector<FileCursor> cursors = std::vector<FileCursor>(files.size());
    std::int64_t lsn = 0;
    std::string where{};  // the track being laid out, for messages

    bool fail(const std::string& problem) {
        layout.problem = where + ": " + problem;
        return false;
    }
    const std::string& nameOf(int file) const {
        return sheet.files[static_cast<std::size_t>(file)].name;
    }
    // What the file holds decides, not the type the sheet gives it: a sound container named
    // as BINARY is decoded.
    bool isRaw(int file) const { return files[static_cast<std::size_t>(file)]->holdsRawSectors(); }

    std::int64_t endOf(const CueTrack& track, int file) const;
    bool nextStartsInsideFile(std::size_t i, std::int64_t at, int file);
    bool addSilence(std::int64_t count);
    bool addStretch(const CueTrack& track, int file, std::int64_t from, std::int64_t to);
    bool addPregap(const CueTrack& track);
    bool addTrack(std::size_t i);
};

bool Builder::addSilence(std::int64_t count) {
    if (lsn + count > kMaxImageSectors) return fail("the disc would last longer than a day");
    if (count > 0)
        layout.segments.push_back(
            {static_cast<std::int32_t>(lsn), static_cast<std::int32_t>(count), -1, 0});
    lsn += count;
    return true;
}

// The sector at which `file` ends, counted in the sector size of `track`, which reads on from
// where the file's last stretch ended.
std::int64_t Builder::endOf(const CueTrack& track, int file) const {
    const std::int64_t unit = isRaw(file) ? track.sectorBytes : kFramesPerSector;
    const FileCursor& cursor = cursors[static_cast<std::size_t>(file)];
    const std::int64_t length = files[static_cast<std::size_t>(file)]->length();
    return cursor.sector + std::max<std::int64_t>(0, length - cursor.offset) / unit;
}

// A track ends where the next one's first INDEX lies; when that lies past the end of the file,
// the fault is the next track's, and the message names it.
bool Builder::nextStartsInsideFile(std::size_t i, std::int64_t at, int file) {
    if (at <= endOf(sheet.tracks[i], file)) return true;
    const CueTrack& next = sheet.tracks[i + 1];
    where = "track " + std::to_string(next.writtenNumber);
    return fail(std::string(next.hasIndex0 ? "INDEX 00" : "INDEX 01") + " lies past the end of " +
                nameOf(file));
}

// Sectors `from` up to `to` (or to the end of the file) of one file, for `track`.
bool Builder::addStretch(const CueTrack& track, int file, std::int64_t from, std::int64_t to) {
    const std::int64_t unit = isRaw(file) ? track.sectorBytes : kFramesPerSector;
    FileCursor& cursor = cursors[static_cast<std::size_t>(file)];
    const std::int64_t end = endOf(track, file);
    const std::int64_t last = to == kFileEnd ? end : to;
    if (from < cursor.sector || last < from) return fail("positions out of order");
    if (last > end) return fail(nameOf(file) + " is empty or shorter than the sheet says");
    const std::int64_t count = last - from;
    const std::int64_t offset = cursor.offset + (from - cursor.sector) * unit;
    if (lsn + count > kMaxImageSectors) return fail("the disc would last longer than a day");
    if (count > 0)
        layout.segments.push_back({static_cast<std::int32_t>(lsn), static_cast<std::int32_t>(count),
                                   track.audio ? file : -1, offset});
    lsn += count;
    cursor = {last, offset + count * unit};
    return true;
}

bool Builder::addPregap(const CueTrack& track) {
    if (!addSilence(track.pregapSilence)) return false;
    if (!track.hasIndex0) return true;
    const CuePosition &gap = track.index0, &start = track.index1;
    if (gap.file == start.file) return addStretch(track, start.file, gap.sector, start.sector);
    return addStretch(track, gap.file, gap.sector, kFileEnd) &&
           addStretch(track, start.file, 0, start.sector);
}

bool Builder::addTrack(std::size_t i) {
    const CueTrack& track = sheet.tracks[i];
    const int file = track.index1.file;
    where = "track " + std::to_string(track.writtenNumber);
    for (int named : {file, track.hasIndex0 ? track.index0.file : file})
        if (!track.audio && !isRaw(named))
            return fail("a data track in the sound file " + nameOf(named));
    TrackInfo info{
        static_cast<int>(i) + 1,         track.audio, static_cast<std::int32_t>(lsn), 0, 0,
        track.audio && track.preEmphasis};
    if (!addPregap(track)) return false;
    info.startLsn = static_cast<std::int32_t>(lsn);
    // The track ends where the next one's first position lies in the same file; when the next
    // track starts in another file, this one runs to the end of its own.
    const bool nextHere = i + 1 < sheet.tracks.size() && sheet.tracks[i + 1].first().file == file;
    const std::int64_t end = nextHere ? sheet.tracks[i + 1].first().sector : kFileEnd;
    if (nextHere && !nextStartsInsideFile(i, end, file)) return false;
    if (!addStretch(track, file, track.index1.sector, end)) return false;
    if (lsn == info.startLsn)
        return fail(nextHere ? "no sound between its INDEX 01 and the next track"
                             : nameOf(file) + " is empty or shorter than the sheet says");
    if (!addSilence(track.postgapSilence)) return false;
    info.endLsn = static_cast<std::int32_t>(lsn);
    layout.toc.tracks.push_back(info);
    if (!track.text.empty()) layout.toc.text.setTrack(info.number, track.text);
    return true;
}

}  // namespace

CueLayout layOutCueSheet(const CueSheet& sheet, const std::vector<ImageFile*>& files) {
    Builder builder{sheet, files};
    builder.layout.toc.text.disc = sheet.text;
    for (std::size_t i = 0; i < sheet.tracks.size() && !sheet.tracks[i].placeholder; ++i)
        if (!builder.addTrack(i)) break;
    return std::move(builder.layout);
}

}  // namespace cdaudio
