/*
 * Turns track and time numbers into display text; track 0 gives dashes whatever the minutes and
 * seconds hold.
 */
#include "player/PositionText.h"

#include <cstdio>

std::string twoDigits(unsigned value) {
    // Ten digits, the most a 32-bit value needs, fit with the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%.2u", value);
    return text;
}

std::string trackCaption(std::uint8_t track) {
    return track == 0 ? "--" : twoDigits(track);
}

std::string timeCaption(std::uint8_t track, std::uint8_t minutes, std::uint8_t seconds) {
    return track == 0 ? "--:--" : twoDigits(minutes) + ":" + twoDigits(seconds);
}
