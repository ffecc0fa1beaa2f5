#pragma once
// What the player keeps of the disc database's answers, under $XDG_CACHE_HOME/rizur-player
// (~/.cache/rizur-player): one answer per disc ID, a "not found" for a week, one cover per
// release. Each file is written whole and renamed into place, so a reader sees the old file or
// the new one; a file that does not read back is treated as absent. The folder is kept under a
// size bound by removing the oldest files.
//
// GUI thread only. The files are small and local.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

namespace titles {

class TitleCache {
public:
    // The folder the cache lives in, from the environment.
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

    // The stored cover of a release, or an empty path.
    QString cover(const std::string& releaseId) const;
    // Stores a cover's picture; its path, or empty when it could not be written.
    QString storeCover(const std::string& releaseId, const QByteArray& picture);

private:
    QString answerPath(const std::string& discId) const;
    QString notFoundPath(const std::string& discId) const;
    QString coverPath(const std::string& releaseId) const;
    bool writeAtomically(const QString& path, const QByteArray& bytes);
    void keepWithinBound();

    QString folder_;
    qint64 sizeBound_;
};

}  // namespace titles
