// Texts of the start-up and handler failure reports.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/base/Exceptions.h"
#include "platform/ui/failure/FailureReports.h"
#include "tests/support/TableRows.h"

namespace {

// Fixes the exact wording of two failure reports: the one for a failing handler and the one for a
// failed start. Most tests pass ready-made strings to the formatters; the last ones start from an
// exception and check the facts drawn from it. The two reports follow different rules for the
// closing dot, so each rule has its own cases.
struct Ending {
    const char* name;
    const char* message;
    const char* handlerText;
};

class HandlerFailureEndings : public ::testing::TestWithParam<Ending> {};

// The last character's code decides: a dot is added only when it is greater than that of "." (46).
// "/" is 47, "7" is 55 and ":" is 58, so they get one; "-" is 45, "," 44, ")" 41, "!" 33 and a
// space 32, so they don't. An empty message has no last character and stays empty.
TEST_P(HandlerFailureEndings, DotOnlyAfterCharactersAboveTheDot) {
    EXPECT_EQ(formatHandlerFailure(GetParam().message), GetParam().handlerText);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HandlerFailureEndings,
    ::testing::Values(Ending{"EndsInALetter", "No MCI device open", "No MCI device open."},
                      Ending{"EndsInADigit", "Ends in a digit 7", "Ends in a digit 7."},
                      Ending{"EndsInAColon", "Ends in a colon:", "Ends in a colon:."},
                      Ending{"EndsInADot", "Already.", "Already."},
                      Ending{"EndsInAnExclamationMark", "Shout!", "Shout!"},
                      Ending{"EndsInAParenthesis", "(paren)", "(paren)"},
                      Ending{"EndsInAComma", "comma,", "comma,"},
                      Ending{"EndsInADash", "dash-", "dash-"},
                      Ending{"EndsInASpace", "space ", "space "},
                      Ending{"EndsInASlash", "slash/", "slash/."}, Ending{"EmptyMessage", "", ""}),
    RowName{});

TEST(StartupFailureText, FollowsTheTemplate) {
    // The offset is printed as eight upper-case hex digits padded with zeros: 0x1A2B becomes
    // 00001A2B.
    EXPECT_EQ(
        formatStartupFailure("EMCIDeviceError", "rizur-player", 0x1A2B, "No CD drive was found"),
        "Exception EMCIDeviceError in module rizur-player at 00001A2B.\nNo CD drive was found.");
    // A zero offset is printed in full, not left out.
    EXPECT_EQ(formatStartupFailure("EMCIDeviceError", "rizur-player", 0, "Unknown error code"),
              "Exception EMCIDeviceError in module rizur-player at 00000000.\nUnknown error code.");
}

TEST(StartupFailureText, DotRuleDiffersFromTheHandlerReport) {
    // Any last character but "." gets the dot here, "!" included.
    EXPECT_EQ(formatStartupFailure("E", "m", 0, "Done."),
              "Exception E in module m at 00000000.\nDone.");
    EXPECT_EQ(formatStartupFailure("E", "m", 0, "Shout!"),
              "Exception E in module m at 00000000.\nShout!.");
    // An empty message gets no dot, so the text ends at the line break.
    EXPECT_EQ(formatStartupFailure("E", "m", 0, ""), "Exception E in module m at 00000000.\n");
}

TEST(StartupFailureText, IsCutAt1024Characters) {
    // The fixed part takes 37 characters: 27 before the offset, 8 digits, a dot and a line break.
    // At most 987 of the 5000 fit.
    const std::string text = formatStartupFailure("E", "m", 0, std::string(5000, 'x'));
    EXPECT_EQ(text.size(), 1024u);
    // 27 characters of lead-in and seven of the eight zeros: the start survives the cut.
    EXPECT_EQ(text.substr(0, 34), "Exception E in module m at 0000000");
}

// Kept out of line so that the throw stays in a function of its own.
[[gnu::noinline]] void raiseOutOfResources() {
    throw EOutOfResources("Not enough timers available");
}

TEST(StartupFailureText, NamesTheRaisingModuleAndAnOffsetInsideIt) {
    std::exception_ptr error;
    try {
        raiseOutOfResources();
    } catch (...) {
        // Keeps the exception alive after the handler ends, for the two calls below.
        error = std::current_exception();
    }
    const ExceptionFacts facts = describeException(error);
    EXPECT_EQ(facts.className, "EOutOfResources");
    EXPECT_EQ(facts.message, "Not enough timers available");
    // The name of the test executable, which contains the throw; renaming that target breaks this
    // check.
    EXPECT_EQ(facts.module, "ui_failure_tests");
    // The exact offset changes with every build, so only its bounds are checked.
    EXPECT_GT(facts.offset, 0u);
    EXPECT_LT(facts.offset, 0x10000000u);  // inside the image, not an absolute address
    const std::string text = startupFailureText(error);
    // rfind with position 0 matches only at the start, so this is a prefix test that stops short
    // of the offset.
    EXPECT_EQ(text.rfind("Exception EOutOfResources in module ui_failure_tests at ", 0), 0u);
    EXPECT_TRUE(text.ends_with(".\nNot enough timers available.")) << text;
}

TEST(StartupFailureText, ForeignExceptionsGetTheirTypeName) {
    const ExceptionFacts facts =
        describeException(std::make_exception_ptr(std::runtime_error("disk full")));
    // The readable name is expected, not the mangled St13runtime_error that typeid yields under
    // the Itanium C++ ABI.
    EXPECT_EQ(facts.className, "std::runtime_error");
    EXPECT_EQ(facts.message, "disk full");
}

}  // namespace
