#pragma once
// Paints the 32 x 32 transport buttons: a round metal bezel around a dark face that carries the
// glowing symbol, with transparent corners.

#include <QImage>

class ButtonArt {
public:
    enum class Symbol { Play, Pause, Stop, Previous, Next };

    // ARGB image, 32 x 32, anti-aliased; transparent outside the bezel.
    static QImage paint(Symbol symbol);
};
