#pragma once
// What the player keeps of the disc database's answers, under $XDG_CACHE_HOME/rizur-player
// (~/.cache/rizur-player): one answer per disc ID, a "not found" for a week, one cover per
// release. Each file is written whole to a new file in its own folder and renamed into place,
// so a reader sees the old file or the new one; a file that does not read back is treated as
// absent. The folder is kept under a size bound by removing the oldest files.
//
// Nothing is read or written through a link: the folders must be real folders of the user's
// own, every file is opened without following a link, and a link found in the cache is passed
// over (replaced by a rename, never written through or removed by its target's name).
//
// A cover is kept as CoverPicture.h makes it, and one read back that is not such is dropped.
//
// One thread at a time: the lookup's worker (TitleWorker.h), as reading a kept answer and
// checking or decoding a cover of some megabytes would hold up the GUI thread.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

namespace titles {

class TitleCache {
public:
    // The folder the cache lives in, from the environment; a relative XDG_CACHE_HOME is
    // ignored as the base-directory rules ask.
    static QString defaultFolder();

    explicit TitleCache(QString folder, qint64 sizeBound = 50 * 1024 * 1024);

    enum class Known { No, NotFound, Answer };
    struct Entry {
        Known known = Known::No;
        QByteArray answer;  // with Known::Answer
    };
    // What is kept for a disc: its answer, a recent "not found", or nothing.
    Entry lookUp(const std::string& discId) const;
    void storeAnswer(const std::string& discId, const QByteArray& answer);
    void storeNotFound(const std::string& discId);

    // The stored cover of a release, or an empty path. A damaged one is removed quietly, so
    // that it is fetched again.
    QString cover(const std::string& releaseId);
    // Stores a cover's picture as coverToStore makes it; its path, or empty when it is not one
    // to keep or could not be written.
    QString storeCover(const std::string& releaseId, const QByteArray& picture);

private:
    // A folder of the cache ("discs", "covers"), made when missing, open for the *at calls;
    // -1 when it, or the cache's own folder, is not a real folder owned by the user.
    int openFolder(const char* sub) const;
    std::optional<QByteArray> read(const char* sub, const QString& name, qint64 largest) const;
    bool write(const char* sub, const QString& name, const QByteArray& bytes);
    void remove(const char* sub, const QString& name);
    void keepWithinBound();

    QString folder_;
    qint64 sizeBound_;
};

}  // namespace titles
