#pragma once
// The captions of the position display.

#include <cstdint>
#include <string>

// "%.2d": at least two digits, zero-filled, never cut (7 → "07", 123 → "123").
std::string twoDigits(unsigned value);

// The track label's text for a track number; track 0 (no disc, no device, a rejected query)
// shows "--", since no disc has a track 0.
std::string trackCaption(std::uint8_t track);

// The time label's text, "%.2d:%.2d"; "--:--" when the track is 0.
std::string timeCaption(std::uint8_t track, std::uint8_t minutes, std::uint8_t seconds);
