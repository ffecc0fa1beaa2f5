#pragma once
// What the desktop's media controls may ask of the player. The application binds each to the
// window's own handler, so a media key does exactly what the button does.

namespace desktop {

class PlayerControls {
public:
    virtual ~PlayerControls() = default;
    virtual void play() = 0;           // the PLAY button
    virtual void pauseOrResume() = 0;  // the PAWS button
    virtual void stop() = 0;           // the STOP button
    virtual void next() = 0;           // NEXT
    virtual void previous() = 0;       // PREV
    virtual void raise() = 0;          // bring the window forward
    virtual void quit() = 0;           // the Quit button
};

}  // namespace desktop
