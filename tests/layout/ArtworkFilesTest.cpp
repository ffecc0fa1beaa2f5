// The committed artwork: exact sizes and header fields of the file formats, five different
// buttons, the application icon identical to the stop button, and a background dark enough
// under each label for its text colour to stand out.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/ui/layout/LayoutParser.h"
#include "tests/layout/PictureFiles.h"

namespace {

using namespace picture_files;

TEST(ArtworkFiles, BackgroundHeaders) {
    const QByteArray bmp = read("background.bmp");
    ASSERT_EQ(bmp.size(), 357558);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(le32(bmp, 2), 357558u);   // file size
    EXPECT_EQ(le32(bmp, 10), 54u);      // pixel data offset
    EXPECT_EQ(le32(bmp, 14), 40u);      // information header size
    EXPECT_EQ(le32(bmp, 18), 448u);     // width
    EXPECT_EQ(le32(bmp, 22), 266u);     // height, positive: bottom-up
    EXPECT_EQ(le16(bmp, 26), 1u);       // planes
    EXPECT_EQ(le16(bmp, 28), 24u);      // bits per pixel
    EXPECT_EQ(le32(bmp, 30), 0u);       // no compression
    EXPECT_EQ(le32(bmp, 34), 357504u);  // bytes of pixels
    EXPECT_EQ(le32(bmp, 46), 0u);       // no colour table
}

TEST(ArtworkFiles, IconHeaders) {
    for (const char* name : kIcons) {
        SCOPED_TRACE(name);
        const QByteArray ico = read(name);
        ASSERT_EQ(ico.size(), 2238);
        EXPECT_EQ(le16(ico, 0), 0u);  // reserved
        EXPECT_EQ(le16(ico, 2), 1u);  // icon, not cursor
        EXPECT_EQ(le16(ico, 4), 1u);  // one image
        EXPECT_EQ(uchar(ico[6]), 32);
        EXPECT_EQ(uchar(ico[7]), 32);
        EXPECT_EQ(uchar(ico[8]), 0);      // 0 stands for 256 colours
        EXPECT_EQ(le16(ico, 10), 1u);     // planes
        EXPECT_EQ(le16(ico, 12), 8u);     // bits per pixel
        EXPECT_EQ(le32(ico, 14), 2216u);  // bytes of image
        EXPECT_EQ(le32(ico, 18), 22u);    // where the image starts
        EXPECT_EQ(le32(ico, kIconInfo), 40u);
        EXPECT_EQ(le32(ico, kIconInfo + 4), 32u);
        EXPECT_EQ(le32(ico, kIconInfo + 8), 64u);  // colour bitmap and mask together
        EXPECT_EQ(le16(ico, kIconInfo + 12), 1u);
        EXPECT_EQ(le16(ico, kIconInfo + 14), 8u);
        EXPECT_EQ(le32(ico, kIconInfo + 16), 0u);
        const QByteArray mask = ico.mid(kIconMask, 128);
        EXPECT_NE(mask, QByteArray(128, '\0')) << "no transparent pixel";
        EXPECT_NE(mask, QByteArray(128, '\xff')) << "no visible pixel";
        EXPECT_EQ(uchar(mask[0]) & 0x80, 0x80) << "corner not transparent";
    }
}

TEST(ArtworkFiles, FiveDifferentButtonsAndTheStopIconAsApplicationIcon) {
    std::set<QByteArray> distinct;
    for (const char* name : {"play.ico", "pause.ico", "stop.ico", "prev.ico", "next.ico"}) {
        distinct.insert(read(name));
    }
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_EQ(read("mainicon.ico"), read("stop.ico"));
}

double luminance(QRgb c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::int64_t integer(const layout::Object& o, const char* name) {
    for (const auto& p : o.properties) {
        if (p.name == name) return std::get<std::int64_t>(p.value);
    }
    return 0;
}

// Under every label's stored rectangle, even the brightest background pixel leaves its text
// readable. Pure blue is dark itself, so it can only reach a lower ratio against black.
TEST(ArtworkFiles, LabelsStandOutFromTheBackground) {
    std::ifstream in(RIZUR_SOURCE_DIR "/player/TForm1.layout");
    std::stringstream text;
    text << in.rdbuf();
    const auto result = layout::parse(text.str());
    ASSERT_TRUE(result.root);
    const QImage background(QStringLiteral(RIZUR_SOURCE_DIR "/resources/background.bmp"));
    ASSERT_FALSE(background.isNull());
    const std::map<std::string, QRgb> colours = {
        {"clRed", qRgb(255, 0, 0)},      {"clLime", qRgb(0, 255, 0)},
        {"clYellow", qRgb(255, 255, 0)}, {"clBlue", qRgb(0, 0, 255)},
        {"clAqua", qRgb(0, 255, 255)},   {"clWhite", qRgb(255, 255, 255)}};
    int labels = 0;
    for (const auto& label : result.root->children) {
        if (label.className != "TLabel") continue;
        ++labels;
        std::string colour;
        for (const auto& p : label.properties) {
            if (p.name == "Font.Color") colour = std::get<layout::Identifier>(p.value).name;
        }
        const QRgb ink = colours.at(colour);
        const double wanted = colour == "clBlue" ? 2.0 : 4.5;
        const int left = int(integer(label, "Left")), top = int(integer(label, "Top"));
        for (int y = top; y < top + integer(label, "Height"); ++y) {
            for (int x = left; x < left + integer(label, "Width"); ++x) {
                const QRgb under = background.pixel(x + 8, y);  // the picture starts 8 left
                ASSERT_GE(contrast(ink, under), wanted) << label.name << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(labels, 11);
}

}  // namespace
