/*
 * Turns a cdrdao TOC into an opened disc source by passing its text through stages: decoding to
 * UTF-8, splitting into tokens, parsing into a sheet, and laying the sheet out on a mapped image.
 * The first stage to report a problem ends the work, and its message comes back behind the TOC's
 * path as a BadImage error. The file entry point only reads the text and hands it to the text one.
 */
#include "platform/mci/cdaudio/source/image/toc/TocFileSource.h"

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/source/image/MappedImage.h"
#include "platform/mci/cdaudio/source/image/SheetFile.h"
#include "platform/mci/cdaudio/source/image/SheetText.h"
#include "platform/mci/cdaudio/source/image/toc/TocLayout.h"
#include "platform/mci/cdaudio/source/image/toc/TocLexer.h"
#include "platform/mci/cdaudio/source/image/toc/TocParser.h"

namespace cdaudio {
namespace {

OpenedSource failure(const std::filesystem::path& toc, const std::string& problem) {
    return {nullptr, {}, {mci::error::BadImage, toc.string() + ": " + problem}};
}

}  // namespace

OpenedSource openTocFile(const std::filesystem::path& toc) {
    std::string problem;
    const std::optional<std::string> text = readSheetFile(toc, "TOC file", problem);
    if (!text) return failure(toc, problem);
    return openTocText(*text, toc);
}

OpenedSource openTocText(const std::string& original, const std::filesystem::path& toc) {
    const std::optional<std::string> text = sheetTextAsUtf8(original);
    if (!text) return failure(toc, "broken UTF-16 (an odd count of bytes)");
    const TocTokens tokens = lexToc(*text);
    if (!tokens.problem.empty()) return failure(toc, tokens.problem);
    const TocSheet sheet = parseToc(tokens.tokens);
    if (!sheet.problem.empty()) return failure(toc, sheet.problem);
    MappedImage image;
    std::string problem;
    // The path given for the TOC supplies the folder for relative file names, so it matters even
    // when the text was read elsewhere.
    if (!layOutToc(sheet, toc.parent_path(), image, problem)) return failure(toc, problem);
    return openMappedImage(std::move(image), toc.string());
}

}  // namespace cdaudio
