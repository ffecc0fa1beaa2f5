#include "platform/ui/application/TApplication.h"

#include <QIcon>
#include <QWidget>
#include <cstring>

#include "platform/ui/base/HandlerDispatch.h"
#include "platform/ui/builder/FormLoader.h"
#include "platform/ui/failure/FailureReports.h"
#include "platform/ui/failure/MessageBoxes.h"
#include "platform/ui/process/SessionEndSignals.h"
#include "platform/ui/process/ToolkitScaling.h"
#include "platform/ui/process/ToolkitSharedMemory.h"
#include "platform/ui/process/ToolkitStartGuard.h"
#include "player/ProductNames.h"

TApplication* Application = nullptr;

namespace {
// The name the toolkit is given when the program was started without one, as the toolkit
// takes it: writable.
char nameless[sizeof kProgramName] = {};
}  // namespace

// The toolkit would take options of its own from the command line: another display, a style,
// even a platform plugin that listens on a network port. The player reads no option, so the
// toolkit sees only the program's name and the user's arguments stay the program's.
TApplication::TApplication(int argc, char** argv)
    : qtArgv_{argc > 0 && argv[0] != nullptr ? argv[0] : std::strcpy(nameless, kProgramName),
              nullptr} {
    {
        const ToolkitStartGuard guard(kProgramName);
        qt_ = std::make_unique<QApplication>(qtArgc_, qtArgv_);
    }
    // Read by now; from here on every program the player starts gets the user's environment.
    // Putting back only removes entries or replaces values in place and never moves the list,
    // so the font reader's thread, if still running, reads nothing freed.
    toolkitSettings_.restore();
    sessionEnd_ = std::make_unique<SessionEndSignals>([this] { endSession(); });
    Application = this;
    // The desktop finds the task-list name and icon through the desktop entry of this name.
    QApplication::setApplicationName(kProgramName);
    QGuiApplication::setDesktopFileName(kProgramName);
    // The main form's close listener ends the loop; a closing message box must not.
    QApplication::setQuitOnLastWindowClosed(false);
    setHandlerFailureReporter([this](std::exception_ptr error) { HandleException(error); });
}

TApplication::~TApplication() {
    setHandlerFailureReporter({});
    // Forms and their components go before the toolkit they are drawn with.
    releaseComponentsWhere([](const TComponent&) { return true; });
    mainForm_ = nullptr;
    Application = nullptr;
}

ToolkitEnvironment TApplication::settingsForTheToolkit() {
    ToolkitEnvironment settings;
    keepToolkitFromScaling(settings);
    keepToolkitOffSharedMemory(settings);
    return settings;
}

void TApplication::buildForm(TForm& form, const char* layoutFile, const char* pictureFolder) {
    fontConfig_.wait();
    loadForm(form, QString::fromUtf8(layoutFile), QString::fromUtf8(pictureFolder),
             [this](TForm& built) {
                 if (OnFormRead) OnFormRead(built);
             });
}

// The icon is read when the first window is about to show rather than with the toolkit: by
// then the icon reader, which the window's own pictures load on their thread, is in memory.
void TApplication::setWindowIcon() {
    if (iconSet_) return;
    iconSet_ = true;
    const QIcon icon(":/resources/mainicon.ico");
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

void TApplication::adoptForm(TForm* form) {
    setWindowIcon();
    if (mainForm_ == nullptr) {
        mainForm_ = form;
        form->setCloseListener([this] { Terminate(); });
    }
    // The stored Visible was only noted while the layout was read; it takes effect now.
    if (form->Visible()) form->Show();
}

void TApplication::Run() {
    if (mainForm_ == nullptr || !mainForm_->Showing()) return;
    QApplication::exec();
}

void TApplication::Terminate() {
    QApplication::quit();
}

void TApplication::endSession() {
    dismissErrorBoxes();
    Terminate();
}

void TApplication::HandleException(std::exception_ptr error) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    showErrorBox({MessageBoxKind::HandlerFailure, Title,
                  formatHandlerFailure(describeException(error).message)});
}
