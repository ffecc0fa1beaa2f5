#pragma once
// The push button widget behind TButton. Arrow keys move the focus between the window's
// buttons like Tab does (Right and Down forwards, Left and Up backwards); every other key
// behaves as on a standard push button.

#include <QPushButton>
#include <functional>

class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(QWidget* parent = nullptr) : QPushButton(parent) {}

    // Receives true for a forward move, false for a backward one.
    std::function<void(bool forward)> onArrowKey;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
