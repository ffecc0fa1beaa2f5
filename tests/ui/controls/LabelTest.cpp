// Labels: they measure their text once loading ends and on every later change of text or
// font, grow and shrink to the right, and repaint only when something changed.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPaintEvent>
#include <QTest>

#include "platform/ui/controls/TLabel.h"
#include "tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// Counts the paint events that reach a widget and collects the areas they repaint.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = loadPlayerForm();
        label10 = dynamic_cast<TLabel*>(form->FindComponent("Label10"));
        showAndExpose(*form);
    }

    QImage shot() { return form->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    int width(const char* text) const { return textWidth(label10->Font(), text); }

    std::unique_ptr<RecordingPlayerForm> form;
    TLabel* label10 = nullptr;
};

TEST_F(LabelTest, NewCaptionResizesToTheRightAndRepaints) {
    label10->SetCaption("07");
    EXPECT_EQ(label10->BoundsRect().topLeft(), QPoint(128, 72));
    EXPECT_EQ(label10->Width(), width("07"));
    label10->SetCaption("123");
    EXPECT_EQ(label10->Left(), 128);
    EXPECT_EQ(label10->Width(), width("123"));
}

TEST_F(LabelTest, SameCaptionRepaintsNothing) {
    label10->SetCaption("07");
    QCoreApplication::processEvents();
    PaintCounter paints(form->widget());
    const int requests = form->invalidateCount();
    label10->SetCaption("07");
    QCoreApplication::processEvents();
    EXPECT_EQ(form->invalidateCount(), requests);
    EXPECT_EQ(paints.count, 0);
    label10->SetCaption("08");
    QCoreApplication::processEvents();
    EXPECT_GT(form->invalidateCount(), requests);
    EXPECT_GT(paints.count, 0);
}

// Where the old text stood and the new does not, the background shows again: the area given
// up is repainted, and what is painted there is the background.
TEST_F(LabelTest, OldTextLeavesNoTrace) {
    const QImage before = shot();
    label10->SetCaption("88888888");
    const QRect wide = label10->BoundsRect();
    QCoreApplication::processEvents();
    ASSERT_NE(shot().copy(wide), before.copy(wide)) << "the long text is drawn";
    PaintCounter paints(form->widget());
    label10->SetCaption("--");
    QCoreApplication::processEvents();
    EXPECT_TRUE((QRegion(wide) - paints.painted).isEmpty());
    const QImage after = shot();
    const QRect narrow = label10->BoundsRect();
    ASSERT_LT(narrow.right(), wide.right());
    const QImage picture = backgroundPicture();
    for (int y = wide.top(); y <= wide.bottom(); ++y)
        for (int x = narrow.right() + 1; x <= wide.right(); ++x)
            ASSERT_EQ(after.pixel(x, y), picture.pixel(x + 8, y)) << x << "," << y;
    EXPECT_EQ(after.copy(narrow), before.copy(narrow));
}

TEST_F(LabelTest, FontChangeRemeasures) {
    const int height = label10->Height();
    label10->Font().SetHeight(-27);
    EXPECT_GT(label10->Height(), height);
    EXPECT_EQ(label10->Height(), QFontMetrics(label10->Font().toQFont()).height());
}

// While the layout is read the stored size stands; the label measures itself when loaded.
TEST(LabelLoadingTest, MeasuresOnlyWhenLoadingEnds) {
    RecordingForm form;
    auto* label = form.insertComponent(std::make_unique<TLabel>(&form));
    label->BeginLoading();
    form.InsertControl(label);
    label->SetBounds(10, 20, 5, 5);
    label->SetCaption("Track Time:");
    label->Font().SetHeight(-16);
    EXPECT_EQ(label->BoundsRect(), QRect(10, 20, 5, 5));
    label->Loaded();
    const QFontMetrics metrics(label->Font().toQFont());
    const int width = textWidth(label->Font(), "Track Time:");
    EXPECT_EQ(label->BoundsRect(), QRect(10, 20, width, metrics.height()));
    label->SetAutoSize(false);
    label->SetCaption("x");
    EXPECT_EQ(label->Width(), width);
}

TEST(LabelLoadingTest, AmpersandUnderlinesTheNextCharacterAndIsNotDrawn) {
    RecordingForm form;
    auto* label = form.insertComponent(std::make_unique<TLabel>(&form));
    form.InsertControl(label);
    label->SetCaption("&Play");
    const int withAccel = label->Width();
    label->SetShowAccelChar(false);
    EXPECT_GT(label->Width(), withAccel);
    EXPECT_EQ(withAccel, textWidth(label->Font(), "Play"));
}

}  // namespace

// The font keeps the toolkit's font it made; every change of value must make it anew.
TEST(FontTest, TheToolkitFontFollowsEveryChange) {
    TFont font;
    font.SetName("DejaVu Sans");
    EXPECT_EQ(font.toQFont().pixelSize(), 11);
    font.SetHeight(-16);
    EXPECT_EQ(font.toQFont().pixelSize(), 16);
    font.SetStyle(static_cast<TFontStyles>(TFontStyle::fsBold));
    EXPECT_TRUE(font.toQFont().bold());
    font.SetName("DejaVu Serif");
    EXPECT_EQ(font.toQFont().family(), "DejaVu Serif");
    TFont other;
    other = font;
    EXPECT_EQ(other.toQFont(), font.toQFont());
    other.SetStyle(static_cast<TFontStyles>(TFontStyle::fsItalic));
    EXPECT_FALSE(other.toQFont().bold());
    EXPECT_TRUE(other.toQFont().italic());
    EXPECT_TRUE(font.toQFont().bold()) << "a copy's change leaves the original alone";
}
