// GDI on the software raster: contexts, state, objects, paths from glyph
// outlines, fills with the mixes used, DIB blits and PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "tests/platform/spooler/SpoolTestMachine.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinLocale.h"
#include "platform/spooler/WinPrinterDC.h"
#include "platform/system/WinTime.h"

namespace gdi_test {

namespace {

// GDI calls draw into offscreen bitmaps or record paths, and the tests read back pixels, points,
// mapped coordinates and return values. MemoryDc gives a test its own white page, TextPathOf turns
// text into path points whose Box gives their extent, and CountInk counts pixels of one exact
// colour. Objects have to be selected out of a context before they are deleted, which sets the
// order at the end of most tests. The printer test uses the spooler fixture instead of a page, and
// the last test checks date, time and zone conversion without drawing.
struct MemoryDc {
    MemoryDc(int width, int height) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made from the screen and not from dc: a new memory context holds a 1 x 1 monochrome
        // bitmap, and a bitmap compatible with that would be monochrome.
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryDc() {
        // The original bitmap goes back first, since a bitmap that is still selected cannot be
        // deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// A negative height asks for the size of the characters without internal leading, a positive one
// for the whole cell. Escapement counts tenths of a degree, so 900 is a quarter turn. The weight
// is bold; tests that need thin strokes set 400 afterwards. The zeroed structure supplies the
// terminator after the face name.
LOGFONTW Font(LONG height, LONG escapement = 0) {
    LOGFONTW f{};
    f.lfHeight = height;
    f.lfEscapement = f.lfOrientation = escapement;
    f.lfWeight = 700;
    std::u16string face = u"Arial";
    std::copy(face.begin(), face.end(), f.lfFaceName);
    return f;
}

struct Path {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    RECT Box() const {
        // Starts inside out so that the first point sets all four sides; an empty path returns it
        // in that state. Right and bottom are the extreme points themselves, not one past them,
        // and control points of curves count as well.
        RECT r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (const POINT& p : points) {
            r.left = std::min(r.left, p.x);
            r.top = std::min(r.top, p.y);
            r.right = std::max(r.right, p.x);
            r.bottom = std::max(r.bottom, p.y);
        }
        return r;
    }
};

// Text drawn between BeginPath and EndPath is recorded as outlines and not painted. GetPath leaves
// the path in the context, so a caller can go on to flatten it. The first GetPath call, with a
// size of 0, only returns the number of points.
Path TextPathOf(HDC dc, int x, int y, const std::u16string& text) {
    EXPECT_TRUE(BeginPath(dc));
    EXPECT_TRUE(TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size())));
    EXPECT_TRUE(EndPath(dc));
    Path path;
    int n = GetPath(dc, nullptr, nullptr, 0);
    EXPECT_GT(n, 0);
    path.points.resize(n);
    path.types.resize(n);
    EXPECT_EQ(GetPath(dc, path.points.data(), path.types.data(), n), n);
    return path;
}

int CountInk(HDC dc, int width, int height, COLORREF ink) {
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) count += GetPixel(dc, x, y) == ink;
    return count;
}

}  // namespace

using GdiPrinterTest = spooltest::SpoolTest;

