/*
 * Draws a button as four layers around one centre: bezel, face, symbol and gloss, each partly
 * covering the one before. The symbol chooses just the outline and the accent colour; the accent
 * tints the face and colours the symbol. The drawing itself goes to whatever painter the caller
 * supplies, and the image variant wraps it with a transparent 32 x 32 canvas.
 */
#include "tools/artwork/ButtonArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "tools/artwork/ArtworkTheme.h"

namespace {

constexpr QPointF kCentre{16, 16};

QPainterPath triangle(QPointF a, QPointF b, QPointF c) {
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

// The symbol's outline, in icon pixels, optically centred in the face.
QPainterPath symbolPath(ButtonArt::Symbol symbol) {
    QPainterPath path;
    switch (symbol) {
        case ButtonArt::Symbol::Play:
            // The corners average to x = 16.3, close to the centre, although the box from 12 to 25
            // has its middle at 18.5.
            return triangle({12, 8.5}, {12, 23.5}, {25, 16});
        case ButtonArt::Symbol::Pause:
            path.addRoundedRect(QRectF(10, 9, 4.6, 14), 1, 1);
            path.addRoundedRect(QRectF(17.4, 9, 4.6, 14), 1, 1);
            return path;
        case ButtonArt::Symbol::Stop:
            path.addRoundedRect(QRectF(9.8, 9.8, 12.4, 12.4), 1.5, 1.5);
            return path;
        case ButtonArt::Symbol::Previous:
            // Previous and Next mirror each other about x = 16: the bar's left edge at 7.6 matches
            // the other's right edge at 24.4. Change both together.
            path.addRect(QRectF(7.6, 10, 2.4, 12));
            path.addPath(triangle({16.4, 10}, {16.4, 22}, {10.3, 16}));
            path.addPath(triangle({23.6, 10}, {23.6, 22}, {17.5, 16}));
            return path;
        case ButtonArt::Symbol::Next:
            path.addPath(triangle({8.4, 10}, {8.4, 22}, {14.5, 16}));
            path.addPath(triangle({15.6, 10}, {15.6, 22}, {21.7, 16}));
            path.addRect(QRectF(22, 10, 2.4, 12));
            return path;
    }
    // Reached only with a value outside the enumeration; the empty path then draws nothing.
    return path;
}

QColor accentOf(ButtonArt::Symbol symbol) {
    switch (symbol) {
        case ButtonArt::Symbol::Play:
            return theme::kPlay;
        case ButtonArt::Symbol::Pause:
            return theme::kPause;
        case ButtonArt::Symbol::Stop:
            return theme::kStop;
        case ButtonArt::Symbol::Previous:
            return theme::kPrev;
        case ButtonArt::Symbol::Next:
            return theme::kNext;
    }
    return Qt::white;
}

void paintBezel(QPainter& p) {
    QLinearGradient metal(0, 0, 0, 32);
    metal.setColorAt(0, QColor(226, 230, 240));
    metal.setColorAt(0.5, QColor(120, 126, 144));
    metal.setColorAt(1, QColor(58, 60, 74));
    p.setPen(QPen(QColor(8, 8, 14), 1));
    p.setBrush(metal);
    // With half the pen's width the circle reaches 15.5 units, so it stays inside the 32 unit
    // square.
    p.drawEllipse(kCentre, 15, 15);
}

void paintFace(QPainter& p, QColor accent) {
    QRadialGradient face(QPointF(16, 13), 14);
    // A dark tint at 22 percent of the accent. The extra blue cannot overflow, as the largest
    // result is 0.26.
    face.setColorAt(0, QColor::fromRgbF(accent.redF() * 0.22, accent.greenF() * 0.22,
                                        accent.blueF() * 0.22 + 0.04));
    face.setColorAt(1, QColor(6, 6, 12));
    p.setPen(QPen(QColor(10, 10, 16), 1));
    p.setBrush(face);
    p.drawEllipse(kCentre, 13, 13);
}

void paintSymbol(QPainter& p, ButtonArt::Symbol symbol, QColor accent) {
    const QPainterPath path = symbolPath(symbol);
    QColor glow = accent;
    glow.setAlpha(70);
    // The stroke reaches 1.3 units to each side of the outline. The fill drawn afterwards covers
    // its inner half, leaving the outer half as the glow.
    p.setPen(QPen(glow, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QLinearGradient fill(0, 9, 0, 23);
    fill.setColorAt(0, accent.lighter(135));
    fill.setColorAt(1, accent);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

// A soft reflection on the upper half of the face, as on a domed glass cover.
void paintGloss(QPainter& p) {
    QLinearGradient gloss(0, 4, 0, 16);
    gloss.setColorAt(0, QColor(255, 255, 255, 80));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // The ellipse ends at y = 15.6, just before the gradient is fully transparent, so its lower
    // edge does not show.
    p.drawEllipse(QRectF(7, 4.6, 18, 11));
}

}  // namespace

void ButtonArt::draw(QPainter& p, Symbol symbol) {
    p.setRenderHint(QPainter::Antialiasing);
    paintBezel(p);
    paintFace(p, accentOf(symbol));
    paintSymbol(p, symbol, accentOf(symbol));
    paintGloss(p);
}

QImage ButtonArt::paint(Symbol symbol) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage is not cleared, and the corners are never painted, so they need this to be
    // transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    draw(p, symbol);
    p.end();
    // Painting uses premultiplied colours; callers get plain ones, so that soft edge pixels carry
    // their true colour beside their alpha.
    return image.convertToFormat(QImage::Format_ARGB32);
}
