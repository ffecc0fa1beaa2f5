#pragma once
// A picture as a layout stores it: a bitmap (BMP) or an icon (ICO), carried in a block that
// names its kind. Decoding goes through QImage; damaged data raises EInvalidGraphic and leaves
// the picture as it was.
//
// Block layout: one byte n, then n ASCII characters naming the kind, then
//   "TBitmap": an unsigned 32-bit little-endian byte count and exactly that many bytes of a BMP
//              file, which begins with "BM";
//   "TIcon":   an ICO file that runs to the end of the block.

#include <QByteArray>
#include <QImage>
#include <string_view>

class TPicture {
public:
    // Wraps a picture file in a block. `kind` longer than 255 characters is cut to 255.
    static QByteArray makeBlock(std::string_view kind, const QByteArray& fileData);

    // Replaces the picture with the one in `block`. Throws EInvalidGraphic with "Bitmap image is
    // not valid", "Icon image is not valid", or a message about the block itself.
    void LoadFromBlock(const QByteArray& block);

    bool IsEmpty() const { return image_.isNull(); }
    bool IsIcon() const { return icon_; }

    // Bitmaps are opaque (RGB32). Icons are ARGB32, transparent where their mask says so.
    const QImage& Image() const { return image_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

private:
    static QImage decodeBitmap(const QByteArray& payload);
    static QImage decodeIcon(const QByteArray& payload);

    QImage image_;
    bool icon_ = false;
};
