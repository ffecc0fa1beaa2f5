#include "platform/ui/form/FormWidget.h"

#include <xcb/xcb.h>

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/accessibility/FormAccessibility.h"
#include "platform/ui/form/TForm.h"

FormWidget::FormWidget(TForm& form) : QWidget(nullptr), form_(form) {
    // The form paints every pixel itself, background included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    installFormAccessibility();
}

const std::vector<AccessiblePart>& FormWidget::accessibleParts() const {
    return form_.accessibleParts();
}

void FormWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    form_.paintClient(painter, event->rect());
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) form_.mousePress(event->position().toPoint());
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) form_.mouseRelease(event->position().toPoint());
}

// The second press of a double click is no press: the click it ends must not run again.
void FormWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) form_.mouseDoubleClick();
}

void FormWidget::closeEvent(QCloseEvent* event) {
    event->accept();
    form_.windowClosed();
}

bool FormWidget::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) form_.focusFirst();
    return handled;
}

bool FormWidget::focusNextPrevChild(bool next) {
    form_.MoveFocus(next);
    return true;
}

// A window destroyed by another program (a task killer, `xdotool windowclose`) sends no close
// request: the toolkit would go on with a window that is gone. It counts as closed.
bool FormWidget::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType == "xcb_generic_event_t") {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
            static_cast<const xcb_destroy_notify_event_t*>(message)->window == winId())
            // Later, from the event loop: ending the loop closes every window, and the toolkit
            // still holds this one while it handles the event.
            QMetaObject::invokeMethod(
                this, [this] { form_.windowClosed(); }, Qt::QueuedConnection);
    }
    return QWidget::nativeEvent(eventType, message, result);
}
