// PCL raster and PCL XL picture watermarks, read back by the tests' own
// decoders: dithered and colour rows, delta rows, JPEG and its run-length
// fallback, padded grey rows and image blocks of a large picture.
#include "watermark/DrawPCLBitmap.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "watermark/CGDIGeneric.h"
#include "watermark/WatermarkLayout.h"
#include "tests/kqutil/watermark/PclXlImage.h"
#include "tests/kqutil/watermark/WatermarkTestMachine.h"
#include "tests/support/PclDecoder.h"
#include "tests/support/PclXlDecoder.h"
#include "platform/gdi/WinPicture.h"

namespace draw_pcl_bitmap_test {

namespace {

// Owns the loaded block and frees it at the end of the scope. A picture that fails to load leaves
// block null, which the destructor skips.
struct Dib {
    explicit Dib(const std::string& bmp)
        : block(CGDIGeneric::LoadPictureBytes(reinterpret_cast<const BYTE*>(bmp.data()), bmp.size())) {}
    ~Dib() {
        if (block) GlobalFree(block);
    }
    HGLOBAL block;
};

PCLPictureBlock Place(int left, int top, int U, int V, int dpi, bool colour, DWORD flags = 0) {
    PCLPictureBlock b;
    b.left = left;
    b.top = top;
    b.U = U;
    b.V = V;
    b.dpi = dpi;
    b.colour = colour;
    b.flags = flags;
    return b;
}

// All 256 thresholds are equal, so a pixel's place in the matrix does not matter and black and
// white come out unchanged.
const std::vector<BYTE> kMatrix(256, 128);

// Uses EXPECT because the fatal ASSERT macros need a function returning void. After a failure the
// stream is still returned, and the caller's own checks go on. compression may be null when the
// caller does not need it.
kqtest::PclXlStream XlOf(HGLOBAL dib, const PCLPictureBlock& block, int* compression) {
    ByteBuffer out;
    EXPECT_TRUE(DrawPCLBitmap::PCLXLImage(dib, {}, block, out, compression));
    kqtest::PclXlStream stream = kqtest::DecodePclXl(out);
    EXPECT_TRUE(stream.ok) << stream.error;
    return stream;
}

}  // namespace

TEST(DrawPCLBitmapTest, EqualBlackAndWhiteRowsAreOneRowThenEmptyDeltaRows) {
    // 8 pixels, black and white in turn: one byte a row.
    Dib dib(wmtest::Bmp(8, 4, 23622, [](int x, int) { return x % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0); }));
    ASSERT_NE(dib.block, nullptr);
    std::string s;
    ASSERT_TRUE(DrawPCLBitmap::PCLRaster(dib.block, {}, Place(10, 20, 8, 4, 600, false), kMatrix.data(), 256, s));
    kqtest::PclDocument doc = kqtest::DecodePcl(s);
    ASSERT_TRUE(doc.ok) << doc.error;
    ASSERT_EQ(doc.rasters.size(), 1u);
    const kqtest::PclRaster& r = doc.rasters[0];
    EXPECT_EQ(r.start, 1);
    // A set bit is black, so black and white in turn give 10101010, or 0xAA, in each row.
    EXPECT_EQ(r.rows, std::vector<std::vector<unsigned char>>(4, {0xAA}));
    // Mode 0 sends the first row plain. Mode 3 sends only the differences from the row above, and
    // here there are none.
    EXPECT_EQ(r.modes, (std::vector<int>{0, 3, 3, 3}));
    EXPECT_EQ(doc.Count('*', 'b', 'M'), 2u);  // each mode announced once
    EXPECT_EQ(s.substr(0, 10), "\033*t5J\033&b1M");
    ASSERT_NE(doc.Find('*', 'p', 'X'), nullptr);
    EXPECT_EQ(doc.Find('*', 'p', 'X')->value, 10);
    EXPECT_EQ(doc.Find('*', 'p', 'Y')->value, 20);
    EXPECT_EQ(doc.Find('*', 'l', 'R')->value, 1);
    EXPECT_EQ(doc.Find('*', 't', 'H'), nullptr);  // black and white has device size
    // A short matrix is refused.
    EXPECT_FALSE(DrawPCLBitmap::PCLRaster(dib.block, {}, Place(0, 0, 8, 4, 600, false), kMatrix.data(), 255, s));
}

