#include "platform/ui/picture/TPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdint>

#include "platform/ui/base/Exceptions.h"
#include "platform/ui/picture/PictureDataCheck.h"

namespace {

constexpr char kBitmapKind[] = "TBitmap";
constexpr char kIconKind[] = "TIcon";
constexpr char kBadBitmap[] = "Bitmap image is not valid";
constexpr char kBadIcon[] = "Icon image is not valid";

// Decodes `data` strictly as `format`: the reader must not go looking for another format that
// happens to fit the bytes. Returns a null image on any failure.
QImage decode(const QByteArray& data, const char* format) {
    QByteArray copy = data;  // QBuffer wants a mutable array; this copy shares the bytes
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > PictureDataCheck::kMaxPixels) {
        return {};
    }
    return reader.read();
}

// The bytes of `data` from `offset` on, without copying them: a picture can be large, and each
// copy of it costs as much as decoding it. Valid while `data` lives.
QByteArray viewFrom(const QByteArray& data, qsizetype offset) {
    return QByteArray::fromRawData(data.constData() + offset, data.size() - offset);
}

// Shows the kind in a message only if it is plain printable ASCII.
std::string describeKind(const QByteArray& kind) {
    const bool printable = std::all_of(kind.begin(), kind.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f;
    });
    return printable && !kind.isEmpty() ? " '" + kind.toStdString() + "'" : std::string();
}

}  // namespace

QByteArray TPicture::makeBlock(std::string_view kind, const QByteArray& fileData) {
    const auto length = static_cast<std::uint8_t>(std::min<std::size_t>(kind.size(), 255));
    QByteArray block;
    block.append(static_cast<char>(length));
    block.append(kind.data(), length);
    if (kind.substr(0, length) == kBitmapKind) {
        const auto count = static_cast<std::uint32_t>(fileData.size());
        for (int shift = 0; shift < 32; shift += 8) block.append(static_cast<char>(count >> shift));
    }
    block.append(fileData);
    return block;
}

void TPicture::LoadFromBlock(const QByteArray& block) {
    if (block.isEmpty()) throw EInvalidGraphic("Picture data is empty");
    const int kindLength = static_cast<std::uint8_t>(block[0]);
    if (block.size() < 1 + kindLength) throw EInvalidGraphic("Picture data is truncated");
    const QByteArray kind = block.mid(1, kindLength);
    const QByteArray payload = viewFrom(block, 1 + kindLength);
    if (kind == kBitmapKind) {
        image_ = decodeBitmap(payload);
        icon_ = false;
    } else if (kind == kIconKind) {
        image_ = decodeIcon(payload);
        icon_ = true;
    } else {
        throw EInvalidGraphic("Unknown picture format" + describeKind(kind));
    }
}

QImage TPicture::decodeBitmap(const QByteArray& payload) {
    if (payload.size() < 4) throw EInvalidGraphic(kBadBitmap);
    std::uint32_t count = 0;
    for (int i = 3; i >= 0; --i) count = count << 8 | static_cast<std::uint8_t>(payload[i]);
    // The count must describe exactly the rest of the block: more is truncation, less is junk.
    if (count != static_cast<std::uint64_t>(payload.size() - 4)) throw EInvalidGraphic(kBadBitmap);
    const QByteArray file = viewFrom(payload, 4);
    if (!PictureDataCheck::isCompleteBitmap(file)) throw EInvalidGraphic(kBadBitmap);
    const QImage image = decode(file, "bmp");
    if (image.isNull()) throw EInvalidGraphic(kBadBitmap);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage TPicture::decodeIcon(const QByteArray& payload) {
    if (!PictureDataCheck::isIconHeader(payload)) throw EInvalidGraphic(kBadIcon);
    // Qt's icon reader fails when the mask is missing and applies it as alpha otherwise
    // (checked in the tests), so a decoded icon is one with its transparency.
    const QImage image = decode(payload, "ico");
    if (image.isNull()) throw EInvalidGraphic(kBadIcon);
    return image.convertToFormat(QImage::Format_ARGB32);
}
