#pragma once
// The application object: title, building of forms from their stored layouts, the message
// loop, the handler failure report and clean-up. One per process, reachable as Application.

#include <QApplication>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/base/TComponent.h"
#include "platform/ui/form/TForm.h"
#include "platform/ui/process/FontConfigWarmUp.h"
#include "platform/ui/process/SessionEndSignals.h"
#include "platform/ui/process/ToolkitEnvironment.h"

class TApplication : public TComponent {
public:
    // `argv[0]` names the program; the rest of the command line is the caller's alone.
    TApplication(int argc, char** argv);
    ~TApplication() override;

    // Shown as the caption of the handler failure report.
    std::string Title;

    void Initialize() {}

    // Allocates a form of class T, stores it in `reference`, builds it from T's stored layout
    // and shows it. The first form created becomes the main form, whose closing ends Run().
    // On failure `reference` is reset, the half-built form destroyed, and the exception passed on.
    template <class T>
    void CreateForm(T*& reference);

    // Runs after a form's layout has been read and before its loaded hooks.
    std::function<void(TForm&)> OnFormRead;

    // Runs the message loop until the main form has closed.
    void Run();
    void Terminate();
    // The end of the session (SIGTERM and its kin): any message box on show is dismissed as
    // its OK button would, then the application terminates. So the start-up failure box ends
    // the start with its failure, and a handler failure box the message loop.
    void endSession();

    // The handler failure report for an exception that left an event handler.
    void HandleException(std::exception_ptr error);

    TForm* MainForm() const { return mainForm_; }

private:
    void buildForm(TForm& form, const char* layoutFile, const char* pictureFolder);
    void adoptForm(TForm* form);
    // Gives every window from now on the program's icon; once.
    void setWindowIcon();
    static ToolkitEnvironment settingsForTheToolkit();

    // The toolkit's settings in the environment, until it has read them. Set first, before the
    // font reader's thread starts, so that no other thread reads the environment while it grows.
    ToolkitEnvironment toolkitSettings_ = settingsForTheToolkit();
    FontConfigWarmUp fontConfig_;  // started next, so it overlaps the toolkit's start
    // The toolkit's own command line: the program's name alone (see the constructor). It must
    // outlive the toolkit, which keeps pointers to it.
    int qtArgc_ = 1;
    char* qtArgv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> qt_;
    // The end of the session (SIGTERM and its kin), heard from the first event loop on.
    std::unique_ptr<SessionEndSignals> sessionEnd_;
    TForm* mainForm_ = nullptr;
    bool iconSet_ = false;
};

extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& reference) {
    auto form = std::make_unique<T>(this);
    reference = form.get();
    try {
        buildForm(*form, T::kLayoutFile, T::kPictureFolder);
    } catch (...) {
        reference = nullptr;
        setWindowIcon();  // the failure box shows it
        throw;
    }
    adoptForm(insertComponent(std::move(form)));
}
