// Entry point: builds the player window, runs the message loop, and reports a failed start-up.
//
// Usage: rizur-player [DRIVE-OR-IMAGE]
// With no argument the player opens the default CD drive; with one, it opens the drive or
// disc image (cue sheet, TOC or NRG file) that the argument names.

#include <QCoreApplication>
#include <exception>
#include <string>

#include "app/DesktopLink.h"
#include "app/Registration.h"
#include "app/StartupFailure.h"
#include "platform/desktop/MprisService.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/ui/TApplication.h"
#include "player/ComponentClasses.h"
#include "player/TForm1.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(RIZUR_VERSION);
    registerComponentClasses();
    registerDeviceDrivers();

    const std::string element = argc > 1 ? argv[1] : "";
    Application->OnFormRead = [&element](TForm& form) {
        if (auto* player = dynamic_cast<TForm1*>(&form); player && player->MediaPlayer1)
            player->MediaPlayer1->FileName = element;
    };

    Application->Initialize();
    Application->Title = "Duvor Dored Rizur Player (CD)";
    try {
        Application->CreateForm(Form1);
    } catch (...) {
        reportStartupFailure(std::current_exception());
        return 1;
    }
    const auto desktopControls = linkToDesktop(*Form1);
    Application->Run();
    return 0;
}
