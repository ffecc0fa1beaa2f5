#pragma once
// The keyboard's media keys, pressed while the player window has the focus, do what the
// desktop's media panel does for them: Pause, Play/Pause, Stop, Next and Previous run the
// window's handlers through the panel's own rules (desktop/MediaRequests.h), with the disc's
// state asked of the device. The Play key runs the panel's PlayPause, as desktops map it
// (keyboards with one play key send it): it plays, or pauses while the disc plays. A desktop that
// takes the keys for itself hands them to the panel instead; a plain window manager or a remote
// session leaves them to the window. No other key, and no media key with a modifier, does anything
// new.

class TForm1;

void answerMediaKeys(TForm1& form);