TEST(DrawPCLBitmapTest, ColourRowsDecodeToThePictureAndScaleToTheirPlace) {
    // Blue changes in each row, and in the last row one green byte as well, so the delta rows must
    // carry both repeated small changes and a single odd one.
    auto colour = [](int x, int y) { return RGB(40 * x, y == 2 && x == 3 ? 7 : 100, 200 - 30 * y); };
    Dib dib(wmtest::Bmp(5, 3, 11811, colour));
    std::string s;
    // Colour output is not dithered, so it needs no matrix.
    ASSERT_TRUE(DrawPCLBitmap::PCLRaster(dib.block, {}, Place(0, 0, 100, 60, 300, true), nullptr, 0, s));
    kqtest::PclDocument doc = kqtest::DecodePcl(s);
    ASSERT_TRUE(doc.ok) << doc.error;
    ASSERT_EQ(doc.rasters.size(), 1u);
    const kqtest::PclRaster& r = doc.rasters[0];
    EXPECT_EQ(r.start, 3);
    // The raster keeps the 5 x 3 pixels of the picture; the printer scales it to the size given in
    // decipoints below.
    EXPECT_EQ(r.width, 5);
    EXPECT_EQ(r.height, 3);
    ASSERT_EQ(r.rows.size(), 3u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const COLORREF c = colour(x, y);
            EXPECT_EQ(r.rows[y][x * 3], GetRValue(c));
            EXPECT_EQ(r.rows[y][x * 3 + 1], GetGValue(c));
            EXPECT_EQ(r.rows[y][x * 3 + 2], GetBValue(c));
        }
    EXPECT_EQ(r.modes, (std::vector<int>{0, 3, 3}));
    // 720 decipoints make an inch: 100 dots at 300 dpi are 100 * 720 / 300 = 240, and 60 dots are
    // 144.
    EXPECT_EQ(doc.Find('*', 't', 'H')->value, 240);  // decipoints
    EXPECT_EQ(doc.Find('*', 't', 'V')->value, 144);
    EXPECT_EQ(doc.Find('&', 'p', 'S')->value, 6);
    EXPECT_EQ(doc.Find('*', 't', 'J'), nullptr);
}

TEST(DrawPCLBitmapTest, LogicalOperationsOfEachForm) {
    Dib dib(wmtest::Bmp(8, 1, 11811, [](int, int) { return RGB(0, 0, 0); }));
    // Raster operation codes: 204 copies the source over the page and 136 combines the two with
    // AND. 184 leaves the page where the source is white and puts the texture elsewhere.
    const struct {
        bool colour;
        DWORD flags;
        int rop;
    } cases[] = {{false, 0, 204}, {false, kWmTransparent, 136}, {true, 0, 204}, {true, kWmTransparent, 184}};
    for (const auto& c : cases) {
        std::string s;
        ASSERT_TRUE(DrawPCLBitmap::PCLRaster(dib.block, {}, Place(0, 0, 8, 1, 600, c.colour, c.flags), kMatrix.data(),
                                             256, s));
        kqtest::PclDocument doc = kqtest::DecodePcl(s);
        ASSERT_TRUE(doc.ok) << doc.error;
        EXPECT_EQ(doc.Find('*', 'l', 'O')->value, c.rop) << c.colour << " " << c.flags;
    }
}

TEST(DrawPCLBitmapTest, ColourPclXlImageIsOneJpegBlockAtItsPlace) {
    auto colour = [](int x, int y) { return RGB(x * 4, y * 5, 128); };
    Dib dib(wmtest::Bmp(64, 48, 11811, colour));
    int compression = 0;
    kqtest::PclXlStream stream = XlOf(dib.block, Place(300, 400, 128, 96, 600, true), &compression);
    EXPECT_EQ(compression, DrawPCLBitmap::kJpeg);
    wmtest::XlImage image = wmtest::ReadXlImage(stream);
    ASSERT_TRUE(image.ok) << image.error;
    EXPECT_EQ(image.sourceWidth, 64);
    EXPECT_EQ(image.destWidth, 128);
    EXPECT_EQ(image.destHeight, 96);
    ASSERT_EQ(image.blocks.size(), 1u);
    EXPECT_EQ(image.blocks[0].compression, 2);
    EXPECT_TRUE(image.blocks[0].hasPad);
    EXPECT_EQ(image.blocks[0].pad, 3);
    EXPECT_EQ(image.blocks[0].height, 48);
    ASSERT_EQ(image.rows.size(), 48u);
    // Steps of 7 and 9 do not divide evenly into JPEG's 8 x 8 blocks, so the samples fall at
    // varying places inside them. The tolerance of 12 allows for the lossy coding.
    for (int y = 0; y < 48; y += 7)
        for (int x = 0; x < 64; x += 9) {
            EXPECT_NEAR(image.rows[y][x * 3], GetRValue(colour(x, y)), 12) << x << "," << y;
            EXPECT_NEAR(image.rows[y][x * 3 + 1], GetGValue(colour(x, y)), 12) << x << "," << y;
        }
    // The cursor at the placement, moved by the page origin of colour output.
    kqtest::PclXlPage page;
    ASSERT_TRUE(page.Run(stream)) << page.Error();
    ASSERT_FALSE(page.Figures().empty());
    // Both coordinates move by 50: 300 becomes 350 and 400 becomes 450.
    EXPECT_EQ(page.Figures()[0].points[0].x, 350);
    EXPECT_EQ(page.Figures()[0].points[0].y, 450);
}

