#include "app/DesktopLink.h"

#include <QByteArray>
#include <QCoreApplication>

#include "app/WindowControls.h"
#include "platform/desktop/MprisService.h"
#include "player/MakerAddress.h"
#include "player/ProductNames.h"
#include "player/TForm1.h"

std::unique_ptr<desktop::MprisService> linkToDesktop(TForm1& form, bool offline) {
    const mci::DeviceId device = form.MediaPlayer1 ? form.MediaPlayer1->DeviceID() : 0;
    // The disc database asks every program to name itself and a way to reach its maker.
    const QByteArray userAgent = QByteArray(kProgramName) + "/" +
                                 QCoreApplication::applicationVersion().toUtf8() + " ( " +
                                 QByteArray(kMakerWebAddress) + " )";
    return desktop::MprisService::start(
        device, std::make_unique<WindowControls>(form),
        titles::LookupSettings::fromEnvironment(offline, userAgent));
}
