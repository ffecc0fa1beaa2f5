/*
 * Builds the background as a stack of layers on one QPainter, then alters the finished pixels
 * directly. The painter is shifted once, so the helpers work in client coordinates, where the
 * picture spans x from -8 to 440. Many layers are translucent and lie over earlier ones, so the
 * order of calls decides the result. Pen and brush stay set between helpers, which is why a helper
 * sets its own before it draws outlines. The grain comes last, when painting has ended.
 */
#include "tools/artwork/BackgroundArt.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "tools/artwork/ArtworkTheme.h"

namespace {

using theme::kDiscCentre;
using theme::kDiscRadius;

// Also fixes where the grooves begin, 4 pixels further out.
constexpr double kHubRadius = 24;
constexpr double kHoleRadius = 7.5;

void paintBase(QPainter& p) {
    QLinearGradient sky(0, 0, 0, BackgroundArt::kHeight);
    sky.setColorAt(0, QColor(20, 22, 48));
    sky.setColorAt(0.55, QColor(10, 11, 28));
    sky.setColorAt(1, QColor(4, 4, 10));
    // The rectangle starts at -8 to undo the painter's shift and reach picture column 0. This
    // opaque fill gives each pixel its first value, because a new QImage holds undefined data.
    p.fillRect(QRectF(-theme::kPictureOffsetX, 0, BackgroundArt::kWidth, BackgroundArt::kHeight),
               sky);
    // A violet light behind the disc, and a faint cold one in the upper left corner.
    QRadialGradient violet(kDiscCentre, 200);
    violet.setColorAt(0, QColor(96, 48, 170, 150));
    violet.setColorAt(0.45, QColor(60, 30, 120, 60));
    violet.setColorAt(1, QColor(40, 20, 80, 0));
    // The numbers repeat the picture's offset and size, so they must change together with
    // kPictureOffsetX, kWidth and kHeight. Past its radius the gradient keeps its last, fully
    // transparent stop, so no edge shows.
    p.fillRect(QRectF(-8, 0, 448, 266), violet);
    QRadialGradient teal(QPointF(-10, -20), 190);
    teal.setColorAt(0, QColor(30, 90, 120, 70));
    teal.setColorAt(1, QColor(30, 90, 120, 0));
    p.fillRect(QRectF(-8, 0, 448, 266), teal);
}

// The silver, the rainbow and the glint all fill this same path, which keeps their edges and the
// hole aligned.
QPainterPath discRing() {
    QPainterPath ring;
    ring.addEllipse(kDiscCentre, kDiscRadius, kDiscRadius);
    ring.addEllipse(kDiscCentre, kHoleRadius, kHoleRadius);
    return ring;  // odd-even fill leaves the hole empty
}

void paintDiscShadow(QPainter& p) {
    // Inside 0.85 of the radius the first stop is simply extended, so the shadow is even up to
    // about 71 of its 84 pixels and fades over the rest. It also shows through the disc's hole.
    QRadialGradient shadow(kDiscCentre + QPointF(5, 8), kDiscRadius + 10);
    shadow.setColorAt(0.85, QColor(0, 0, 0, 120));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(kDiscCentre + QPointF(5, 8), kDiscRadius + 10, kDiscRadius + 10);
}

// The recorded surface: dim silver, with rainbow light spread around it by the grooves.
void paintDiscSurface(QPainter& p) {
    QRadialGradient silver(kDiscCentre, kDiscRadius);
    silver.setColorAt(0, QColor(104, 108, 132));
    silver.setColorAt(1, QColor(54, 56, 76));
    p.fillPath(discRing(), silver);
    QConicalGradient rainbow(kDiscCentre, 30);
    const QColor hues[] = {{255, 80, 120}, {255, 200, 80}, {80, 255, 160},
                           {60, 170, 255}, {170, 90, 255}, {255, 80, 120}};
    // The five hues run round the disc twice, with stops at 0 to 0.4 and again at 0.5 to 0.9.
    // Alpha switches between 70 and 40 to make the bands uneven.
    for (int turn = 0; turn < 2; ++turn) {
        for (int i = 0; i < 5; ++i) {
            QColor c = hues[i];
            c.setAlpha(i % 2 ? 40 : 70);
            rainbow.setColorAt(turn * 0.5 + i * 0.1, c);
        }
    }
    // Repeats the stop at 0 exactly, colour and alpha, so that no seam appears where the sweep
    // closes.
    rainbow.setColorAt(1, QColor(255, 80, 120, 70));
    p.fillPath(discRing(), rainbow);
}

void paintGrooves(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    // Radii go from 28 to 70.5. The whole part of the radius picks the shade: 28 and 30.5 give
    // black, 33 and 35.5 give white, so dark and light rings come in pairs.
    for (double r = kHubRadius + 4; r < kDiscRadius - 2; r += 2.5) {
        const int shade = static_cast<int>(r) % 2 ? 255 : 0;
        p.setPen(QPen(QColor(shade, shade, shade, 14), 1));
        p.drawEllipse(kDiscCentre, r, r);
    }
    // Two bright wedges where the light catches the surface.
    QConicalGradient glint(kDiscCentre, 0);
    // Positions are fractions of a full turn: 0.12 is about 43 degrees and 0.62 lies exactly
    // opposite. Each wedge fades to nothing 0.06 of a turn, about 22 degrees, to either side.
    for (double at : {0.12, 0.62}) {
        glint.setColorAt(at - 0.06, QColor(255, 255, 255, 0));
        glint.setColorAt(at, QColor(255, 255, 255, 90));
        glint.setColorAt(at + 0.06, QColor(255, 255, 255, 0));
    }
    p.fillPath(discRing(), glint);
}

void paintHub(QPainter& p) {
    QPainterPath hub;
    hub.addEllipse(kDiscCentre, kHubRadius, kHubRadius);
    hub.addEllipse(kDiscCentre, kHoleRadius, kHoleRadius);
    // The fill is translucent, so the grooves' inner neighbourhood still shimmers through, and the
    // odd-even rule keeps the hole open here too.
    p.fillPath(hub, QColor(14, 14, 30, 190));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 205, 230, 110), 1.2));
    p.drawEllipse(kDiscCentre, kHubRadius, kHubRadius);
    p.setPen(QPen(QColor(200, 205, 230, 60), 1));
    p.drawEllipse(kDiscCentre, 15, 15);
    p.setPen(QPen(QColor(0, 0, 0, 180), 1.5));
    p.drawEllipse(kDiscCentre, kHoleRadius, kHoleRadius);
    p.setPen(QPen(QColor(220, 225, 245, 150), 1.3));
    // The rim is drawn slightly inside the radius, so that its 1.3 pixel stroke ends at about the
    // edge of the disc.
    p.drawEllipse(kDiscCentre, kDiscRadius - 0.6, kDiscRadius - 0.6);
}

