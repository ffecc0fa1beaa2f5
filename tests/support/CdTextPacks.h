#pragma once
// CD-Text packs as a disc's lead-in holds them, for test discs and images: one English block
// in Latin-1 with title and performer packs for the disc (entry 0) and each track (entry N),
// then the three size packs. Each pack is 18 bytes: type, track, sequence number, block and
// character position, 12 bytes of text, and a CRC over the first 16.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cdtext_packs {

inline constexpr std::uint8_t kTitle = 0x80;
inline constexpr std::uint8_t kPerformer = 0x81;
inline constexpr std::uint8_t kSizeInfo = 0x8f;

inline std::uint16_t crc(const std::uint8_t* data, int count) {
    std::uint16_t acc = 0;
    for (int i = 0; i < count; ++i) {
        acc ^= static_cast<std::uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            acc = static_cast<std::uint16_t>(acc & 0x8000 ? (acc << 1) ^ 0x1021 : acc << 1);
    }
    return static_cast<std::uint16_t>(~acc);
}

class Writer {
public:
    void add(std::uint8_t type, std::uint8_t track, std::uint8_t position,
             const std::array<std::uint8_t, 12>& text) {
        std::array<std::uint8_t, 18> pack{type, track, sequence_++,
                                          static_cast<std::uint8_t>(position > 15 ? 15 : position)};
        std::copy(text.begin(), text.end(), pack.begin() + 4);
        const std::uint16_t sum = crc(pack.data(), 16);
        pack[16] = static_cast<std::uint8_t>(sum >> 8);
        pack[17] = static_cast<std::uint8_t>(sum);
        bytes.insert(bytes.end(), pack.begin(), pack.end());
        ++counts_[type & 0x0f];
    }

    // The strings of one pack type, each ended by a zero byte, cut into 12-byte packs.
    void addStrings(std::uint8_t type, const std::vector<std::string>& entries) {
        std::vector<std::pair<std::uint8_t, std::uint8_t>> owner;  // per byte: entry, position
        std::vector<std::uint8_t> stream;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            for (std::size_t i = 0; i <= entries[e].size(); ++i) {
                stream.push_back(i < entries[e].size() ? static_cast<std::uint8_t>(entries[e][i])
                                                       : 0);
                owner.push_back({static_cast<std::uint8_t>(e), static_cast<std::uint8_t>(i)});
            }
        }
        for (std::size_t at = 0; at < stream.size(); at += 12) {
            std::array<std::uint8_t, 12> text{};
            for (std::size_t i = 0; i < 12 && at + i < stream.size(); ++i) text[i] = stream[at + i];
            add(type, owner[at].first, owner[at].second, text);
        }
    }

    void addSizeInfo(std::uint8_t firstTrack, std::uint8_t lastTrack) {
        counts_[kSizeInfo & 0x0f] = 3;
        std::array<std::uint8_t, 36> info{};
        info[0] = 0x00;  // Latin-1
        info[1] = firstTrack;
        info[2] = lastTrack;
        for (int t = 0; t < 16; ++t) info[4 + t] = counts_[t];
        info[20] = static_cast<std::uint8_t>(sequence_ + 2);  // the last pack's number
        info[28] = 0x09;                                      // English
        for (std::uint8_t p = 0; p < 3; ++p) {
            std::array<std::uint8_t, 12> text{};
            std::copy(info.begin() + p * 12, info.begin() + p * 12 + 12, text.begin());
            add(kSizeInfo, p, 0, text);
        }
    }

    std::vector<std::uint8_t> bytes;

private:
    std::uint8_t sequence_ = 0;
    std::array<std::uint8_t, 16> counts_{};
};

// titles[0] and performers[0] are the disc's; entry N is track N. Both have an entry for every
// track (empty where there is nothing to say).
inline std::vector<std::uint8_t> encode(const std::vector<std::string>& titles,
                                        const std::vector<std::string>& performers) {
    Writer writer;
    writer.addStrings(kTitle, titles);
    writer.addStrings(kPerformer, performers);
    writer.addSizeInfo(1, static_cast<std::uint8_t>(titles.size() - 1));
    return writer.bytes;
}

}  // namespace cdtext_packs
