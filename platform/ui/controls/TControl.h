#pragma once
// A component with a place in its window: a rectangle in client pixels, visibility, an
// enabled state, a font and a click event. Controls are created loading (their size may not
// be final yet) until their Loaded() hook runs.

#include <QRect>

#include "platform/ui/base/TComponent.h"
#include "platform/ui/controls/ControlHost.h"
#include "platform/ui/paint/TFont.h"

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    void SetBounds(int left, int top, int width, int height);
    // Columns Left..Left+Width-1 and rows Top..Top+Height-1 of the client area.
    QRect BoundsRect() const { return QRect(left_, top_, width_, height_); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The control's own font; while ParentFont is set it follows the window's font.
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);

    TNotifyEvent OnClick;
    // Runs OnClick through the handler dispatch, so a failing handler is reported.
    void Click();

    ControlHost* Parent() const { return parent_; }
    // Called by the window that shows this control; takes its font while ParentFont is set.
    virtual void SetParent(ControlHost* parent);
    // Takes the window's font again if ParentFont is set; the window calls it on a change.
    void ParentFontChanged();

    void BeginLoading() { loading_ = true; }
    bool Loading() const { return loading_; }
    void Loaded() override;

    // Asks the window to repaint this control's rectangle.
    void Invalidate();

protected:
    virtual void BoundsChanged(const QRect& oldBounds) { (void)oldBounds; }
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}
    virtual void FontChanged() {}

private:
    void onFontChange();

    ControlHost* parent_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool parentFont_ = true;
    bool takingParentFont_ = false;
    bool loading_ = false;
    TFont font_;
};
