#include "platform/ui/controls/TGraphicControl.h"

// Both the area given up and the area now covered need painting, so no trace of the old
// rectangle's content stays behind.
void TGraphicControl::BoundsChanged(const QRect& oldBounds) {
    if (!Parent()) return;
    Parent()->InvalidateRect(oldBounds.united(BoundsRect()));
}
