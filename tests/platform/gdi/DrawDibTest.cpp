// Video for Windows drawing: packed bitmaps stretched into a context.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/WinVfw.h"
#include "tests/support/DibWriter.h"
#include "tests/support/ScreenCanvas.h"

namespace draw_dib_test {

namespace {

constexpr COLORREF kPaper = RGB(1, 2, 3);

TEST(DrawDibTest, PackedBitmapsOfBothHeadersAreDrawnStretched) {
    HDRAWDIB draw = DrawDibOpen();
    ASSERT_NE(draw, nullptr);
    kqtest::ScreenCanvas canvas(8, 4, kPaper);
    // 2 x 1, 24 bits: red, blue; -1 sizes are the bitmap's own.
    const std::vector<BYTE> wide = kqtest::Dib(kqtest::DibShape{2, 1, 24, false, {}, {0xFF0000, 0x0000FF}});
    EXPECT_TRUE(DrawDibDraw(draw, canvas.dc, 0, 0, 8, 4, wide.data(), nullptr, 0, 0, -1, -1, DDF_BACKGROUNDPAL));
    EXPECT_EQ(GetPixel(canvas.dc, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 4, 0), RGB(0, 0, 255));
    EXPECT_EQ(DrawDibRealize(draw, canvas.dc, FALSE), 0u) << "true colour: nothing changes";

    // A core header, 1 bit: its three-byte table becomes quads.
    std::vector<BYTE> core(12 + 6 + 4);
    const BITMAPCOREHEADER header{12, 2, 1, 1, 1};
    std::memcpy(core.data(), &header, 12);
    const BYTE table[6] = {0, 255, 0, 255, 255, 255};  // green, white
    std::memcpy(&core[12], table, 6);
    core[18] = 0x40;  // pixel 0: green, pixel 1: white
    EXPECT_TRUE(DrawDibDraw(draw, canvas.dc, 0, 0, -1, -1, core.data(), nullptr, 0, 0, -1, -1, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 2, 0), RGB(255, 0, 0)) << "the rest as drawn before";

    EXPECT_TRUE(DrawDibClose(draw));
    EXPECT_FALSE(DrawDibClose(draw));
    EXPECT_FALSE(DrawDibDraw(draw, canvas.dc, 0, 0, 8, 4, wide.data(), nullptr, 0, 0, -1, -1, 0));
}

TEST(DrawDibTest, IndexesPastAShortColourTableAreBlack) {
    // 4 bits with a table of one entry (biClrUsed 1); the pixels use 0 and 7.
    kqtest::DibShape shape{2, 1, 4, false, {{255, 255, 255, 0}}, {0, 7}};
    const std::vector<BYTE> dib = kqtest::Dib(shape);
    kqtest::ScreenCanvas canvas(2, 1, kPaper);
    HDRAWDIB draw = DrawDibOpen();
    EXPECT_TRUE(DrawDibDraw(draw, canvas.dc, 0, 0, 2, 1, dib.data(), nullptr, 0, 0, 2, 1, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(0, 0, 0));
    DrawDibClose(draw);
}

}  // namespace

}  // namespace draw_dib_test
