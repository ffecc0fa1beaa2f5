// The disc database's answer read into titles: which release is chosen, how credits are
// joined, and answers of another shape giving nothing rather than wrong titles.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "platform/titles/ReleaseAnswer.h"
#include "tests/support/TableRows.h"

namespace titles {
namespace {

constexpr const char* kDisc = "49HHV7Eb8UKF3aQiNmu1GR8vKTY-";

QJsonArray array(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

struct CreditCase {
    const char* name;
    const char* credit;
    const char* joined;
};

const CreditCase kCredits[] = {
    {"OneName", R"([{"name": "Ann", "joinphrase": ""}])", "Ann"},
    {"TwoWithAmpersand", R"([{"name": "Ann", "joinphrase": " & "}, {"name": "Bo"}])", "Ann & Bo"},
    {"ThreeWithCommaAndFeat",
     R"([{"name": "A", "joinphrase": ", "}, {"name": "B", "joinphrase": " feat. "},
         {"name": "C", "joinphrase": ""}])",
     "A, B feat. C"},
    // The credited name is the one printed; the artist's own name stands in when it is missing.
    {"ArtistNameWhenNoCreditedName", R"([{"artist": {"name": "Ann"}, "joinphrase": " / "},
         {"name": "Bo", "artist": {"name": "Robert"}}])",
     "Ann / Bo"},
    {"Empty", "[]", ""},
    {"WrongTypes", R"([5, {"name": 7, "joinphrase": ["x"]}, "text"])", ""},
};

class CreditJoining : public ::testing::TestWithParam<CreditCase> {};

TEST_P(CreditJoining, PrintsNamesWithTheirJoinPhrases) {
    EXPECT_EQ(joinCredit(array(GetParam().credit)), GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(ReleaseAnswer, CreditJoining, ::testing::ValuesIn(kCredits), RowName{});

struct ChoiceCase {
    const char* name;
    const char* releases;
    int chosen;
};

// Three tracks on the disc in every case.
const ChoiceCase kChoices[] = {
    {"OfficialCdOverBootleg",
     R"([{"status": "Bootleg", "media": [{"format": "CD", "track-count": 3,
           "discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}]}]},
         {"status": "Official", "media": [{"format": "CD", "track-count": 3,
           "discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}]}]}])",
     1},
    {"CdOverOtherFormat",
     R"([{"status": "Official", "media": [{"format": "Enhanced CD", "track-count": 3,
           "discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}]}]},
         {"status": "Official", "media": [{"format": "CD", "track-count": 3,
           "discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}]}]}])",
     1},
    {"MatchingTrackCount",
     R"([{"status": "Official", "media": [{"format": "CD", "track-count": 4,
           "discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}]}]},
         {"status": "Official", "media": [{"format": "CD", "track-count": 3,
           "discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}]}]}])",
     1},
    {"FirstWhenNoneIsPreferred",
     R"([{"status": "Promotion", "media": [{"discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}]}]},
         {"status": "Bootleg", "media": [{"discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}]}]}])",
     0},
    // An official CD that does not list this disc is another pressing: never chosen.
    {"OnlyReleasesThatListTheDisc",
     R"([{"status": "Official", "media": [{"format": "CD", "track-count": 3,
           "discs": [{"id": "OTHERxxxxxxxxxxxxxxxxxxxxxx-"}]}]},
         {"status": "Bootleg", "media": [{"format": "CD-R",
           "discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}]}]}])",
     1},
    {"NoneListsTheDisc", R"([{"status": "Official", "media": [{"discs": []}]}])", -1},
    {"WrongTypes", R"([3, "x", {"media": "none"}, {"media": [{"discs": "id"}]}])", -1},
};

class ReleaseChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ReleaseChoice, PicksTheBestReleaseThatListsTheDisc) {
    EXPECT_EQ(chooseRelease(array(GetParam().releases), kDisc, 3), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(ReleaseAnswer, ReleaseChoice, ::testing::ValuesIn(kChoices), RowName{});

// An answer that the service matched by the table of contents: no medium lists the disc, and
// the disc's three tracks last 60, 120 and 180 s.
const std::vector<qint64> kLengths{60000, 120000, 180000};

const ChoiceCase kTableChoices[] = {
    {"MediumWhoseTracksFit",
     R"([{"status": "Official", "media": [{"format": "CD", "track-count": 3, "discs": [],
           "tracks": [{"length": 61000}, {"length": 118000}, {"length": 180013}]}]}])",
     0},
    {"RecordingLengthStandsIn",
     R"([{"media": [{"tracks": [{"recording": {"length": 60000}}, {"length": 120000},
           {"length": 180000}]}]}])",
     0},
    {"TrackLongerByMoreThanThreeSeconds",
     R"([{"media": [{"tracks": [{"length": 60000}, {"length": 123001}, {"length": 180000}]}]}])",
     -1},
    {"TrackWithoutLength",
     R"([{"media": [{"tracks": [{"length": 60000}, {"title": "x"}, {"length": 180000}]}]}])", -1},
    {"OtherTrackCount", R"([{"media": [{"tracks": [{"length": 60000}, {"length": 120000}]}]}])",
     -1},
    {"OfficialCdAmongFittingReleases",
     R"([{"status": "Bootleg", "media": [{"format": "CD-R",
           "tracks": [{"length": 60000}, {"length": 120000}, {"length": 180000}]}]},
         {"status": "Official", "media": [{"format": "CD", "track-count": 3,
           "tracks": [{"length": 60000}, {"length": 120000}, {"length": 180000}]}]}])",
     1},
    // A medium that lists the disc outranks one that only fits.
    {"ListingTheDiscOverFitting",
     R"([{"status": "Official", "media": [{"format": "CD", "track-count": 3,
           "tracks": [{"length": 60000}, {"length": 120000}, {"length": 180000}]}]},
         {"status": "Bootleg", "media": [{"discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}]}]}])",
     1},
};

class ReleaseChoiceByTable : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ReleaseChoiceByTable, PicksAReleaseWithAMediumThatFits) {
    EXPECT_EQ(chooseRelease(array(GetParam().releases), kDisc, 3, kLengths), GetParam().chosen);
    // Without the disc's lengths only a medium that lists the disc is ever taken.
    EXPECT_EQ(chooseRelease(array(GetParam().releases), kDisc, 3),
              QByteArray(GetParam().releases).contains(kDisc) ? GetParam().chosen : -1);
}

