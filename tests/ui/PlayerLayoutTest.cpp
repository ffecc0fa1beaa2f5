// The player's own layout: window properties, control placement and what the window shows.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "platform/ui/controls/TButton.h"
#include "platform/ui/controls/TImage.h"
#include "platform/ui/controls/TLabel.h"
#include "platform/ui/controls/TTimer.h"
#include "tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

class PlayerLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { form = loadPlayerForm(); }

    template <class T>
    T* component(const char* name) {
        return dynamic_cast<T*>(form->FindComponent(name));
    }

    std::unique_ptr<RecordingPlayerForm> form;
};

TEST_F(PlayerLayoutTest, WindowTakesItsStoredProperties) {
    QWidget* w = form->widget();
    EXPECT_EQ(w->windowTitle(), "Duvor Dored");
    EXPECT_EQ(w->size(), QSize(391, 267));
    // Fixed frame: the size cannot change.
    EXPECT_EQ(w->minimumSize(), QSize(391, 267));
    EXPECT_EQ(w->maximumSize(), QSize(391, 267));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form->Name, "Form1");
    EXPECT_FALSE(form->Showing()) << "Visible is only noted while loading";
    EXPECT_TRUE(form->Visible());
    showAndExpose(*form);
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(378, 202));
}

// The window binds a field for each component in stored order; loading checks each name and
// type, so equal lists mean that every field was filled.
TEST_F(PlayerLayoutTest, ComponentsAreCreatedInStoredOrderAtStoredPlaces) {
    std::vector<std::string> names;
    for (const auto& c : form->Components()) names.push_back(c->Name);
    EXPECT_EQ(names, form->bindings().fieldNames());
    EXPECT_EQ(component<TImage>("Image1")->BoundsRect(), QRect(-8, 0, 449, 265));
    EXPECT_EQ(component<TImage>("Image4")->BoundsRect(), QRect(136, 184, 33, 33));
    EXPECT_EQ(component<TButton>("Button2")->widget()->geometry(), QRect(336, 8, 49, 17));
    EXPECT_EQ(component<TLabel>("Label10")->BoundsRect().topLeft(), QPoint(128, 72));
    EXPECT_TRUE(component<TTimer>("Timer1")->Running());
}

// The two classes from outside the framework take their stored values too; the media player
// has opened its device, as AutoOpen asks.
TEST_F(PlayerLayoutTest, MediaPlayerAndWebLinkTakeTheirStoredProperties) {
    const TMediaPlayer& player = *form->MediaPlayer1;
    EXPECT_TRUE(player.AutoOpen);
    EXPECT_EQ(player.DeviceType, TMPDeviceTypes::dtCDAudio);
    EXPECT_TRUE(player.Shareable);
    EXPECT_FALSE(player.Visible);
    EXPECT_EQ(player.Width, 253);
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(form->GoToWeb1->Url, "https://www.example.org/");
    EXPECT_EQ(form->GoToWeb1->EMail, "webmaster@example.org");
}

// After loading every label has the size of its text in the face that is really installed.
TEST_F(PlayerLayoutTest, LabelsMeasureThemselvesWhenLoadingEnds) {
    for (const char* name : {"Label1", "Label2", "Label7", "Label8", "Label10", "Label11"}) {
        const TLabel* label = component<TLabel>(name);
        const QFontMetrics metrics(label->Font().toQFont());
        const QString text = QString::fromStdString(label->Caption());
        EXPECT_EQ(label->Width(), textWidth(label->Font(), text)) << name;
        EXPECT_EQ(label->Height(), metrics.height()) << name;
    }
    EXPECT_EQ(component<TLabel>("Label2")->Height(), 13);
}

TEST_F(PlayerLayoutTest, FontsFollowTheLayout) {
    const TButton* button1 = component<TButton>("Button1");
    const TButton* button2 = component<TButton>("Button2");
    EXPECT_TRUE(button1->ParentFont());
    EXPECT_EQ(button1->widget()->font().pixelSize(), 11);
    EXPECT_FALSE(button1->widget()->font().bold());
    EXPECT_TRUE(button2->widget()->font().bold());
    EXPECT_EQ(button2->widget()->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    const TLabel* title = component<TLabel>("Label7");
    EXPECT_EQ(title->Font().Name(), "Short Hand");
    EXPECT_EQ(title->Font().Charset(), ANSI_CHARSET);
    EXPECT_EQ(colorToQColor(title->Font().Color()), QColor(255, 255, 255));
}

// The style draws push button captions in the palette's button text colour.
TEST_F(PlayerLayoutTest, QuitCaptionIsDrawnRed) {
    showAndExpose(*form);
    const QImage shot = component<TButton>("Button2")->widget()->grab().toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (QColor(shot.pixel(x, y)) == QColor(255, 0, 0)) ++red;
    EXPECT_GT(red, 10);
}

// Client columns 0..390 show picture columns 8..398; row 265 of the picture is clipped away
// and client rows 265 and 266 show the window colour.
TEST_F(PlayerLayoutTest, BackgroundIsShownCentredAndClipped) {
    showAndExpose(*form);
    const QImage shot = form->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = backgroundPicture();
    ASSERT_EQ(shot.size(), QSize(391, 267));
    ASSERT_EQ(picture.size(), QSize(448, 266));
    const QColor face = form->widget()->palette().color(QPalette::Button);
    for (int x = 0; x < 391; ++x) {
        ASSERT_EQ(shot.pixel(x, 0), picture.pixel(x + 8, 0)) << "x " << x;
        ASSERT_EQ(shot.pixel(x, 150), picture.pixel(x + 8, 150)) << "x " << x;
        ASSERT_EQ(QColor(shot.pixel(x, 265)), face) << "x " << x;
        ASSERT_EQ(QColor(shot.pixel(x, 266)), face) << "x " << x;
    }
    for (int x = 300; x < 391; ++x) ASSERT_EQ(shot.pixel(x, 264), picture.pixel(x + 8, 264));
}

// Where the icon's mask is transparent the background shows; elsewhere the icon's colour.
TEST_F(PlayerLayoutTest, IconsAreDrawnThroughTheirMasks) {
    showAndExpose(*form);
    const QImage shot = form->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = backgroundPicture();
    const QImage icon = iconPicture("play.ico");
    ASSERT_EQ(icon.size(), QSize(32, 32));
    int transparent = 0;
    int opaque = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb seen = shot.pixel(24 + x, 184 + y);
            if (qAlpha(icon.pixel(x, y)) == 0) {
                ++transparent;
                ASSERT_EQ(seen, picture.pixel(24 + x + 8, 184 + y)) << x << "," << y;
            } else if (qAlpha(icon.pixel(x, y)) == 255) {
                ++opaque;
                ASSERT_EQ(seen, icon.pixel(x, y) | 0xFF000000u) << x << "," << y;
            }
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
    // The control's last column is not painted by the icon.
    for (int y = 184; y < 216; ++y) ASSERT_EQ(shot.pixel(56, y), picture.pixel(64, y));
}

}  // namespace
