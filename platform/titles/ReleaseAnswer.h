#pragma once
// Reading the web service's answer to a disc ID lookup (its JSON with recordings and artist
// credits) into the titles of one disc. Any bytes may come in: an answer of another shape gives
// nothing, never a wrong title.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>
#include <string>
#include <vector>

#include "platform/titles/DiscTitles.h"

namespace titles {

// The titles for the disc `discId` with `audioTracks` audio tracks, or nothing when the answer
// holds no release with a medium that is this disc and has tracks. A medium is this disc when
// it lists `discId`; in an answer that the service matched by the table of contents instead
// (it lists other IDs, or none), when it has as many tracks as `trackLengthsMs` and each lasts
// within 3 s of the disc's.
std::optional<DiscTitles> titlesFromAnswer(const QByteArray& json, const std::string& discId,
                                           int audioTracks,
                                           const std::vector<qint64>& trackLengthsMs = {});

// The release to use among `releases`, by points for its medium that is this disc: 8 when the
// medium lists `discId` rather than fitting the lengths, 4 for an official release, 2 for a CD,
// 1 for `audioTracks` tracks. The first with the most points; -1 when none has such a medium.
int chooseRelease(const QJsonArray& releases, const std::string& discId, int audioTracks,
                  const std::vector<qint64>& trackLengthsMs = {});

// An artist credit as it is printed: each name followed by its join phrase ("A & B").
std::string joinCredit(const QJsonArray& credit);

// Whether text has the form of a release's MBID (a lower-case UUID), or of a disc ID (28
// characters of the service's Base64 alphabet, ending in "-").
bool isReleaseId(const std::string& id);
bool isDiscId(const std::string& id);

}  // namespace titles
