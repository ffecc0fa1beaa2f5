#include "platform/mci/cdaudio/DiscOpener.h"

#include <algorithm>
#include <filesystem>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/CdioDriveSource.h"
#include "platform/mci/cdaudio/CdioImageSource.h"
#include "platform/mci/cdaudio/CdioSupport.h"
#include "platform/mci/cdaudio/CueSheetSource.h"

namespace cdaudio {
namespace {

namespace fs = std::filesystem;

std::string lowerExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

OpenedSource openImage(const fs::path& path) {
    const std::string ext = lowerExtension(path);
    if (ext == ".cue") return openCueSheet(path);
    quietCdioLog();
    if (ext == ".toc" || cdio_is_tocfile(path.c_str()))
        return openCdioImage(path, CdioImageKind::Cdrdao);
    if (ext == ".nrg" || cdio_is_nrg(path.c_str())) return openCdioImage(path, CdioImageKind::Nrg);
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
