#pragma once
// The product's names, each spelled here once: what the desktop, the sound server, the media
// panel and the disc cache know the player by. Change them here.

// The application's title: the caption of its message boxes and its identity on the media panel.
inline constexpr char kProductTitle[] = "Duvor Dored Rizur Player (CD)";
// The executable's name, which is also its desktop entry's and its cache folder's.
inline constexpr char kProgramName[] = "rizur-player";
// The name the sound server shows beside the player's stream.
inline constexpr char kDisplayName[] = "Rizur Player";
// The player's name on the session bus, by which the desktop's media panel finds it.
inline constexpr char kBusName[] = "org.mpris.MediaPlayer2.rizur_player";
