#pragma once
// Colours and places that the background and the buttons must agree on. Coordinates are client
// pixels of the player window; the background picture starts 8 columns left of the client area.

#include <QColor>
#include <QRectF>

namespace theme {

inline constexpr int kPictureOffsetX = 8;  // picture column shown at client x = 0

// The shelf that carries the five buttons and their captions.
inline const QRectF kShelf{12.5, 178.5, 302, 56};
inline const QColor kShelfTop{34, 38, 58};
inline const QColor kShelfBottom{14, 15, 24};
// The colour around the icons' row, over which their soft edges are blended.
inline const QColor kIconMatte{30, 33, 51};

// The disc that decorates the right half, clear of the texts on the left.
inline const QPointF kDiscCentre{302, 100};
inline constexpr double kDiscRadius = 74;

// Accent colours of the five buttons, close to their caption colours.
inline const QColor kPlay{70, 255, 110};
inline const QColor kPause{255, 224, 60};
inline const QColor kStop{255, 72, 60};
inline const QColor kPrev{90, 150, 255};
inline const QColor kNext{50, 232, 255};

}  // namespace theme
