#include "platform/ui/controls/TButton.h"

#include <QApplication>
#include <QPalette>

TButton::TButton(TComponent* owner) : TControl(owner), button_(new ButtonWidget) {
    // A plain push button ignores Enter outside a dialog; as an auto-default button it is
    // the default while it has the focus, and Enter presses it.
    button_->setAutoDefault(true);
    button_->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button_, &QPushButton::clicked, [this] { Click(); });
    button_->onArrowKey = [this](bool forward) {
        if (Parent()) Parent()->MoveFocus(forward);
    };
    SetBounds(0, 0, 75, 25);
}

TButton::~TButton() {
    delete button_.data();
}

void TButton::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    button_->setText(QString::fromStdString(caption_));
}

bool TButton::CanFocus() const {
    return Parent() && Visible() && Enabled() && tabStop_ && button_->isEnabled();
}

void TButton::SetFocus() {
    button_->setFocus(Qt::TabFocusReason);
}

bool TButton::Focused() const {
    return button_->hasFocus();
}

// A child widget is only shown once it has its window; shown earlier it would become a
// top-level window of its own.
void TButton::SetParent(ControlHost* parent) {
    TControl::SetParent(parent);
    button_->setParent(parent ? parent->widget() : nullptr);
    button_->setGeometry(BoundsRect());
    button_->setVisible(parent && Visible());
}

void TButton::BoundsChanged(const QRect&) {
    button_->setGeometry(BoundsRect());
}

void TButton::VisibleChanged() {
    if (Parent()) button_->setVisible(Visible());
}

void TButton::EnabledChanged() {
    button_->setEnabled(Enabled());
}

// The caption takes the font's colour where the style honours the palette; system colours
// stay with the style's own button text colour.
void TButton::FontChanged() {
    button_->setFont(Font().toQFont());
    QPalette palette = button_->palette();
    palette.setColor(QPalette::ButtonText, isSystemColor(Font().Color())
                                               ? QApplication::palette().color(QPalette::ButtonText)
                                               : colorToQColor(Font().Color()));
    button_->setPalette(palette);
}
