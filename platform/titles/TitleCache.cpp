#include "platform/titles/TitleCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/titles/CoverPicture.h"
#include "player/ProductNames.h"

namespace titles {
namespace {

// A disc the database did not know may be entered since: asked again after a week.
constexpr qint64 kNotFoundKeptSeconds = 7 * 24 * 3600;
constexpr qint64 kLargestAnswer = 1024 * 1024;
constexpr qint64 kLargestStoredCover = 5'000'000;

// A descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

QString answerName(const std::string& discId) {
    return QString::fromStdString(discId) + QStringLiteral(".json");
}

QString notFoundName(const std::string& discId) {
    return QString::fromStdString(discId) + QStringLiteral(".notfound");
}

QString coverName(const std::string& releaseId) {
    return QString::fromStdString(releaseId) + QStringLiteral(".img");
}

// An open folder that is the user's own; anything else (another owner, not a folder) is not
// used. O_NOFOLLOW with O_DIRECTORY refuses a link in the last place of the path.
bool ownFolder(int fd) {
    struct stat st {};
    return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

int openDirAt(int at, const QByteArray& name) {
    return ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

QString TitleCache::defaultFolder() {
    const QString home = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
    const QString base =
        QDir::isAbsolutePath(home) ? home : QDir::homePath() + QStringLiteral("/.cache");
    return base + QLatin1Char('/') + QLatin1String(kProgramName);
}

TitleCache::TitleCache(QString folder, qint64 sizeBound)
    : folder_(std::move(folder)), sizeBound_(sizeBound) {}

int TitleCache::openFolder(const char* sub) const {
    const QByteArray root = QFile::encodeName(folder_);
    // The folders above the cache's are the user's choice; the cache's own is made private.
    QDir().mkpath(QFileInfo(folder_).path());
    ::mkdir(root.constData(), 0700);
    const Fd top(::open(root.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!ownFolder(top.get())) return -1;
    ::mkdirat(top.get(), sub, 0700);
    Fd folder(openDirAt(top.get(), sub));
    return ownFolder(folder.get()) ? folder.release() : -1;
}

std::optional<QByteArray> TitleCache::read(const char* sub, const QString& name,
                                           qint64 largest) const {
    const Fd folder(openFolder(sub));
    if (folder.get() < 0) return std::nullopt;
    const Fd file(::openat(folder.get(), QFile::encodeName(name).constData(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > largest)
        return std::nullopt;
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

// A new file of a random name in the target's own folder, made with O_EXCL so that nothing
// there already (a link least of all) is opened; then renamed over the target, which replaces
// a link there rather than writing through it.
bool TitleCache::write(const char* sub, const QString& name, const QByteArray& bytes) {
    const Fd folder(openFolder(sub));
    if (folder.get() < 0) return false;
    const QByteArray target = QFile::encodeName(name);
    const QByteArray temporary =
        "." + target + "." + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const Fd file(::openat(folder.get(), temporary.constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0) return false;
    qsizetype put = 0;
    while (put < bytes.size()) {
        const ssize_t n =
            ::write(file.get(), bytes.constData() + put, std::size_t(bytes.size() - put));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        put += n;
    }
    if (put != bytes.size() ||
        ::renameat(folder.get(), temporary.constData(), folder.get(), target.constData()) != 0) {
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return false;
    }
    return true;
}

void TitleCache::remove(const char* sub, const QString& name) {
    const Fd folder(openFolder(sub));
    if (folder.get() >= 0) ::unlinkat(folder.get(), QFile::encodeName(name).constData(), 0);
}

TitleCache::Entry TitleCache::lookUp(const std::string& discId) const {
    // A damaged answer counts as none, and is fetched again.
    if (const auto bytes = read("discs", answerName(discId), kLargestAnswer);
        bytes && QJsonDocument::fromJson(*bytes).isObject())
        return {Known::Answer, *bytes};
    const Fd folder(openFolder("discs"));
    struct stat st {};
    if (folder.get() >= 0 &&
        ::fstatat(folder.get(), QFile::encodeName(notFoundName(discId)).constData(), &st,
                  AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) &&
        QDateTime::fromSecsSinceEpoch(st.st_mtime).secsTo(QDateTime::currentDateTime()) <
            kNotFoundKeptSeconds)
        return {Known::NotFound, {}};
    return {};
}

void TitleCache::storeAnswer(const std::string& discId, const QByteArray& answer) {
    if (write("discs", answerName(discId), answer)) remove("discs", notFoundName(discId));
    keepWithinBound();
}

void TitleCache::storeNotFound(const std::string& discId) {
    write("discs", notFoundName(discId), QByteArray());
}

QString TitleCache::cover(const std::string& releaseId) {
    const QString name = coverName(releaseId);
    const std::optional<QByteArray> bytes = read("covers", name, kLargestStoredCover);
    if (!bytes) return {};
    if (isStoredCover(*bytes)) return folder_ + QStringLiteral("/covers/") + name;
    remove("covers", name);
    return {};
}

QString TitleCache::storeCover(const std::string& releaseId, const QByteArray& picture) {
    const std::optional<QByteArray> png = coverToStore(picture);
    if (!png) return {};
    const QString name = coverName(releaseId);
    if (!write("covers", name, *png)) return {};
    keepWithinBound();
    return read("covers", name, kLargestStoredCover) ? folder_ + QStringLiteral("/covers/") + name
                                                     : QString();
}

// The oldest files out first, until the cache is within its bound. Only regular files are
// counted and removed; a link is left where it is.
void TitleCache::keepWithinBound() {
    struct File {
        const char* sub;
        QByteArray name;
        qint64 size;
        qint64 modified;
    };
    std::vector<File> files;
    for (const char* sub : {"discs", "covers"}) {
        const int fd = openFolder(sub);
        if (fd < 0) continue;
        DIR* dir = ::fdopendir(fd);  // owns fd from here
        if (dir == nullptr) {
            ::close(fd);
            continue;
        }
        while (const dirent* entry = ::readdir(dir)) {
            struct stat st {};
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode))
                files.push_back({sub, entry->d_name, qint64(st.st_size), qint64(st.st_mtime)});
        }
        ::closedir(dir);
    }
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return a.modified < b.modified; });
    qint64 total = 0;
    for (const File& f : files) total += f.size;
    for (const File& f : files) {
        if (total <= sizeBound_) break;
        const Fd folder(openFolder(f.sub));
        if (folder.get() >= 0 && ::unlinkat(folder.get(), f.name.constData(), 0) == 0)
            total -= f.size;
    }
}

}  // namespace titles
