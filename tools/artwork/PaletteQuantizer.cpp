/*
 * Reduces a list of pixels to a few representative colours and finds the closest of them for a
 * given colour. Boxes of pixels are split one at a time, and duplicates are kept, so frequent
 * colours weigh more in both the cuts and the means. The result can be shorter than the limit.
 */
#include "tools/artwork/PaletteQuantizer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

int channel(QRgb colour, int which) {
    switch (which) {
        case 0:
            return qRed(colour);
        case 1:
            return qGreen(colour);
        default:
            return qBlue(colour);
    }
}

// The channel (0 red, 1 green, 2 blue) with the largest spread in `box`, and that spread.
std::pair<int, int> widestChannel(const QVector<QRgb>& box) {
    // The box must not be empty, because the extremes are dereferenced. On equal spreads the
    // earlier channel wins.
    int best = 0;
    int bestRange = -1;
    for (int c = 0; c < 3; ++c) {
        const auto [lo, hi] = std::minmax_element(
            box.begin(), box.end(), [c](QRgb a, QRgb b) { return channel(a, c) < channel(b, c); });
        const int range = channel(*hi, c) - channel(*lo, c);
        if (range > bestRange) {
            bestRange = range;
            best = c;
        }
    }
    return {best, bestRange};
}

QRgb mean(const QVector<QRgb>& box) {
    std::array<long, 3> sum{};
    for (QRgb p : box) {
        for (int c = 0; c < 3; ++c) sum[c] += channel(p, c);
    }
    const long n = static_cast<long>(box.size());
    // Adding n / 2 rounds to nearest: 10 and 11 give (21 + 1) / 2 = 11. An empty box would divide
    // by zero.
    return qRgb(static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n),
                static_cast<int>((sum[2] + n / 2) / n));
}

}  // namespace

QVector<QRgb> PaletteQuantizer::build(const QVector<QRgb>& pixels, int maxColours) {
    QVector<QVector<QRgb>> boxes;
    if (!pixels.isEmpty()) boxes.append(pixels);
    while (boxes.size() < maxColours) {
        // Split the box whose colours differ most; stop when every box is a single colour.
        int pick = -1;
        // Starting at 0 passes over boxes of a single colour, which could not be split into two
        // different halves.
        int pickRange = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            const int range = widestChannel(boxes[i]).second;
            if (range > pickRange) {
                pickRange = range;
                pick = i;
            }
        }
        if (pick < 0) break;
        QVector<QRgb>& box = boxes[pick];
        const int c = widestChannel(box).first;
        std::sort(box.begin(), box.end(),
                  [c](QRgb a, QRgb b) { return channel(a, c) < channel(b, c); });
        // Cut at the median, but never between two equal values, so that both halves differ.
        qsizetype cut = box.size() / 2;
        while (cut > 0 && channel(box[cut - 1], c) == channel(box[cut], c)) --cut;
        // All values up to the median were equal, so the cut moves up instead. With 1, 1, 1, 5 it
        // falls from 2 to 0, then rises to 3. The spread above zero guarantees a stop.
        if (cut == 0) {
            const int low = channel(box.front(), c);
            while (channel(box[cut], c) == low) ++cut;
        }
        QVector<QRgb> upper(box.begin() + cut, box.end());
        box.resize(cut);
        // Appending may move the boxes in memory, so `box` must not be used after this.
        boxes.append(upper);
    }
    QVector<QRgb> palette;
    for (const auto& box : boxes) palette.append(mean(box));
    return palette;
}

int PaletteQuantizer::nearest(const QVector<QRgb>& palette, QRgb colour) {
    int best = 0;
    // The largest possible distance, 3 * 255 * 255 = 195075, fits easily in an int. Ties keep the
    // lowest index, and an empty palette yields 0.
    int bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const int dr = qRed(palette[i]) - qRed(colour);
        const int dg = qGreen(palette[i]) - qGreen(colour);
        const int db = qBlue(palette[i]) - qBlue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}
