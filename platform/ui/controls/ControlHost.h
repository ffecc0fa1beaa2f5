#pragma once
// The window as a control sees it: the font it may follow, a repaint of a rectangle, the
// keyboard focus's moves, the widget that native controls sit in, and a notice that a label's
// caption changed. The window (TForm) implements it; a control never knows more of its window.

#include <string>

class QRect;
class QWidget;
class TFont;
class TLabel;

class ControlHost {
public:
    // The window font; controls with ParentFont follow it.
    virtual TFont& Font() = 0;
    // Repaints a rectangle of the client area.
    virtual void InvalidateRect(const QRect& rect) = 0;
    // To the next (or previous) push button in tab order, round the end.
    virtual void MoveFocus(bool forward) = 0;
    // The widget that native child controls are put in.
    virtual QWidget* widget() = 0;
    // Called by a label of this window whose caption changed; `oldText` is what it showed.
    virtual void captionChanged(const TLabel& label, const std::string& oldText) = 0;

protected:
    ~ControlHost() = default;
};
