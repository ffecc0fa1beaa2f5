#pragma once
// Reading the web service's answer to a disc ID lookup (its JSON with recordings and artist
// credits) into the titles of one disc. Any bytes may come in: an answer of another shape gives
// nothing, never a wrong title.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>
#include <string>

#include "platform/titles/DiscTitles.h"

namespace titles {

// The titles for the disc `discId` with `audioTracks` audio tracks, or nothing when the answer
// holds no release with a medium that lists this disc and has tracks.
std::optional<DiscTitles> titlesFromAnswer(const QByteArray& json, const std::string& discId,
                                           int audioTracks);

// The release to use among `releases`: one with a medium that lists `discId`, preferring an
// official CD release whose medium has `audioTracks` tracks; otherwise the first that lists it.
// Its index, or -1 when none lists the disc.
int chooseRelease(const QJsonArray& releases, const std::string& discId, int audioTracks);

// An artist credit as it is printed: each name followed by its join phrase ("A & B").
std::string joinCredit(const QJsonArray& credit);

// Whether text has the form of a release's MBID (a lower-case UUID), or of a disc ID (28
// characters of the service's Base64 alphabet, ending in "-").
bool isReleaseId(const std::string& id);
bool isDiscId(const std::string& id);

}  // namespace titles
