#pragma once
// Picks a small colour table for a small picture by median cut: the set of colours is split
// again and again at the median of its widest channel, and each part is represented by its mean.

#include <QRgb>
#include <QVector>

class PaletteQuantizer {
public:
    // At most `maxColours` colours that represent `pixels` (opaque RGB, alpha ignored).
    static QVector<QRgb> build(const QVector<QRgb>& pixels, int maxColours);

    // The index of the colour in `palette` nearest to `colour` (squared RGB distance).
    static int nearest(const QVector<QRgb>& palette, QRgb colour);
};
