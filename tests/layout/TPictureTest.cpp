// Picture blocks: the real resources survive a round trip pixel for pixel, icons keep their
// masks as alpha, and damaged data of every kind is refused with the right message.

#include <gtest/gtest.h>

#include <QImage>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/base/Exceptions.h"
#include "platform/ui/picture/TPicture.h"
#include "tests/layout/PictureFiles.h"

namespace {

using namespace picture_files;

// The message of the EInvalidGraphic that loading `block` raises, or "" if it loads.
std::string loadError(const QByteArray& block) {
    TPicture picture;
    try {
        picture.LoadFromBlock(block);
    } catch (const EInvalidGraphic& e) {
        return e.Message();
    }
    return "";
}

TEST(TPicture, BitmapRoundTripMatchesFileBytes) {
    const QByteArray bmp = read("background.bmp");
    TPicture picture;
    EXPECT_TRUE(picture.IsEmpty());
    picture.LoadFromBlock(TPicture::makeBlock("TBitmap", bmp));
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_FALSE(picture.IsIcon());
    EXPECT_EQ(picture.Width(), 448);
    EXPECT_EQ(picture.Height(), 266);
    EXPECT_EQ(picture.Image().format(), QImage::Format_RGB32);
    // Rows are stored bottom-up, three bytes per pixel in blue, green, red order.
    for (int y = 0; y < 266; y += 5) {
        for (int x = 0; x < 448; x += 7) {
            const int at = 54 + (265 - y) * 1344 + x * 3;
            const QRgb expected = qRgb(uchar(bmp[at + 2]), uchar(bmp[at + 1]), uchar(bmp[at]));
            ASSERT_EQ(picture.Image().pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(TPicture, BlockLayoutOfBothKinds) {
    const QByteArray data("BMxyz", 5);
    EXPECT_EQ(TPicture::makeBlock("TBitmap", data), QByteArray("\x07TBitmap\x05\0\0\0BMxyz", 17));
    EXPECT_EQ(TPicture::makeBlock("TIcon", data), QByteArray("\x05TIconBMxyz", 11));
}

// Every pixel of every icon is its palette colour, opaque, or fully transparent where the
// mask bit is set: the decoder really applies the AND mask.
TEST(TPicture, IconPixelsFollowPaletteAndMask) {
    for (const char* name : kIcons) {
        SCOPED_TRACE(name);
        const QByteArray ico = read(name);
        TPicture picture;
        picture.LoadFromBlock(TPicture::makeBlock("TIcon", ico));
        ASSERT_TRUE(picture.IsIcon());
        ASSERT_EQ(picture.Image().size(), QSize(32, 32));
        ASSERT_EQ(picture.Image().format(), QImage::Format_ARGB32);
        int transparent = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int row = 31 - y;
                const bool masked = uchar(ico[kIconMask + row * 4 + x / 8]) & (0x80 >> (x % 8));
                const int entry = kIconPalette + 4 * uchar(ico[kIconIndices + row * 32 + x]);
                const QRgb colour =
                    qRgb(uchar(ico[entry + 2]), uchar(ico[entry + 1]), uchar(ico[entry]));
                const QRgb actual = picture.Image().pixel(x, y);
                if (masked) {
                    ++transparent;
                    ASSERT_EQ(qAlpha(actual), 0) << x << "," << y;
                } else {
                    ASSERT_EQ(actual, colour) << x << "," << y;
                }
            }
        }
        EXPECT_GT(transparent, 0);
        EXPECT_EQ(qAlpha(picture.Image().pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(picture.Image().pixel(16, 16)), 255);
    }
}

TEST(TPicture, FailedLoadKeepsThePreviousPicture) {
    TPicture picture;
    picture.LoadFromBlock(TPicture::makeBlock("TIcon", read("play.ico")));
    const QImage before = picture.Image();
    EXPECT_THROW(picture.LoadFromBlock(TPicture::makeBlock("TBitmap", "BM")), EInvalidGraphic);
    EXPECT_TRUE(picture.IsIcon());
    EXPECT_EQ(picture.Image(), before);
}

struct DamageCase {
    const char* what;
    QByteArray block;
    const char* message;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.what;
}

QByteArray bitmapBlock(QByteArray bmp) {
    return TPicture::makeBlock("TBitmap", bmp);
}
QByteArray iconBlock(QByteArray ico) {
    return TPicture::makeBlock("TIcon", ico);
}

QByteArray withByte(QByteArray d, int at, char value) {
    d[at] = value;
    return d;
}

QByteArray withLe32(QByteArray d, int at, std::uint32_t value) {
    putLe32(d, at, value);
    return d;
}

std::vector<DamageCase> damagedBitmaps() {
    const QByteArray bmp = read("background.bmp");
    const QByteArray good = bitmapBlock(bmp);
    const int count = 8;  // offset of the byte count in a TBitmap block
    const int file = 12;  // offset of the BMP file
    return {
        {"not BM", bitmapBlock(withByte(bmp, 0, 'X')), "Bitmap image is not valid"},
        {"count beyond block", withLe32(good, count, bmp.size() + 1), "Bitmap image is not valid"},
        {"count short of block", withLe32(good, count, bmp.size() - 1),
         "Bitmap image is not valid"},
        {"count cut off", QByteArray("\x07TBitmap\x05\0", 10), "Bitmap image is not valid"},
        {"pixels cut off", bitmapBlock(bmp.left(bmp.size() - 1)), "Bitmap image is not valid"},
        {"headers only", bitmapBlock(bmp.left(54)), "Bitmap image is not valid"},
        {"just BM", bitmapBlock("BM"), "Bitmap image is not valid"},
        {"zero width", withLe32(good, file + 18, 0), "Bitmap image is not valid"},
        {"huge", withLe32(withLe32(good, file + 18, 60000), file + 22, 60000),
         "Bitmap image is not valid"},
        {"odd bit count", withByte(good, file + 28, 7), "Bitmap image is not valid"},
        {"unknown compression", withByte(good, file + 30, 9), "Bitmap image is not valid"},
        {"pixel offset past end", withLe32(good, file + 10, 0x7fffffff),
         "Bitmap image is not valid"},
        {"icon as bitmap", bitmapBlock(read("play.ico")), "Bitmap image is not valid"},
    };
}

std::vector<DamageCase> damagedIcons() {
    const QByteArray ico = read("play.ico");
    return {
        {"empty", iconBlock(""), "Icon image is not valid"},
        {"bitmap as icon", iconBlock(read("background.bmp")), "Icon image is not valid"},
        {"cursor", iconBlock(withByte(ico, 2, 2)), "Icon image is not valid"},
        {"reserved word", iconBlock(withByte(ico, 0, 1)), "Icon image is not valid"},
        {"no images", iconBlock(withByte(ico, 4, 0)), "Icon image is not valid"},
        {"mask cut off", iconBlock(ico.left(ico.size() - 128)), "Icon image is not valid"},
        {"last byte cut off", iconBlock(ico.left(ico.size() - 1)), "Icon image is not valid"},
        {"directory only", iconBlock(ico.left(22)), "Icon image is not valid"},
        {"image offset past end", iconBlock(withLe32(ico, 18, 0x7fffff00)),
         "Icon image is not valid"},
    };
}

std::vector<DamageCase> damagedBlocks() {
    return {
        {"empty block", QByteArray(), "Picture data is empty"},
        {"kind cut off", QByteArray("\x07TBit", 5), "Picture data is truncated"},
        {"unknown kind", TPicture::makeBlock("TJpeg", "x"), "Unknown picture format 'TJpeg'"},
        {"unprintable kind", QByteArray("\x02\x01\x02", 3), "Unknown picture format"},
        {"empty kind", QByteArray("\x00", 1), "Unknown picture format"},
        {"kind case", TPicture::makeBlock("tbitmap", read("background.bmp")),
         "Unknown picture format 'tbitmap'"},
    };
}

class DamagedPicture : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPicture, IsRefusedWithMessage) {
    EXPECT_EQ(loadError(GetParam().block), GetParam().message) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, DamagedPicture, testing::ValuesIn(damagedBitmaps()));
INSTANTIATE_TEST_SUITE_P(Icons, DamagedPicture, testing::ValuesIn(damagedIcons()));
INSTANTIATE_TEST_SUITE_P(Blocks, DamagedPicture, testing::ValuesIn(damagedBlocks()));

}  // namespace
