// The cache of the disc database's answers and covers: what is kept is found again, damaged
// and stale files count as absent, and the folder stays within its bound, oldest out.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/titles/TitleCache.h"

namespace titles {
namespace {

constexpr const char* kDisc = "49HHV7Eb8UKF3aQiNmu1GR8vKTY-";
constexpr const char* kRelease = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

QByteArray picture() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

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
    const QString stored = cache.storeCover(kRelease, picture());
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

TEST(CacheFolder, FollowsXdgCacheHome) {
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/somewhere/cache");
    EXPECT_EQ(TitleCache::defaultFolder(), "/somewhere/cache/rizur-player");
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(TitleCache::defaultFolder(), QDir::homePath() + "/.cache/rizur-player");
    if (!saved.isEmpty()) qputenv("XDG_CACHE_HOME", saved);
}

}  // namespace
}  // namespace titles
