/*
 * Holds a control's place, state and font, and calls a virtual hook after a changed value is
 * stored, so overrides read the new state. The font is copied from the window while ParentFont is
 * set.
 */
#include "platform/ui/controls/TControl.h"

#include "platform/ui/base/HandlerDispatch.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {
    font_.OnChange = [this] { onFontChange(); };
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Taken before the fields change, because BoundsChanged needs the area given up.
    const QRect old = BoundsRect();
    if (old == QRect(left, top, width, height)) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged(old);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    VisibleChanged();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    EnabledChanged();
}

void TControl::SetParentFont(bool parentFont) {
    if (parentFont == parentFont_) return;
    parentFont_ = parentFont;
    ParentFontChanged();
}

void TControl::Click() {
    dispatchEvent(OnClick, this);
}

void TControl::SetParent(ControlHost* parent) {
    parent_ = parent;
    ParentFontChanged();
}

void TControl::ParentFontChanged() {
    // Without a window, or with ParentFont off, the control keeps the font it has.
    if (!parent_ || !parentFont_) return;
    // Taking the window's font is no choice of the control's own, so ParentFont stays set.
    takingParentFont_ = true;
    font_ = parent_->Font();
    takingParentFont_ = false;
}

void TControl::Loaded() {
    loading_ = false;
}

void TControl::Invalidate() {
    if (parent_) parent_->InvalidateRect(BoundsRect());
}

// Setting a font property by hand makes the font the control's own.
void TControl::onFontChange() {
    if (!takingParentFont_) parentFont_ = false;
    // Runs for a font taken from the window too, so derived classes refresh either way.
    FontChanged();
}
