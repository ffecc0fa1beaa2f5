#pragma once
// A picture control: draws a bitmap or an icon from the stored layout. Bitmaps are opaque;
// icons are drawn through their masks, so what lies beneath shows in their transparent pixels.

#include "platform/ui/controls/TGraphicControl.h"
#include "platform/ui/picture/TPicture.h"

class TImage : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // Takes a decoded picture and repaints.
    void SetPicture(TPicture picture);

    bool Center() const { return center_; }
    void SetCenter(bool center);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

    void Paint(QPainter& painter) override;
    // A bitmap covers what it is drawn on, clipped to the control; an icon has a mask.
    QRect OpaqueRect() const override;

    // Where the picture's top-left corner lies inside the control when it is not stretched.
    QPoint PictureOrigin() const;

private:
    TPicture picture_;
    bool center_ = false;
    bool stretch_ = false;
};