TEST_F(GdiPrinterTest, PrinterContextHasCapabilitiesAndNoRasterForPaths) {
    HDC dc = CreateDCW(u"WINSPOOL", u"Office", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    // At 600 dots per inch, 5100 x 6600 is a page of 8.5 x 11 inches. The printable width of 4900
    // is what remains after 100 dots on each side.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 5100);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 6600);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4900);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 100);
    LOGFONTW f = Font(-600);
    HFONT font = CreateFontIndirectW(&f);
    HGDIOBJ old = SelectObject(dc, font);
    Path path = TextPathOf(dc, 2550, 3300, u"A");
    EXPECT_GT(path.points.size(), 3u);
    // Asked after the path has been taken: recording outlines must not have given the printer
    // context a raster.
    EXPECT_FALSE(PlatformGdiHasRaster(dc));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiTest, GlyphPathsFollowFontAlignmentAndEscapement) {
    MemoryDc m(400, 400);
    LOGFONTW f = Font(-100);
    HFONT font = CreateFontIndirectW(&f);
    HGDIOBJ old = SelectObject(m.dc, font);
    // Arial is served by this face, and the heights expected below depend on it. Only the file
    // name is compared, not its directory.
    EXPECT_EQ(PlatformGdiFontFile(f).substr(PlatformGdiFontFile(f).rfind('/')), "/DejaVuSans-Bold.ttf");
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(m.dc, &tm));
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    // The 100 units asked for exclude internal leading, so the full cell height comes out larger.
    EXPECT_GT(tm.tmHeight, 100);
    EXPECT_LT(tm.tmHeight, 130);

    // The same text twice gives the same points; the path opens with a move
    // and every figure is closed.
    Path first = TextPathOf(m.dc, 0, 0, u"Hi");
    Path again = TextPathOf(m.dc, 0, 0, u"Hi");
    ASSERT_EQ(first.points.size(), again.points.size());
    EXPECT_EQ(0, std::memcmp(first.points.data(), again.points.data(), first.points.size() * sizeof(POINT)));
    EXPECT_EQ(first.types.front(), PT_MOVETO);
    // The closing flag is ORed onto the type of a figure's last point, so it is tested as a bit
    // and not by equality.
    EXPECT_TRUE(first.types.back() & PT_CLOSEFIGURE);
    // TA_LEFT | TA_TOP: the letters hang below the point, to its right.
    RECT box = first.Box();
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, tm.tmAscent + 1);

    // Centre and baseline: the letters sit on the point, centred.
    SetTextAlign(m.dc, TA_CENTER | TA_BASELINE);
    RECT centred = TextPathOf(m.dc, 0, 0, u"HH").Box();
    // A box centred on x = 0 has left equal to -right, so the sum is near 0. The tolerance covers
    // rounding and the uneven space beside the letters.
    EXPECT_NEAR(centred.left + centred.right, 0, 4);
    EXPECT_NEAR(centred.bottom, 0, 1);
    // Y grows downwards, so the top of letters standing on the baseline is negative.
    EXPECT_NEAR(centred.top, -73, 2);  // the capital height of the face

    // Escapement 900 turns the baseline upwards: the box turns by 90 degrees.
    LOGFONTW up = Font(-100, 900);
    HFONT upFont = CreateFontIndirectW(&up);
    SelectObject(m.dc, upFont);
    // The centre and baseline alignment is still set. The turned text runs up the page with its
    // letters to the left of the point, which is why right stays at about 0.
    RECT turned = TextPathOf(m.dc, 0, 0, u"HH").Box();
    EXPECT_NEAR(turned.right - turned.left, centred.bottom - centred.top, 2);
    EXPECT_NEAR(turned.bottom - turned.top, centred.right - centred.left, 2);
    EXPECT_LE(turned.right, 1);
    // Flattening leaves lines only.
    TextPathOf(m.dc, 0, 0, u"O");
    ASSERT_TRUE(FlattenPath(m.dc));
    // Flattening replaces each curve with a run of lines, so the number of points has to be asked
    // for again.
    std::vector<POINT> pts(GetPath(m.dc, nullptr, nullptr, 0));
    std::vector<BYTE> types(pts.size());
    GetPath(m.dc, pts.data(), types.data(), static_cast<int>(pts.size()));
    // The flag is masked off first, because a curve's last point can carry PT_BEZIERTO |
    // PT_CLOSEFIGURE, which would not equal PT_BEZIERTO.
    for (BYTE t : types) EXPECT_NE(t & ~PT_CLOSEFIGURE, PT_BEZIERTO);
    SelectObject(m.dc, old);
    DeleteObject(font);
    DeleteObject(upFont);
}