void paintDisc(QPainter& p) {
    paintDiscShadow(p);
    paintDiscSurface(p);
    paintGrooves(p);
    paintHub(p);
}

// A thin light rule under the title that fades out to the right.
void paintTitleRule(QPainter& p) {
    QLinearGradient rule(8, 0, 236, 0);
    rule.setColorAt(0, QColor(60, 210, 255, 220));
    rule.setColorAt(0.6, QColor(170, 90, 255, 140));
    rule.setColorAt(1, QColor(170, 90, 255, 0));
    p.fillRect(QRectF(8, 50, 228, 1), rule);
    // Setting a stop at a position already used replaces it; the transparent stop at 1 stays. The
    // wider, fainter band has the same middle as the rule, y = 50.5, and so forms a glow around
    // it.
    rule.setColorAt(0, QColor(60, 210, 255, 50));
    rule.setColorAt(0.6, QColor(170, 90, 255, 30));
    p.fillRect(QRectF(8, 48, 228, 5), rule);
}

// A dark inset behind the track headings and their values, like a display window.
void paintReadout(QPainter& p) {
    // Half-pixel coordinates centre the 1 pixel pen on whole pixels, which keeps the straight
    // edges sharp under anti-aliasing.
    const QRectF panel(2.5, 64.5, 196, 66);
    p.setPen(QPen(QColor(70, 90, 140, 120), 1));
    p.setBrush(QColor(2, 3, 8, 215));
    p.drawRoundedRect(panel, 6, 6);
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.drawLine(QPointF(8, 65.5), QPointF(193, 65.5));
}

void paintShelf(QPainter& p) {
    const QRectF shelf = theme::kShelf;
    QLinearGradient face(0, shelf.top(), 0, shelf.bottom());
    face.setColorAt(0, theme::kShelfTop);
    face.setColorAt(1, theme::kShelfBottom);
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.setBrush(face);
    p.drawRoundedRect(shelf, 7, 7);
    p.setPen(QPen(QColor(150, 165, 220, 90), 1));
    p.drawLine(QPointF(shelf.left() + 6, shelf.top() + 1),
               QPointF(shelf.right() - 6, shelf.top() + 1));
    // The captions sit in a darker groove, where even the blue one stands out.
    p.setPen(QPen(QColor(60, 70, 100, 90), 1));
    p.setBrush(QColor(3, 3, 7));
    // The vertical place is absolute while the sides follow the shelf, so moving kShelf up or down
    // needs a new value here.
    p.drawRoundedRect(QRectF(shelf.left() + 5, 214.5, shelf.width() - 10, 17), 4, 4);
}

void paintFooter(QPainter& p) {
    QLinearGradient band(0, 240, 0, 266);
    band.setColorAt(0, QColor(0, 0, 0, 150));
    band.setColorAt(1, QColor(0, 0, 0, 230));
    p.fillRect(QRectF(-8, 241, 448, 25), band);
    // The gradient ends at 0 and 400, short of the rectangle's ends. Both outer stops are
    // transparent, so the line fades before it reaches either side.
    QLinearGradient rule(0, 0, 400, 0);
    rule.setColorAt(0, QColor(255, 60, 60, 0));
    rule.setColorAt(0.3, QColor(255, 70, 90, 110));
    rule.setColorAt(0.7, QColor(160, 80, 255, 110));
    rule.setColorAt(1, QColor(160, 80, 255, 0));
    p.fillRect(QRectF(-8, 241, 448, 1), rule);
}

// Deterministic grain of a few levels, so gradients do not band in 8-bit channels.
void addGrain(QImage& image) {
    // The xorshift steps below need a non-zero seed, since zero would reproduce itself forever. A
    // fixed seed gives the same picture on each run.
    quint32 state = 0x2545F491u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Gives -2 to 2. The same step goes to all three channels, so the grain changes
            // brightness rather than hue; the clamp turns 1 - 2 into 0 instead of letting it wrap.
            const int d = static_cast<int>(state % 5) - 2;
            auto add = [d](int v) { return std::clamp(v + d, 0, 255); };
            line[x] = qRgb(add(qRed(line[x])), add(qGreen(line[x])), add(qBlue(line[x])));
        }
    }
}

}  // namespace

QImage BackgroundArt::paint() {
    // addGrain reads the scan lines as QRgb, so the format must keep 32 bits per pixel.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(theme::kPictureOffsetX, 0);  // draw in client coordinates
    paintBase(p);
    paintDisc(p);
    paintTitleRule(p);
    paintReadout(p);
    paintShelf(p);
    paintFooter(p);
    p.end();
    addGrain(image);
    return image;
}
