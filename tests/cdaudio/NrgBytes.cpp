#include "NrgBytes.h"

namespace cdaudio::test {

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes bigEndian(std::uint64_t value, int bytes) {
    Bytes out(static_cast<std::size_t>(bytes));
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[static_cast<std::size_t>(i)] = value & 0xff;
    return out;
}

Bytes chunkClaiming(const std::string& id, std::uint32_t length, const Bytes& payload) {
    return join({Bytes(id.begin(), id.end()), bigEndian(length, 4), payload});
}

Bytes chunk(const std::string& id, const Bytes& payload) {
    return chunkClaiming(id, static_cast<std::uint32_t>(payload.size()), payload);
}

Bytes daoChunk(const std::vector<DaoEntry>& tracks, bool wide) {
    const int width = wide ? 8 : 4;
    Bytes payload(22, 0);  // size, catalog number, disc type, first and last track
    payload[20] = 1;
    payload[21] = static_cast<std::uint8_t>(tracks.size());
    for (const DaoEntry& t : tracks) {
        const Bytes isrc(12, '0');
        payload = join({payload,
                        isrc,
                        bigEndian(t.sectorSize, 2),
                        {t.mode, 0, 0, 1},
                        bigEndian(t.index0, width),
                        bigEndian(t.index1, width),
                        bigEndian(t.end, width)});
    }
    return chunk(wide ? "DAOX" : "DAOI", payload);
}

Bytes taoChunk(const std::vector<TaoEntry>& tracks, bool wide) {
    const int width = wide ? 8 : 4;
    Bytes payload;
    for (const TaoEntry& t : tracks)
        payload = join({payload, bigEndian(t.offset, width), bigEndian(t.length, width),
                        bigEndian(t.mode, 4), bigEndian(0, 4), bigEndian(0, width)});
    return chunk(wide ? "ETN2" : "ETNF", payload);
}

Bytes endChunk() {
    return chunk("END!", {});
}

Bytes usualChunks(bool wide, int entries) {
    return join({chunk(wide ? "CUEX" : "CUES", Bytes(static_cast<std::size_t>(entries) * 8, 1)),
                 chunk("SINF", bigEndian(1, 4)), chunk("MTYP", bigEndian(1, 4))});
}

Bytes nrgImage(const Bytes& data, const Bytes& chain, bool wide) {
    const Bytes footer = wide ? join({Bytes{'N', 'E', 'R', '5'}, bigEndian(data.size(), 8)})
                              : join({Bytes{'N', 'E', 'R', 'O'}, bigEndian(data.size(), 4)});
    return join({data, chain, footer});
}

}  // namespace cdaudio::test