TEST(DrawPCLBitmapTest, ColourThatJpegDoesNotShrinkIsRunLengthFromTheFirstRow) {
    // The fixed seed gives the same noise in each run. Noise hardly compresses, and the raw
    // picture has only 8 * 8 * 3 = 192 bytes, less than JPEG's own tables and headers usually
    // take.
    std::mt19937 noise(7);
    Dib dib(wmtest::Bmp(8, 8, 11811, [&](int, int) { return noise() & 0xFFFFFF; }));
    // The expected colours come from the loaded block, since the generator has moved on and cannot
    // repeat a pixel. Declared after dib, the view is also destroyed before the block is freed.
    DibView view(dib.block);
    int compression = 0;
    wmtest::XlImage image = wmtest::ReadXlImage(XlOf(dib.block, Place(0, 0, 8, 8, 600, true), &compression));
    ASSERT_TRUE(image.ok) << image.error;
    EXPECT_EQ(compression, DrawPCLBitmap::kRunLength);
    ASSERT_EQ(image.blocks.size(), 1u);
    EXPECT_EQ(image.blocks[0].startLine, 0);
    EXPECT_EQ(image.blocks[0].compression, 1);
    EXPECT_FALSE(image.blocks[0].hasPad);
    ASSERT_EQ(image.rows.size(), 8u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const BYTE* p = view.Row(y) + x * 3;
            // The block stores blue first and the image rows red first, so index 0 compares with
            // p[2]. Run-length coding loses nothing, hence the exact match.
            EXPECT_EQ(image.rows[y][x * 3], p[2]);
            EXPECT_EQ(image.rows[y][x * 3 + 2], p[0]);
        }
}

TEST(DrawPCLBitmapTest, GreyRowsArePaddedToFourBytes) {
    // These widths need 3, 2, 1 and 0 padding bytes, which covers each remainder.
    for (int width : {5, 6, 7, 8}) {
        Dib dib(wmtest::Bmp(width, 3, 11811, [](int x, int y) {
            // The + 1 keeps each pixel above 0, so a padding byte cannot pass for a pixel. The
            // largest value, 70 + 100 + 1 = 171, still fits a byte.
            const BYTE g = static_cast<BYTE>(10 * x + 50 * y + 1);
            return RGB(g, g, g);
        }));
        wmtest::XlImage image = wmtest::ReadXlImage(XlOf(dib.block, Place(0, 0, width, 3, 600, false), nullptr));
        ASSERT_TRUE(image.ok) << width << ": " << image.error;  // the reader checks the zero padding to 8
        ASSERT_EQ(image.rows.size(), 3u);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) EXPECT_EQ(image.rows[y][x], 10 * x + 50 * y + 1) << width;
    }
}

TEST(DrawPCLBitmapTest, LargeGreyPicturesGoInBlocksWithConsecutiveStartLines) {
    Dib dib(wmtest::Bmp(1000, 1000, 11811, [](int x, int y) {
        const BYTE g = static_cast<BYTE>((x / 10 + y / 10) & 1 ? 255 : 0);
        return RGB(g, g, g);
    }));
    ASSERT_NE(dib.block, nullptr);
    wmtest::XlImage image = wmtest::ReadXlImage(XlOf(dib.block, Place(0, 0, 1000, 1000, 600, false), nullptr));
    ASSERT_TRUE(image.ok) << image.error;
    // 350 rows of 1000 bytes are the first past 349,999.
    ASSERT_EQ(image.blocks.size(), 3u);
    int next = 0;
    for (const wmtest::XlImageBlock& b : image.blocks) {
        // Each block must start where the one before it ended; a gap or an overlap would shift the
        // rest of the picture.
        EXPECT_EQ(b.startLine, next);
        next += b.height;
    }
    EXPECT_EQ(image.blocks[0].height, 350);
    EXPECT_EQ(next, 1000);
    ASSERT_EQ(image.rows.size(), 1000u);
    // A pixel of the last block, in the last row: 99 + 99 is even, so it is black. Blocks joined
    // in the wrong order or cut short would show here.
    EXPECT_EQ(image.rows[999][995], ((995 / 10 + 999 / 10) & 1) ? 255 : 0);
}

}  // namespace draw_pcl_bitmap_test
