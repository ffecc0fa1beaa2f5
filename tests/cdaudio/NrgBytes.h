#pragma once
// NRG images put together byte by byte for the tests: a data area, a chain of chunks and a
// footer, where any field can be given a value that a damaged or hostile file would hold.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace cdaudio::test {

using Bytes = std::vector<std::uint8_t>;

// A track of a DAO chunk: mode byte, sector size and the file offsets of INDEX 00, INDEX 01 and
// the track's end.
struct DaoEntry {
    std::uint8_t mode = 7;
    std::uint16_t sectorSize = 2352;
    std::uint64_t index0 = 0, index1 = 0, end = 0;
};

// A track of a track-at-once chunk: file offset, length in bytes and mode.
struct TaoEntry {
    std::uint64_t offset = 0, length = 0;
    std::uint32_t mode = 7;
};

Bytes join(std::initializer_list<Bytes> parts);
Bytes bigEndian(std::uint64_t value, int bytes);

// A chunk whose length field is the payload's length; one whose length field says `length`.
Bytes chunk(const std::string& id, const Bytes& payload);
Bytes chunkClaiming(const std::string& id, std::uint32_t length, const Bytes& payload);

// DAOX (64-bit offsets) or DAOI (32-bit) chunks; ETN2 or ETNF chunks.
Bytes daoChunk(const std::vector<DaoEntry>& tracks, bool wide = true);
Bytes taoChunk(const std::vector<TaoEntry>& tracks, bool wide = true);

// A cue chunk (CUEX or CUES) with `entries` entries of filler, SINF, MTYP and END!: what real
// images hold besides the track list.
Bytes usualChunks(bool wide, int entries = 4);
Bytes endChunk();

// Data, chain and the footer that points at the chain: "NER5" with a 64-bit offset when
// `wide`, else "NERO" with a 32-bit one.
Bytes nrgImage(const Bytes& data, const Bytes& chain, bool wide = true);

}  // namespace cdaudio::test