TEST(GdiTest, PathErrors) {
    MemoryDc m(10, 10);
    EXPECT_EQ(GetPath(m.dc, nullptr, nullptr, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CAN_NOT_COMPLETE));
    BeginPath(m.dc);
    MoveToEx(m.dc, 1, 1, nullptr);
    LineTo(m.dc, 5, 5);
    EndPath(m.dc);
    POINT p[1];
    BYTE t[1];
    // The path has two points, the move and the line's end, and the buffer has room for one.
    EXPECT_EQ(GetPath(m.dc, p, t, 1), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    EXPECT_FALSE(FillPath(HDC(nullptr)));
}

TEST(GdiTest, FillsStrokesPatternsAndMixes) {
    MemoryDc m(40, 40);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(m.dc, red);
    HGDIOBJ oldPen = SelectObject(m.dc, GetStockObject(NULL_PEN));
    // With a null pen GDI fills one pixel less in width and height, so 18 is the last pixel
    // certain to be red and 20 is outside either way.
    Rectangle(m.dc, 0, 0, 20, 20);
    EXPECT_EQ(GetPixel(m.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 18, 18), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 20, 20), RGB(255, 255, 255));

    // R2_MASKPEN combines the brush with the page: red over green is black.
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    SelectObject(m.dc, green);
    SetROP2(m.dc, R2_MASKPEN);
    // The square overlaps the red one from 10 to 18. Beyond it the page is white, and green ANDed
    // with white stays green.
    Rectangle(m.dc, 10, 10, 30, 30);
    EXPECT_EQ(GetPixel(m.dc, 15, 15), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 25, 25), RGB(0, 255, 0));
    // Without this the pattern and the pen below would be ANDed with the page too.
    SetROP2(m.dc, R2_COPYPEN);

    // An 8 x 8 pattern: 0 bits in the text colour, 1 bits in the background colour.
    const WORD rows[8] = {0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pattern = CreatePatternBrush(bits);
    SelectObject(m.dc, pattern);
    SetTextColor(m.dc, RGB(0, 0, 255));
    SetBkColor(m.dc, RGB(255, 255, 0));
    BeginPath(m.dc);
    // 32 is a multiple of 8, so the pattern's first row falls on the top row of this square.
    Rectangle(m.dc, 0, 32, 8, 40);
    EndPath(m.dc);
    ASSERT_TRUE(FillPath(m.dc));
    // Row 32 is pattern row 0 (0xAA): x = 0 is a 1 bit.
    EXPECT_EQ(GetPixel(m.dc, 0, 32), RGB(255, 255, 0));
    EXPECT_EQ(GetPixel(m.dc, 1, 32), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(m.dc, 0, 33), RGB(0, 0, 255));

    // A 3-pixel pen strokes across the line.
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(m.dc, pen);
    BeginPath(m.dc);
    MoveToEx(m.dc, 30, 2, nullptr);
    LineTo(m.dc, 38, 2);
    EndPath(m.dc);
    ASSERT_TRUE(StrokePath(m.dc));
    // Three pixels centred on y = 2 cover rows 1 to 3.
    EXPECT_EQ(GetPixel(m.dc, 34, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 34, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(m.dc, 34, 5), RGB(255, 255, 255));
    // Selected objects are not deleted.
    EXPECT_FALSE(DeleteObject(pen));
    SelectObject(m.dc, oldPen);
    SelectObject(m.dc, oldBrush);
    // Deleting succeeds now, the failed attempt on the pen included, because the old pen and brush
    // are selected again.
    const HGDIOBJ objects[] = {red, green, pattern, bits, pen};
    for (HGDIOBJ o : objects) EXPECT_TRUE(DeleteObject(o));
}

TEST(GdiTest, SavedStateOriginsTransformAndClip) {
    MemoryDc m(50, 50);
    int saved = SaveDC(m.dc);
    EXPECT_EQ(saved, 1);
    SetViewportOrgEx(m.dc, 25, 25, nullptr);
    OffsetViewportOrgEx(m.dc, 5, 0, nullptr);
    POINT p{1, 2};
    LPtoDP(m.dc, &p, 1);
    // The origin is 25 + 5 across and 25 down, so (1, 2) lands on (31, 27).
    EXPECT_EQ(p.x, 31);
    EXPECT_EQ(p.y, 27);
    XFORM turn{0, 1, -1, 0, 0, 0};  // 90 degrees
    // A world transform is refused until the context is in GM_ADVANCED mode.
    EXPECT_FALSE(SetWorldTransform(m.dc, &turn));
    SetGraphicsMode(m.dc, GM_ADVANCED);
    ASSERT_TRUE(SetWorldTransform(m.dc, &turn));
    p = POINT{10, 0};
    LPtoDP(m.dc, &p, 1);
    // The matrix sends (x, y) to (-y, x), so (10, 0) becomes (0, 10), and adding the origin (30,
    // 25) gives (30, 35). DPtoLP below has to undo both steps.
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 35);
    DPtoLP(m.dc, &p, 1);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 0);
    ASSERT_TRUE(RestoreDC(m.dc, -1));
    POINT origin;
    GetViewportOrgEx(m.dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(GetGraphicsMode(m.dc), GM_COMPATIBLE);
    // The one saved state was used up above, so nothing is left to restore.
    EXPECT_FALSE(RestoreDC(m.dc, -1));

    SaveDC(m.dc);
    EXPECT_EQ(IntersectClipRect(m.dc, 10, 10, 20, 20), SIMPLEREGION);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    SelectObject(m.dc, black);
    SelectObject(m.dc, GetStockObject(NULL_PEN));
    Rectangle(m.dc, 0, 0, 50, 50);
    // The rectangle covers the whole page, but only the 10 x 10 clip may be painted.
    EXPECT_EQ(CountInk(m.dc, 50, 50, RGB(0, 0, 0)), 100);
    // A positive number names a saved level, where -1 means the latest. The stack was empty before
    // the SaveDC above, so that level is 1.
    RestoreDC(m.dc, 1);
    RECT clip;
    GetClipBox(m.dc, &clip);
    EXPECT_EQ(clip.right, 50);
}

