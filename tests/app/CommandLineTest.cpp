// The command line: one optional drive or image, --offline, --no-deemphasis, --help, --version,
// and "--" before a path
// that begins with "-"; anything else that looks like an option is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/TableRows.h"

namespace {

using Action = CommandLine::Action;

// One command line and everything the parser must answer for it. The two flags stand last with the
// values of a run without options, so a row spells them out only when it differs. The fields are
// filled by position, so a row that expects deemphasis to be false has to give offline as well, as
// NoDeemphasisWithAnImage does.
struct Row {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    Action action;
    std::string element;
    // The exact message, compared as a whole; empty in each row that is not a UsageError.
    std::string error;
    bool offline = false;
    bool deemphasis = true;
};

// Rows come in contrasting pairs: "--help" is an option, but after "--" it is a path. Help wins on
// either side of an image, and the element is then expected empty, so a path read before "--help"
// must not remain in the result.
const Row kRows[] = {
    {"Nothing", {}, Action::Run, "", ""},
    {"OneImage", {"album.cue"}, Action::Run, "album.cue", ""},
    {"OneDrive", {"/dev/sr1"}, Action::Run, "/dev/sr1", ""},
    {"Help", {"--help"}, Action::ShowHelp, "", ""},
    {"HelpBeforeAnImage", {"--help", "album.cue"}, Action::ShowHelp, "", ""},
    {"HelpAfterAnImage", {"album.cue", "--help"}, Action::ShowHelp, "", ""},
    {"Version", {"--version"}, Action::ShowVersion, "", ""},
    {"OfflineWithAnImage", {"--offline", "album.cue"}, Action::Run, "album.cue", "", true},
    {"OfflineAfterTheEndIsAPath", {"--", "--offline"}, Action::Run, "--offline", ""},
    {"NoDeemphasisWithAnImage",
     {"album.cue", "--no-deemphasis", "--offline"},
     Action::Run,
     "album.cue",
     "",
     true,
     false},
    {"NoDeemphasisAfterTheEndIsAPath",
     {"--", "--no-deemphasis"},
     Action::Run,
     "--no-deemphasis",
     ""},
    {"DeemphasisIsNoOption",
     {"--deemphasis"},
     Action::UsageError,
     "",
     "unknown option '--deemphasis'"},
    {"DashedPathAfterTheEnd", {"--", "-album.cue"}, Action::Run, "-album.cue", ""},
    {"HelpAfterTheEndIsAPath", {"--", "--help"}, Action::Run, "--help", ""},
    {"DashedPathWithAFolder", {"./-album.cue"}, Action::Run, "./-album.cue", ""},
    {"ToolkitOption", {"-platform", "vnc"}, Action::UsageError, "", "unknown option '-platform'"},
    {"UnknownLongOption",
     {"--fullscreen"},
     Action::UsageError,
     "",
     "unknown option '--fullscreen'"},
    {"LoneDash", {"-"}, Action::UsageError, "", "unknown option '-'"},
    // What the desktop passes for a file from the file manager or an inserted audio CD.
    {"FileAddress", {"file:///home/me/My%20Album.cue"}, Action::Run, "/home/me/My Album.cue", ""},
    {"FileAddressOnLocalhost", {"file://localhost/a.cue"}, Action::Run, "/a.cue", ""},
    {"FileAddressOnAnotherHost",
     {"file://server/a.cue"},
     Action::UsageError,
     "",
     "cannot play 'file://server/a.cue': not a local file"},
    {"FileAddressWithANul",
     {"file:///a%00.cue"},
     Action::UsageError,
     "",
     "cannot play 'file:///a%00.cue': not a valid file address"},
    {"FileAddressCutInAnEscape",
     {"file:///a%2"},
     Action::UsageError,
     "",
     "cannot play 'file:///a%2': not a valid file address"},
    {"CdDrive", {"cdda://sr0"}, Action::Run, "/dev/sr0", ""},
    {"CdTrackOfADrive", {"cdda://sr1/Track%201.wav"}, Action::Run, "/dev/sr1", ""},
    {"CdDriveByPath", {"CDDA:///dev/sr0"}, Action::Run, "/dev/sr0", ""},
    {"CdDefaultDrive", {"cdda://"}, Action::Run, "", ""},
    {"CdDriveNameLeadingOutOfDev",
     {"cdda://..%2Fetc"},
     Action::UsageError,
     "",
     "cannot play 'cdda://..%2Fetc': not a drive's name"},
    {"TwoImages",
     {"a.cue", "b.cue"},
     Action::UsageError,
     "",
     "only one drive or disc image can be played"},
};

class CommandLineTest : public ::testing::TestWithParam<Row> {};

TEST_P(CommandLineTest, IsReadAsTheUserMeantIt) {
    const Row& row = GetParam();
    // The parser is given a count that includes the program's name, so the row "Nothing" passes 1.
    // The array has no null pointer after its last argument, so the parser has to go by the count.
    std::vector<const char*> argv{"rizur-player"};
    argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
    const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    // These checks do not stop at the first difference, so a failing row shows each field that is
    // wrong.
    EXPECT_EQ(line.action, row.action);
    EXPECT_EQ(line.element, row.element);
    EXPECT_EQ(line.error, row.error);
    EXPECT_EQ(line.offline, row.offline);
    EXPECT_EQ(line.deemphasis, row.deemphasis);
}

// The last argument makes the test names, which GoogleTest requires to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, CommandLineTest, ::testing::ValuesIn(kRows), RowName{});

TEST(CommandLineUsage, NamesTheArgumentAndWhatHappensWithoutIt) {
    const std::string text = usageText();
    // Searching backwards from position 0 can match only at the very start, so this line must open
    // the text.
    EXPECT_EQ(text.rfind("Usage: rizur-player [--offline] [--no-deemphasis] [DRIVE-OR-IMAGE]\n", 0),
              0u);
    EXPECT_NE(text.find("Without it the player opens the default CD drive"), std::string::npos);
    EXPECT_NE(text.find("  --no-deemphasis  play tracks flagged as pre-emphasised"),
              std::string::npos);
}

// The closing paragraph is the manual page's EXIT STATUS section: each code the player ends
// with, and nothing after them.
TEST(CommandLineUsage, EndsWithTheExitCodes) {
    const std::string text = usageText();
    const std::size_t status = text.find("\nExit status:\n");
    // Stops the test here, because substr would throw if given npos.
    ASSERT_NE(status, std::string::npos);
    const std::string codes = text.substr(status);
    // The leading newline and space tie each code to the start of its own line; their order is not
    // checked.
    for (const char* code : {"\n 0  the player ended", "\n 1  the player could not start",
                             "\n 2  a wrong command line"})
        EXPECT_NE(codes.find(code), std::string::npos) << code;
    // A blank line would begin another paragraph, so finding none shows that the codes close the
    // text. One newline at the end is still allowed.
    EXPECT_EQ(codes.find("\n\n", 1), std::string::npos);
}

}  // namespace
