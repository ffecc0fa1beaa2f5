#pragma once
// Paints the 32 x 32 transport buttons: a round metal bezel around a dark face that carries the
// glowing symbol, with transparent corners.

#include <QImage>

class QPainter;

class ButtonArt {
public:
    enum class Symbol { Play, Pause, Stop, Previous, Next };

    // ARGB image, 32 x 32, anti-aliased; transparent outside the bezel.
    static QImage paint(Symbol symbol);
    // The same drawing on any paint device, in a 32 x 32 square of its units: a picture of any
    // size, or a scalable one.
    static void draw(QPainter& p, Symbol symbol);
};
