#pragma once
// What the public disc database says of a disc: the release's title and credit, and each
// track's title and credit. Text is UTF-8; empty means the answer did not say.

#include <string>
#include <vector>

namespace titles {

struct TrackTitles {
    std::string title;
    std::string artist;
};

struct DiscTitles {
    std::string album;                // the release's title, with the medium's position on a set
    int discNumber = 0;               // the medium's position on a set; 0 when alone
    std::string albumArtist;          // the release's credit
    std::string releaseId;            // the release's MBID, which names its cover
    bool hasFront = false;            // the release has front artwork
    std::vector<TrackTitles> tracks;  // tracks[0] is the medium's first track
    std::string coverFile;            // a stored picture of the front, when there is one

    bool empty() const { return album.empty() && tracks.empty(); }
};

}  // namespace titles
