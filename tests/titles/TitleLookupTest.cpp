// The lookup through its cache, offline: the kept answer is parsed and the kept cover checked on
// the worker, and what a look-up that a newer one has replaced still hands back is never
// applied, titles or cover.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "TestPicture.h"
#include "platform/titles/TitleLookup.h"

namespace titles {
namespace {

constexpr const char* kDiscA = "49HHV7Eb8UKF3aQiNmu1GR8vKTY-";
constexpr const char* kDiscB = "xyzHV7Eb8UKF3aQiNmu1GR8vKTY-";
constexpr const char* kReleaseA = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
constexpr const char* kReleaseB = "1a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

QByteArray answer(const char* disc, const char* release, const char* album) {
    return QStringLiteral(
               R"({"releases": [{"id": "%1", "title": "%2", "cover-art-archive": {"front": true},
                  "media": [{"discs": [{"id": "%3"}], "tracks": [{"title": "One"}]}]}]})")
        .arg(QLatin1String(release), QLatin1String(album), QLatin1String(disc))
        .toUtf8();
}

using test::pngPicture;

class Lookup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        TitleCache cache(dir.path());
        cache.storeAnswer(kDiscA, answer(kDiscA, kReleaseA, "Album A"));
        cache.storeAnswer(kDiscB, answer(kDiscB, kReleaseB, "Album B"));
        ASSERT_FALSE(cache.storeCover(kReleaseA, pngPicture()).isEmpty());
        ASSERT_FALSE(cache.storeCover(kReleaseB, pngPicture()).isEmpty());
    }

    LookupSettings offline() const {
        LookupSettings s;
        s.offline = true;
        s.cacheFolder = dir.path();
        return s;
    }

    // Runs the event loop until `done` holds.
    template <class Done>
    static void waitFor(Done done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }

    QTemporaryDir dir;
};

TEST_F(Lookup, NamesFromTheCacheThenAddsTheCoverNeverWithinTheCall) {
    TitleLookup lookup(offline());
    std::vector<DiscTitles> told;
    lookup.lookUp({{kDiscA, {}}}, 1, [&](const DiscTitles& t) { told.push_back(t); });
    EXPECT_TRUE(told.empty());
    waitFor([&] { return told.size() == 2; });
    EXPECT_EQ(told[0].album, "Album A");
    EXPECT_TRUE(told[0].coverFile.empty());
    EXPECT_EQ(told[1].coverFile, (dir.path() + "/covers/" + kReleaseA + ".img").toStdString());
    EXPECT_FALSE(lookup.networkLoaded());
}

// The first look-up's job is on the worker before the second replaces it, so its result comes
// back first, and must be dropped; so must its cover, which is checked after it.
TEST_F(Lookup, AReplacedLookupNeverAppliesWhatTheWorkerHandsBack) {
    TitleLookup lookup(offline());
    std::vector<std::string> forA, forB;
    lookup.lookUp({{kDiscA, {}}}, 1, [&](const DiscTitles& t) { forA.push_back(t.album); });
    lookup.lookUp({{kDiscB, {}}}, 1,
                  [&](const DiscTitles& t) { forB.push_back(t.album + "|" + t.coverFile); });
    waitFor([&] { return forB.size() == 2; });
    EXPECT_TRUE(forA.empty());
    EXPECT_EQ(forB[0], "Album B|");
    EXPECT_NE(forB[1].find(kReleaseB), std::string::npos);

    // No keys: the pending one is dropped and nothing is looked up.
    std::vector<std::string> forNone;
    lookup.lookUp({{kDiscA, {}}}, 1, [&](const DiscTitles& t) { forA.push_back(t.album); });
    lookup.lookUp({}, 1, [&](const DiscTitles& t) { forNone.push_back(t.album); });
    // A third look-up behind it on the worker: once it is told, the dropped one's result has
    // been through the loop.
    lookup.lookUp({{kDiscB, {}}}, 1, [&](const DiscTitles& t) { forB.push_back(t.album); });
    waitFor([&] { return forB.size() == 4; });
    EXPECT_TRUE(forA.empty());
    EXPECT_TRUE(forNone.empty());
}

// Offline, a key the cache does not know is passed over, and the network is never loaded.
TEST_F(Lookup, OfflineAnUnknownKeyPassesToTheNext) {
    TitleLookup lookup(offline());
    bool told = false;
    lookup.lookUp({{"unknownV7Eb8UKF3aQiNmu1GR8vK-", {}}, {kDiscA, {}}}, 1,
                  [&](const DiscTitles& t) { told = t.album == "Album A"; });
    // The next key is tried when the first is unknown offline.
    waitFor([&] { return told; });
    EXPECT_FALSE(lookup.networkLoaded());
}

}  // namespace
}  // namespace titles
