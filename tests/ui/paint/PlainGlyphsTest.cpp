// Captions of digits and marks, laid out glyph by glyph from looked-up advances, must measure
// and draw exactly as the toolkit's text layout does, in every font the player's labels use.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <set>

#include "platform/ui/controls/TLabel.h"
#include "platform/ui/paint/PlainGlyphs.h"
#include "tests/ui/UiTestSupport.h"

using namespace uitest;

namespace {

constexpr int kLabelFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextShowMnemonic;

QImage blank(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

std::vector<QString> captions() {
    std::vector<QString> texts = {"--", "--:--", "0", "7", "99:59", "1.5", "3/4", "-1"};
    for (int minutes = 0; minutes < 80; minutes += 7)
        for (int seconds = 0; seconds < 60; ++seconds)
            texts.push_back(QString::asprintf("%02d:%02d", minutes, seconds));
    return texts;
}

// Every font of the player's labels, as designed and as the window scales them on screens of
// 120 and 144 dots per inch, plus a plain and an italic one.
std::vector<QFont> fonts() {
    auto form = loadPlayerForm();
    std::set<QString> seen;
    std::vector<QFont> result;
    for (TControl* control : form->Controls()) {
        auto* label = dynamic_cast<TLabel*>(control);
        if (label == nullptr) continue;
        for (const int dotsPerInch : {96, 120, 144}) {
            TFont scaled(label->Font());
            scaled.SetHeight(static_cast<int>(std::lround(scaled.Height() * dotsPerInch / 96.0)));
            const QFont font = scaled.toQFont();
            if (seen.insert(font.key()).second) result.push_back(font);
        }
    }
    QFont plain("DejaVu Sans");
    plain.setPixelSize(11);
    result.push_back(plain);
    plain.setItalic(true);
    result.push_back(plain);
    return result;
}

// A glyph whose ink reaches past its advance (a slanted face's digits, "/") is the layout's.
TEST(PlainGlyphsTest, CaptionsMeasureAndDrawAsTheTextLayoutDoes) {
    int covered = 0;
    for (const QFont& font : fonts()) {
        const PlainGlyphs& glyphs = PlainGlyphs::forFont(font);
        const QFontMetrics metrics(font);
        for (const QString& text : captions()) {
            if (!glyphs.covers(text)) continue;
            ++covered;
            const int width = metrics.size(kLabelFlags, text).width();
            ASSERT_EQ(glyphs.width(text), width)
                << font.key().toStdString() << " " << text.toStdString();
            const QSize size(width + 4, metrics.height());
            QImage laidOut = blank(size);
            QImage byGlyph = blank(size);
            {
                QPainter painter(&laidOut);
                painter.setFont(font);
                painter.setPen(Qt::green);
                painter.drawText(QRect(QPoint(0, 0), size), kLabelFlags, text);
            }
            {
                QPainter painter(&byGlyph);
                painter.setPen(Qt::green);
                painter.drawGlyphRun(QPointF(0, 0), glyphs.run(text));
            }
            ASSERT_EQ(byGlyph, laidOut) << font.key().toStdString() << " " << text.toStdString();
        }
    }
    EXPECT_GT(covered, 1000);
}

// The labels that change while playing, the track number and the time, draw by glyph.
TEST(PlainGlyphsTest, ThePlayersChangingCaptionsAreCovered) {
    auto form = loadPlayerForm();
    for (const char* name : {"Label10", "Label11"}) {
        auto* label = dynamic_cast<TLabel*>(form->FindComponent(name));
        ASSERT_NE(label, nullptr);
        const PlainGlyphs& glyphs = PlainGlyphs::forFont(label->Font().toQFont());
        for (const QString text : {"--", "--:--", "07", "12:34", "59:59"})
            EXPECT_TRUE(glyphs.covers(text)) << name << " " << text.toStdString();
    }
}

// Anything else goes to the text layout: letters, spaces, mnemonic marks, lined fonts.
TEST(PlainGlyphsTest, OtherTextsAndLinedFontsAreLeftToTheLayout) {
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    const PlainGlyphs& glyphs = PlainGlyphs::forFont(font);
    for (const QString text : {"", "Track", "12 34", "&1", "1\t2", "12:34 ", "\u0661"})
        EXPECT_FALSE(glyphs.covers(text)) << text.toStdString();
    font.setUnderline(true);
    EXPECT_FALSE(PlainGlyphs::forFont(font).covers(QString("12:34")));
    font.setUnderline(false);
    font.setStrikeOut(true);
    EXPECT_FALSE(PlainGlyphs::forFont(font).covers(QString("12:34")));
}

}  // namespace
