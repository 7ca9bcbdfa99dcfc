// The picture of a picture watermark: colour-table sizes of every header
// kind (an 8-bit table whose count is left 0 included), loading, the size
// and fitted scale from the pixels per metre, and the density's lightening.
#include "uicomponent/watermark/WatermarkPicture.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "tests/support/DibWriter.h"
#include "tests/support/TestSupport.h"

namespace watermark_picture_test {

namespace {

// The tests share this one path, so each writes its own content here before it loads.
const char16_t kPicture[] = u"C:\\wmpictures\\picture.bmp";

// Overwrites four bytes in place, in the machine's byte order. The file must already hold at least
// at + 4 bytes, since nothing here grows it or checks the range.
void PutDword(std::vector<BYTE>& file, size_t at, DWORD value) { std::memcpy(&file[at], &value, 4); }

void Write(const std::vector<BYTE>& file) { kqtest::PutFile(kPicture, std::string(file.begin(), file.end())); }

TEST(WatermarkPictureTest, ColourCountsOfEveryHeaderKind) {
    // One header and the results expected for it. A 40-byte header has 4 bytes per table entry, so
    // 256 colours give 1024; a 12-byte core header has 3, so 256 give 768. The count 0x10005 must
    // come out as 5, its low 16 bits.
    struct Case {
        DWORD size;
        WORD bits;
        DWORD used;
        int count, tableBytes;
    } cases[] = {{40, 8, 0, 256, 1024}, {40, 1, 0, 2, 8},    {40, 4, 3, 3, 12},       {40, 24, 0, 0, 0},
                 {40, 8, 0x10005, 5, 20}, {12, 1, 0, 2, 6},  {12, 4, 0, 16, 48},      {12, 8, 0, 256, 768},
                 {12, 16, 0, 32768, 98304}, {12, 24, 0, 0, 0}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER h{};
        h.biSize = c.size;
        if (c.size == 12) {
            // The core header has 16-bit width and height, which puts its bit count at offset 10.
            // In the larger structure that is inside biHeight, so biBitCount cannot be used here.
            std::memcpy(reinterpret_cast<BYTE*>(&h) + 10, &c.bits, 2);  // the core header's bit count
        } else {
            h.biBitCount = c.bits;
            h.biClrUsed = c.used;
        }
        EXPECT_EQ(WatermarkPicture::dibColourCount(h), c.count) << c.size << " " << c.bits;
        EXPECT_EQ(WatermarkPicture::dibPaletteSize(h), c.tableBytes) << c.size << " " << c.bits;
    }
}

TEST(WatermarkPictureTest, AnEightBitPictureWithColoursUsedZeroLoadsAndIsLightened) {
    kqtest::DibShape shape;
    shape.width = 5;
    shape.height = 3;
    shape.bits = 8;
    // RGBQUAD stores blue first, so entry i has blue i and red 255 - i.
    for (int i = 0; i < 256; ++i) shape.table.push_back(RGBQUAD{static_cast<BYTE>(i), 0, static_cast<BYTE>(255 - i), 0});
    shape.pixels.assign(15, 7);
    std::vector<BYTE> file = kqtest::BmpFile(shape);
    // 14 bytes of file header, then biClrUsed at offset 32 of the info header.
    PutDword(file, 14 + 32, 0);  // colours used left 0: the table still has 256 entries
    Write(file);
    WatermarkPicture picture;
    ASSERT_TRUE(picture.loadPicture(CZString(kPicture)));
    ASSERT_NE(picture.header(), nullptr);
    EXPECT_EQ(picture.header()->biBitCount, 8);
    ASSERT_TRUE(picture.buildPalette(50, false, false, false));
    ASSERT_NE(picture.palette(), nullptr);
    PALETTEENTRY entry{};
    ASSERT_EQ(GetPaletteEntries(picture.palette(), 0, 1, &entry), 1u);
    // Entry 0 is pure red: grey (5 x 255) >> 4 = 79, halfway to white.
    EXPECT_EQ(entry.peRed, 79 + (255 - 79) / 2);
    EXPECT_EQ(entry.peRed, entry.peBlue);
    // With a colour table the lightening goes into the palette entries, so the pixels need no
    // second copy.
    EXPECT_FALSE(picture.hasLightenedCopy());
}

TEST(WatermarkPictureTest, SizeAndFittedScaleFollowThePixelsPerMetre) {
    kqtest::DibShape shape;
    shape.width = 30;
    shape.height = 15;
    shape.pixels.assign(30 * 15, 0xFF0000);
    std::vector<BYTE> file = kqtest::BmpFile(shape);
    // biXPelsPerMeter is at offset 24 of the info header and biYPelsPerMeter at 28.
    PutDword(file, 14 + 24, 100);  // 100 pixels per metre: 300 x 150 mm
    PutDword(file, 14 + 28, 100);
    Write(file);
    WatermarkPicture picture;
    ASSERT_TRUE(picture.loadPicture(CZString(kPicture)));
    int width = 0, length = 0;
    picture.sizeInTenthMm(width, length);
    EXPECT_EQ(width, 3000);
    EXPECT_EQ(length, 1500);
    // The width is the limit: 2100 / 3000 is 70 percent while 2970 / 1500 is 198. The expected
    // scale is a little below the smaller ratio.
    EXPECT_EQ(picture.computeFitScale(2100, 2970), 67);

    // No pixels per metre: counted as 10000, 1000 pixels make 10 cm.
    shape.width = 1000;
    shape.height = 2;
    shape.pixels.assign(2000, 0x00FF00);
    Write(kqtest::BmpFile(shape));
    // Loading again into the same object must replace the first picture's size.
    ASSERT_TRUE(picture.loadPicture(CZString(kPicture)));
    picture.sizeInTenthMm(width, length);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(length, 2);
}

TEST(WatermarkPictureTest, DensityLightensACopyUnlessFullColour) {
    kqtest::DibShape shape;
    shape.width = 2;
    shape.height = 2;
    shape.pixels = {0xFF0000, 0x000000, 0x0000FF, 0x808080};
    Write(kqtest::BmpFile(shape));
    WatermarkPicture picture;
    ASSERT_TRUE(picture.loadPicture(CZString(kPicture)));
    ASSERT_TRUE(picture.buildPalette(100, true, true, true));
    EXPECT_FALSE(picture.hasLightenedCopy());
    // Without a copy the rows are those of the loaded picture, directly behind the header because
    // there is no colour table.
    EXPECT_EQ(picture.drawingRows(), reinterpret_cast<const uint8_t*>(picture.header()) + sizeof(BITMAPINFOHEADER));

    ASSERT_TRUE(picture.buildPalette(0, true, true, true));
    ASSERT_TRUE(picture.hasLightenedCopy());
    const uint8_t* rows = picture.drawingRows();
    // Two pixels of three bytes; the padding that fills the row to eight bytes is not checked.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rows[i], 255) << i;  // density 0: white

    // The grey must come from the loaded pixels. Lightening the white copy of the previous step
    // again would leave 255 instead of 143.
    ASSERT_TRUE(picture.buildPalette(50, false, false, true));
    rows = picture.drawingRows();
    // The bottom row is stored first: blue (0, 0, 255) becomes grey (2 x 255) >> 4 = 31, halfway to white.
    EXPECT_EQ(rows[0], 31 + (255 - 31) / 2);
    EXPECT_EQ(rows[1], rows[0]);
    EXPECT_EQ(rows[2], rows[0]);

    // A failed load also drops the picture held before.
    EXPECT_FALSE(picture.loadPicture(CZString(u"C:\\wmpictures\\missing.bmp")));
    EXPECT_FALSE(picture.loaded());
    kqtest::PutFile(kPicture, "not a picture");
    EXPECT_FALSE(picture.loadPicture(CZString(kPicture)));
}

}  // namespace

}  // namespace watermark_picture_test
