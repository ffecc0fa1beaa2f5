#include "platform/ui/picture/PictureDataCheck.h"

#include <cstdint>

namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // the oldest header: 16-bit dimensions
constexpr std::uint32_t kInfoHeaderSize = 40;  // and every later header that extends it

std::uint32_t le16(QByteArrayView d, qsizetype at) {
    return std::uint32_t(std::uint8_t(d[at])) | std::uint32_t(std::uint8_t(d[at + 1])) << 8;
}

std::uint32_t le32(QByteArrayView d, qsizetype at) {
    return le16(d, at) | le16(d, at + 2) << 16;
}

struct BitmapHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows, whatever the stored direction
    std::uint32_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
};

// Reads the information header that follows the file header; false if it is of no known kind.
bool readHeader(QByteArrayView d, BitmapHeader& h) {
    if (d.size() < kFileHeaderSize + 4) return false;
    const std::uint32_t size = le32(d, kFileHeaderSize);
    if (size == kCoreHeaderSize && d.size() >= kFileHeaderSize + kCoreHeaderSize) {
        h.width = le16(d, 18);
        h.height = le16(d, 20);
        h.bitCount = le16(d, 24);
        return true;
    }
    if (size < kInfoHeaderSize || d.size() < kFileHeaderSize + kInfoHeaderSize) return false;
    h.width = std::int32_t(le32(d, 18));
    const std::int64_t height = std::int32_t(le32(d, 22));
    h.height = height < 0 ? -height : height;  // negative: stored top-down
    h.bitCount = le16(d, 28);
    h.compression = le32(d, 30);
    h.imageSize = le32(d, 34);
    return true;
}

// The bytes of pixel data the header promises, or -1 for an encoding that is not supported.
std::int64_t pixelBytes(const BitmapHeader& h) {
    switch (h.compression) {
        case 0:  // plain rows
        case 3:  // plain rows with colour masks
            return (h.width * h.bitCount + 31) / 32 * 4 * h.height;
        case 1:  // run-length encoded, 8 bits
        case 2:  // run-length encoded, 4 bits
            return h.imageSize > 0 ? std::int64_t(h.imageSize) : -1;
        default:
            return -1;
    }
}

bool knownBitCount(std::uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

bool PictureDataCheck::isCompleteBitmap(QByteArrayView d) {
    BitmapHeader h;
    if (!d.startsWith("BM") || !readHeader(d, h)) return false;
    if (h.width <= 0 || h.height <= 0 || h.width * h.height > kMaxPixels) return false;
    if (!knownBitCount(h.bitCount)) return false;
    const std::int64_t dataOffset = le32(d, 10);
    const std::int64_t bytes = pixelBytes(h);
    return dataOffset >= kFileHeaderSize + le32(d, kFileHeaderSize) && bytes > 0 &&
           dataOffset + bytes <= d.size();
}

bool PictureDataCheck::isIconHeader(QByteArrayView d) {
    constexpr qsizetype kDirectorySize = 6;
    constexpr qsizetype kEntrySize = 16;
    if (d.size() < kDirectorySize + kEntrySize) return false;
    // The first image must start inside the file, after the directory that announces it.
    const std::int64_t imageOffset = le32(d, kDirectorySize + 12);
    return le16(d, 0) == 0 && le16(d, 2) == 1 && le16(d, 4) >= 1 &&
           imageOffset >= kDirectorySize + kEntrySize && imageOffset < d.size();
}
