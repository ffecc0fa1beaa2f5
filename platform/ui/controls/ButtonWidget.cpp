#include "platform/ui/controls/ButtonWidget.h"

#include <QKeyEvent>

void ButtonWidget::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only a plain Enter presses the button; the toolkit's button takes Shift+Enter and the like
    // as well, and Ctrl+Enter on Quit would end the player.
    if (enter && (event->modifiers() &
                  (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != Qt::NoModifier)
        return;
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
