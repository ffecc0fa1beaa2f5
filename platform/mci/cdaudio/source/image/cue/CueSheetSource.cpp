#include "platform/mci/cdaudio/source/image/cue/CueSheetSource.h"

#include <map>
#include <set>
#include <utility>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/base/AsciiCase.h"
#include "platform/mci/cdaudio/source/image/MappedImage.h"
#include "platform/mci/cdaudio/source/image/RawFile.h"
#include "platform/mci/cdaudio/source/image/SheetFile.h"
#include "platform/mci/cdaudio/source/image/SheetText.h"
#include "platform/mci/cdaudio/source/image/SoundFileBytes.h"
#include "platform/mci/cdaudio/source/image/cue/CueSheetLayout.h"
#include "platform/mci/cdaudio/source/image/cue/CueSheetParser.h"

namespace cdaudio {
namespace {

namespace fs = std::filesystem;

OpenedSource failure(mci::ErrorCode code, std::string detail) {
    return {nullptr, {}, {code, std::move(detail)}};
}

// The file that a sheet names, in the sheet's folder; when the exact name is missing, a name
// that differs only in case (sheets written on systems that ignore case often disagree).
fs::path resolve(const fs::path& folder, const std::string& name) {
    const fs::path exact = fs::path(name).is_absolute() ? fs::path(name) : folder / name;
    std::error_code ignored;
    if (fs::exists(exact, ignored)) return exact;
    const std::string wanted = asciiLower(exact.filename().string());
    for (const auto& entry : fs::directory_iterator(exact.parent_path(), ignored)) {
        if (asciiLower(entry.path().filename().string()) == wanted) return entry.path();
    }
    return exact;
}

// A file whose content is a sound container is read as sound whatever type the sheet gives it
// (a WAVE file's samples in place, another container decoded): a FLAC file named as BINARY
// would otherwise be played as full-scale noise. Raw sectors are only ever read from a file the
// sheet calls BINARY.
ImageFile openNamedFile(const fs::path& path, const std::string& type, std::string& problem) {
    std::unique_ptr<RawFile> raw = openRawFile(path, problem);
    if (!raw) return {};
    static const std::set<std::string> soundTypes{"WAVE", "AIFF", "MP3"};
    if (startsLikeSoundContainer(*raw) || soundTypes.count(type) != 0)
        return {openSoundBytes(path, std::move(raw), problem), false};
    if (type == "BINARY") return {std::move(raw), true};
    problem = "files of type " + type + " are not supported";
    return {};
}

// The sheet's files, each opened once, and for every FILE line the index of its file: a file
// that several FILE lines name is opened once, and each line keeps its own place in it.
struct SheetFiles {
    std::vector<ImageFile> opened;
    std::vector<std::size_t> byLine;
};

bool openSheetFiles(const fs::path& sheetPath, const CueSheet& sheet, SheetFiles& files,
                    std::string& problem) {
    std::map<std::pair<fs::path, std::string>, std::size_t> byPath;
    for (const CueFile& named : sheet.files) {
        const fs::path path = resolve(sheetPath.parent_path(), named.name);
        const auto [known, fresh] = byPath.try_emplace({path, named.type}, files.opened.size());
        if (fresh) {
            ImageFile file = openNamedFile(path, named.type, problem);
            if (!file.bytes) {
                problem = named.name + ": " + problem;
                return false;
            }
            files.opened.push_back(std::move(file));
        }
        files.byLine.push_back(known->second);
    }
    return true;
}

// The layout's runs of sectors as the pieces of a mapped image, which owns the files from here.
MappedImage mappedImageOf(CueLayout layout, SheetFiles files) {
    MappedImage image;
    for (const CueSegment& s : layout.segments) {
        const std::int64_t bytes = std::int64_t{s.count} * kBytesPerSector;
        if (s.file < 0) {
            image.appendSilence(bytes);
            continue;
        }
        const std::size_t file = files.byLine[static_cast<std::size_t>(s.file)];
        const std::int64_t base = s.offset * files.opened[file].bytesPerUnit();
        image.append(bytes, {static_cast<int>(file), base, kBytesPerSector, 0});
    }
    for (ImageFile& file : files.opened) image.files.push_back(std::move(file.bytes));
    image.toc = std::move(layout.toc);
    return image;
}

OpenedSource openFilesAndLayOut(const fs::path& sheetPath, const CueSheet& sheet) {
    const std::string where = sheetPath.string() + ": ";
    SheetFiles files;
    std::string problem;
    if (!openSheetFiles(sheetPath, sheet, files, problem))
        return failure(mci::error::BadImage, where + problem);
    std::vector<ImageFile*> byLine;
    for (const std::size_t file : files.byLine) byLine.push_back(&files.opened[file]);
    CueLayout layout = layOutCueSheet(sheet, byLine);
    if (!layout.problem.empty()) return failure(mci::error::BadImage, where + layout.problem);
    return openMappedImage(mappedImageOf(std::move(layout), std::move(files)), sheetPath.string());
}

}  // namespace

OpenedSource openCueSheet(const fs::path& sheet) {
    std::string problem;
    const std::optional<std::string> text = readSheetFile(sheet, "cue sheet", problem);
    if (!text) return failure(mci::error::BadImage, sheet.string() + ": " + problem);
    return openCueSheetText(*text, sheet);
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
    return openFilesAndLayOut(sheetPath, sheet);
}

}  // namespace cdaudio
