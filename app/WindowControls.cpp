/*
 * Turns each media request into a queued call of the window handler that the matching button has.
 * The public methods only post work to the application's event loop and return, so a handler's
 * outcome is not known to the caller.
 */
#include "app/WindowControls.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>
#include <functional>

#include "platform/ui/base/HandlerDispatch.h"
#include "player/TForm1.h"

namespace {

void later(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

// The queued work holds the window, which outlives it, rather than the controls.
template <class Sender>
void click(TForm1& window, void (TForm1::*handler)(TObject*), Sender* sender) {
    // The sender was read from the form when the request came, not when the queued work runs.
    TForm1* form = &window;
    later([form, handler, sender] {
        dispatchEvent([form, handler](TObject* s) { (form->*handler)(s); }, sender);
    });
}

}  // namespace

void WindowControls::play() {
    click(form_, &TForm1::Image2Click, form_.Image2);
}

void WindowControls::pauseOrResume() {
    click(form_, &TForm1::Image3Click, form_.Image3);
}

void WindowControls::stop() {
    click(form_, &TForm1::Image4Click, form_.Image4);
}

void WindowControls::previous() {
    click(form_, &TForm1::Image5Click, form_.Image5);
}

void WindowControls::next() {
    click(form_, &TForm1::Image6Click, form_.Image6);
}

void WindowControls::quit() {
    click(form_, &TForm1::Button2Click, form_.Button2);
}

void WindowControls::raise() {
    // The widget is looked up only when the work runs. showNormal comes first, since raising alone
    // does not restore a minimised window.
    later([form = &form_] {
        QWidget* window = form->widget();
        if (window == nullptr) return;
        window->showNormal();
        window->raise();
        window->activateWindow();
    });
}
