#pragma once
// A small picture as a cover arrives from the network: a plain PNG of the given size.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace titles::test {

inline QByteArray pngPicture(int width = 4, int height = 4) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace titles::test
