#pragma once
// The player's command line: one optional drive or disc image, --offline, --no-deemphasis, and
// the two options
// every desktop program answers, --help and --version. "--" ends the options, so that a path that
// begins with "-" can still be named.

#include <string>

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, UsageError };
    Action action = Action::Run;
    std::string element;     // the drive or image to open; empty for the default drive
    std::string error;       // what is wrong, for UsageError
    bool offline = false;    // --offline: titles from the cache only, no network request
    bool deemphasis = true;  // false with --no-deemphasis: flagged tracks play as they are
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// The text that --help prints.
std::string usageText();
