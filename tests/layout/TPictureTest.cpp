// Picture blocks: the real resources survive a round trip pixel for pixel, icons keep their
// masks as alpha, and damaged data of every kind is refused with the right message.

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "platform/ui/base/Exceptions.h"
#include "platform/ui/picture/TPicture.h"
#include "tests/layout/PictureFiles.h"
#include "tests/support/TableRows.h"

namespace {

using namespace picture_files;

// The message of the EInvalidGraphic that loading `block` raises, or "" if it loads.
std::string loadError(const QByteArray& block) {
    // A fresh picture for each call keeps one damaged block from affecting the next. An exception
    // of another type isn't caught here and fails the test that called.
    TPicture picture;
    try {
        picture.LoadFromBlock(block);
    } catch (const EInvalidGraphic& e) {
        return e.Message();
    }
    // An empty result means the block loaded, so a row that expects a refusal must name a message
    // that isn't empty.
    return "";
}

TEST(TPicture, BitmapRoundTripMatchesFileBytes) {
    const QByteArray bmp = read("background.bmp");
    TPicture picture;
    EXPECT_TRUE(picture.IsEmpty());
    // makeBlock wraps the file's bytes and LoadFromBlock decodes them, after which the pixels are
    // compared with the raw file, not with a second decoding.
    picture.LoadFromBlock(TPicture::makeBlock("TBitmap", bmp));
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_FALSE(picture.IsIcon());
    EXPECT_EQ(picture.Width(), 448);
    EXPECT_EQ(picture.Height(), 266);
    EXPECT_EQ(picture.Image().format(), QImage::Format_RGB32);
    // Rows are stored bottom-up, three bytes per pixel in blue, green, red order.
    for (int y = 0; y < 266; y += 5) {
        // The steps of 5 and 7 sample 54 rows and 64 columns, including the top and bottom rows,
        // instead of testing all 119168 pixels.
        for (int x = 0; x < 448; x += 7) {
            // Pixels start at byte 54, and a row takes 448 * 3 = 1344 bytes, a multiple of 4, so
            // it has no padding. The top row, y = 0, is the last one stored and starts at 54 + 265
            // * 1344 = 356214.
            const int at = 54 + (265 - y) * 1344 + x * 3;
            const QRgb expected = qRgb(uchar(bmp[at + 2]), uchar(bmp[at + 1]), uchar(bmp[at]));
            ASSERT_EQ(picture.Image().pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST(TPicture, BlockLayoutOfBothKinds) {
    const QByteArray data("BMxyz", 5);
    // A bitmap block is a length byte, the kind, a four-byte little-endian count and the data: 1 +
    // 7 + 4 + 5 = 17 bytes. An icon block has no count, hence 1 + 5 + 5 = 11. The explicit lengths
    // keep the zero bytes of the count in the expected value.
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
                // The palette indices and the mask are both stored bottom-up, so the same flipped
                // row serves for both.
                const int row = 31 - y;
                // A mask row is 4 bytes, one bit per pixel, with the leftmost pixel in the highest
                // bit. For x = 10 that is byte 1 of the row and bit 0x80 >> 2 = 0x20.
                const bool masked = uchar(ico[kIconMask + row * 4 + x / 8]) & (0x80 >> (x % 8));
                // The index is read as unsigned, since an entry above 127 would otherwise give a
                // negative offset. Each palette entry takes 4 bytes: blue, green, red and one that
                // isn't used here.
                const int entry = kIconPalette + 4 * uchar(ico[kIconIndices + row * 32 + x]);
                const QRgb colour =
                    qRgb(uchar(ico[entry + 2]), uchar(ico[entry + 1]), uchar(ico[entry]));
                const QRgb actual = picture.Image().pixel(x, y);
                if (masked) {
                    ++transparent;
                    // Only the alpha matters under the mask; the colour of a transparent pixel is
                    // left open.
                    ASSERT_EQ(qAlpha(actual), 0) << x << "," << y;
                } else {
                    // qRgb sets alpha to 255, so this comparison checks opacity along with the
                    // colour.
                    ASSERT_EQ(actual, colour) << x << "," << y;
                }
            }
        }
        // Without a masked pixel the loop would prove nothing about transparency. The corner and
        // the centre are then checked without the mask arithmetic above, so a mistake in it can't
        // hide a wrong result there.
        EXPECT_GT(transparent, 0);
        EXPECT_EQ(qAlpha(picture.Image().pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(picture.Image().pixel(16, 16)), 255);
    }
}

TEST(TPicture, FailedLoadKeepsThePreviousPicture) {
    TPicture picture;
    // The first picture is an icon and the failing one a bitmap, so a load that changed the kind
    // before it failed would show in IsIcon.
    picture.LoadFromBlock(TPicture::makeBlock("TIcon", read("play.ico")));
    const QImage before = picture.Image();
    EXPECT_THROW(picture.LoadFromBlock(TPicture::makeBlock("TBitmap", "BM")), EInvalidGraphic);
    EXPECT_TRUE(picture.IsIcon());
    EXPECT_EQ(picture.Image(), before);
}

struct DamageCase {
    const char* name;
    // A byte array, not a C string, because blocks contain zero bytes and are cut at exact
    // lengths.
    QByteArray block;
    const char* message;
};

// Wraps a file that is already damaged, so the block's own count agrees with the data and only the
// file can be at fault.
QByteArray bitmapBlock(QByteArray bmp) {
    return TPicture::makeBlock("TBitmap", bmp);
}
QByteArray iconBlock(QByteArray ico) {
    return TPicture::makeBlock("TIcon", ico);
}

// The array is taken by value, so the caller's copy stays intact and can serve for the next row.
// The position must lie inside the array.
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
    // The length byte and the seven letters of TBitmap come first, so the count is at 1 + 7 = 8,
    // and its four bytes put the file at 12. A BMP header field is then at file plus its offset in
    // the file, the width at 12 + 18 = 30.
    const int count = 8;  // offset of the byte count in a TBitmap block
    const int file = 12;  // offset of the BMP file
    // Rows that cut the file wrap it afterwards, so the count matches what is left; the two count
    // rows change it by one in either direction instead. Huge asks for 60000 * 3 * 60000 = 10.8
    // billion bytes at 24 bits per pixel, which doesn't fit in 32 bits.
    return {
        {"NotBm", bitmapBlock(withByte(bmp, 0, 'X')), "Bitmap image is not valid"},
        {"CountBeyondBlock", withLe32(good, count, bmp.size() + 1), "Bitmap image is not valid"},
        {"CountShortOfBlock", withLe32(good, count, bmp.size() - 1), "Bitmap image is not valid"},
        {"CountCutOff", QByteArray("\x07TBitmap\x05\0", 10), "Bitmap image is not valid"},
        {"PixelsCutOff", bitmapBlock(bmp.left(bmp.size() - 1)), "Bitmap image is not valid"},
        {"HeadersOnly", bitmapBlock(bmp.left(54)), "Bitmap image is not valid"},
        {"JustBm", bitmapBlock("BM"), "Bitmap image is not valid"},
        {"ZeroWidth", withLe32(good, file + 18, 0), "Bitmap image is not valid"},
        {"Huge", withLe32(withLe32(good, file + 18, 60000), file + 22, 60000),
         "Bitmap image is not valid"},
        {"OddBitCount", withByte(good, file + 28, 7), "Bitmap image is not valid"},
        {"UnknownCompression", withByte(good, file + 30, 9), "Bitmap image is not valid"},
        {"PixelOffsetPastEnd", withLe32(good, file + 10, 0x7fffffff), "Bitmap image is not valid"},
        {"IconAsBitmap", bitmapBlock(read("play.ico")), "Bitmap image is not valid"},
    };
}

std::vector<DamageCase> damagedIcons() {
    const QByteArray ico = read("play.ico");
    // An icon block carries no count, so the end of the block is the end of the file. The last 128
    // bytes are the mask, 32 rows of 4, and losing even one of them is an error. The offset
    // 0x7fffff00 plus the image's 2216 bytes goes past the signed 32-bit range, so the bounds
    // check must hold there too.
    return {
        {"Empty", iconBlock(""), "Icon image is not valid"},
        {"BitmapAsIcon", iconBlock(read("background.bmp")), "Icon image is not valid"},
        {"Cursor", iconBlock(withByte(ico, 2, 2)), "Icon image is not valid"},
        {"ReservedWord", iconBlock(withByte(ico, 0, 1)), "Icon image is not valid"},
        {"NoImages", iconBlock(withByte(ico, 4, 0)), "Icon image is not valid"},
        {"MaskCutOff", iconBlock(ico.left(ico.size() - 128)), "Icon image is not valid"},
        {"LastByteCutOff", iconBlock(ico.left(ico.size() - 1)), "Icon image is not valid"},
        {"DirectoryOnly", iconBlock(ico.left(22)), "Icon image is not valid"},
        {"ImageOffsetPastEnd", iconBlock(withLe32(ico, 18, 0x7fffff00)), "Icon image is not valid"},
    };
}

std::vector<DamageCase> damagedBlocks() {
    // KindCutOff announces seven letters and brings four. A kind is quoted in the message only if
    // it is printable, and a kind of length zero counts as unknown, not as an empty block.
    // KindCase carries a valid bitmap, so only the spelling of the kind can cause the refusal.
    return {
        {"EmptyBlock", QByteArray(), "Picture data is empty"},
        {"KindCutOff", QByteArray("\x07TBit", 5), "Picture data is truncated"},
        {"UnknownKind", TPicture::makeBlock("TJpeg", "x"), "Unknown picture format 'TJpeg'"},
        {"UnprintableKind", QByteArray("\x02\x01\x02", 3), "Unknown picture format"},
        {"EmptyKind", QByteArray("\x00", 1), "Unknown picture format"},
        {"KindCase", TPicture::makeBlock("tbitmap", read("background.bmp")),
         "Unknown picture format 'tbitmap'"},
    };
}

class DamagedPicture : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedPicture, IsRefusedWithMessage) {
    EXPECT_EQ(loadError(GetParam().block), GetParam().message);
}

// The three tables share one test body, so their prefixes must differ. The rows are built when the
// tests are registered, before any test body runs, so the resource files are read then.
INSTANTIATE_TEST_SUITE_P(Bitmaps, DamagedPicture, testing::ValuesIn(damagedBitmaps()), RowName{});
INSTANTIATE_TEST_SUITE_P(Icons, DamagedPicture, testing::ValuesIn(damagedIcons()), RowName{});
INSTANTIATE_TEST_SUITE_P(Blocks, DamagedPicture, testing::ValuesIn(damagedBlocks()), RowName{});

}  // namespace
