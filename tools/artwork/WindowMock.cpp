/*
 * Rebuilds the window from the files on disk rather than from the painted images, so the encoding
 * is judged too. Background, icons, texts and push buttons are laid down in that order, in client
 * pixels.
 */
#include "tools/artwork/WindowMock.h"

#include <QFont>
#include <QPainter>

namespace {

// The position is the top left corner of the text's box, not its baseline.
struct Text {
    int x, y;
    const char* caption;
    int pixelHeight;
    QColor colour;
};

const Text kTexts[] = {
    {8, 248, "DOD Entertainment (Rove)", 13, Qt::red},
    {24, 216, "PLAY", 11, Qt::green},
    {80, 216, "PAWS", 11, Qt::yellow},
    {136, 216, "STOP", 11, Qt::red},
    {200, 216, "PREV", 11, Qt::blue},
    {264, 216, "NEXT", 11, Qt::cyan},
    {8, 8, "Rizur Player (CD)", 27, Qt::white},
    {8, 72, "Track Number:", 16, Qt::green},
    {8, 104, "Track Time:", 16, Qt::green},
    {128, 72, "--", 16, Qt::red},
    {104, 104, "--:--", 16, Qt::red},
};

void drawButton(QPainter& p, QRect r, const QString& caption, bool bold) {
    p.setPen(QColor(100, 100, 100));
    p.setBrush(QColor(225, 225, 225));
    // An outline drawn with a 1 pixel pen extends one pixel past the rectangle's width and height,
    // hence the adjustment.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(bold ? Qt::red : Qt::black);
    p.drawText(r, Qt::AlignCenter, caption);
}

}  // namespace

QImage WindowMock::compose(const QString& resources) {
    const QImage background(resources + "/background.bmp");
    if (background.isNull()) return {};
    QImage window(391, 267, QImage::Format_RGB32);
    window.fill(QColor(240, 240, 240));  // the button-face colour below the picture
    QPainter p(&window);
    p.save();
    // The clip ends at row 264, so the last two rows of the window keep the fill colour. Restoring
    // the painter afterwards lifts the clip for the rest.
    p.setClipRect(QRect(-8, 0, 449, 265));
    p.drawImage(-8, 0, background);
    p.restore();
    const char* icons[] = {"play", "pause", "stop", "prev", "next"};
    // Same order as the icon names, and the same x values as the captions in kTexts.
    const int lefts[] = {24, 80, 136, 200, 264};
    for (int i = 0; i < 5; ++i) {
        const QImage icon(resources + "/" + icons[i] + ".ico");
        if (icon.isNull()) return {};
        p.drawImage(lefts[i], 184, icon);
    }
    for (const Text& t : kTexts) {
        QFont font("DejaVu Sans");
        font.setPixelSize(t.pixelHeight);
        font.setBold(true);
        p.setFont(font);
        p.setPen(t.colour);
        p.drawText(QRect(t.x, t.y, 400, 40), Qt::AlignLeft | Qt::AlignTop, t.caption);
    }
    drawButton(p, QRect(192, 248, 97, 17), "DOD Entertainment", false);
    drawButton(p, QRect(336, 8, 49, 17), "Quit", true);
    return window;
}
