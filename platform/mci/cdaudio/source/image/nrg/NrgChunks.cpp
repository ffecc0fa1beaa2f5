#include "platform/mci/cdaudio/source/image/nrg/NrgChunks.h"

#include <cstring>
#include <limits>

#include "platform/mci/cdaudio/base/ByteOrder.h"

namespace cdaudio {
namespace {

// Real chains are a few hundred bytes; with CD-TEXT a few KiB.
constexpr std::uint64_t kMaxChainBytes = 1 << 20;
constexpr std::size_t kMaxTracks = 99;
constexpr std::size_t kDaoHeaderBytes = 22;

struct Footer {
    std::uint64_t chainStart = 0;
    std::int64_t chainEnd = 0;  // where the footer starts
};

bool findFooter(const RawFile& file, Footer& footer) {
    std::uint8_t tail[12];
    const std::int64_t size = file.size();
    if (size >= 12 && file.read(size - 12, 12, tail) && std::memcmp(tail, "NER5", 4) == 0) {
        footer = {bigEndian(tail + 4, 8), size - 12};
        return true;
    }
    if (size >= 8 && file.read(size - 8, 8, tail) && std::memcmp(tail, "NERO", 4) == 0) {
        footer = {bigEndian(tail + 4, 4), size - 8};
        return true;
    }
    return false;
}

constexpr std::uint64_t kMaxCdTextBytes = 8 * 256 * 18;

// Track modes as the DAO and track-at-once chunks give them: whether the track is audio and
// how many bytes each of its sectors takes in the file.
struct NrgMode {
    std::uint32_t code;
    bool audio;
    int sectorSize;
};

constexpr NrgMode kModes[] = {
    {0x00, false, 2048}, {0x02, false, 2048}, {0x03, false, 2336},
    {0x05, false, 2352}, {0x06, false, 2352}, {0x07, true, 2352},
    {0x0f, false, 2448}, {0x10, true, 2448},  {0x11, false, 2448},
};

const NrgMode* findMode(std::uint32_t code) {
    for (const NrgMode& m : kModes)
        if (m.code == code) return &m;
    return nullptr;
}

bool knownSectorSize(std::uint64_t size) {
    return size == 2048 || size == 2336 || size == 2352 || size == 2448;
}

std::string printableId(const std::uint8_t* id) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += (id[i] >= 0x20 && id[i] < 0x7f) ? char(id[i]) : '?';
    return text;
}

// One track as a chunk states it, before it is checked.
struct RawTrack {
    std::uint32_t mode = 0;
    std::uint64_t sectorSize = 0;  // 0: taken from the mode
    std::uint64_t pregap = 0, start = 0, end = 0;
    bool silentPregap = false;
};

class ChainParser {
public:
    ChainParser(std::vector<std::uint8_t> chain, std::int64_t dataEnd)
        : chain_(std::move(chain)), dataEnd_(static_cast<std::uint64_t>(dataEnd)) {}

    NrgLayout parse();

private:
    bool chunk(const std::string& id, const std::uint8_t* data, std::uint64_t length);
    bool daoTracks(const std::uint8_t* data, std::uint64_t length, int width);
    bool taoTracks(const std::uint8_t* data, std::uint64_t length, int width);
    bool addTrack(const RawTrack& raw);
    void cueEntries(const std::uint8_t* data, std::uint64_t length, bool bcd);
    bool fail(std::string problem) {
        layout_.problem = std::move(problem);
        return false;
    }