// 64-bit intermediate, half away from zero, -1 for a zero divisor or a
// result outside 32 bits.
TEST(GdiTest, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int number, numerator, denominator, result;
    };
    // 7 * 3 / 2 is 10.5 and gives 11, while 5 / -2 is -2.5 and gives -3. 2147483647 * 2 / 2 is
    // right only with a 64-bit product, and the same product over 1 does not fit the result, hence
    // -1. 21000000 / 215900 is about 97.3 and gives 97.
    for (const Case& c : {Case{7, 3, 2, 11}, Case{-7, 3, 2, -11}, Case{5, 1, 2, 3}, Case{-5, 1, 2, -3},
                          Case{5, 1, -2, -3}, Case{4, 1, 3, 1}, Case{1, 1, 0, -1},
                          Case{2147483647, 2, 2, 2147483647}, Case{2147483647, 2, 1, -1}, Case{210000, 100, 215900, 97}})
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result) << c.number << "*" << c.numerator << "/"
                                                                          << c.denominator;
}

TEST(GdiTest, DibBlitsAndReadBack) {
    MemoryDc m(8, 4);
    // A 4 x 2 bottom-up 24-bit picture: bottom row red, top row blue.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD table[2];
    } info{};
    info.h = BITMAPINFOHEADER{40, 4, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // Four pixels of 3 bytes make 12, already a multiple of 4, so the rows need no padding. Bytes
    // run blue, green, red.
    std::vector<BYTE> bits(12 * 2);
    for (int x = 0; x < 4; ++x) {
        bits[x * 3 + 2] = 255;       // bottom row: red
        bits[12 + x * 3 + 0] = 255;  // top row: blue
    }
    auto* bmi = reinterpret_cast<BITMAPINFO*>(&info);
    SetStretchBltMode(m.dc, COLORONCOLOR);
    // The result counts the source's 2 scan lines, not the 4 rows drawn.
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 8, 4, 0, 0, 4, 2, bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(GetPixel(m.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(m.dc, 7, 3), RGB(255, 0, 0));
    // The source origin of a bottom-up picture is its lower-left corner:
    // row 0 from the bottom is the red row.
    StretchDIBits(m.dc, 0, 0, 2, 2, 0, 0, 1, 1, bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(m.dc, 0, 0), RGB(255, 0, 0));
    // SRCAND with white leaves the page; with blue over red gives black.
    StretchDIBits(m.dc, 0, 0, 8, 4, 0, 1, 4, 1, bits.data(), bmi, DIB_RGB_COLORS, SRCAND);
    EXPECT_EQ(GetPixel(m.dc, 7, 3), RGB(0, 0, 0));
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 8, 4, 0, 0, 4, 2, bits.data(), bmi, DIB_RGB_COLORS, 0x00EE0086), 0);

    // GetDIBits of a bitmap selected elsewhere fails; in its own context it
    // reads the format and then the rows, bottom first.
    HDC screen = GetDC(nullptr);
    BITMAPINFO format{};
    format.bmiHeader.biSize = 40;
    EXPECT_EQ(GetDIBits(screen, m.bitmap, 0, 0, nullptr, &format, DIB_RGB_COLORS), 0);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(GetDIBits(m.dc, m.bitmap, 0, 0, nullptr, &format, DIB_RGB_COLORS), 0);
    EXPECT_EQ(format.bmiHeader.biBitCount, 32);
    // 8 pixels of 4 bytes in 4 rows, 128 bytes.
    EXPECT_EQ(format.bmiHeader.biSizeImage, 8u * 4 * 4);
    // The filled header is used again with only the depth changed, so the rows come back converted
    // to 24 bits: 8 * 3 = 24 bytes each, with no padding.
    format.bmiHeader.biBitCount = 24;
    std::vector<BYTE> rows(24 * 4);
    ASSERT_EQ(GetDIBits(m.dc, m.bitmap, 0, 4, rows.data(), &format, DIB_RGB_COLORS), 4);
    EXPECT_EQ(rows[0], 0);  // bottom row is black now
    // The start of the last row read, which is the page's top row. Its first pixel was painted red
    // by the 2 x 2 stretch and then ANDed with blue, leaving black.
    EXPECT_EQ(rows[3 * 24 + 0], 0);
}

