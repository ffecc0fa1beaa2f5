#include "platform/titles/ReleaseAnswer.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

#include "platform/titles/NetworkText.h"

namespace titles {
namespace {

// A release with more entries than any real one is not read through: the service pages its
// answers well below this.
constexpr qsizetype kMostReleases = 100;
constexpr qsizetype kMostTracks = 99;
// A medium matched by its tracks has each within this of the disc's track, in milliseconds:
// pressings of one release differ by a few frames, other releases mostly by seconds.
constexpr double kLengthFitMs = 3000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A field as it may be shown: see shownText.
std::string text(const QJsonObject& object, const char* key) {
    return shownText(object.value(QLatin1String(key)).toString());
}

bool mediumListsDisc(const QJsonObject& medium, const QString& discId) {
    for (const QJsonValue disc : medium.value(QLatin1String("discs")).toArray())
        if (disc.toObject().value(QLatin1String("id")).toString() == discId) return true;
    return false;
}

// A track's length in milliseconds, its recording's when it gives none; -1 when unknown.
double trackLengthMs(const QJsonObject& track) {
    QJsonValue length = track.value(QLatin1String("length"));
    if (!length.isDouble())
        length = track.value(QLatin1String("recording")).toObject().value(QLatin1String("length"));
    return length.toDouble(-1);
}

// Whether a medium's tracks are the disc's: as many, and each of about the same length.
bool tracksFit(const QJsonObject& medium, const std::vector<qint64>& lengthsMs) {
    const QJsonArray tracks = medium.value(QLatin1String("tracks")).toArray();
    if (lengthsMs.empty() || tracks.size() != static_cast<qsizetype>(lengthsMs.size()))
        return false;
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        const double length = trackLengthMs(tracks.at(i).toObject());
        if (length < 0 ||
            std::abs(length - static_cast<double>(lengthsMs[std::size_t(i)])) > kLengthFitMs)
            return false;
    }
    return true;
}

struct Medium {
    QJsonObject object;
    bool listsDisc = false;
};

// The medium of `release` that is the disc: one that lists it, preferring one with
// `audioTracks` tracks; else the first whose tracks fit the disc's lengths.
std::optional<Medium> mediumFor(const QJsonObject& release, const QString& discId, int audioTracks,
                                const std::vector<qint64>& lengthsMs) {
    std::optional<Medium> listed, fitting;
    for (const QJsonValue value : release.value(QLatin1String("media")).toArray()) {
        const QJsonObject medium = value.toObject();
        if (mediumListsDisc(medium, discId)) {
            if (medium.value(QLatin1String("track-count")).toInt(-1) == audioTracks)
                return Medium{medium, true};
            if (!listed) listed = Medium{medium, true};
        } else if (!fitting && tracksFit(medium, lengthsMs)) {
            fitting = Medium{medium, false};
        }
    }
    return listed ? listed : fitting;
}

int preference(const QJsonObject& release, const Medium& medium, int audioTracks) {
    int score = medium.listsDisc ? 8 : 0;
    if (release.value(QLatin1String("status")).toString() == QLatin1String("Official")) score += 4;
    if (medium.object.value(QLatin1String("format")).toString() == QLatin1String("CD")) score += 2;
    if (medium.object.value(QLatin1String("track-count")).toInt(-1) == audioTracks) score += 1;
    return score;
}

TrackTitles trackTitles(const QJsonObject& track) {
    TrackTitles out;
    out.title = text(track, "title");
    if (out.title.empty())
        out.title = text(track.value(QLatin1String("recording")).toObject(), "title");
    QJsonArray credit = track.value(QLatin1String("artist-credit")).toArray();
    if (credit.isEmpty())
        credit = track.value(QLatin1String("recording"))
                     .toObject()
                     .value(QLatin1String("artist-credit"))
                     .toArray();
    out.artist = joinCredit(credit);
    return out;
}

// The medium's position in a release of more than one medium; 0 for a release of one.
int discNumber(const QJsonObject& release, const QJsonObject& medium) {
    const int position = medium.value(QLatin1String("position")).toInt(0);
    return release.value(QLatin1String("media")).toArray().size() > 1 && position > 0 ? position
                                                                                      : 0;
}

std::string albumTitle(const QJsonObject& release, const QJsonObject& medium) {
    std::string album = text(release, "title");
    const int position = discNumber(release, medium);
    if (!album.empty() && position > 0) album += " (disc " + std::to_string(position) + ")";
    return album;
}

}  // namespace

// Checked character by character: both forms are fixed, and a pattern would bring in a
// compiler for a few hundred kB, and let an end of line pass at the end.
bool isReleaseId(const std::string& id) {
    // 8-4-4-4-12 lower-case hexadecimal digits.
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !isDigit(c) && !(c >= 'a' && c <= 'f')) return false;
    }
    return true;
}

bool isDiscId(const std::string& id) {
    // 27 characters of the ID's alphabet, then the one '-' that pads it.
    return id.size() == 28 && id.back() == '-' && std::all_of(id.begin(), id.end() - 1, [](char c) {
               return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
                      c == '_';
           });
}

std::string joinCredit(const QJsonArray& credit) {
    std::string out;
    for (const QJsonValue value : credit) {
        const QJsonObject part = value.toObject();
        std::string name = text(part, "name");
        if (name.empty()) name = text(part.value(QLatin1String("artist")).toObject(), "name");
        out += name + text(part, "joinphrase");
    }
    // As long as a field, however many names it joins.
    return shownText(QString::fromStdString(out));
}

int chooseRelease(const QJsonArray& releases, const std::string& discId, int audioTracks,
                  const std::vector<qint64>& trackLengthsMs) {
    const QString id = QString::fromStdString(discId);
    int best = -1;
    int bestScore = -1;
    const qsizetype count = std::min(releases.size(), kMostReleases);
    for (qsizetype i = 0; i < count; ++i) {
        const QJsonObject release = releases.at(i).toObject();
        const std::optional<Medium> medium = mediumFor(release, id, audioTracks, trackLengthsMs);
        if (!medium) continue;
        const int score = preference(release, *medium, audioTracks);
        if (score > bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

std::optional<DiscTitles> titlesFromAnswer(const QByteArray& json, const std::string& discId,
                                           int audioTracks,
                                           const std::vector<qint64>& trackLengthsMs) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) return std::nullopt;
    const QJsonArray releases = document.object().value(QLatin1String("releases")).toArray();
    const int chosen = chooseRelease(releases, discId, audioTracks, trackLengthsMs);
    if (chosen < 0) return std::nullopt;
    const QJsonObject release = releases.at(chosen).toObject();
    const QJsonObject medium =
        mediumFor(release, QString::fromStdString(discId), audioTracks, trackLengthsMs)->object;
    const QJsonArray tracks = medium.value(QLatin1String("tracks")).toArray();
    if (tracks.isEmpty()) return std::nullopt;
    DiscTitles out;
    out.album = albumTitle(release, medium);
    out.discNumber = discNumber(release, medium);
    out.albumArtist = joinCredit(release.value(QLatin1String("artist-credit")).toArray());
    // The ID names a file and a path on the cover server: only an ID of the service's own form.
    if (isReleaseId(text(release, "id"))) out.releaseId = text(release, "id");
    out.hasFront = release.value(QLatin1String("cover-art-archive"))
                       .toObject()
                       .value(QLatin1String("front"))
                       .toBool(false);
    for (qsizetype i = 0; i < std::min(tracks.size(), kMostTracks); ++i)
        out.tracks.push_back(trackTitles(tracks.at(i).toObject()));
    return out;
}

}  // namespace titles
