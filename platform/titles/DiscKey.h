#pragma once
// What a disc is looked up by: a disc ID and the table of contents it was computed from, as
// the disc's device answers them (one "ID TABLE" a line, in the order to try them). The table
// goes along with each request, so that the service can match a disc whose ID it does not know
// by its tracks, and its track lengths choose the medium of such an answer.

#include <QUrl>
#include <string>
#include <string_view>
#include <vector>

namespace titles {

struct DiscKey {
    std::string id;
    // First and last track, lead-out and each track's start, in sectors (1/75 s) from the
    // lead-in; empty when the device gave no table of a sound form.
    std::vector<int> toc;

    // The tracks' lengths in milliseconds, in disc order; empty without a table.
    std::vector<qint64> trackLengthsMs() const;
    bool operator==(const DiscKey&) const = default;
};

// The keys of the device's text, in its order; a line without a disc ID of the service's form
// is left out, a table of another form is dropped from its line.
std::vector<DiscKey> discKeysFromText(std::string_view text);

// The service's lookup of a disc: by its ID, with its table when there is one, without the
// unchecked entries that users leave for discs nobody has entered, with recordings and credits.
QUrl lookupUrl(const QString& serviceUrl, const DiscKey& key);

}  // namespace titles