    std::vector<std::uint8_t> chain_;
    std::uint64_t dataEnd_;
    NrgLayout layout_;
    std::vector<int> preEmphasised_;  // numbers of the tracks that the cue entries flag
};

NrgLayout ChainParser::parse() {
    std::uint64_t pos = 0;
    for (;;) {
        if (chain_.size() - pos < 8) {
            fail("the NRG chunk chain ends without END!");
            break;
        }
        const std::uint8_t* head = chain_.data() + pos;
        const std::string id = printableId(head);
        const std::uint64_t length = bigEndian(head + 4, 4);
        if (length > chain_.size() - pos - 8) {
            fail("NRG chunk " + id + " runs past the end of the chain");
            break;
        }
        if (id == "END!" || !chunk(id, head + 8, length)) break;
        pos += 8 + length;
    }
    if (layout_.problem.empty() && layout_.tracks.empty()) fail("the NRG image lists no tracks");
    // The track chunks number the tracks from 1 in disc order, as the cue entries do.
    for (const int number : preEmphasised_)
        if (number <= static_cast<int>(layout_.tracks.size()))
            layout_.tracks[static_cast<std::size_t>(number - 1)].preEmphasis = true;
    return std::move(layout_);
}

bool ChainParser::chunk(const std::string& id, const std::uint8_t* data, std::uint64_t length) {
    if (id == "CUEX" || id == "CUES") {
        if (length % 8 != 0) return fail("NRG chunk " + id + " does not hold whole cue entries");
        cueEntries(data, length, id == "CUES");
        return true;
    }
    if (id == "SINF" || id == "MTYP")
        return length == 4 || fail("NRG chunk " + id + " has a wrong length");
    if (id == "DAOX") return daoTracks(data, length, 8);
    if (id == "DAOI") return daoTracks(data, length, 4);
    if (id == "ETN2") return taoTracks(data, length, 8);
    if (id == "ETNF") return taoTracks(data, length, 4);
    // CD-TEXT is kept for the disc's titles; one larger than the most a disc can hold (eight
    // language blocks of 256 packs) is not CD-TEXT and is left alone.
    if (id == "CDTX" && length <= kMaxCdTextBytes) layout_.cdTextPacks.assign(data, data + length);
    return true;  // other chunks say nothing about where the sound is
}

// The cue entries, 8 bytes each: the control field (high nibble) and ADR, the track number
// (binary-coded decimal in CUES, binary in CUEX), the index, and where it lies. The control
// field of a track's INDEX 01 says whether it was mastered with pre-emphasis (its bit 0x1).
void ChainParser::cueEntries(const std::uint8_t* data, std::uint64_t length, bool bcd) {
    for (const std::uint8_t* p = data; p < data + length; p += 8) {
        const int track = bcd ? (p[1] >> 4) * 10 + (p[1] & 0x0f) : p[1];
        const int control = p[0] >> 4;
        if (track >= 1 && track <= static_cast<int>(kMaxTracks) && p[2] == 1 &&
            (control & 0x1) != 0)
            preEmphasised_.push_back(track);
    }
}

// A DAO chunk: a 22-byte header, then per track 12 bytes of ISRC, a 16-bit sector size, a mode
// byte, 3 bytes unused, and the file offsets of INDEX 00, INDEX 01 and the track's end.
bool ChainParser::daoTracks(const std::uint8_t* data, std::uint64_t length, int width) {
    const std::uint64_t entry = 18 + 3 * static_cast<std::uint64_t>(width);
    if (length < kDaoHeaderBytes || (length - kDaoHeaderBytes) % entry != 0)
        return fail("NRG DAO chunk does not hold whole track entries");
    for (const std::uint8_t* p = data + kDaoHeaderBytes; p < data + length; p += entry) {
        RawTrack t{p[14], bigEndian(p + 12, 2), bigEndian(p + 18, width),
                   bigEndian(p + 18 + width, width), bigEndian(p + 18 + 2 * width, width)};
        if (!addTrack(t)) return false;
    }
    return true;
}

// A track-at-once chunk: per track the file offset and length in bytes, a 32-bit mode, the
// start sector and an unused field; offsets, lengths and the unused field are `width` bytes.
bool ChainParser::taoTracks(const std::uint8_t* data, std::uint64_t length, int width) {
    const std::uint64_t entry = 8 + 3 * static_cast<std::uint64_t>(width);
    if (length % entry != 0) return fail("NRG track chunk does not hold whole track entries");
    for (const std::uint8_t* p = data; p < data + length; p += entry) {
        const std::uint64_t offset = bigEndian(p, width), bytes = bigEndian(p + width, width);
        const auto mode = static_cast<std::uint32_t>(bigEndian(p + 2 * width, 4));
        if (bytes > std::numeric_limits<std::uint64_t>::max() - offset)
            return fail("NRG track " + std::to_string(layout_.tracks.size() + 1) +
                        ": its sectors lie outside the image's data");
        if (!addTrack({mode, 0, offset, offset, offset + bytes, true})) return false;
    }
    return true;
}

bool ChainParser::addTrack(const RawTrack& raw) {
    const std::string what = "NRG track " + std::to_string(layout_.tracks.size() + 1);
    if (layout_.tracks.size() == kMaxTracks) return fail("the NRG image lists more than 99 tracks");
    const NrgMode* mode = findMode(raw.mode);
    if (mode == nullptr && raw.sectorSize == 0)
        return fail(what + ": unknown track mode " + std::to_string(raw.mode));
    const std::uint64_t size = raw.sectorSize != 0 ? raw.sectorSize : mode->sectorSize;
    const bool audio = mode != nullptr && mode->audio;
    if (!knownSectorSize(size)) return fail(what + ": unknown sector size " + std::to_string(size));
    if (audio && size != std::uint64_t(mode->sectorSize))
        return fail(what + ": sector size " + std::to_string(size) + " does not fit its mode");
    if (raw.start >= raw.end) return fail(what + ": the track is empty");
    if (raw.pregap > raw.start || raw.end > dataEnd_)
        return fail(what + ": its sectors lie outside the image's data");
    if ((raw.start - raw.pregap) % size != 0 || (raw.end - raw.start) % size != 0)
        return fail(what + ": not a whole number of " + std::to_string(size) + "-byte sectors");
    layout_.tracks.push_back({audio, static_cast<int>(size), std::int64_t(raw.pregap),
                              std::int64_t(raw.start), std::int64_t(raw.end), raw.silentPregap});
    return true;
}

}  // namespace

bool hasNrgFooter(const RawFile& file) {
    Footer footer;
    return findFooter(file, footer);
}

NrgLayout readNrgLayout(const RawFile& file) {
    Footer footer;
    if (!findFooter(file, footer)) return {{}, "no NRG footer at the end of the file"};
    if (footer.chainStart > std::uint64_t(footer.chainEnd))
        return {{}, "the NRG footer points outside the file"};
    if (std::uint64_t(footer.chainEnd) - footer.chainStart > kMaxChainBytes)
        return {{}, "the NRG chunk chain is implausibly large"};
    std::vector<std::uint8_t> chain(std::size_t(footer.chainEnd - std::int64_t(footer.chainStart)));
    if (!file.read(std::int64_t(footer.chainStart), chain.size(), chain.data()))
        return {{}, "the NRG chunk chain cannot be read"};
    return ChainParser(std::move(chain), std::int64_t(footer.chainStart)).parse();
}

}  // namespace cdaudio