INSTANTIATE_TEST_SUITE_P(ReleaseAnswer, ReleaseChoiceByTable, ::testing::ValuesIn(kTableChoices),
                         RowName{});

// The medium of a set whose tracks fit is read, not the set's first.
TEST(ReleaseAnswer, ReadsTheMediumThatFitsInAnAnswerMatchedByTable) {
    const char* answer = R"({"release-count": 1, "releases": [{"title": "Set", "media": [
        {"position": 1, "track-count": 2, "discs": [{"id": "OTHERxxxxxxxxxxxxxxxxxxxxxx-"}],
         "tracks": [{"title": "A", "length": 60000}, {"title": "B", "length": 30000}]},
        {"position": 2, "track-count": 2,
         "tracks": [{"title": "C", "length": 59990}, {"title": "D", "length": 120000}]}]}]})";
    const auto titles = titlesFromAnswer(QByteArray(answer), kDisc, 2, {60000, 120000});
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->album, "Set (disc 2)");
    EXPECT_EQ(titles->discNumber, 2);
    ASSERT_EQ(titles->tracks.size(), 2u);
    EXPECT_EQ(titles->tracks[0].title, "C");
    EXPECT_FALSE(titlesFromAnswer(QByteArray(answer), kDisc, 2, {60000, 125000}));
}

// A two-disc set whose second medium is this disc.
const char* kSetAnswer = R"({"releases": [{
    "id": "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "title": "Album", "status": "Official",
    "artist-credit": [{"name": "Band"}], "cover-art-archive": {"front": true},
    "media": [
      {"position": 1, "format": "CD", "track-count": 1, "discs": [], "tracks": [{"title": "X"}]},
      {"position": 2, "format": "CD", "track-count": 2,
       "discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}],
       "tracks": [
         {"title": "One", "artist-credit": [{"name": "Ann", "joinphrase": " & "}, {"name": "Bo"}]},
         {"recording": {"title": "Two", "artist-credit": [{"name": "Cy"}]}}]}]}]})";

