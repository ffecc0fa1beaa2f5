#include "app/DesktopLink.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>
#include <functional>

#include "platform/desktop/MprisService.h"
#include "platform/ui/base/HandlerDispatch.h"
#include "player/MakerAddress.h"
#include "player/TForm1.h"

namespace {

// Each request runs after the bus call that brought it has been answered, and through the same
// dispatch as a click, so a failing handler shows the same message box as the button would.
class WindowControls final : public desktop::PlayerControls {
public:
    explicit WindowControls(TForm1& form) : form_(form) {}

    void play() override { click(&TForm1::Image2Click, form_.Image2); }
    void pauseOrResume() override { click(&TForm1::Image3Click, form_.Image3); }
    void stop() override { click(&TForm1::Image4Click, form_.Image4); }
    void previous() override { click(&TForm1::Image5Click, form_.Image5); }
    void next() override { click(&TForm1::Image6Click, form_.Image6); }
    void quit() override { click(&TForm1::Button2Click, form_.Button2); }

    void raise() override {
        later([form = &form_] {
            QWidget* window = form->widget();
            if (window == nullptr) return;
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
    }

private:
    // The queued work holds the window, which outlives it, rather than this object.
    template <class Sender>
    void click(void (TForm1::*handler)(TObject*), Sender* sender) {
        TForm1* form = &form_;
        later([form, handler, sender] {
            dispatchEvent([form, handler](TObject* s) { (form->*handler)(s); }, sender);
        });
    }

    static void later(std::function<void()> work) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work),
                                  Qt::QueuedConnection);
    }

    TForm1& form_;
};

}  // namespace

std::unique_ptr<desktop::MprisService> linkToDesktop(TForm1& form, bool offline) {
    const mci::DeviceId device = form.MediaPlayer1 ? form.MediaPlayer1->DeviceID() : 0;
    // The disc database asks every program to name itself and a way to reach its maker.
    const QByteArray userAgent = "rizur-player/" + QCoreApplication::applicationVersion().toUtf8() +
                                 " ( " + QByteArray(kMakerWebAddress) + " )";
    return desktop::MprisService::start(
        device, std::make_unique<WindowControls>(form),
        titles::LookupSettings::fromEnvironment(offline, userAgent));
}
