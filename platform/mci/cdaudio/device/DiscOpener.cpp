#include "platform/mci/cdaudio/device/DiscOpener.h"

#include <filesystem>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/base/AsciiCase.h"
#include "platform/mci/cdaudio/source/drive/CdioDriveSource.h"
#include "platform/mci/cdaudio/source/image/cue/CueSheetSource.h"
#include "platform/mci/cdaudio/source/image/nrg/NrgImage.h"
#include "platform/mci/cdaudio/source/image/toc/TocFileSource.h"

namespace cdaudio {
namespace {

namespace fs = std::filesystem;

// Sheets are told by their extension; NRG images by the footer at their end, whatever their
// name, and a file named .nrg without one is refused as a damaged NRG image.
OpenedSource openImage(const fs::path& path) {
    const std::string ext = asciiLower(path.extension().string());
    if (ext == ".cue") return openCueSheet(path);
    if (ext == ".toc") return openTocFile(path);
    if (ext == ".nrg" || isNrgImage(path)) return openNrgImage(path);
    return {
        nullptr, {}, {mci::error::BadImage, path.string() + ": neither a drive nor a disc image"}};
}

}  // namespace

OpenedSource openDiscSource(const std::optional<std::string>& element) {
    if (!element) return openCdDrive({});
    const fs::path path(*element);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) return {nullptr, {}, {mci::error::ElementNotFound, *element}};
    if (fs::is_block_file(status) || fs::is_character_file(status)) return openCdDrive(*element);
    if (!fs::is_regular_file(status))
        return {
            nullptr, {}, {mci::error::BadImage, *element + ": neither a drive nor a disc image"}};
    return openImage(path);
}

}  // namespace cdaudio