TEST(ReleaseAnswer, ReadsTheChosenMediumOfASet) {
    const auto titles = titlesFromAnswer(QByteArray(kSetAnswer), kDisc, 2);
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->album, "Album (disc 2)");
    EXPECT_EQ(titles->discNumber, 2);
    EXPECT_EQ(titles->albumArtist, "Band");
    EXPECT_EQ(titles->releaseId, "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    EXPECT_TRUE(titles->hasFront);
    ASSERT_EQ(titles->tracks.size(), 2u);
    EXPECT_EQ(titles->tracks[0].title, "One");
    EXPECT_EQ(titles->tracks[0].artist, "Ann & Bo");
    // The recording's title and credit stand in for a track that has none of its own.
    EXPECT_EQ(titles->tracks[1].title, "Two");
    EXPECT_EQ(titles->tracks[1].artist, "Cy");
}

// A release of one medium has no disc number, whatever position its medium gives.
TEST(ReleaseAnswer, AReleaseOfOneMediumHasNoDiscNumber) {
    const char* answer = R"({"releases": [{"title": "Solo", "media": [{"position": 1,
        "discs": [{"id": "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"}], "tracks": [{"title": "A"}]}]}]})";
    const auto titles = titlesFromAnswer(QByteArray(answer), kDisc, 1);
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->album, "Solo");
    EXPECT_EQ(titles->discNumber, 0);
}

TEST(ReleaseAnswer, AnotherDiscOrAnotherShapeGivesNothing) {
    EXPECT_FALSE(titlesFromAnswer(QByteArray(kSetAnswer), "OTHERxxxxxxxxxxxxxxxxxxxxxx-", 2));
    for (const char* bytes : {"", "{", "[]", "null", R"({"releases": 5})", R"({"releases": [{}]})"})
        EXPECT_FALSE(titlesFromAnswer(QByteArray(bytes), kDisc, 2)) << bytes;
    QByteArray noTracks(kSetAnswer);
    noTracks.replace("\"tracks\": [\n         {", "\"tracks\": [], \"x\": [{");
    EXPECT_FALSE(titlesFromAnswer(noTracks, kDisc, 2));
}

// The release ID names a file and a path on the cover server: anything but the service's own
// form is dropped, and with it the cover.
TEST(ReleaseAnswer, ReleaseIdOfAnotherFormIsDropped) {
    QByteArray answer(kSetAnswer);
    answer.replace("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d", "../../../../etc/passwd");
    const auto titles = titlesFromAnswer(answer, kDisc, 2);
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->releaseId, "");
}

// Both IDs name files and go into addresses: only their exact forms pass.
TEST(ReleaseAnswer, IdsOfTheirExactFormOnly) {
    const std::string release = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
    EXPECT_TRUE(isReleaseId(release));
    for (const std::string& other :
         {std::string("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"), release + "\n", release + "0",
          release.substr(1), std::string("0a1b2c3d4e5f-4a6b-8c7d-9e0f1a2b3c4d-"),
          std::string("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4g"), std::string()})
        EXPECT_FALSE(isReleaseId(other)) << other;
    EXPECT_TRUE(isDiscId(kDisc));
    EXPECT_TRUE(isDiscId("AZaz09._AZaz09._AZaz09._abc-"));
    for (const std::string& other :
         {std::string("../49HHV7Eb8UKF3aQiNmu1GR8vK-"), std::string(kDisc) + "\n",
          std::string("49HHV7Eb8UKF3aQiNmu1GR8vKTY\n"), std::string("49HHV7Eb8UKF3aQiNmu1GR8vKTYZ"),
          std::string("49HHV7Eb8UKF3aQiNmu1GR8vKT-"), std::string("49HHV7Eb8UKF3aQiNmu1GR8v/TY-"),
          std::string()})
        EXPECT_FALSE(isDiscId(other)) << other;
}

}  // namespace
}  // namespace titles
