#include "platform/titles/TitleCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace titles {
namespace {

// A disc the database did not know may be entered since: asked again after a week.
constexpr qint64 kNotFoundKeptSeconds = 7 * 24 * 3600;

QString name(const std::string& id) {
    return QString::fromStdString(id);
}

}  // namespace

QString TitleCache::defaultFolder() {
    const QByteArray home = qgetenv("XDG_CACHE_HOME");
    const QString base = home.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache")
                                        : QString::fromLocal8Bit(home);
    return base + QStringLiteral("/rizur-player");
}

TitleCache::TitleCache(QString folder, qint64 sizeBound)
    : folder_(std::move(folder)), sizeBound_(sizeBound) {}

QString TitleCache::answerPath(const std::string& discId) const {
    return folder_ + QStringLiteral("/discs/") + name(discId) + QStringLiteral(".json");
}

QString TitleCache::notFoundPath(const std::string& discId) const {
    return folder_ + QStringLiteral("/discs/") + name(discId) + QStringLiteral(".notfound");
}

QString TitleCache::coverPath(const std::string& releaseId) const {
    return folder_ + QStringLiteral("/covers/") + name(releaseId) + QStringLiteral(".img");
}

TitleCache::Entry TitleCache::lookUp(const std::string& discId) const {
    QFile answer(answerPath(discId));
    if (answer.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = answer.readAll();
        // A damaged answer counts as none, and is fetched again.
        if (QJsonDocument::fromJson(bytes).isObject()) return {Known::Answer, bytes};
    }
    const QFileInfo notFound(notFoundPath(discId));
    if (notFound.exists() &&
        notFound.lastModified().secsTo(QDateTime::currentDateTime()) < kNotFoundKeptSeconds)
        return {Known::NotFound, {}};
    return {};
}

void TitleCache::storeAnswer(const std::string& discId, const QByteArray& answer) {
    if (writeAtomically(answerPath(discId), answer)) QFile::remove(notFoundPath(discId));
    keepWithinBound();
}

void TitleCache::storeNotFound(const std::string& discId) {
    writeAtomically(notFoundPath(discId), QByteArray());
}

QString TitleCache::cover(const std::string& releaseId) const {
    const QString path = coverPath(releaseId);
    // A damaged picture counts as none.
    return QImage(path).isNull() ? QString() : path;
}

QString TitleCache::storeCover(const std::string& releaseId, const QByteArray& picture) {
    const QString path = coverPath(releaseId);
    if (!writeAtomically(path, picture)) return {};
    keepWithinBound();
    return QFileInfo::exists(path) ? path : QString();
}

bool TitleCache::writeAtomically(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    // QSaveFile writes a temporary file beside the target and renames it over the target.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void TitleCache::keepWithinBound() {
    QFileInfoList files;
    for (const char* sub : {"discs", "covers"})
        files += QDir(folder_ + QLatin1Char('/') + QLatin1String(sub))
                     .entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    qint64 total = 0;
    for (const QFileInfo& f : files) total += f.size();
    for (const QFileInfo& f : files) {
        if (total <= sizeBound_) break;
        if (QFile::remove(f.absoluteFilePath())) total -= f.size();
    }
}

}  // namespace titles
