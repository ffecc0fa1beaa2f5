// The toolkit's settings in the environment: set for the toolkit's start, then put back as the
// user had them, so that the programs the player starts see the user's environment.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <optional>
#include <string>

#include "platform/ui/process/ToolkitEnvironment.h"
#include "tests/support/TableRows.h"

namespace {

constexpr const char* kName = "RIZUR_TEST_TOOLKIT_SETTING";

std::optional<std::string> current() {
    if (!qEnvironmentVariableIsSet(kName)) return std::nullopt;
    return qgetenv(kName).toStdString();
}

struct RestoreCase {
    const char* name;
    std::optional<std::string> user;  // what the user had, nothing for unset
};

class PutBack : public ::testing::TestWithParam<RestoreCase> {
protected:
    void SetUp() override {
        if (GetParam().user)
            qputenv(kName, QByteArray::fromStdString(*GetParam().user));
        else
            qunsetenv(kName);
    }
    void TearDown() override { qunsetenv(kName); }
};

TEST_P(PutBack, TheToolkitSeesItsValueAndChildrenTheUsers) {
    ToolkitEnvironment environment;
    environment.set(kName, "0");
    EXPECT_EQ(current(), "0");
    environment.restore();
    EXPECT_EQ(current(), GetParam().user);
}

TEST_P(PutBack, SetTwiceStillEndsAsTheUserHadIt) {
    ToolkitEnvironment environment;
    environment.set(kName, "0");
    environment.set(kName, "1");
    EXPECT_EQ(current(), "1");
    environment.restore();
    EXPECT_EQ(current(), GetParam().user);
}

INSTANTIATE_TEST_SUITE_P(UserValues, PutBack,
                         ::testing::Values(RestoreCase{"Unset", std::nullopt},
                                           RestoreCase{"Empty", ""},
                                           RestoreCase{"SameAsTheToolkits", "0"},
                                           RestoreCase{"Other", "1"}),
                         RowName{});

TEST(ToolkitEnvironment, PuttingBackTwiceChangesNothingMore) {
    qunsetenv(kName);
    ToolkitEnvironment environment;
    environment.set(kName, "0");
    environment.restore();
    qputenv(kName, "later");
    environment.restore();
    EXPECT_EQ(current(), "later");
    qunsetenv(kName);
}

}  // namespace
