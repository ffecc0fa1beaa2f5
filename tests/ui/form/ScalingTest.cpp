// Scaling to the screen's text size: edges and client size by m / 13, own fonts through
// points, the window font and pictures unchanged.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/controls/TButton.h"
#include "platform/ui/controls/TImage.h"
#include "platform/ui/controls/TLabel.h"
#include "platform/ui/form/FormScaler.h"
#include "platform/ui/paint/FaceSubstitutes.h"
#include "tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

template <class T>
T* find(TForm& form, const char* name) {
    return dynamic_cast<T*>(form.FindComponent(name));
}

TEST(ScalingTest, TextHeightSixteenScalesEdgesClientAndOwnFonts) {
    const auto form = loadPlayerForm([](const QFont&) { return 16; });
    EXPECT_EQ(form->widget()->size(), QSize(481, 329));
    EXPECT_EQ(find<TButton>(*form, "Button2")->BoundsRect(), QRect(414, 10, 60, 21));
    EXPECT_EQ(find<TButton>(*form, "Button2")->widget()->geometry(), QRect(414, 10, 60, 21));
    // Edges, not sizes, are scaled: -8 + 449 = 441 -> 542.77 -> 543; -8 -> -9.85 -> -10.
    EXPECT_EQ(find<TImage>(*form, "Image1")->BoundsRect(), QRect(-10, 0, 553, 326));
    // 8 pt -> 9.85 -> 10 pt -> -13 px; 12 pt -> 14.77 -> 15 pt -> -20 px.
    EXPECT_EQ(find<TButton>(*form, "Button2")->Font().Height(), -13);
    EXPECT_EQ(find<TLabel>(*form, "Label8")->Font().Height(), -20);
    EXPECT_EQ(find<TLabel>(*form, "Label7")->Font().Height(), -33);
    // Button1 keeps the window font; pictures keep their pixel size.
    EXPECT_EQ(find<TButton>(*form, "Button1")->Font().Height(), -11);
    EXPECT_EQ(find<TImage>(*form, "Image2")->Picture().Width(), 32);
    EXPECT_EQ(form->Left(), 378);
    EXPECT_EQ(form->Top(), 202);
}

TEST(ScalingTest, DesignTextHeightScalesNothing) {
    const auto form = loadPlayerForm([](const QFont&) { return 13; });
    EXPECT_EQ(form->widget()->size(), QSize(391, 267));
    EXPECT_EQ(find<TButton>(*form, "Button2")->BoundsRect(), QRect(336, 8, 49, 17));
    EXPECT_EQ(find<TLabel>(*form, "Label8")->Font().Height(), -16);
}

// The fonts installed here measure "0" in the window font at 13 pixels, as at design time.
TEST(ScalingTest, InstalledWindowFontNeedsNoScaling) {
    const auto form = loadPlayerForm();
    EXPECT_EQ(form->widget()->size(), QSize(391, 267));
}

// The window font converted to 120, 144 and 192 dpi (-14, -17, -22 px): the measured height
// keeps pace with the font, so a doubled font doubles the window (26, not the 25 that the
// separately rounded ascent and descent add up to) and texts keep their room.
TEST(ScalingTest, InstalledWindowFontHeightFollowsItsPixelSize) {
    installFaceSubstitutes();
    const std::vector<std::pair<int, int>> pixelSizeToHeight{
        {11, 13}, {14, 16}, {17, 20}, {22, 26}};
    for (const auto& [pixelSize, height] : pixelSizeToHeight) {
        QFont font("MS Sans Serif");
        font.setPixelSize(pixelSize);
        EXPECT_EQ(FormScaler::textHeight(font), height) << pixelSize << " px";
    }
}

TEST(ScalingTest, RoundingIsToNearestWithHalvesAwayFromZero) {
    struct Case {
        int value, numerator, denominator, expected;
    };
    for (const Case& c : std::vector<Case>{{336, 16, 13, 414},
                                           {-8, 16, 13, -10},
                                           {-11, 120, 96, -14},
                                           {1, 1, 2, 1},
                                           {-1, 1, 2, -1},
                                           {391, 13, 13, 391}}) {
        EXPECT_EQ(FormScaler::mulDivRound(c.value, c.numerator, c.denominator), c.expected)
            << c.value << "*" << c.numerator << "/" << c.denominator;
    }
}

}  // namespace
