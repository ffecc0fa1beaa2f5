#pragma once
// What a media control asks of the player, the desktop's media panel or a media key, and what
// each request does for each state of the disc: so the panel and the keys always agree.

#include "platform/desktop/NowPlaying.h"
#include "platform/desktop/PlayerControls.h"

namespace desktop {

enum class MediaRequest { Play, Pause, PlayPause, Stop, Next, Previous };

// Runs the window's control that `request` stands for while the disc is in `state`, or none.
void runMediaRequest(MediaRequest request, PlayState state, PlayerControls& controls);

}  // namespace desktop
