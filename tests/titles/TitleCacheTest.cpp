// The cache of the disc database's answers and covers: what is kept is found again, damaged
// and stale files count as absent, and the folder stays within its bound, oldest out.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "TestPicture.h"
#include "platform/titles/TitleCache.h"

namespace titles {
namespace {

constexpr const char* kDisc = "49HHV7Eb8UKF3aQiNmu1GR8vKTY-";
constexpr const char* kRelease = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

using test::pngPicture;

void age(const QString& path, qint64 seconds) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                 QFileDevice::FileModificationTime));
}

class Cache : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TitleCache cache{dir.path()};
    QString discs() const { return dir.path() + "/discs/"; }
};

TEST_F(Cache, KeepsAnAnswerAndACover) {
    EXPECT_EQ(cache.lookUp(kDisc).known, TitleCache::Known::No);
    cache.storeAnswer(kDisc, R"({"releases": []})");
    const TitleCache::Entry entry = cache.lookUp(kDisc);
    EXPECT_EQ(entry.known, TitleCache::Known::Answer);
    EXPECT_EQ(entry.answer, R"({"releases": []})");
    // Written whole and renamed: no temporary file is left beside it.
    EXPECT_EQ(QDir(discs()).entryList(QDir::Files), QStringList{QString(kDisc) + ".json"});

    EXPECT_EQ(cache.cover(kRelease), "");
    const QString stored = cache.storeCover(kRelease, pngPicture());
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_EQ(cache.cover(kRelease), stored);
}

TEST_F(Cache, ADamagedFileCountsAsAbsent) {
    cache.storeAnswer(kDisc, R"({"releases": []})");
    QFile answer(discs() + kDisc + ".json");
    ASSERT_TRUE(answer.open(QIODevice::WriteOnly | QIODevice::Truncate));
    answer.write(R"({"releases": [)");
    answer.close();
    EXPECT_EQ(cache.lookUp(kDisc).known, TitleCache::Known::No);

    cache.storeCover(kRelease, "not a picture");
    EXPECT_EQ(cache.cover(kRelease), "");
}

TEST_F(Cache, NotFoundIsKeptForAWeek) {
    cache.storeNotFound(kDisc);
    EXPECT_EQ(cache.lookUp(kDisc).known, TitleCache::Known::NotFound);
    age(discs() + kDisc + ".notfound", 6 * 24 * 3600);
    EXPECT_EQ(cache.lookUp(kDisc).known, TitleCache::Known::NotFound);
    age(discs() + kDisc + ".notfound", 8 * 24 * 3600);
    EXPECT_EQ(cache.lookUp(kDisc).known, TitleCache::Known::No);
    // An answer found later replaces the "not found".
    cache.storeNotFound(kDisc);
    cache.storeAnswer(kDisc, "{}");
    EXPECT_EQ(cache.lookUp(kDisc).known, TitleCache::Known::Answer);
    EXPECT_FALSE(QFile::exists(discs() + kDisc + ".notfound"));
}

TEST_F(Cache, StaysWithinItsBoundOldestOut) {
    TitleCache small(dir.path(), 2500);
    const QByteArray answer = "{\"pad\": \"" + QByteArray(1000, 'x') + "\"}";
    const char* ids[] = {"AAAAAAAAAAAAAAAAAAAAAAAAAAA-", "BBBBBBBBBBBBBBBBBBBBBBBBBBB-",
                         "CCCCCCCCCCCCCCCCCCCCCCCCCCC-"};
    small.storeAnswer(ids[0], answer);
    age(discs() + ids[0] + ".json", 300);
    small.storeAnswer(ids[1], answer);
    age(discs() + ids[1] + ".json", 200);
    small.storeAnswer(ids[2], answer);
    EXPECT_EQ(small.lookUp(ids[0]).known, TitleCache::Known::No);
    EXPECT_EQ(small.lookUp(ids[1]).known, TitleCache::Known::Answer);
    EXPECT_EQ(small.lookUp(ids[2]).known, TitleCache::Known::Answer);
}

// A link where a file or a folder of the cache belongs is never written or read through: the
// file it names stays as it was, and what is stored goes into the cache's own folder or
// nowhere.
TEST_F(Cache, NeverWritesOrReadsThroughALink) {
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.path() + "/victim";
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"releases": ["not the cache's"]})");
    file.close();

    // A file of the cache that is a link.
    ASSERT_TRUE(QDir().mkpath(discs()));
    ASSERT_TRUE(QFile::link(victim, discs() + kDisc + ".json"));
    EXPECT_EQ(cache.lookUp(kDisc).known, TitleCache::Known::No);
    cache.storeAnswer(kDisc, R"({"releases": []})");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), R"({"releases": ["not the cache's"]})");
    file.close();
    EXPECT_EQ(cache.lookUp(kDisc).answer, R"({"releases": []})");
    EXPECT_FALSE(QFileInfo(discs() + kDisc + ".json").isSymLink());

    // A cover that is a link, and a folder of the cache that is a link.
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/covers"));
    ASSERT_TRUE(QFile::link(victim, dir.path() + "/covers/" + kRelease + ".img"));
    EXPECT_EQ(cache.cover(kRelease), "");
    EXPECT_TRUE(QFile::exists(victim));
    ASSERT_TRUE(QDir(discs()).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.path() + "/discs"));
    cache.storeNotFound(kDisc);
    cache.storeAnswer("AAAAAAAAAAAAAAAAAAAAAAAAAAA-", "{}");
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"victim"});
}

// A cover's pixels are bounded before it is decoded, and it is kept no larger than shown.
TEST_F(Cache, ACoverIsBoundedByItsPixelsAndKeptSmall) {
    EXPECT_EQ(cache.storeCover(kRelease, pngPicture(4200, 10)), "");
    EXPECT_EQ(cache.storeCover(kRelease, pngPicture(10, 4200)), "");
    const QString stored = cache.storeCover(kRelease, pngPicture(1000, 600));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(QImage(stored).size(), QSize(500, 300));
    EXPECT_EQ(QImage(cache.storeCover(kRelease, pngPicture(40, 30))).size(), QSize(40, 30));
}

// A cut cover counts as absent and is removed, so that it is fetched again.
TEST_F(Cache, ADamagedCoverIsDroppedQuietly) {
    const QString stored = cache.storeCover(kRelease, pngPicture(40, 30));
    ASSERT_FALSE(stored.isEmpty());
    QFile file(stored);
    ASSERT_TRUE(file.resize(file.size() - 20));
    EXPECT_EQ(cache.cover(kRelease), "");
    EXPECT_FALSE(QFile::exists(stored));
}

TEST(CacheFolder, FollowsXdgCacheHomeWhenItIsAbsolute) {
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/somewhere/cache");
    EXPECT_EQ(TitleCache::defaultFolder(), "/somewhere/cache/rizur-player");
    for (const char* ignored : {"", "relative/cache", "./cache"}) {
        qputenv("XDG_CACHE_HOME", ignored);
        EXPECT_EQ(TitleCache::defaultFolder(), QDir::homePath() + "/.cache/rizur-player")
            << ignored;
    }
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(TitleCache::defaultFolder(), QDir::homePath() + "/.cache/rizur-player");
    if (!saved.isEmpty()) qputenv("XDG_CACHE_HOME", saved);
}

}  // namespace
}  // namespace titles
