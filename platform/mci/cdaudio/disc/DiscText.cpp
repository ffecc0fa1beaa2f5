/*
 * Cleans text found in disc images and keeps the title and performer of each track. textFromImage
 * first decides on one encoding for the whole input, then walks it character by character,
 * blanking controls and dropping direction marks, and yields UTF-8 in either case. The sequence
 * decoder serves both passes, so the second can rely on what the first accepted. Track entries
 * live in a vector that grows as numbers are set.
 */
#include "platform/mci/cdaudio/disc/DiscText.h"

#include <cstdint>
#include <utility>

namespace cdaudio {
namespace {

// Longer than any title a player shows; CD-Text itself allows at most a few kilobytes per disc.
constexpr std::size_t kMaxTextBytes = 1024;
constexpr int kLastTrackNumber = 99;

// The length of the UTF-8 sequence at `i`, or 0 when the bytes there are not one.
std::size_t utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xe0) == 0xc0)
        length = 2, min = 0x80;
    else if ((lead & 0xf0) == 0xe0)
        length = 3, min = 0x800;
    else if ((lead & 0xf8) == 0xf0)
        length = 4, min = 0x10000;
    else
        return 0;
    if (i + length > s.size()) return 0;
    // Keeps the lead byte's payload bits: the mask is 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4.
    std::uint32_t code = lead & (0x7fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xc0) != 0x80) return 0;
        code = code << 6 | (c & 0x3fu);
    }
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    // Refuses overlong forms as well: C0 80 decodes to 0, below the minimum of 0x80 for two bytes.
    return code < min || code > 0x10ffff || surrogate ? 0 : length;
}

bool isUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// A UTF-8 sequence that is a C1 control (U+0080..U+009F).
bool isC1(std::string_view seq) {
    return seq.size() == 2 && static_cast<unsigned char>(seq[0]) == 0xc2 &&
           static_cast<unsigned char>(seq[1]) <= 0x9f;
}

// A UTF-8 sequence that is a bidirectional embedding or override (U+202A..U+202E) or isolate
// (U+2066..U+2069): shown text would turn around it.
bool isBidiFormat(std::string_view seq) {
    if (seq.size() != 3 || static_cast<unsigned char>(seq[0]) != 0xe2) return false;
    const auto b1 = static_cast<unsigned char>(seq[1]);
    const auto b2 = static_cast<unsigned char>(seq[2]);
    return (b1 == 0x80 && b2 >= 0xaa && b2 <= 0xae) || (b1 == 0x81 && b2 >= 0xa6 && b2 <= 0xa9);
}

void appendLatin1(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    // Two bytes hold all of Latin-1's upper half: 0xE9 becomes C3 A9.
    out += static_cast<char>(0xc0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3f));
}

}  // namespace

// A number without an entry gets a shared empty record, so callers need no null check. A reference
// into the vector does not outlast a setTrack that makes it grow.
const TextFields& DiscText::track(int number) const {
    static const TextFields none;
    if (number < 0 || static_cast<std::size_t>(number) >= tracks.size()) return none;
    return tracks[static_cast<std::size_t>(number)];
}

void DiscText::setTrack(int number, TextFields fields) {
    if (number < 1 || number > kLastTrackNumber) return;
    // Sized to number + 1 so that the track number is the index; numbers skipped on the way stay
    // empty.
    if (tracks.size() <= static_cast<std::size_t>(number))
        tracks.resize(static_cast<std::size_t>(number) + 1);
    tracks[static_cast<std::size_t>(number)] = std::move(fields);
}

std::string textFromImage(std::string_view bytes) {
    const bool utf8 = isUtf8(bytes);
    std::string out;
    // The limit is tested before a whole character is added, so the result may pass 1024 bytes by
    // up to three but never ends inside a sequence.
    for (std::size_t i = 0; i < bytes.size() && out.size() < kMaxTextBytes;) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || c == 0x7f || (!utf8 && c >= 0x80 && c <= 0x9f)) {
            out += ' ';
            ++i;
        } else if (!utf8) {
            appendLatin1(out, c);
            ++i;
        } else {
            // Never 0 here, since isUtf8 accepted the whole input; the loop therefore moves on
            // each time.
            const std::size_t n = utf8SequenceAt(bytes, i);
            const std::string_view seq = bytes.substr(i, n);
            if (isC1(seq))
                out += ' ';
            else if (!isBidiFormat(seq))
                out.append(seq);
            i += n;
        }
    }
    return out;
}

}  // namespace cdaudio
