#pragma once
// The window's own handlers, as the desktop's media controls and the media keys ask for them.
// Each request runs after the event that brought it (a bus call is answered first), through
// the same dispatch as a click, so a failing handler shows the same message box as the button.

#include "platform/desktop/PlayerControls.h"

class TForm1;

class WindowControls final : public desktop::PlayerControls {
public:
    explicit WindowControls(TForm1& form) : form_(form) {}

    void play() override;
    void pauseOrResume() override;
    void stop() override;
    void previous() override;
    void next() override;
    void quit() override;
    void raise() override;

private:
    TForm1& form_;
};
