/*
 * Turns the argument list into one CommandLine value and holds the text for --help. Arguments are
 * read left to right in a single pass, and the first that settles the outcome (--help, --version
 * or an error) returns at once, dropping what was gathered before it. Whatever is not an option
 * goes through discLocationFrom, so a URL and a plain path both end up as a path.
 */
#include "app/CommandLine.h"

#include <string_view>

#include "app/DiscLocation.h"
#include "player/ProductNames.h"

namespace {

CommandLine usageError(std::string what) {
    return {CommandLine::Action::UsageError, {}, std::move(what)};
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool optionsEnded = false;
    bool elementGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-" lands here and is an unknown option; an empty argument does not, and is taken
        // as the drive or image.
        if (!optionsEnded && argument.size() > 0 && argument.front() == '-') {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--help") {
                // The order decides: "--help --bogus" shows the help, "--bogus --help" is a usage
                // error.
                return {CommandLine::Action::ShowHelp, {}, {}};
            } else if (argument == "--version") {
                return {CommandLine::Action::ShowVersion, {}, {}};
            } else if (argument == "--offline") {
                line.offline = true;
            } else if (argument == "--no-deemphasis") {
                line.deemphasis = false;
            } else {
                return usageError("unknown option '" + std::string(argument) + "'");
            }
            continue;
        }
        if (elementGiven) return usageError("only one drive or disc image can be played");
        DiscLocation location = discLocationFrom(argument);
        if (!location.error.empty()) return usageError(std::move(location.error));
        line.element = std::move(location.path);
        elementGiven = true;
    }
    return line;
}

std::string usageText() {
    return std::string("Usage: ") + kProgramName +
           " [--offline] [--no-deemphasis] [DRIVE-OR-IMAGE]\n"
           "Plays an audio CD in a small window.\n"
           "\n"
           "DRIVE-OR-IMAGE is a CD drive (such as /dev/sr0 or cdda://sr0) or a disc image: a\n"
           "cue sheet, a cdrdao TOC file or an NRG image (a path or a file:// address).\n"
           "Without it the player opens the default CD drive, and waits there for a disc\n"
           "when the drive is empty.\n"
           "\n"
           "  --offline        name discs from the cache only: no request to the disc\n"
           "                   database\n"
           "  --no-deemphasis  play tracks flagged as pre-emphasised as their samples are,\n"
           "                   without the de-emphasis curve (for a disc flagged in error)\n"
           "  --help           print this help and end\n"
           "  --version        print the version and end\n"
           "  --               end of the options: a path that begins with '-' may follow\n"
           "\n"
           "Exit status:\n"
           " 0  the player ended: Quit, the window closed, or the desktop session ended\n"
           " 1  the player could not start: no display, or a failure it reported\n"
           " 2  a wrong command line (an unknown option)\n";
}
