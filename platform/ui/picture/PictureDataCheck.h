#pragma once
// Cheap structural checks on picture files before they are handed to the decoder. The decoder
// fills in missing rows of a truncated bitmap and happily reads cursors as icons; these checks
// refuse such data, and pictures too large to be part of a window's look.

#include <QByteArrayView>

class PictureDataCheck {
public:
    // Pictures with more pixels than this are refused (2048 x 2048): a layout's pictures are
    // small, and hostile data must not make the decoder allocate without bound.
    static constexpr qint64 kMaxPixels = qint64(2048) * 2048;

    // A BMP file: "BM", a known header, sane dimensions, and all of its pixel data present.
    static bool isCompleteBitmap(QByteArrayView data);

    // An ICO file header: reserved word 0, resource type 1 (icon, not cursor), one image or
    // more, the first of which starts within the data.
    static bool isIconHeader(QByteArrayView data);
};
