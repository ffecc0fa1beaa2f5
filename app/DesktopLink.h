#pragma once
// Puts the player window on the desktop's media controls (when the session has a bus): each
// control runs the window's own handler for it.

#include <memory>

class TForm1;

namespace desktop {
class MprisService;
}

// Null when the session has no bus; the player then runs without.
std::unique_ptr<desktop::MprisService> linkToDesktop(TForm1& form, bool offline);
