/*
 * Turns plain arrow keys into onArrowKey calls, true for Right and Down, false for Left and Up;
 * everything else goes to QPushButton.
 */
#include "platform/ui/FormButton.h"

#include <QKeyEvent>

void FormButton::keyPressEvent(QKeyEvent* event) {
    // Arrows on the number pad carry KeypadModifier, so it does not count.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && onArrowKey) {
        switch (event->key()) {
            case Qt::Key_Right:
            case Qt::Key_Down:
                onArrowKey(true);
                return;
            case Qt::Key_Left:
            case Qt::Key_Up:
                onArrowKey(false);
                return;
            default:
                break;
        }
    }
    QPushButton::keyPressEvent(event);
}
