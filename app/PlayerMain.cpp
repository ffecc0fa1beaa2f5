// The program's entry point, which the launcher calls (Launcher.cpp): reads the command line,
// builds the player window, runs the message loop, and reports a failed start-up.
//
// Usage: rizur-player [--offline] [--no-deemphasis] [--help] [--version] [--] [DRIVE-OR-IMAGE]
//   --offline        names discs from the cache only, asking the disc database nothing
//   --no-deemphasis  plays tracks flagged as pre-emphasised without the de-emphasis curve
//   --help           prints the usage and the exit codes, and ends
//   --version        prints the version and ends
//   --               ends the options, so that a path beginning with '-' may follow
// With no DRIVE-OR-IMAGE the player opens the default CD drive; with one, it opens the drive or
// disc image (cue sheet, TOC or NRG file) that it names. CommandLine.cpp reads them all.

#include <QCoreApplication>
#include <QWidget>
#include <cstdio>
#include <exception>
#include <string>

#include "app/AfterFirstPaint.h"
#include "app/CommandLine.h"
#include "app/DesktopLink.h"
#include "app/DeviceDrivers.h"
#include "app/MediaKeys.h"
#include "app/ProgramEntry.h"
#include "app/StartupFailure.h"
#include "platform/desktop/MprisService.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/ui/application/TApplication.h"
#include "platform/ui/process/SessionEndSignals.h"
#include "player/ComponentClasses.h"
#include "player/ProductNames.h"
#include "player/TForm1.h"

namespace {

// Exit codes besides 0 (ended normally) and 1 (the start failed).
constexpr int kUsageError = 2;

int runPlayer(int argc, char** argv, const CommandLine& line) {
    const std::string& element = line.element;
    const bool offline = line.offline;
    TApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(RIZUR_VERSION);
    registerComponentClasses();
    registerDeviceDrivers({.deemphasis = line.deemphasis});

    Application->OnFormRead = [&element](TForm& form) {
        if (auto* player = dynamic_cast<TForm1*>(&form); player && player->MediaPlayer1)
            player->MediaPlayer1->FileName = element;
    };

    Application->Initialize();
    Application->Title = kProductTitle;
    try {
        Application->CreateForm(Form1);
    } catch (...) {
        reportStartupFailure(std::current_exception());
        return 1;
    }
    answerMediaKeys(*Form1);
    std::unique_ptr<desktop::MprisService> desktopControls;
    const auto linkWindow = [&desktopControls, offline] {
        desktopControls = linkToDesktop(*Form1, offline);
    };
    if (QWidget* window = Form1->widget())
        afterFirstPaint(*window, linkWindow);
    else
        linkWindow();
    Application->Run();
    return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int rizurPlayerMain(int argc, char** argv,
                                                                      const sigset_t* held) {
    // Before anything else: the end of the session may come at any moment of the start.
    SessionEndSignals::catchFromNow();
    SessionEndSignals::release(*held);
    const CommandLine line = parseCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::ShowHelp:
            std::fputs(usageText().c_str(), stdout);
            return 0;
        case CommandLine::Action::ShowVersion:
            std::printf("%s %s\n", kProgramName, RIZUR_VERSION);
            return 0;
        case CommandLine::Action::UsageError:
            std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgramName, line.error.c_str(),
                         kProgramName);
            return kUsageError;
        case CommandLine::Action::Run:
            break;
    }
    return runPlayer(argc, argv, line);
}