TEST(GdiTest, PaletteColoursAndDibPalColors) {
    MemoryDc m(2, 1);
    // LOGPALETTE declares a single entry, so the second one is placed directly behind it to form
    // the array of two that palNumEntries announces.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[1];
    } lp{};
    lp.header.palVersion = 0x300;
    lp.header.palNumEntries = 2;
    lp.header.palPalEntry[0] = PALETTEENTRY{10, 20, 30, PC_NOCOLLAPSE};
    lp.more[0] = PALETTEENTRY{200, 100, 50, PC_NOCOLLAPSE};
    HPALETTE palette = CreatePalette(&lp.header);
    ASSERT_NE(palette, nullptr);
    HPALETTE old = SelectPalette(m.dc, palette, FALSE);
    EXPECT_EQ(RealizePalette(m.dc), 2u);
    // With DIB_PAL_COLORS the colour table holds WORD indexes into the selected palette instead of
    // colours. The order 1, 0 is crossed on purpose, so that using pixel values directly as
    // palette entries would show.
    struct {
        BITMAPINFOHEADER h;
        WORD indices[2];
    } info{{40, 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0}, {1, 0}};
    BYTE row[4] = {0, 1, 0, 0};
    StretchDIBits(m.dc, 0, 0, 2, 1, 0, 0, 2, 1, row, reinterpret_cast<BITMAPINFO*>(&info), DIB_PAL_COLORS, SRCCOPY);
    // Index 0 goes through table word 1 to palette entry 1.
    EXPECT_EQ(GetPixel(m.dc, 0, 0), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(m.dc, 1, 0), RGB(10, 20, 30));
    // The palette has to be selected out before it can be deleted.
    SelectPalette(m.dc, old, FALSE);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(GdiTest, TextFilledAndSurfaceWrittenAsPng) {
    MemoryDc m(120, 60);
    LOGFONTW f = Font(-40);
    HFONT font = CreateFontIndirectW(&f);
    HGDIOBJ old = SelectObject(m.dc, font);
    SetTextColor(m.dc, RGB(0, 128, 0));
    ASSERT_TRUE(TextOutW(m.dc, 5, 5, u"Wm", 2));
    int ink = CountInk(m.dc, 120, 60, RGB(0, 128, 0));
    EXPECT_GT(ink, 300);
    std::string file = testing::TempDir() + "gdi-surface.png";
    std::u16string wide(file.begin(), file.end());
    ASSERT_TRUE(PlatformGdiWritePng(m.dc, wide.c_str()));
    int w = 0, h = 0;
    std::vector<COLORREF> pixels;
    ASSERT_TRUE(PlatformGdiReadPng(wide.c_str(), &w, &h, &pixels));
    ASSERT_EQ(w, 120);
    ASSERT_EQ(h, 60);
    // The pixels read from the file are in rows from the top, so y * w + x matches GetPixel's
    // coordinates.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(pixels[y * w + x], GetPixel(m.dc, x, y)) << x << "," << y;
    std::remove(file.c_str());
    SelectObject(m.dc, old);
    DeleteObject(font);
}

