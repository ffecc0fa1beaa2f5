// Any bytes as a cover from the network, and as a cover found in the cache: storing and finding
// them never crashes, and a cover the cache gives back is a picture of at most the stored size.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/titles/CoverPicture.h"
#include "platform/titles/TitleCache.h"

namespace {

constexpr const char* kRelease = "d0e2bf4d-1b4b-4b25-9f3e-6f0b4ec1a2c3";

void checkGivenBack(const QString& path) {
    if (path.isEmpty()) return;
    const QImage image(path);
    if (image.isNull() || image.width() > titles::kStoredCoverSide ||
        image.height() > titles::kStoredCoverSide)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTemporaryDir folder;
    if (!folder.isValid()) return 0;
    titles::TitleCache cache(folder.path());
    checkGivenBack(cache.storeCover(kRelease, bytes));
    // The same bytes as if a damaged or foreign file sat in the cache.
    QDir(folder.path()).mkpath(QStringLiteral("covers"));
    QFile kept(folder.path() + QStringLiteral("/covers/") + QString::fromLatin1(kRelease) +
               QStringLiteral(".img"));
    if (kept.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        kept.write(bytes);
        kept.close();
        checkGivenBack(cache.cover(kRelease));
    }
    return 0;
}
