#pragma once
// Where the sound comes from: a drive or a disc image. A source gives the table of contents and
// reads audio sectors; a drive also tells when its disc changes.
//
// Threads: a source is created and its first table of contents read on the thread that opens
// the device; afterwards only the playback engine's source worker calls it, one call at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mci/MciTypes.h"
#include "platform/mci/cdaudio/disc/DiscToc.h"

namespace cdaudio {

enum class ReadStatus {
    Ok,
    Patched,  // some sectors could not be read: they hold silence, the rest is the disc's
    Error,    // nothing usable was read
    NoMedia,  // the disc is gone
};

enum class MediaState { Present, NoDisc, TrayOpen };

struct MediaCheck {
    MediaState state = MediaState::Present;
    bool changed = false;  // a different disc may be in; re-read the table of contents
};

// A failure with the error code to answer and a detail for its text.
struct SourceError {
    mci::ErrorCode code = 0;
    std::string detail;
};

class DiscSource {
public:
    virtual ~DiscSource() = default;

    // Reads the table of contents afresh. On failure, `error` says why and the result is empty.
    virtual DiscToc readToc(SourceError& error) = 0;

    // Reads `count` sectors from `lsn` into `out` (count * 2352 bytes): 16-bit little-endian
    // stereo samples, left first, as stored on the disc.
    virtual ReadStatus readAudio(std::int32_t lsn, int count, std::uint8_t* out) = 0;

    // As readAudio, and says which sectors the drive flagged as holding bytes it could not
    // correct (they are not the disc's sound): one entry a sector, or none when the source
    // cannot tell.
    virtual ReadStatus readAudioFlagged(std::int32_t lsn, int count, std::uint8_t* out,
                                        std::vector<bool>& flagged) {
        flagged.clear();
        return readAudio(lsn, count, out);
    }

    // Asks whether the disc is still there. Images always are.
    virtual MediaCheck checkMedia() { return {}; }

    // A question about the drive's state that may be asked from any thread, even while another
    // call on this source runs (a read the drive hangs on): it has a descriptor of its own and
    // consumes no change record. It may itself wait while the drive is busy. Null where there
    // is no drive.
    virtual std::function<MediaState()> stateAside() { return nullptr; }

    // True for a physical drive, whose state must be polled.
    virtual bool isDrive() const { return false; }
};

struct OpenedSource {
    std::unique_ptr<DiscSource> source;
    DiscToc toc;
    SourceError error;  // code 0 on success
    // A drive opens without a disc too: then `toc` is empty and the disc is awaited.
    MediaState media = MediaState::Present;
};

}  // namespace cdaudio
