// Blits between contexts: raster operations, colour and monochrome
// conversions, stretching by the stretch modes, mirroring, and the masked
// transparent blit the UI library draws its images with.
#include <gtest/gtest.h>

#include <vector>
#include "platform/gdi/WinBitmapResource.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"
#include "tests/support/DibWriter.h"

namespace gdi_blit_test {

namespace {

constexpr COLORREF kKey = RGB(0, 128, 0);
constexpr COLORREF kNearKey = RGB(0, 127, 0);

// A memory context holding a bitmap of 32 bits (or 1 bit) of its own.
struct Canvas {
    Canvas(int w, int h, int bits = 32) : width(w), height(h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, bits, nullptr);
        old = SelectObject(dc, bitmap);
    }
    Canvas(int w, int h, const std::vector<COLORREF>& pixels) : Canvas(w, h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixel(dc, x, y, pixels[static_cast<size_t>(y) * w + x]);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out.push_back(GetPixel(dc, x, y));
        return out;
    }
    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// Every pixel its own colour, so a pixel drawn over is told apart.
std::vector<COLORREF> Distinct(int w, int h) {
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(RGB(20 * x + 5, 30 * y + 5, 200));
    return out;
}

// The image library's transparent blit: a monochrome mask from the key
// colour, then the bitmap XORed, the mask ANDed and the bitmap XORed again.
// stretch: the bitmap's width x height drawn at twice the size.
void MaskedBlit(HBITMAP bitmap, HDC dc, int x, int y, int width, int height, bool stretch) {
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    HDC image = CreateCompatibleDC(dc);
    HDC maskDc = CreateCompatibleDC(dc);
    ASSERT_TRUE(mask && image && maskDc);
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ oldImage = SelectObject(image, bitmap);
    SetBkColor(image, kKey);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    ASSERT_TRUE(BitBlt(maskDc, 0, 0, width, height, image, 0, 0, SRCCOPY));
    if (stretch) {
        int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
        const int w = 2 * width, h = 2 * height;
        EXPECT_TRUE(StretchBlt(dc, x, y, w, h, image, 0, 0, width, height, SRCINVERT));
        EXPECT_TRUE(StretchBlt(dc, x, y, w, h, maskDc, 0, 0, width, height, SRCAND));
        EXPECT_TRUE(StretchBlt(dc, x, y, w, h, image, 0, 0, width, height, SRCINVERT));
        SetStretchBltMode(dc, oldMode);
    } else {
        EXPECT_TRUE(BitBlt(dc, x, y, width, height, image, 0, 0, SRCINVERT));
        EXPECT_TRUE(BitBlt(dc, x, y, width, height, maskDc, 0, 0, SRCAND));
        EXPECT_TRUE(BitBlt(dc, x, y, width, height, image, 0, 0, SRCINVERT));
    }
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SelectObject(image, oldImage);
    SelectObject(maskDc, oldMask);
    DeleteDC(image);
    DeleteDC(maskDc);
    DeleteObject(mask);
}

HMODULE Module() { return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x77100000)); }

unsigned Rgb(COLORREF c) { return static_cast<unsigned>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }

}  // namespace

TEST(GdiBlitTest, MaskedBlitLeavesTheKeyColourAndDrawsTheRest) {
    const std::vector<COLORREF> mixed = {kKey, kNearKey, RGB(255, 0, 0), kKey,
                                         RGB(255, 255, 255), kKey, RGB(0, 0, 0), kNearKey};
    const std::vector<COLORREF> allKey(8, kKey);
    struct Case {
        const char* name;
        const std::vector<COLORREF>* bitmap;
        bool stretch;
        DWORD layout;
    };
    const Case cases[] = {{"mixed", &mixed, false, 0},       {"all key", &allKey, false, 0},
                          {"stretched", &mixed, true, 0},    {"mirrored", &mixed, false, LAYOUT_RTL},
                          {"mirrored stretched", &mixed, true, LAYOUT_RTL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bitmap comes from the module's resources as the library's do.
        kqtest::DibShape dib;
        dib.width = 4;
        dib.height = 2;
        for (COLORREF p : *c.bitmap) dib.pixels.push_back(Rgb(p));
        const std::vector<BYTE> resource = kqtest::Dib(dib);
        PlatformRegisterResource(Module(), MAKEINTRESOURCEW(102), RT_BITMAP, resource.data(),
                                 static_cast<DWORD>(resource.size()));
        HBITMAP bitmap = LoadBitmapW(Module(), MAKEINTRESOURCEW(102));
        ASSERT_NE(bitmap, nullptr);

        const int W = 12, H = 6, x = 2, y = 1, scale = c.stretch ? 2 : 1;
        const std::vector<COLORREF> before = Distinct(W, H);
        Canvas dest(W, H, before);
        SetLayout(dest.dc, c.layout);
        MaskedBlit(bitmap, dest.dc, x, y, 4, 2, c.stretch);
        SetLayout(dest.dc, 0);
        const std::vector<COLORREF> after = dest.Pixels();
        int drawn = 0;
        for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px) {
                // The logical column, mirrored back for a right-to-left context.
                const int lx = c.layout ? W - 1 - px : px;
                COLORREF expected = before[static_cast<size_t>(py) * W + px];
                if (lx >= x && lx < x + 4 * scale && py >= y && py < y + 2 * scale) {
                    COLORREF source = (*c.bitmap)[static_cast<size_t>((py - y) / scale) * 4 + (lx - x) / scale];
                    if (source != kKey) {
                        expected = source;
                        ++drawn;
                    }
                }
                EXPECT_EQ(after[static_cast<size_t>(py) * W + px], expected) << px << "," << py;
            }
        EXPECT_EQ(drawn, c.bitmap == &allKey ? 0 : 5 * scale * scale);
        DeleteObject(bitmap);
        PlatformUnregisterResources(Module());
    }
}

