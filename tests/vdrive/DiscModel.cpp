#include "DiscModel.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CueSheet.h"
#include "RealLibc.h"
#include "tests/support/CdTextPacks.h"

namespace vdrive {
namespace {

constexpr std::size_t kMaxSheetBytes = 64 * 1024;

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Places the tracks on the disc: one session, or audio then a data session after the gap.
void layOut(const CueSheet& sheet, Disc& disc) {
    const std::vector<CueTrack>& tracks = sheet.tracks;
    std::size_t firstData = tracks.size();
    const bool startsWithAudio = tracks.front().mode == TrackMode::Audio;
    while (firstData > 0 && tracks[firstData - 1].mode != TrackMode::Audio) --firstData;
    const bool enhanced = startsWithAudio && firstData < tracks.size();

    disc.audioEnd = disc.dataLsn = disc.dataFileStart = disc.fileSectors;
    if (enhanced) {
        const CueTrack& data = tracks[firstData];
        disc.audioEnd = data.index0 >= 0 ? data.index0 : data.index1;
        disc.dataLsn = disc.audioEnd + kSessionGapSectors;
        disc.dataFileStart = data.index1;
    }
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        Track t{tracks[i].number, tracks[i].mode, tracks[i].index1, tracks[i].index1,
                tracks[i].mode == TrackMode::Audio && tracks[i].preEmphasis};
        if (enhanced && i >= firstData)
            t.lsn = tracks[i].index1 - disc.dataFileStart + disc.dataLsn;
        disc.tracks.push_back(t);
    }
    disc.leadout = disc.fileSectors - disc.dataFileStart + disc.dataLsn;
}

// Opens the raw file named by the sheet and measures it.
std::string openRawFile(const std::string& cuePath, const CueSheet& sheet, Disc& disc) {
    const std::string rawPath =
        sheet.fileName.front() == '/' ? sheet.fileName : folderOf(cuePath) + "/" + sheet.fileName;
    disc.rawFd = real::open(rawPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (disc.rawFd < 0) return rawPath + ": " + std::strerror(errno);
    struct stat info {};
    if (real::fstat(disc.rawFd, &info) != 0 || !S_ISREG(info.st_mode))
        return rawPath + ": not a regular file";
    if (info.st_size % kRawSectorBytes != 0)
        return rawPath + ": not a whole number of 2352-byte sectors";
    if (info.st_size / kRawSectorBytes > kMaxDiscSectors) return rawPath + ": too large for a CD";
    disc.fileSectors = static_cast<std::int32_t>(info.st_size / kRawSectorBytes);
    if (sheet.tracks.back().index1 >= disc.fileSectors)
        return rawPath + ": ends before the start of track " +
               std::to_string(sheet.tracks.back().number);
    return {};
}

}  // namespace

std::int32_t Disc::fileSectorOf(std::int32_t lsn) const {
    if (lsn < 0 || lsn >= leadout) return -1;
    if (lsn < audioEnd) return lsn;
    if (lsn < dataLsn) return -1;
    return dataFileStart + (lsn - dataLsn);
}

const Track* Disc::trackAt(std::int32_t lsn) const {
    if (fileSectorOf(lsn) < 0) return nullptr;
    const Track* found = nullptr;
    for (const Track& t : tracks)
        if (t.lsn <= lsn) found = &t;
    return found;
}

std::string loadCueSheet(const std::string& cuePath, Disc& disc) {
    unloadDisc(disc);
    std::string text;
    std::string fault = real::readTextFile(cuePath, kMaxSheetBytes, text);
    CueSheet sheet;
    if (fault.empty()) {
        fault = parseCueSheet(text, sheet);
        if (!fault.empty()) fault = cuePath + ": " + fault;
    }
    if (fault.empty()) fault = openRawFile(cuePath, sheet, disc);
    if (!fault.empty()) {
        unloadDisc(disc);
        return fault;
    }
    disc.catalog = sheet.catalog;
    layOut(sheet, disc);
    disc.cdText.clear();
    const auto given = [](const std::string& s) { return !s.empty(); };
    if (std::any_of(sheet.titles.begin(), sheet.titles.end(), given) ||
        std::any_of(sheet.performers.begin(), sheet.performers.end(), given))
        disc.cdText = cdtext_packs::encode(sheet.titles, sheet.performers);
    return {};
}

void unloadDisc(Disc& disc) {
    if (disc.rawFd >= 0) real::close(disc.rawFd);
    disc = Disc{};
}

}  // namespace vdrive
