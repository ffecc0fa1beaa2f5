#pragma once
// A control without a window of its own: its window paints it, in stored order, clipped to the
// control's rectangle, and routes the mouse to it. Any change of look asks the window to
// repaint the affected area.

#include <QPainter>

#include "platform/ui/controls/TControl.h"

class TGraphicControl : public TControl {
public:
    using TControl::TControl;

    // Paints the control with the painter's origin at the control's top-left corner and its
    // clip already set to the control's rectangle.
    virtual void Paint(QPainter& painter) = 0;
    // The part of the window, in window coordinates, that Paint covers with opaque pixels
    // whatever lies beneath: the window need not paint its background there. Empty by default.
    virtual QRect OpaqueRect() const { return {}; }

protected:
    void BoundsChanged(const QRect& oldBounds) override;
    void VisibleChanged() override { Invalidate(); }
};
