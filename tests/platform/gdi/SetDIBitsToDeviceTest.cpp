// SetDIBitsToDevice on a memory context: 24- and 32-bit rows in both row
// orders, source rectangles, bands of scan lines and clipping.
#include <gtest/gtest.h>

#include <vector>
#include "platform/gdi/WinGdi.h"

namespace set_di_bits_to_device_test {

namespace {

const COLORREF kPaper = RGB(255, 255, 255);

// A 3 x 2 picture, top row first.
const COLORREF kPicture[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                 {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90)}};

struct Dib {
    BITMAPINFO info{};
    std::vector<BYTE> bits;
};

// The picture in the given format; rows padded to four bytes.
Dib MakeDib(int bitCount, bool bottomUp) {
    Dib dib;
    const int stride = ((3 * bitCount + 31) / 32) * 4;
    dib.info.bmiHeader = BITMAPINFOHEADER{40, 3, bottomUp ? 2 : -2, 1, static_cast<WORD>(bitCount), BI_RGB, 0, 0,
                                          0, 0, 0};
    dib.bits.assign(static_cast<size_t>(stride) * 2, 0xEE);  // filler a reader must skip
    for (int y = 0; y < 2; ++y) {
        const int row = bottomUp ? 1 - y : y;
        for (int x = 0; x < 3; ++x) {
            BYTE* p = &dib.bits[static_cast<size_t>(row) * stride + static_cast<size_t>(x) * (bitCount / 8)];
            p[0] = GetBValue(kPicture[y][x]);
            p[1] = GetGValue(kPicture[y][x]);
            p[2] = GetRValue(kPicture[y][x]);
            if (bitCount == 32) p[3] = 0;
        }
    }
    return dib;
}

struct Canvas {
    Canvas() {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, 6, 4);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, 6, 4};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The canvas with expected pixels placed: picture rows and columns from
    // (sx, sy) of the picture's top-left at (x, y), w x h of them, inside
    // the clip rectangle.
    static std::vector<COLORREF> Expected(int x, int y, int sx, int sy, int w, int h, RECT clip) {
        std::vector<COLORREF> pixels(24, kPaper);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int cx = x + i, cy = y + j;
                if (cx < clip.left || cx >= clip.right || cy < clip.top || cy >= clip.bottom) continue;
                pixels[static_cast<size_t>(cy) * 6 + cx] = kPicture[sy + j][sx + i];
            }
        return pixels;
    }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) pixels.push_back(GetPixel(dc, x, y));
        return pixels;
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

}  // namespace

TEST(SetDIBitsToDeviceTest, RowsOfBothFormatsAndOrdersLandUpright) {
    const RECT whole{0, 0, 6, 4};
    for (int bitCount : {24, 32}) {
        for (bool bottomUp : {true, false}) {
            SCOPED_TRACE(testing::Message() << bitCount << " bits, " << (bottomUp ? "bottom-up" : "top-down"));
            Dib dib = MakeDib(bitCount, bottomUp);
            Canvas canvas;
            EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 1, 1, 3, 2, 0, 0, 0, 2, dib.bits.data(), &dib.info,
                                        DIB_RGB_COLORS),
                      2);
            EXPECT_EQ(canvas.Pixels(), Canvas::Expected(1, 1, 0, 0, 3, 2, whole));
        }
    }
}

TEST(SetDIBitsToDeviceTest, SourceRectangleCountsFromTheLowerLeftOfABottomUpPicture) {
    const RECT whole{0, 0, 6, 4};
    struct Case {
        bool bottomUp;
        int ySrc;    // as passed
        int topRow;  // the picture row (from the top) that lands first
    };
    for (const Case& c : {Case{true, 0, 1}, Case{true, 1, 0}, Case{false, 0, 0}, Case{false, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << (c.bottomUp ? "bottom-up" : "top-down") << " ySrc " << c.ySrc);
        Dib dib = MakeDib(24, c.bottomUp);
        Canvas canvas;
        SetDIBitsToDevice(canvas.dc, 0, 0, 2, 1, 1, c.ySrc, 0, 2, dib.bits.data(), &dib.info, DIB_RGB_COLORS);
        EXPECT_EQ(canvas.Pixels(), Canvas::Expected(0, 0, 1, c.topRow, 2, 1, whole));
    }
}

TEST(SetDIBitsToDeviceTest, ClippedToTheContextAndItsClipRectangle) {
    Dib dib = MakeDib(32, true);
    {
        // Off the bottom-right corner: what falls outside the surface is dropped.
        Canvas canvas;
        EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 4, 3, 3, 2, 0, 0, 0, 2, dib.bits.data(), &dib.info,
                                    DIB_RGB_COLORS),
                  2);
        EXPECT_EQ(canvas.Pixels(), Canvas::Expected(4, 3, 0, 0, 3, 2, RECT{0, 0, 6, 4}));
    }
    {
        Canvas canvas;
        IntersectClipRect(canvas.dc, 2, 0, 3, 4);
        SetDIBitsToDevice(canvas.dc, 1, 1, 3, 2, 0, 0, 0, 2, dib.bits.data(), &dib.info, DIB_RGB_COLORS);
        EXPECT_EQ(canvas.Pixels(), Canvas::Expected(1, 1, 0, 0, 3, 2, RECT{2, 0, 3, 4}));
    }
}

TEST(SetDIBitsToDeviceTest, BandOfScanLinesDrawsOnlyTheRowsGiven) {
    // The lower scan line of a bottom-up picture is its bottom row; the band
    // holding only scan line 1 (the top row) starts at its own first byte.
    Dib dib = MakeDib(24, true);
    Canvas canvas;
    const BYTE* topScan = dib.bits.data() + 12;
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 3, 2, 0, 0, 1, 1, topScan, &dib.info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(canvas.Pixels(), Canvas::Expected(0, 0, 0, 0, 3, 1, RECT{0, 0, 6, 4}));
    // A band past the picture, a null context or bits, or a compressed header draw nothing.
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 3, 2, 0, 0, 2, 1, topScan, &dib.info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 3, 2, 0, 0, 0, 2, dib.bits.data(), &dib.info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 3, 2, 0, 0, 0, 2, nullptr, &dib.info, DIB_RGB_COLORS), 0);
    dib.info.bmiHeader.biCompression = 1;
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 3, 2, 0, 0, 0, 2, dib.bits.data(), &dib.info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(canvas.Pixels(), Canvas::Expected(0, 0, 0, 0, 3, 1, RECT{0, 0, 6, 4}));
}

}  // namespace set_di_bits_to_device_test
