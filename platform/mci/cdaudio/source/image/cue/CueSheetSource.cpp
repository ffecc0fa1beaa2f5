#include "platform/mci/cdaudio/source/image/cue/CueSheetSource.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/source/image/RawFile.h"
#include "platform/mci/cdaudio/source/image/RegularFile.h"
#include "platform/mci/cdaudio/source/image/SheetText.h"
#include "platform/mci/cdaudio/source/image/SoundFileBytes.h"
#include "platform/mci/cdaudio/source/image/cue/CueSheetLayout.h"
#include "platform/mci/cdaudio/source/image/cue/CueSheetParser.h"

namespace cdaudio {
namespace {

namespace fs = std::filesystem;

// Real sheets are a few kilobytes; anything far larger is not a sheet.
constexpr std::size_t kMaxSheetBytes = 1 << 20;

class CueSheetSource final : public DiscSource {
public:
    std::vector<std::unique_ptr<ImageFile>> opened;  // each file once
    std::vector<ImageFile*> files;                   // per FILE line of the sheet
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
fs::path resolve(const fs::path& folder, const std::string& name) {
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

// A file whose content is a sound container is decoded whatever type the sheet gives it: a
// FLAC file named as BINARY would otherwise be played as full-scale noise. Raw sectors are
// only ever read from a file the sheet calls BINARY.
std::unique_ptr<ImageFile> openNamedFile(const fs::path& path, const std::string& type,
                                         std::string& problem) {
    const std::unique_ptr<RawFile> probe = openRawFile(path, problem);
    if (!probe) return nullptr;
    static const std::set<std::string> soundTypes{"WAVE", "AIFF", "MP3"};
    if (startsLikeSoundContainer(*probe) || soundTypes.count(type) != 0)
        return openWaveImageFile(path, problem);
    if (type == "BINARY") return openBinaryImageFile(path, problem);
    problem = "files of type " + type + " are not supported";
    return nullptr;
}

// The whole sheet, read through a descriptor that only a regular file yields, and never more
// than the cap.
std::string readSheet(const fs::path& sheet, std::string& problem) {
    const RegularFile file = openRegularFile(sheet, problem);
    if (file.fd < 0) return {};
    std::string text(kMaxSheetBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            problem = std::string("the cue sheet cannot be read (") + std::strerror(errno) + ")";
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(file.fd);
    if (got > kMaxSheetBytes) problem = "too large for a cue sheet";
    text.resize(got);
    return text;
}

OpenedSource openFilesAndLayOut(const fs::path& sheetPath, const CueSheet& sheet) {
    auto source = std::make_unique<CueSheetSource>();
    // A file that several FILE lines name is opened once; each line keeps its own place in it.
    std::map<std::pair<fs::path, std::string>, ImageFile*> byPath;
    for (const CueFile& named : sheet.files) {
        const fs::path path = resolve(sheetPath.parent_path(), named.name);
        ImageFile*& file = byPath[{path, named.type}];
        if (file == nullptr) {
            std::string problem;
            auto fresh = openNamedFile(path, named.type, problem);
            if (!fresh) return failure(mci::error::BadImage, named.name + ": " + problem);
            file = fresh.get();
            source->opened.push_back(std::move(fresh));
        }
        source->files.push_back(file);
    }
    CueLayout layout = layOutCueSheet(sheet, source->files);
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

OpenedSource openCueSheetText(const std::string& text, const fs::path& sheetPath) {
    const std::string where = sheetPath.string() + ": ";
    const std::optional<std::string> body = sheetTextAsUtf8(text);
    if (!body)
        return failure(mci::error::BadImage, where + "broken UTF-16 (an odd count of bytes)");
    if (body->find_first_not_of(" \t\r\n") == std::string::npos)
        return failure(mci::error::BadImage, where + "the cue sheet is empty");
    const CueSheet sheet = parseCueSheet(*body);
    if (!sheet.problem.empty()) return failure(mci::error::BadImage, where + sheet.problem);
    OpenedSource opened = openFilesAndLayOut(sheetPath, sheet);
    if (opened.error.code == mci::error::NoAudioTracks)
        opened.error.detail = sheetPath.string();
    else if (opened.error.code != 0)
        opened.error.detail = where + opened.error.detail;
    return opened;
}

}  // namespace cdaudio
