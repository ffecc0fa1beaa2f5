#pragma once
// Writes pictures in the exact byte layouts the player's resources use: a 24-bit uncompressed
// bottom-up BMP with the 54 bytes of standard headers, and a one-image 32 x 32 ICO with an
// 8-bit colour table and a 1-bit AND mask.

#include <QByteArray>
#include <QColor>
#include <QImage>

class ArtworkEncoder {
public:
    // Any image; its pixels are written opaque.
    static QByteArray bmp24(const QImage& image);

    // A 32 x 32 image with alpha. Pixels under half opacity become transparent in the mask; the
    // others are blended over `matte` (the colour the icon will usually stand on), so that soft
    // edges survive in the colour table.
    static QByteArray ico8(const QImage& image, QColor matte);
};
