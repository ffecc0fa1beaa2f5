#include "tools/artwork/ArtworkEncoder.h"

#include <QDataStream>
#include <QIODevice>

#include "tools/artwork/PaletteQuantizer.h"

namespace {

constexpr int kIconSide = 32;
constexpr int kPaletteSize = 256;
constexpr double kDotsPerMetre = 3780;  // 96 dots per inch

QDataStream& littleEndian(QDataStream& out) {
    out.setByteOrder(QDataStream::LittleEndian);
    return out;
}

// The 40-byte information header shared by both formats.
void writeInfoHeader(QDataStream& out, qint32 width, qint32 height, quint16 bits,
                     quint32 imageBytes, quint32 dotsPerMetre) {
    out << quint32(40) << width << height << quint16(1) << bits << quint32(0)  // no compression
        << imageBytes << dotsPerMetre << dotsPerMetre << quint32(0) << quint32(0);
}

// Opaque colour of one icon pixel: its straight colour blended over the matte by its alpha.
QRgb overMatte(QRgb pixel, QColor matte) {
    const int a = qAlpha(pixel);
    auto mix = [a](int top, int under) { return (top * a + under * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(pixel), matte.red()), mix(qGreen(pixel), matte.green()),
                mix(qBlue(pixel), matte.blue()));
}

bool isShown(QRgb pixel) {
    return qAlpha(pixel) >= 128;
}

// Entry 0 stays black: masked pixels point at it, so drawing them through the mask changes
// nothing. Entries 1 to 255 represent the opaque pixels.
QVector<QRgb> iconPalette(const QImage& image, QColor matte) {
    QVector<QRgb> opaque;
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            if (isShown(image.pixel(x, y))) opaque.append(overMatte(image.pixel(x, y), matte));
        }
    }
    QVector<QRgb> palette{qRgb(0, 0, 0)};
    palette += PaletteQuantizer::build(opaque, kPaletteSize - 1);
    palette.resize(kPaletteSize, qRgb(0, 0, 0));
    return palette;
}

void writeIconIndices(QDataStream& out, const QImage& image, const QVector<QRgb>& palette,
                      QColor matte) {
    const QVector<QRgb> shownColours = palette.mid(1);
    for (int y = kIconSide - 1; y >= 0; --y) {  // bottom-up
        for (int x = 0; x < kIconSide; ++x) {
            const QRgb p = image.pixel(x, y);
            const int index =
                isShown(p) ? 1 + PaletteQuantizer::nearest(shownColours, overMatte(p, matte)) : 0;
            out << quint8(index);
        }
    }
}

// One bit per pixel, most significant first; a set bit leaves the screen as it is.
void writeIconMask(QDataStream& out, const QImage& image) {
    for (int y = kIconSide - 1; y >= 0; --y) {
        quint32 bits = 0;
        for (int x = 0; x < kIconSide; ++x) {
            if (!isShown(image.pixel(x, y))) bits |= 0x80000000u >> x;
        }
        out << quint8(bits >> 24) << quint8(bits >> 16) << quint8(bits >> 8) << quint8(bits);
    }
}

}  // namespace

QByteArray ArtworkEncoder::bmp24(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int rowBytes = (image.width() * 3 + 3) & ~3;
    const quint32 pixelBytes = quint32(rowBytes) * quint32(image.height());
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    littleEndian(out);
    out.writeRawData("BM", 2);
    out << quint32(54 + pixelBytes) << quint16(0) << quint16(0) << quint32(54);
    writeInfoHeader(out, image.width(), image.height(), 24, pixelBytes, quint32(kDotsPerMetre));
    for (int y = image.height() - 1; y >= 0; --y) {  // bottom-up
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            out << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x]));
        }
        for (int pad = image.width() * 3; pad < rowBytes; ++pad) out << quint8(0);
    }
    return data;
}

QByteArray ArtworkEncoder::ico8(const QImage& source, QColor matte) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const QVector<QRgb> palette = iconPalette(image, matte);
    const quint32 indexBytes = kIconSide * kIconSide;
    const quint32 maskBytes = kIconSide * 4;  // 32 bits per row, already a multiple of four
    const quint32 imageBytes = 40 + kPaletteSize * 4 + indexBytes + maskBytes;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    littleEndian(out);
    out << quint16(0) << quint16(1) << quint16(1);  // reserved, type icon, one image
    out << quint8(kIconSide) << quint8(kIconSide) << quint8(0) << quint8(0)  // 0: 256 colours
        << quint16(1) << quint16(8) << imageBytes << quint32(6 + 16);
    // The height field counts the colour bitmap and the mask together.
    writeInfoHeader(out, kIconSide, 2 * kIconSide, 8, indexBytes + maskBytes, 0);
    for (QRgb c : palette) {
        out << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(0);
    }
    writeIconIndices(out, image, palette, matte);
    writeIconMask(out, image);
    return data;
}
