#pragma once
// A top-level window built from a stored layout. It owns its components, paints its picture
// and label controls over its button-face colour in stored order, routes the mouse to the
// topmost of them, moves the keyboard focus between its push buttons and scales itself to the
// screen's text size. Its class binds handlers and fields by name before the layout is read.
//
// Naming, for the window framework and everything built on it: the names that the window's
// design uses are PascalCase. Those are the stored properties (Caption, Font.Height), the
// components (Label10), the handlers (Image2Click) and the public members of the T* classes,
// through which handlers and other modules work with the window (Show, SetCaption,
// FindComponent, FindHandler, Play). Names of our own are camelCase: the builder and its
// bindings, the widget's entry points, conversions to the toolkit, and the hooks that our own
// code and tests attach (bindings(), bindHandler, toQFont, setCloseListener).

#include <QRect>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/ui/accessibility/AccessiblePart.h"
#include "platform/ui/base/FormBindings.h"
#include "platform/ui/base/TComponent.h"
#include "platform/ui/controls/ControlHost.h"
#include "platform/ui/paint/TFont.h"

class QFont;
class QPainter;
class QWidget;
class FormWidget;
class TButton;
class TControl;
class TGraphicControl;
class TLabel;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;

class TForm : public TComponent, public ControlHost {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // The outer top-left corner of the window on the screen.
    int Left() const { return left_; }
    int Top() const { return top_; }
    void SetLeft(int left);
    void SetTop(int top);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    // The window font; controls with ParentFont follow it.
    TFont& Font() override { return font_; }
    // Design density and the design height of "0" in the window font, which scaling starts from.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
    int TextHeight() const { return textHeight_; }
    void SetTextHeight(int height) { textHeight_ = height; }
    // The window never scrolls; the stored switches are kept for completeness.
    bool VertScrollBarVisible() const { return vertScrollBarVisible_; }
    void SetVertScrollBarVisible(bool visible) { vertScrollBarVisible_ = visible; }
    bool HorzScrollBarVisible() const { return horzScrollBarVisible_; }
    void SetHorzScrollBarVisible(bool visible) { horzScrollBarVisible_ = visible; }
    // Noted while the layout is read; whoever built the window applies it with Show().
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    // The fields and handlers that the stored layout's names are joined to.
    builder::FormBindings& bindings() { return bindings_; }
    const builder::FormBindings& bindings() const { return bindings_; }
    // The handler bound to `name`, for running it from outside the layout as a click would;
    // nullptr for a name that no handler was bound to.
    const TNotifyEvent* FindHandler(const std::string& name) const {
        return bindings_.findHandler(name);
    }

    // Makes an owned component one of the window's controls: it is released before the
    // non-visual components, and a TControl is shown and painted by this window.
    void InsertControl(TComponent* component);
    const std::vector<TControl*>& Controls() const { return controls_; }

    void Show();
    // Closes the window; closing by any means calls the close listener.
    void Close();
    void setCloseListener(std::function<void()> listener) { closeListener_ = std::move(listener); }
    QWidget* widget() override;
    bool Showing() const;

    // Adapts the window to the screen's density and text size; run once after reading.
    void ScaleToScreen();

    void InvalidateRect(const QRect& rect) override;
    // To the next (or previous) push button in tab order, round the end.
    void MoveFocus(bool forward) override;

    // What a screen reader is told of the painted controls (AccessiblePart.h), in this order,
    // before the window's push buttons. Described once the layout is read; a control in no
    // part stays out of its sight. A label is told as two parts: its title, then its value.
    void describePictureButton(TControl& picture, TLabel& caption);
    void describeLabel(TLabel& value, TLabel& title);
    const std::vector<AccessiblePart>& accessibleParts() const { return accessibleParts_; }
    // Called by a label of this window whose caption changed; `oldText` is what it showed.
    void captionChanged(const TLabel& label, const std::string& oldText) override;

    // Hooks for tests. Height of "0" in a font: the screen's by default.
    using TextHeightMeasure = std::function<int(const QFont&)>;
    void setTextHeightMeasure(TextHeightMeasure measure) { measure_ = std::move(measure); }
    // How often a repaint was requested, so that a change that alters nothing can be seen to
    // ask for none.
    int invalidateCount() const { return invalidateCount_; }

private:
    // The window's events, passed on by its widget alone.
    friend class FormWidget;
    void paintClient(QPainter& painter, const QRect& area);
    void mousePress(const QPoint& point);
    void mouseRelease(const QPoint& point);
    void mouseDoubleClick();
    void focusFirst();
    void windowClosed();

    TGraphicControl* controlAt(const QPoint& point) const;
    void applyWindowFlags();
    void askWindowManager();
    void applyClientSize();
    void windowFontChanged();
    void paintBackground(QPainter& painter, const QRect& area) const;
    std::vector<TButton*> tabOrder() const;

    std::unique_ptr<FormWidget> widget_;
    std::string caption_;
    int left_ = 0;
    int top_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
    TBorderIcons borderIcons_ = 7;
    TFont font_;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool vertScrollBarVisible_ = true;
    bool horzScrollBarVisible_ = true;
    bool visible_ = false;
    builder::FormBindings bindings_;
    std::unordered_set<const TComponent*> controlSet_;
    std::vector<TControl*> controls_;
    // The controls that this window paints, in stored order: a paint walks these alone.
    std::vector<TGraphicControl*> graphics_;
    std::vector<AccessiblePart> accessibleParts_;
    TGraphicControl* pressed_ = nullptr;
    std::function<void()> closeListener_;
    TextHeightMeasure measure_;
    int invalidateCount_ = 0;
};
