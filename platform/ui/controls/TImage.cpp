#include "platform/ui/controls/TImage.h"

#include <utility>

void TImage::SetPicture(TPicture picture) {
    picture_ = std::move(picture);
    Invalidate();
}

void TImage::SetCenter(bool center) {
    if (center == center_) return;
    center_ = center;
    Invalidate();
}

void TImage::SetStretch(bool stretch) {
    if (stretch == stretch_) return;
    stretch_ = stretch;
    Invalidate();
}

// Centring divides the spare room in two, truncating toward zero, so a picture one pixel
// taller than its control starts at row 0 and loses its bottom row to the clip.
QPoint TImage::PictureOrigin() const {
    if (!center_) return QPoint(0, 0);
    return QPoint((Width() - picture_.Width()) / 2, (Height() - picture_.Height()) / 2);
}

QRect TImage::OpaqueRect() const {
    if (picture_.IsEmpty() || picture_.IsIcon() || picture_.Image().hasAlphaChannel()) return {};
    if (stretch_) return BoundsRect();
    const QRect drawn(BoundsRect().topLeft() + PictureOrigin(), picture_.Image().size());
    return drawn.intersected(BoundsRect());
}

void TImage::Paint(QPainter& painter) {
    if (picture_.IsEmpty()) return;
    // Icons keep their own size; only bitmaps stretch.
    if (stretch_ && !picture_.IsIcon()) {
        painter.drawImage(QRect(0, 0, Width(), Height()), picture_.Image());
        return;
    }
    painter.drawImage(PictureOrigin(), picture_.Image());
}
