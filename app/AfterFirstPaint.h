#pragma once
// Work that the window's first picture does not need (registering on the session bus) waits
// until that picture is on the screen, so the player shows up sooner.

#include <functional>

class QWidget;

// Runs `work` once on the GUI thread, just after `window` has painted for the first time, or
// after a second if no paint came by then (a window that starts hidden or minimised).
void afterFirstPaint(QWidget& window, std::function<void()> work);
