#include "platform/desktop/MediaRequests.h"

namespace desktop {

void runMediaRequest(MediaRequest request, PlayState state, PlayerControls& controls) {
    const bool playing = state == PlayState::Playing;
    const bool paused = state == PlayState::Paused;
    switch (request) {
        case MediaRequest::Play:
            if (!playing) controls.play();
            break;
        case MediaRequest::Pause:
            if (playing) controls.pauseOrResume();
            break;
        // A paused disc goes on through PAWS, as the window resumes it; a stopped one starts
        // with PLAY.
        case MediaRequest::PlayPause:
            if (playing || paused)
                controls.pauseOrResume();
            else
                controls.play();
            break;
        case MediaRequest::Stop:
            controls.stop();
            break;
        case MediaRequest::Next:
            controls.next();
            break;
        case MediaRequest::Previous:
            controls.previous();
            break;
    }
}

}  // namespace desktop