// Stems and bars thinner than a pixel still leave ink at small sizes: every
// glyph of a text whose thin strokes land at many fractions of a pixel.
TEST(GdiTest, SmallTextKeepsItsThinStrokes) {
    const std::u16string text = u"i l i l i l i l i l i l i l i l - - - - - - - - . . . . . . . .";
    for (int size : {-8, -9, -10, -11, -12, -13}) {
        LOGFONTW f = Font(size);
        f.lfWeight = 400;
        HFONT font = CreateFontIndirectW(&f);
        MemoryDc m(400, 40);
        HGDIOBJ old = SelectObject(m.dc, font);
        SetTextColor(m.dc, RGB(0, 0, 0));
        ASSERT_TRUE(TextOutW(m.dc, 2, 5, text.c_str(), static_cast<int>(text.size())));
        int blank = 0;
        // Even positions hold the glyphs and odd ones the spaces. The widths of the text before
        // and up to a glyph bound its columns, offset by the 2 at which the text starts. The
        // search takes in one more column on each side, which the spaces keep clear of the
        // neighbours.
        for (size_t i = 0; i < text.size(); i += 2) {
            SIZE before{}, after{};
            GetTextExtentPoint32W(m.dc, text.c_str(), static_cast<int>(i), &before);
            GetTextExtentPoint32W(m.dc, text.c_str(), static_cast<int>(i + 1), &after);
            bool inked = false;
            for (int x = 2 + before.cx - 1; x <= 2 + after.cx && !inked; ++x)
                for (int y = 0; y < 40 && !inked; ++y) inked = GetPixel(m.dc, x, y) == RGB(0, 0, 0);
            if (!inked) ++blank;
        }
        EXPECT_EQ(blank, 0) << "glyphs without ink at size " << size;
        SelectObject(m.dc, old);
        DeleteObject(font);
    }
}

