// What the window paints into an area: every pixel of the area, and the same pixels as the
// button-face colour with every visible control painted over it in stored order, whichever
// part of the window the area covers (a label under the picture, the face strip beneath it).
#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

#include "platform/ui/controls/TGraphicControl.h"
#include "platform/ui/controls/TLabel.h"
#include "tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// The window as a face fill with all its graphic controls over it, each clipped to itself.
QImage referencePaint(TForm& form) {
    QImage image(form.widget()->size(), QImage::Format_RGB32);
    image.fill(colorToQColor(clBtnFace));
    QPainter painter(&image);
    for (TControl* control : form.Controls()) {
        auto* graphic = dynamic_cast<TGraphicControl*>(control);
        if (!graphic || !graphic->Visible()) continue;
        painter.save();
        painter.setClipRect(graphic->BoundsRect());
        painter.translate(graphic->BoundsRect().topLeft());
        graphic->Paint(painter);
        painter.restore();
    }
    return image;
}

// Only `area` repainted, over a colour the window never shows, so a pixel left out shows.
QImage paintArea(TForm& form, const QRect& area) {
    QImage image(form.widget()->size(), QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    form.widget()->render(&image, area.topLeft(), QRegion(area), QWidget::DrawWindowBackground);
    return image;
}

TEST(PaintPathTest, AnAreaIsPaintedWholeWithTheSamePixelsAsAFullFillUnderTheControls) {
    auto form = loadPlayerForm();
    showAndExpose(*form);
    auto* time = dynamic_cast<TLabel*>(form->FindComponent("Label11"));
    ASSERT_NE(time, nullptr);
    time->SetCaption("12:34");
    const QImage reference = referencePaint(*form);
    const QRect areas[] = {time->BoundsRect(), QRect(0, 258, 391, 9), QRect(300, 0, 91, 267),
                           QRect(0, 0, 391, 267)};
    for (const QRect& area : areas) {
        const QImage painted = paintArea(*form, area);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ASSERT_EQ(painted.pixel(x, y), reference.pixel(x, y))
                    << "area " << area.x() << "," << area.y() << " " << area.width() << "x"
                    << area.height() << " at " << x << "," << y;
    }
}

}  // namespace
