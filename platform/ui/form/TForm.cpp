#include "platform/ui/form/TForm.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>

#include "platform/ui/accessibility/FormAccessibility.h"
#include "platform/ui/controls/TButton.h"
#include "platform/ui/controls/TGraphicControl.h"
#include "platform/ui/form/FormScaler.h"
#include "platform/ui/form/FormWidget.h"
#include "platform/ui/form/WindowDecorations.h"

TForm::TForm(TComponent* owner) : TComponent(owner), widget_(std::make_unique<FormWidget>(*this)) {
    font_.OnChange = [this] { windowFontChanged(); };
    widget_->setFont(font_.toQFont());
    applyWindowFlags();
}

// Controls go first, the last created first, then the non-visual components, so that a
// component that lives on in a control's release (a timer, say) is still there. The parts a
// screen reader sees go before the controls they show, and the widget goes last while the
// window is still whole, so that nothing the toolkit asks of it meets a released control.
TForm::~TForm() {
    accessibleParts_.clear();
    widget_->hide();
    pressed_ = nullptr;
    releaseComponentsWhere([this](const TComponent& c) { return controlSet_.count(&c) != 0; });
    controls_.clear();
    graphics_.clear();
    controlSet_.clear();
    releaseComponentsWhere([](const TComponent&) { return true; });
    widget_.reset();
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    widget_->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetLeft(int left) {
    left_ = left;
    widget_->move(left_, top_);
}

void TForm::SetTop(int top) {
    top_ = top;
    widget_->move(left_, top_);
}

void TForm::SetClientWidth(int width) {
    clientWidth_ = width;
    applyClientSize();
}

void TForm::SetClientHeight(int height) {
    clientHeight_ = height;
    applyClientSize();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    applyWindowFlags();
    applyClientSize();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    applyWindowFlags();
}

// A window with a fixed frame has no maximize box even if one is asked for.
void TForm::applyWindowFlags() {
    const bool fixed = borderStyle_ != TFormBorderStyle::bsSizeable &&
                       borderStyle_ != TFormBorderStyle::bsSizeToolWin;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (borderStyle_ != TFormBorderStyle::bsNone)
        flags |= Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    const auto has = [this](TBorderIcon icon) { return (borderIcons_ & unsigned(icon)) != 0; };
    if (has(TBorderIcon::biSystemMenu)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (has(TBorderIcon::biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
        if (has(TBorderIcon::biMaximize) && !fixed) flags |= Qt::WindowMaximizeButtonHint;
    }
    widget_->setWindowFlags(flags);
    askWindowManager();
}

// The frame's decorations as the flags above say, without the resize handles and resize
// function that the toolkit asks for on every titled window; once the native window exists.
void TForm::askWindowManager() {
    if (borderStyle_ == TFormBorderStyle::bsNone || !widget_->testAttribute(Qt::WA_WState_Created))
        return;
    const Qt::WindowFlags flags = widget_->windowFlags();
    askForDecorations(*widget_, {.title = true,
                                 .minimize = flags.testFlag(Qt::WindowMinimizeButtonHint),
                                 .maximize = flags.testFlag(Qt::WindowMaximizeButtonHint),
                                 .sizeable = borderStyle_ == TFormBorderStyle::bsSizeable ||
                                             borderStyle_ == TFormBorderStyle::bsSizeToolWin});
}

void TForm::applyClientSize() {
    const bool sizeable = borderStyle_ == TFormBorderStyle::bsSizeable ||
                          borderStyle_ == TFormBorderStyle::bsSizeToolWin;
    if (sizeable) {
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget_->resize(clientWidth_, clientHeight_);
    } else {
        widget_->setFixedSize(clientWidth_, clientHeight_);
    }
}

void TForm::windowFontChanged() {
    widget_->setFont(font_.toQFont());
    for (TControl* control : controls_) control->ParentFontChanged();
}

void TForm::InsertControl(TComponent* component) {
    controlSet_.insert(component);
    if (auto* control = dynamic_cast<TControl*>(component)) {
        controls_.push_back(control);
        if (auto* graphic = dynamic_cast<TGraphicControl*>(control)) graphics_.push_back(graphic);
        control->SetParent(this);
    }
}

void TForm::describePictureButton(TControl& picture, TLabel& caption) {
    accessibleParts_.push_back(
        {.kind = AccessiblePart::Kind::Button, .picture = &picture, .caption = &caption});
}

void TForm::describeLabel(TLabel& value, TLabel& title) {
    accessibleParts_.push_back(
        {.kind = AccessiblePart::Kind::Title, .value = &value, .title = &title});
    accessibleParts_.push_back(
        {.kind = AccessiblePart::Kind::Label, .value = &value, .title = &title});
}

void TForm::captionChanged(const TLabel& label, const std::string& oldText) {
    for (std::size_t i = 0; i < accessibleParts_.size(); ++i) {
        const AccessiblePart& part = accessibleParts_[i];
        if (&label == part.shownLabel()) announceTextChange(*widget_, i, oldText);
        if (&label == part.caption || &label == part.title) announceNameChange(*widget_, i);
    }
}

void TForm::Show() {
    visible_ = true;
    widget_->winId();
    askWindowManager();
    widget_->show();
}

void TForm::Close() {
    widget_->close();
}

QWidget* TForm::widget() {
    return widget_.get();
}

bool TForm::Showing() const {
    return widget_->isVisible();
}

void TForm::windowClosed() {
    pressed_ = nullptr;
    if (closeListener_) closeListener_();
}

void TForm::ScaleToScreen() {
    FormScaler scaler(*this, measure_);
    scaler.run();
}

void TForm::InvalidateRect(const QRect& rect) {
    ++invalidateCount_;
    widget_->update(rect);
}

// The button-face colour goes only where no opaque control will paint over it: under the
// background picture a fill would be drawn and then covered whole.
void TForm::paintBackground(QPainter& painter, const QRect& area) const {
    QRegion uncovered(area);
    for (const TGraphicControl* graphic : graphics_) {
        if (graphic->Visible()) uncovered -= graphic->OpaqueRect();
    }
    const QColor face = colorToQColor(clBtnFace);
    for (const QRect& rect : uncovered) painter.fillRect(rect, face);
}

void TForm::paintClient(QPainter& painter, const QRect& area) {
    paintBackground(painter, area);
    for (TGraphicControl* graphic : graphics_) {
        const QRect bounds = graphic->BoundsRect();
        if (!graphic->Visible() || !bounds.intersects(area)) continue;
        painter.save();
        painter.setClipRect(bounds.intersected(area));
        painter.translate(bounds.topLeft());
        graphic->Paint(painter);
        painter.restore();
    }
}

// The whole rectangle counts, transparent pixels and margins included; later controls lie
// above earlier ones.
TGraphicControl* TForm::controlAt(const QPoint& point) const {
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
        TGraphicControl* graphic = *it;
        if (graphic->Visible() && graphic->Enabled() && graphic->BoundsRect().contains(point))
            return graphic;
    }
    return nullptr;
}

void TForm::mousePress(const QPoint& point) {
    pressed_ = controlAt(point);
}

// The control that took the press holds the mouse: it alone may get the click, and only if
// the button comes up inside it.
void TForm::mouseRelease(const QPoint& point) {
    TGraphicControl* target = pressed_;
    pressed_ = nullptr;
    if (target && target->BoundsRect().contains(point)) target->Click();
}

void TForm::mouseDoubleClick() {
    pressed_ = nullptr;
}

std::vector<TButton*> TForm::tabOrder() const {
    std::vector<TButton*> buttons;
    for (TControl* control : controls_) {
        if (auto* button = dynamic_cast<TButton*>(control); button && button->CanFocus())
            buttons.push_back(button);
    }
    std::stable_sort(buttons.begin(), buttons.end(), [](const TButton* a, const TButton* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return buttons;
}

void TForm::MoveFocus(bool forward) {
    const std::vector<TButton*> order = tabOrder();
    if (order.empty()) return;
    const auto current =
        std::find_if(order.begin(), order.end(), [](const TButton* b) { return b->Focused(); });
    if (current == order.end()) {
        (forward ? order.front() : order.back())->SetFocus();
        return;
    }
    const auto index = static_cast<std::size_t>(current - order.begin());
    const std::size_t n = order.size();
    order[forward ? (index + 1) % n : (index + n - 1) % n]->SetFocus();
}

void TForm::focusFirst() {
    if (widget_->focusWidget()) return;
    const std::vector<TButton*> order = tabOrder();
    if (!order.empty()) order.front()->SetFocus();
}
