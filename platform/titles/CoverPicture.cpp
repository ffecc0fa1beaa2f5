#include "platform/titles/CoverPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cstddef>

namespace titles {
namespace {

// The CRC-32 that PNG's chunks carry (polynomial 0xEDB88320, reflected).
quint32 crc32(const uchar* data, std::size_t size) {
    quint32 crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1u ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// Whether `bytes` is a whole PNG: its signature, then chunks whose checksums hold, up to IEND.
// Read before the decoder sees the bytes, which would print its own complaint about a cut or
// damaged file on stderr.
bool isWholePng(const QByteArray& bytes) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (!bytes.startsWith(QByteArray::fromRawData(kSignature, 8))) return false;
    qsizetype at = 8;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    while (bytes.size() - at >= 12) {
        const quint32 length = qFromBigEndian<quint32>(data + at);
        if (length > quint32(bytes.size() - at - 12)) return false;
        const uchar* type = data + at + 4;
        const quint32 crc = qFromBigEndian<quint32>(type + 4 + length);
        if (crc32(type, 4 + std::size_t(length)) != crc) return false;
        if (std::equal(type, type + 4, "IEND")) return true;
        at += 12 + qsizetype(length);
    }
    return false;
}

bool fitsIn(const QSize& size, int side) {
    return size.isValid() && size.width() <= side && size.height() <= side;
}

}  // namespace

std::optional<QByteArray> coverToStore(const QByteArray& picture) {
    if (picture.startsWith("\x89PNG") && !isWholePng(picture)) return std::nullopt;
    QBuffer buffer;
    buffer.setData(picture);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!fitsIn(size, kLargestCoverSide)) return std::nullopt;
    if (!fitsIn(size, kStoredCoverSide))
        reader.setScaledSize(size.scaled(kStoredCoverSide, kStoredCoverSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // A decoder that does not scale as it reads gives the picture whole.
    if (!fitsIn(image.size(), kStoredCoverSide))
        image = image.scaled(kStoredCoverSide, kStoredCoverSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG")) return std::nullopt;
    return png;
}

bool isStoredCover(const QByteArray& bytes) {
    if (!isWholePng(bytes)) return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return fitsIn(reader.size(), kStoredCoverSide);
}

}  // namespace titles
