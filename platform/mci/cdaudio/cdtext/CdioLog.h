#pragma once
// libcdio's log, silenced.

namespace cdaudio {

// Routes libcdio's log into nothing, once per process: its warnings would otherwise land on
// the player's stderr, and every problem that matters reaches the caller as an error code.
void quietCdioLog();

}  // namespace cdaudio
