#pragma once
// The structure of an NRG image. A footer in the file's last bytes ("NER5" and a 64-bit offset,
// or "NERO" and a 32-bit one, big-endian) points to a chain of chunks, each a 4-byte id and a
// 32-bit big-endian length followed by its data, ending with "END!". The chunks describe the
// tracks whose sectors fill the file before the chain. Every number is checked before use.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mci/cdaudio/disc/DiscToc.h"
#include "platform/mci/cdaudio/source/image/RawFile.h"

namespace cdaudio {

struct NrgTrack {
    bool audio = true;
    int sectorSize = kBytesPerSector;  // bytes per sector in the file
    std::int64_t pregapOffset = 0;     // file byte of INDEX 00; trackOffset without a pregap
    std::int64_t trackOffset = 0;      // file byte of INDEX 01
    std::int64_t endOffset = 0;        // one past the track's last byte
    bool silentPregap = false;  // written track at once: 150 silent sectors, not stored, lead in
    bool preEmphasis = false;   // the control field of its cue entry has the pre-emphasis bit
};

struct NrgLayout {
    std::vector<NrgTrack> tracks;           // in disc order
    std::string problem;                    // empty when the structure is sound
    std::vector<std::uint8_t> cdTextPacks;  // the CD-TEXT chunk's packs as stored, if any
};

// True when the file ends with an NRG footer.
bool hasNrgFooter(const RawFile& file);

// Reads and checks the footer and the chunk chain.
NrgLayout readNrgLayout(const RawFile& file);

}  // namespace cdaudio
