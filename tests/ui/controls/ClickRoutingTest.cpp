// Which handler a click on the player window runs: the topmost picture or label control
// whose whole rectangle holds the point, press and release both inside it.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include "platform/ui/controls/TImage.h"
#include "platform/ui/controls/TLabel.h"
#include "tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

class ClickRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = loadPlayerForm();
        showAndExpose(*form);
    }
    std::unique_ptr<RecordingPlayerForm> form;
};

struct ClickCase {
    const char* what;
    QPoint point;
    std::vector<std::string> expected;
};

// A point of play.ico's mask that is transparent, in client coordinates.
QPoint transparentPixelOfPlayIcon() {
    const QImage icon = iconPicture("play.ico");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(icon.pixel(x, y)) == 0) return QPoint(24 + x, 184 + y);
    return QPoint(-1, -1);
}

TEST_F(ClickRoutingTest, ClickRunsTheTopmostControlsHandler) {
    const std::vector<ClickCase> cases{
        {"icon's transparent pixel", transparentPixelOfPlayIcon(), {"Image2Click"}},
        {"icon control's last column", {56, 190}, {"Image2Click"}},
        {"caption over its icon's margin", {26, 217}, {"Label2Click"}},
        {"caption over the STOP icon's last row", {140, 216}, {"Label4Click"}},
        {"NEXT picture", {270, 190}, {"Image6Click"}},
        {"NEXT caption", {270, 220}, {"Label6Click"}},
        {"track-time display", {106, 110}, {"Label11Click"}},
        {"background", {200, 150}, {}},
        {"title", {20, 15}, {}},
        {"credit line", {20, 255}, {}},
        {"heading", {20, 80}, {}},
        {"track-number display", {130, 80}, {}},
        {"window colour below the background", {100, 266}, {}},
    };
    for (const ClickCase& c : cases) {
        form->calls.clear();
        QTest::mouseClick(form->widget(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(form->calls, c.expected) << c.what;
    }
}

TEST_F(ClickRoutingTest, ReleaseOutsideThePressedControlRunsNothing) {
    QTest::mousePress(form->widget(), Qt::LeftButton, {}, QPoint(90, 190));
    QTest::mouseRelease(form->widget(), Qt::LeftButton, {}, QPoint(150, 190));
    EXPECT_TRUE(form->calls.empty());
    // Pressed on the background, released on a picture: the picture did not get the press.
    QTest::mousePress(form->widget(), Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseRelease(form->widget(), Qt::LeftButton, {}, QPoint(90, 190));
    EXPECT_TRUE(form->calls.empty());
}

TEST_F(ClickRoutingTest, SecondaryButtonRunsNothing) {
    QTest::mouseClick(form->widget(), Qt::RightButton, {}, QPoint(90, 190));
    EXPECT_TRUE(form->calls.empty());
}

// Through the window, as the system delivers it: press, release, double click, release.
TEST_F(ClickRoutingTest, DoubleClickRunsTheCommandOnce) {
    QWindow* window = form->widget()->windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(140, 190));
    EXPECT_EQ(form->calls, std::vector<std::string>{"Image4Click"});
    form->calls.clear();
    QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(206, 220));
    EXPECT_EQ(form->calls, std::vector<std::string>{"Label5Click"});
}

TEST_F(ClickRoutingTest, HiddenOrDisabledControlsLetClicksThrough) {
    dynamic_cast<TLabel*>(form->FindComponent("Label2"))->SetVisible(false);
    QTest::mouseClick(form->widget(), Qt::LeftButton, {}, QPoint(26, 217));
    dynamic_cast<TImage*>(form->FindComponent("Image2"))->SetEnabled(false);
    QTest::mouseClick(form->widget(), Qt::LeftButton, {}, QPoint(26, 217));
    EXPECT_EQ(form->calls, (std::vector<std::string>{"Image2Click"}));
}

}  // namespace
