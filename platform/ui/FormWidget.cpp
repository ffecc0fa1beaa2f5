#include "platform/ui/FormWidget.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/TForm.h"

FormWidget::FormWidget(TForm& form) : QWidget(nullptr), form_(form) {
    // The form paints every pixel itself, background included.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FormWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    form_.PaintClient(painter, event->rect());
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) form_.MousePress(event->position().toPoint());
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) form_.MouseRelease(event->position().toPoint());
}

// The second press of a double click is no press: the click it ends must not run again.
void FormWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) form_.MouseDoubleClick();
}

void FormWidget::closeEvent(QCloseEvent* event) {
    event->accept();
    form_.WindowClosed();
}

bool FormWidget::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) form_.FocusFirst();
    return handled;
}

bool FormWidget::focusNextPrevChild(bool next) {
    form_.MoveFocus(next);
    return true;
}
