#include "platform/mci/cdaudio/source/image/toc/TocLayout.h"

#include <map>

#include "platform/mci/cdaudio/base/AsciiCase.h"
#include "platform/mci/cdaudio/source/image/SoundFileBytes.h"

namespace cdaudio {
namespace {

namespace fs = std::filesystem;

// A named file: its index among the image's files and how many bytes it gives.
struct FileData {
    int file = -1;
    std::int64_t bytes = 0;
};

bool isWaveName(const std::string& name) {
    return name.size() >= 4 && asciiLower(name.substr(name.size() - 4)) == ".wav";
}

// What a TOC's file gives: the samples of a sound file (a WAVE file's found in place,
// byte-exact; another container's decoded), or the raw bytes of anything else. The content
// decides before the name: a FLAC file played as raw samples is full-scale noise. A file named
// as a WAVE file must be one.
std::unique_ptr<ImageBytes> readableData(const std::string& name, const fs::path& path,
                                         std::unique_ptr<RawFile> file, std::string& problem) {
    if (startsLikeSoundContainer(*file)) return openSoundBytes(path, std::move(file), problem);
    if (isWaveName(name)) {
        problem = "not a WAVE file";
        return nullptr;
    }
    return file;
}

std::int64_t divideRoundingUp(std::int64_t value, std::int64_t by) {
    return (value + by - 1) / by;
}

class Layout {
public:
    Layout(const fs::path& folder, MappedImage& image) : folder_(folder), image_(image) {}

    bool addTrack(const TocTrack& track, int number);
    const std::string& problem() const { return problem_; }

private:
    bool addItem(const TocTrack& track, const TocItem& item);
    bool openData(const TocItem& item, FileData& data);
    std::int64_t bytes(const TocTrack& track, const TocLength& length) const;
    bool fail(int line, const std::string& what) {
        problem_ = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    const fs::path& folder_;
    MappedImage& image_;
    std::map<std::string, FileData> opened_;
    std::int64_t trackLsn_ = 0;    // where the track being laid out starts
    std::int64_t trackBytes_ = 0;  // how much it holds so far, in its files' unit
    std::string problem_;
};

// In an audio track a time counts sectors of 2352 bytes and a number counts 4-byte samples,
// whatever the files hold besides; in a data track a number counts bytes.
std::int64_t Layout::bytes(const TocTrack& track, const TocLength& length) const {
    if (track.audio) return length.value * (length.sectors ? kBytesPerSector : 4);
    return length.sectors ? length.value * track.sectorBytes : length.value;
}

bool Layout::addTrack(const TocTrack& track, int number) {
    const std::int64_t lsn = image_.length() / kBytesPerSector;
    std::optional<std::int64_t> pregapBytes;
    trackLsn_ = lsn;
    trackBytes_ = 0;
    for (std::size_t i = 0; i <= track.items.size(); ++i) {
        if (track.startAfter == i) pregapBytes = trackBytes_;
        if (i < track.items.size() && !addItem(track, track.items[i])) return false;
    }
    const std::int64_t sectorBytes = track.audio ? kBytesPerSector : track.sectorBytes;
    const std::int64_t sectors = divideRoundingUp(trackBytes_, sectorBytes);
    const std::int64_t pregap =
        track.pregapSectors.value_or(divideRoundingUp(pregapBytes.value_or(0), sectorBytes));
    const std::string what = "track " + std::to_string(number);
    if (sectors == 0) return fail(track.line, what + " holds no data");
    if (pregap >= sectors) return fail(track.line, what + ": START lies at or past its end");
    // Audio was laid out as it came; the rest of the last sector is silent. Data tracks are
    // never played, so all of their sectors are silent.
    image_.appendSilence((lsn + sectors) * kBytesPerSector - image_.length());
    image_.toc.tracks.push_back({number, track.audio, static_cast<std::int32_t>(lsn),
                                 static_cast<std::int32_t>(lsn + pregap),
                                 static_cast<std::int32_t>(lsn + sectors),
                                 track.audio && track.preEmphasis});
    return true;
}

bool Layout::addItem(const TocTrack& track, const TocItem& item) {
    std::int64_t length = item.length ? bytes(track, *item.length) : 0;
    PieceSource from;
    if (!item.silence) {
        FileData data;
        if (!openData(item, data)) return false;
        if (item.offset > data.bytes)
            return fail(item.line, item.name + " is shorter than #offset");
        const int stride = track.audio ? track.sectorBytes : kBytesPerSector;
        const std::int64_t available =
            track.audio ? audioBytesIn(data.bytes - item.offset, stride) : data.bytes - item.offset;
        const std::int64_t start = bytes(track, item.start);
        if (length == 0) length = available - start;
        if (start > available || length > available - start || length <= 0)
            return fail(item.line, item.name + " is shorter than the TOC says");
        if (track.audio) from = {data.file, item.offset, stride, start};
    }
    trackBytes_ += length;
    const std::int64_t sectorBytes = track.audio ? kBytesPerSector : track.sectorBytes;
    if (trackLsn_ + trackBytes_ / sectorBytes > kMaxImageSectors)
        return fail(item.line, "the TOC describes more than a day of sound");
    if (track.audio) image_.append(length, from);
    return true;
}

bool Layout::openData(const TocItem& item, FileData& data) {
    if (item.name == "-") return fail(item.line, "reading from standard input is not supported");
    const auto known = opened_.find(item.name);
    if (known != opened_.end()) {
        data = known->second;
        return true;
    }
    const fs::path name(item.name);
    const fs::path path = name.is_absolute() ? name : folder_ / name;
    std::string problem;
    std::unique_ptr<RawFile> file = openRawFile(path, problem);
    if (!file) return fail(item.line, item.name + ": " + problem);
    std::unique_ptr<ImageBytes> bytes = readableData(item.name, path, std::move(file), problem);
    if (!bytes) return fail(item.line, item.name + ": " + problem);
    data = {static_cast<int>(image_.files.size()), bytes->size()};
    image_.files.push_back(std::move(bytes));
    opened_.emplace(item.name, data);
    return true;
}

}  // namespace

bool layOutToc(const TocSheet& sheet, const fs::path& folder, MappedImage& image,
               std::string& problem) {
    Layout layout(folder, image);
    for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
        if (!layout.addTrack(sheet.tracks[i], static_cast<int>(i) + 1)) {
            problem = layout.problem();
            return false;
        }
        if (!sheet.tracks[i].text.empty())
            image.toc.text.setTrack(static_cast<int>(i) + 1, sheet.tracks[i].text);
    }
    image.toc.text.disc = sheet.text;
    return true;
}

}  // namespace cdaudio
