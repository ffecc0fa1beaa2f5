// Text from the network made fit to show, and a busy server's Retry-After read within its bound.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/titles/NetworkText.h"
#include "platform/titles/ReleaseAnswer.h"
#include "tests/support/TableRows.h"

namespace titles {
namespace {

// Pins two rules for what a server sends: text is cleaned and cut before it is shown, and a
// requested wait is accepted only within a small bound. The text rules are tried first on the
// filter alone, then through a whole JSON answer, to prove that the parser applies them to titles
// and credits alike. The wait rules run against a fixed clock, so rows with dates give the same
// result on any day.
struct TextCase {
    const char* name;
    QString from;
    std::string shown;
};

// Control characters become a space, so words stay apart, while bidi marks vanish without one. The
// explicit length 3 is needed because fromUtf16 would otherwise stop at the NUL.
const TextCase kTexts[] = {
    {"PlainAndAccentedKept", QStringLiteral("Caf\u00e9 \u65e5\u672c"), "Caf\u00e9 \u65e5\u672c"},
    {"NulDoesNotCutTheRest", QString::fromUtf16(u"A\0B", 3), "A B"},
    {"NewlineTabAndEscapeBecomeSpaces", QStringLiteral("A\nB\tC\x1b[31m"), "A B C [31m"},
    {"DelAndC1BecomeSpaces", QStringLiteral("A\u007fB\u0085C\u009bD"), "A B C D"},
    {"BidiOverridesAndIsolatesRemoved", QStringLiteral("A\u202eB\u202aC\u2066D\u2069E"), "ABCDE"},
    {"EmojiKeptWhole", QStringLiteral("\U0001F3B5"), "\U0001F3B5"},
};

class ShownText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShownText, KeepsTextAndDropsControls) {
    EXPECT_EQ(shownText(GetParam().from), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(NetworkText, ShownText, ::testing::ValuesIn(kTexts), RowName{});

// The cut counts characters, and never splits one that takes two UTF-16 units.
TEST(NetworkText, LongTextIsCutOnACharacterBoundary) {
    EXPECT_EQ(shownText(QString(1'000'000, QLatin1Char('x'))), std::string(1000, 'x'));
    // 1001 characters but 1003 UTF-16 units. The cut keeps 999 letters and the first emoji, which
    // is 1001 units, so a limit counted in units would split the pair.
    const QString notes = QString(999, QLatin1Char('a')) + QStringLiteral("\U0001F3B5\U0001F3B5");
    EXPECT_EQ(shownText(notes), std::string(999, 'a') + "\U0001F3B5");
}

// Through the answer: every field the panel shows is filtered.
TEST(NetworkText, AnAnswersFieldsAreFiltered) {
    const QString dirty = QStringLiteral("A\nB\u202e") + QString(2000, QLatin1Char('x'));
    // The newline turns into a space and the override disappears, so "A B" takes 3 of the 1000
    // characters and 997 of the 2000 x's remain.
    const std::string clean = "A B" + std::string(997, 'x');  // 1000 characters
    QJsonObject credit{{"name", dirty}};
    QJsonObject medium{{"discs", QJsonArray{QJsonObject{{"id", "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}}}},
                       {"tracks", QJsonArray{QJsonObject{{"title", QString::fromUtf16(u"X\0Y", 3)},
                                                         {"artist-credit", QJsonArray{credit}}}}}};
    QJsonObject release{{"title", dirty},
                        {"artist-credit", QJsonArray{credit, credit}},
                        {"media", QJsonArray{medium}}};
    const QByteArray json = QJsonDocument(QJsonObject{{"releases", QJsonArray{release}}}).toJson();
    const auto titles = titlesFromAnswer(json, "49HHV7Eb8UKF3aQiNmu1GR8vKTY-", 1);
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->album, clean);
    EXPECT_EQ(titles->albumArtist, clean);
    ASSERT_EQ(titles->tracks.size(), 1u);
    EXPECT_EQ(titles->tracks[0].title, "X Y");
    EXPECT_EQ(titles->tracks[0].artist, clean);
}

struct RetryCase {
    const char* name;
    QByteArray value;
    // Empty when the server asks for more than the bound.
    std::optional<int> wait;
};

const QDateTime kNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0), Qt::UTC);

// The bound of 10 seconds is inclusive, and zero, negative, past or unreadable values give 1. The
// digit count alone decides nothing: 22 digits with leading zeros still read as 7.
const RetryCase kRetries[] = {
    {"Seconds", "5", 5},
    {"ZeroIsASecond", "0", 1},
    {"AtTheBound", " 10 ", 10},
    {"AboveTheBound", "11", std::nullopt},
    {"AnHour", "3600", std::nullopt},
    {"TooLargeToParse", "99999999999999", std::nullopt},
    {"LongerThanAnyNumber", QByteArray(400, '9'), std::nullopt},
    {"LeadingZeros", "0000000000000000000007", 7},
    {"DateSoon", "Sun, 01 Mar 2026 12:00:04 GMT", 4},
    {"DateInThePast", "Sun, 01 Mar 2026 11:00:00 GMT", 1},
    {"DateAnHourAhead", "Sun, 01 Mar 2026 13:00:00 GMT", std::nullopt},
    {"DateYearsAhead", "Fri, 31 Dec 9999 23:59:59 GMT", std::nullopt},
    {"NoneOrUnreadable", "", 1},
    {"Negative", "-5", 1},
};

class RetryAfter : public ::testing::TestWithParam<RetryCase> {};

TEST_P(RetryAfter, IsReadWithinTheBound) {
    EXPECT_EQ(retryWaitSeconds(GetParam().value, kNow), GetParam().wait);
}

INSTANTIATE_TEST_SUITE_P(NetworkText, RetryAfter, ::testing::ValuesIn(kRetries), RowName{});

}  // namespace
}  // namespace titles
