#include "platform/mci/cdaudio/CueSheetSource.h"

#include <libcue.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/CueSheetLayout.h"
#include "platform/mci/cdaudio/CueSheetScan.h"

namespace cdaudio {
namespace {

namespace fs = std::filesystem;

// Real sheets are a few kilobytes; anything far larger is not a sheet.
constexpr std::uintmax_t kMaxSheetBytes = 1 << 20;

class CueSheetSource final : public DiscSource {
public:
    std::vector<std::unique_ptr<ImageFile>> files;
    std::vector<CueSegment> segments;
    DiscToc toc;

    DiscToc readToc(SourceError&) override { return toc; }

    ReadStatus readAudio(std::int32_t lsn, int count, std::uint8_t* out) override {
        while (count > 0) {
            auto it =
                std::upper_bound(segments.begin(), segments.end(), lsn,
                                 [](std::int32_t l, const CueSegment& s) { return l < s.lsn; });
            if (it == segments.begin()) return ReadStatus::Error;
            const CueSegment& s = *--it;
            const int n = std::min(count, s.lsn + s.count - lsn);
            if (n <= 0) return ReadStatus::Error;
            if (s.file < 0) {
                std::memset(out, 0, static_cast<std::size_t>(n) * kBytesPerSector);
            } else {
                ImageFile& f = *files[static_cast<std::size_t>(s.file)];
                const std::int64_t offset = s.offset + (lsn - s.lsn) * f.unitsPerAudioSector();
                if (!f.readAudio(offset, n, out)) return ReadStatus::Error;
            }
            lsn += n;
            count -= n;
            out += static_cast<std::size_t>(n) * kBytesPerSector;
        }
        return ReadStatus::Ok;
    }
};

OpenedSource failure(mci::ErrorCode code, std::string detail) {
    return {nullptr, {}, {code, std::move(detail)}};
}

// The file that a sheet names, in the sheet's folder; when the exact name is missing, a name
// that differs only in case (sheets written on systems that ignore case often disagree).
fs::path resolve(const fs::path& folder, std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path exact = fs::path(name).is_absolute() ? fs::path(name) : folder / name;
    std::error_code ignored;
    if (fs::exists(exact, ignored)) return exact;
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    const std::string wanted = lower(exact.filename().string());
    for (const auto& entry : fs::directory_iterator(exact.parent_path(), ignored)) {
        if (lower(entry.path().filename().string()) == wanted) return entry.path();
    }
    return exact;
}

std::unique_ptr<ImageFile> openNamedFile(const fs::path& path, const std::string& type,
                                         std::string& problem) {
    if (type == "BINARY") return openBinaryImageFile(path, problem);
    if (type == "WAVE") return openWaveImageFile(path, problem);
    problem = path.filename().string() + ": files of type " + type + " are not supported";
    return nullptr;
}

std::string readSheet(const fs::path& sheet, std::string& problem) {
    std::error_code error;
    const auto size = fs::file_size(sheet, error);
    if (error || size > kMaxSheetBytes) {
        problem = "the cue sheet cannot be read";
        return {};
    }
    std::ifstream in(sheet, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text;
}

OpenedSource openFilesAndLayOut(const fs::path& sheet, const Cd* cd, const CueSheetScan& scan) {
    auto source = std::make_unique<CueSheetSource>();
    std::map<std::string, int> opened;
    std::vector<CueTrackFile> trackFiles;
    for (int i = 0; i < cd_get_ntrack(cd); ++i) {
        const char* name = track_get_filename(cd_get_track(cd, i + 1));
        const std::string type = scan.fileTypes[static_cast<std::size_t>(scan.trackFiles[i])];
        if (name == nullptr) return failure(mci::error::BadImage, "a track has no FILE");
        auto [it, fresh] = opened.emplace(name, static_cast<int>(source->files.size()));
        if (fresh) {
            std::string problem;
            auto file = openNamedFile(resolve(sheet.parent_path(), name), type, problem);
            if (!file) return failure(mci::error::BadImage, problem);
            source->files.push_back(std::move(file));
        }
        trackFiles.push_back({source->files[static_cast<std::size_t>(it->second)].get(),
                              type == "BINARY", name, it->second});
    }
    CueLayout layout = layOutCueSheet(cd, scan, trackFiles);
    if (!layout.problem.empty()) return failure(mci::error::BadImage, layout.problem);
    if (!layout.toc.hasAudio()) return failure(mci::error::NoAudioTracks, {});
    source->segments = std::move(layout.segments);
    source->toc = layout.toc;
    return {std::move(source), std::move(layout.toc), {}};
}

}  // namespace

OpenedSource openCueSheet(const fs::path& sheet) {
    std::string problem;
    const std::string text = readSheet(sheet, problem);
    if (!problem.empty()) return failure(mci::error::BadImage, sheet.string() + ": " + problem);
    return openCueSheetText(text, sheet);
}

OpenedSource openCueSheetText(const std::string& original, const fs::path& sheet) {
    const std::string where = sheet.string() + ": ";
    std::string text = original;
    // Sheets saved by some editors start with a byte-order mark, which the parser rejects.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return failure(mci::error::BadImage, where + "the cue sheet is empty");
    // The parser reads up to the first zero byte; anything after it would go unchecked.
    if (text.find('\0') != std::string::npos)
        return failure(mci::error::BadImage, where + "not a text file");
    const CueSheetScan scan = scanCueSheet(text);
    if (!scan.problem.empty()) return failure(mci::error::BadImage, where + scan.problem);
    std::unique_ptr<Cd, void (*)(Cd*)> cd(cue_parse_string(text.c_str()), cd_delete);
    if (!cd || cd_get_ntrack(cd.get()) != static_cast<int>(scan.trackNumbers.size()) ||
        scan.trackNumbers.empty())
        return failure(mci::error::BadImage, where + "not a valid cue sheet");
    OpenedSource opened = openFilesAndLayOut(sheet, cd.get(), scan);
    if (opened.error.code == mci::error::NoAudioTracks)
        opened.error.detail = sheet.string();
    else if (opened.error.code != 0)
        opened.error.detail = where + opened.error.detail;
    return opened;
}

}  // namespace cdaudio