// Text under a clip paints inside it exactly the pixels the unclipped text
// paints there, glyphs cut by the clip's edges included, and nothing outside.
TEST(GdiTest, ClippedTextPaintsWhatTheWholeTextPaintsInside) {
    const std::u16string text = u"Wimple il.- Quartz WAVE jolly";
    const RECT clip{23, 7, 91, 33};
    struct Case {
        LONG size, escapement;
        int x, y;
    } cases[] = {{-9, 0, 1, 10}, {-13, 0, -7, 14}, {-40, 0, 3, 0}, {-20, 300, 0, 45}, {-11, 900, 40, 58}};
    // The start points and angles (30 and 90 degrees among them) make glyphs cross the edges of
    // the clip. Both pages get the same font and text and differ only in the clip.
    for (const Case& c : cases) {
        LOGFONTW f = Font(c.size, c.escapement);
        f.lfWeight = 400;
        HFONT font = CreateFontIndirectW(&f);
        MemoryDc whole(120, 60), clipped(120, 60);
        for (HDC dc : {whole.dc, clipped.dc}) SelectObject(dc, font);
        ASSERT_EQ(IntersectClipRect(clipped.dc, clip.left, clip.top, clip.right, clip.bottom), SIMPLEREGION);
        for (HDC dc : {whole.dc, clipped.dc})
            ASSERT_TRUE(TextOutW(dc, c.x, c.y, text.c_str(), static_cast<int>(text.size())));
        int inkInside = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x) {
                const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                const COLORREF want = inside ? GetPixel(whole.dc, x, y) : RGB(255, 255, 255);
                // Counted so that a case whose text misses the clip cannot pass by comparing white
                // with white.
                inkInside += inside && want != RGB(255, 255, 255);
                ASSERT_EQ(GetPixel(clipped.dc, x, y), want) << "size " << c.size << " at " << x << "," << y;
            }
        EXPECT_GT(inkInside, 20) << "size " << c.size;
        // No earlier font was kept, so a stock font takes its place to allow the deletion.
        for (HDC dc : {whole.dc, clipped.dc}) SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST(GdiTest, DateTimeTextsAndFixedZone) {
    // The fields run year, month, day of week, day. The day of week is left at 0, a Sunday, yet
    // Thursday is expected below, so it has to be worked out from the date.
    SYSTEMTIME t{2026, 3, 0, 5, 14, 7, 9, 0};
    WCHAR text[64];
    ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, text, 64), 0);
    EXPECT_EQ(std::u16string(text), u"3/5/2026");
    GetDateFormatW(LOCALE_USER_DEFAULT, 0, &t, u"ddd", text, 64);
    EXPECT_EQ(std::u16string(text), u"Thu");
    // Text between single quotes is copied as it stands, here the comma and the space.
    GetDateFormatW(LOCALE_USER_DEFAULT, 0, &t, u"dddd', 'MMMM d yy", text, 64);
    EXPECT_EQ(std::u16string(text), u"Thursday, March 5 26");
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, text, 64);
    EXPECT_EQ(std::u16string(text), u"2:07:09 PM");
    // A size of 0 asks for the length needed: 10 characters and the terminator.
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, nullptr, 0), 11);
    EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, text, 5), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    t.wMonth = 13;
    EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, text, 64), 0);

    // A zone 5 hours west with daylight time from the second Sunday of March
    // to the first Sunday of November, at 2:00.
    TIME_ZONE_INFORMATION zone{};
    // Biases are minutes to add to local time to get UTC: 300 in winter, and 300 - 60 = 240 in
    // summer.
    zone.Bias = 300;
    zone.DaylightBias = -60;
    std::u16string standard = u"Eastern Standard Time", daylight = u"Eastern Daylight Time";
    std::copy(standard.begin(), standard.end(), zone.StandardName);
    std::copy(daylight.begin(), daylight.end(), zone.DaylightName);
    // With a year of 0 the day field counts occurrences of the weekday in the month, so 1 is the
    // first Sunday and the 2 below is the second.
    zone.StandardDate = SYSTEMTIME{0, 11, 0, 1, 2, 0, 0, 0};
    zone.DaylightDate = SYSTEMTIME{0, 3, 0, 2, 2, 0, 0, 0};
    PlatformSetTimeZoneInformation(&zone);
    TIME_ZONE_INFORMATION read{};
    GetTimeZoneInformation(&read);
    EXPECT_EQ(std::u16string(read.StandardName), standard);
    SYSTEMTIME winter{2026, 1, 0, 10, 12, 0, 0, 0}, summer{2026, 7, 0, 10, 12, 0, 0, 0}, local{};
    // A null zone means the current one, set above. Noon UTC becomes 7 in winter and 8 in summer.
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &winter, &local));
    EXPECT_EQ(local.wHour, 7);
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &summer, &local));
    EXPECT_EQ(local.wHour, 8);
    // 2026-03-08 is the second Sunday: 06:59 UTC is still standard time, 07:00 daylight.
    SYSTEMTIME before{2026, 3, 0, 8, 6, 59, 0, 0}, after{2026, 3, 0, 8, 7, 0, 0, 0};
    SystemTimeToTzSpecificLocalTime(nullptr, &before, &local);
    EXPECT_EQ(local.wHour, 1);
    SystemTimeToTzSpecificLocalTime(nullptr, &after, &local);
    // 07:00 UTC would be 2:00 standard time, the moment the clock moves on to 3:00, so hour 2 does
    // not occur.
    EXPECT_EQ(local.wHour, 3);
    PlatformSetTimeZoneInformation(nullptr);
}

}  // namespace gdi_test
