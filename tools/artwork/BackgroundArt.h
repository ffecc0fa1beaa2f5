#pragma once
// Paints the 448 x 266 window background: a deep blue-violet night with a stylised disc on the
// right, a dark read-out panel behind the track texts, a shelf for the buttons and a footer for
// the credit line, finished with a faint grain so that the gradients do not band.

#include <QImage>

class BackgroundArt {
public:
    static constexpr int kWidth = 448;
    static constexpr int kHeight = 266;

    static QImage paint();
};