TEST(GdiBlitTest, RopsAndColourMonochromeConversions) {
    // Colour onto monochrome: the source's background colour gives white.
    Canvas colour(3, 1, {kKey, RGB(255, 255, 255), kNearKey});
    Canvas mono(3, 1, 1);
    SetBkColor(colour.dc, kKey);
    ASSERT_TRUE(BitBlt(mono.dc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(mono.Pixels(), (std::vector<COLORREF>{RGB(255, 255, 255), 0, 0}));

    // Monochrome onto colour: white takes the background colour, black the text colour.
    Canvas onto(3, 1);
    SetBkColor(onto.dc, RGB(0, 0, 255));
    SetTextColor(onto.dc, RGB(255, 0, 0));
    ASSERT_TRUE(BitBlt(onto.dc, 0, 0, 3, 1, mono.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(onto.Pixels(), (std::vector<COLORREF>{RGB(0, 0, 255), RGB(255, 0, 0), RGB(255, 0, 0)}));

    // XOR and AND on colour pixels.
    Canvas source(2, 1, {RGB(0x0F, 0xF0, 0x55), RGB(0xFF, 0x00, 0xAA)});
    Canvas target(2, 1, {RGB(0xFF, 0xFF, 0x00), RGB(0x0F, 0x0F, 0x0F)});
    ASSERT_TRUE(BitBlt(target.dc, 0, 0, 1, 1, source.dc, 0, 0, SRCINVERT));
    ASSERT_TRUE(BitBlt(target.dc, 1, 0, 1, 1, source.dc, 1, 0, SRCAND));
    EXPECT_EQ(target.Pixels(), (std::vector<COLORREF>{RGB(0xF0, 0x0F, 0x55), RGB(0x0F, 0x00, 0x0A)}));

    // Monochrome onto monochrome is copied as it is.
    Canvas mono2(3, 1, 1);
    ASSERT_TRUE(BitBlt(mono2.dc, 0, 0, 3, 1, mono.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(mono2.Pixels(), mono.Pixels());

    SetLastError(0);
    EXPECT_FALSE(BitBlt(target.dc, 0, 0, 1, 1, source.dc, 0, 0, 0x00EE0086u));  // SRCPAINT
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_FALSE(StretchBlt(target.dc, 0, 0, 1, 1, source.dc, 0, 0, 1, 1, 0x00EE0086u));
}

TEST(GdiBlitTest, StretchBltDoublesACheckerboardExactlyAndMirrors) {
    const COLORREF a = RGB(255, 0, 0), b = RGB(0, 0, 255), edge = RGB(1, 2, 3);
    Canvas board(3, 3, {a, b, a, b, a, b, a, b, a});
    for (DWORD layout : {0u, LAYOUT_RTL}) {
        SCOPED_TRACE(layout);
        Canvas dest(8, 8, std::vector<COLORREF>(64, edge));
        SetLayout(dest.dc, layout);
        ASSERT_TRUE(StretchBlt(dest.dc, 1, 1, 6, 6, board.dc, 0, 0, 3, 3, SRCCOPY));
        SetLayout(dest.dc, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inside = x >= 1 && x < 7 && y >= 1 && y < 7;
                // The board is symmetric, so a mirrored context draws it alike.
                const COLORREF expected = !inside ? edge : ((x - 1) / 2 + (y - 1) / 2) % 2 ? b : a;
                EXPECT_EQ(GetPixel(dest.dc, x, y), expected) << x << "," << y;
            }
    }

    // Widths of other signs mirror; mirrored contexts turn the picture.
    Canvas row(3, 1, {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0)});
    Canvas dest(6, 1, std::vector<COLORREF>(6, edge));
    ASSERT_TRUE(StretchBlt(dest.dc, 3, 0, -3, 1, row.dc, 0, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(dest.Pixels(), (std::vector<COLORREF>{RGB(3, 0, 0), RGB(2, 0, 0), RGB(1, 0, 0), edge, edge, edge}));
    SetLayout(dest.dc, LAYOUT_RTL);
    ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, 3, 1, row.dc, 0, 0, 3, 1, SRCCOPY));
    SetLayout(dest.dc, 0);
    EXPECT_EQ(GetPixel(dest.dc, 5, 0), RGB(1, 0, 0));
    EXPECT_EQ(GetPixel(dest.dc, 3, 0), RGB(3, 0, 0));
}

TEST(GdiBlitTest, StretchModesDecideHowPixelsShrink) {
    Canvas pair(2, 1, {RGB(255, 255, 255), RGB(0, 0, 0)});
    struct Case {
        int mode;
        COLORREF expected;
    };
    const Case cases[] = {{BLACKONWHITE, RGB(0, 0, 0)},
                          {WHITEONBLACK, RGB(255, 255, 255)},
                          {COLORONCOLOR, RGB(255, 255, 255)},
                          {HALFTONE, RGB(127, 127, 127)}};
    Canvas dest(1, 1);
    EXPECT_EQ(GetStretchBltMode(dest.dc), BLACKONWHITE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetStretchBltMode(dest.dc, c.mode);
        ASSERT_TRUE(StretchBlt(dest.dc, 0, 0, 1, 1, pair.dc, 0, 0, 2, 1, SRCCOPY));
        EXPECT_EQ(GetPixel(dest.dc, 0, 0), c.expected);
    }
    SetLastError(0);
    EXPECT_EQ(SetStretchBltMode(dest.dc, 5), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SetStretchBltMode(dest.dc, COLORONCOLOR), HALFTONE);
}

// Each context maps its logical rectangle through its own layout: a
// mirrored source is read from its right edge, so a row blitted out of it
// arrives turned, and blitted onto a mirrored destination turns back.
TEST(GdiBlitTest, AMirroredSourceIsReadThroughItsLayout) {
    const COLORREF one = RGB(1, 0, 0), two = RGB(2, 0, 0), three = RGB(3, 0, 0), edge = RGB(9, 9, 9);
    const struct {
        const char* what;
        DWORD source, dest;
        bool stretch;
        std::vector<COLORREF> row;  // the destination's pixels, left to right
    } cases[] = {
        {"neither", 0, 0, false, {edge, one, two, three, edge}},
        {"mirrored source", LAYOUT_RTL, 0, false, {edge, three, two, one, edge}},
        {"mirrored source stretched", LAYOUT_RTL, 0, true, {edge, three, two, one, edge}},
        {"mirrored destination", 0, LAYOUT_RTL, false, {edge, three, two, one, edge}},
        {"both mirrored", LAYOUT_RTL, LAYOUT_RTL, false, {edge, one, two, three, edge}},
        {"both mirrored stretched", LAYOUT_RTL, LAYOUT_RTL, true, {edge, one, two, three, edge}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Source pixels 1, 2, 3 from the left of the bitmap, whatever its layout.
        Canvas source(3, 1, {one, two, three});
        Canvas dest(5, 1, std::vector<COLORREF>(5, edge));
        SetLayout(source.dc, c.source);
        SetLayout(dest.dc, c.dest);
        // Logical x 1 of the five-pixel destination is device pixel 1 or 3.
        if (c.stretch)
            ASSERT_TRUE(StretchBlt(dest.dc, 1, 0, 3, 1, source.dc, 0, 0, 3, 1, SRCCOPY));
        else
            ASSERT_TRUE(BitBlt(dest.dc, 1, 0, 3, 1, source.dc, 0, 0, SRCCOPY));
        SetLayout(dest.dc, 0);
        EXPECT_EQ(dest.Pixels(), c.row);
    }
    // A part of a mirrored source: logical x 0 and 1 are its two rightmost pixels.
    Canvas source(3, 1, {one, two, three});
    Canvas dest(2, 1, std::vector<COLORREF>(2, edge));
    SetLayout(source.dc, LAYOUT_RTL);
    ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 2, 1, source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dest.Pixels(), (std::vector<COLORREF>{three, two}));

    // The client context of a right-to-left window is read the same way.
    for (DWORD exStyle : {0u, static_cast<DWORD>(WS_EX_LAYOUTRTL)}) {
        SCOPED_TRACE(exStyle);
        HWND window = CreateWindowExW(exStyle, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 3, 1, nullptr, nullptr,
                                      nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        HDC client = GetDC(window);
        EXPECT_EQ(GetLayout(client), exStyle ? LAYOUT_RTL : 0u);
        const COLORREF logical[] = {one, two, three};
        for (int x = 0; x < 3; ++x) SetPixel(client, x, 0, logical[x]);
        Canvas copy(3, 1);
        ASSERT_TRUE(BitBlt(copy.dc, 0, 0, 3, 1, client, 0, 0, SRCCOPY));
        EXPECT_EQ(copy.Pixels(), (std::vector<COLORREF>{one, two, three})) << "logical onto logical";
        ReleaseDC(window, client);
        DestroyWindow(window);
    }
}

}  // namespace gdi_blit_test
