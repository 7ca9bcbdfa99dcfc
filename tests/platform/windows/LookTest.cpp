// The plain look: system colours and brushes, system parameters, stock
// fonts and object descriptions, and the drawing calls of the user
// interface (3-D edges, focus rectangles, rounded rectangles, styled pens,
// text over several lines and mnemonic prefixes), checked pixel by pixel.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"

namespace look_test {

namespace {

// No test draws with this colour on a canvas that starts with it, so a count of kPaper is a count
// of untouched pixels.
const COLORREF kPaper = RGB(10, 20, 30);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// A 32-bit memory context of the given size, filled with one colour.
struct Canvas {
    // The bitmap has to be selected before the fill, because a new memory context holds only a
    // one-pixel monochrome bitmap. The brush is never selected into the context, so it can be
    // deleted as soon as FillRect returns.
    Canvas(int width, int height, COLORREF paper = kPaper) : w(width), h(height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(paper);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    // The order matters: GDI does not delete a bitmap that is still selected, so the first one
    // goes back in before DeleteObject. Pens and brushes are not restored here, so a test that
    // selects one of its own puts the old one back before deleting it. The canvas owns its
    // handles, which is why helpers take it by reference.
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // The area is half open like any RECT: {4, 4, 10, 8} covers 6 columns by 4 rows, 24 pixels. It
    // is not clipped to the canvas, so callers keep it within w and h.
    int Count(COLORREF colour, const RECT& area) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += At(x, y) == colour;
        return n;
    }
    int Count(COLORREF colour) const { return Count(colour, RECT{0, 0, w, h}); }
    // Measures with the font selected in this canvas and gives an ampersand its own width, as
    // there is no prefix handling here. Expected values therefore follow the font instead of being
    // fixed numbers.
    int Width(const std::u16string& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    // Runs row by row from the top left, so two canvases of the same size can be compared with one
    // ==. The size itself is not part of the result.
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> all;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) all.push_back(At(x, y));
        return all;
    }
    // Written under build-test/look-previews to be looked at.
    void Save(const std::string& name) const {
        std::string folder = KQ_LOOK_PREVIEWS;
        // The result is ignored because the folder usually exists already. If it could not be
        // made, writing the PNG fails and the expectation below reports it. Only the last level of
        // the path is created.
        mkdir(folder.c_str(), 0755);
        std::string file = folder + "/" + name;
        // Each byte becomes one UTF-16 unit, which is right for ASCII paths only.
        std::u16string wide(file.begin(), file.end());
        EXPECT_TRUE(PlatformGdiWritePng(dc, wide.c_str()));
    }
    int w, h;
    HDC dc;
    HBITMAP bitmap;
    // The bitmap the context was created with, kept only so that the destructor can select it
    // back.
    HGDIOBJ old;
};

COLORREF Sys(int index) { return GetSysColor(index); }

// Writes to the machine-wide key, so a value outlives the test that set it and has to be put back
// to one that gives the default. An ASSERT in here ends only this helper, not the calling test,
// and it needs the void return type.
void SetLookSetting(const WCHAR* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KQ_LOOK_SETTINGS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

}  // namespace

TEST(LookTest, ThreeDimensionalColoursAndTheirBrushes) {
    EXPECT_EQ(Sys(COLOR_BTNHIGHLIGHT), kWhite);
    // Two names for the same index, so they can never differ.
    EXPECT_EQ(Sys(COLOR_3DHILIGHT), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Sys(COLOR_3DLIGHT), RGB(227, 227, 227));
    EXPECT_EQ(Sys(COLOR_3DDKSHADOW), RGB(105, 105, 105));
    EXPECT_EQ(Sys(COLOR_3DSHADOW), RGB(160, 160, 160));
    EXPECT_EQ(Sys(COLOR_3DFACE), RGB(240, 240, 240));
    EXPECT_EQ(Sys(COLOR_INFOBK), RGB(255, 255, 225));

    HBRUSH light = GetSysColorBrush(COLOR_3DLIGHT);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_3DLIGHT), light) << "one brush per colour";
    EXPECT_NE(GetSysColorBrush(COLOR_BTNFACE), light);
    // There is no system colour at 25, a gap in the numbering, nor at 31, just past the last one.
    // Both give a null brush instead of a default one.
    EXPECT_EQ(GetSysColorBrush(25), nullptr);
    EXPECT_EQ(GetSysColorBrush(31), nullptr);
    // The system's brush survives DeleteObject.
    EXPECT_TRUE(DeleteObject(light));
    Canvas canvas(8, 8);
    RECT part{2, 2, 6, 6};
    ASSERT_EQ(FillRect(canvas.dc, &part, light), 1);
    // The square from 2 to 6 is 4 by 4, as right and bottom are exclusive. Filling it after
    // DeleteObject shows that the handle still draws, not merely that the call returned TRUE.
    EXPECT_EQ(canvas.Count(RGB(227, 227, 227)), 16);
    LOGBRUSH described{};
    ASSERT_EQ(GetObjectW(light, sizeof(described), &described), static_cast<int>(sizeof(LOGBRUSH)));
    EXPECT_EQ(described.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(described.lbColor, RGB(227, 227, 227));
}

TEST(LookTest, SetSysColorsReplacesColoursAndTheirBrushesAndTellsTheWindows) {
    // Fetched before the change, so that the later comparison can show that the handle stays and
    // only its colour is replaced.
    HBRUSH text = GetSysColorBrush(COLOR_WINDOWTEXT);
    // The window must exist before SetSysColors, or there would be nobody to tell.
    HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // One known index and two unknown ones: the call still succeeds and applies the known one.
    const INT indexes[] = {COLOR_WINDOWTEXT, 25, 9999};
    const COLORREF colours[] = {RGB(0, 0, 200), RGB(1, 1, 1), RGB(2, 2, 2)};
    ASSERT_TRUE(SetSysColors(3, indexes, colours));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 200));
    EXPECT_EQ(GetSysColor(25), 0u) << "unknown indexes are passed over";
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOWTEXT), text) << "the same brush, in the new colour";
    LOGBRUSH described{};
    ASSERT_EQ(GetObjectW(text, sizeof(described), &described), static_cast<int>(sizeof(LOGBRUSH)));
    EXPECT_EQ(described.lbColor, RGB(0, 0, 200));
    MSG message{};
    // The filter's lower and upper bounds are the same message, so nothing else in the queue can
    // satisfy it. PeekMessageW returns only queued messages, so the change has to be posted; a
    // sent message would not be found.
    EXPECT_TRUE(PeekMessageW(&message, window, WM_SYSCOLORCHANGE, WM_SYSCOLORCHANGE, PM_REMOVE));
    EXPECT_FALSE(SetSysColors(1, nullptr, colours));
    DestroyWindow(window);
}

TEST(LookTest, TheScreensDotsPerInchFollowTheMachineSetting) {
    HDC screen = GetDC(nullptr);
    // Both contexts are created before any setting changes and are kept throughout, so the
    // resolution has to be looked up at each GetDeviceCaps call and not stored when the context is
    // made.
    HDC memory = CreateCompatibleDC(screen);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96) << "unless set";
    struct Case {
        DWORD setting;
        int dpi;
    };
    // 48 and 480 are still accepted, while 47, 0 and 9999 give the default of 96 and are not moved
    // to the nearest limit. The case that comes last also matters: 9999 stays in the registry, but
    // reads as 96 for whatever runs next.
    for (const Case& c : {Case{120, 120}, Case{48, 48}, Case{480, 480}, Case{47, 96}, Case{0, 96}, Case{9999, 96}}) {
        SCOPED_TRACE(c.setting);
        SetLookSetting(u"ScreenDpi", c.setting);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), c.dpi);
        EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), c.dpi);
        EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), c.dpi) << "a memory context of the screen's";
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST(LookTest, WorkAreaAndHighContrastFromTheMachineSetting) {
    // Starts with ones so that the zeros expected for left and top prove that the call wrote them.
    RECT area{1, 1, 1, 1};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 1024);
    EXPECT_EQ(area.bottom, 768);
    SetLookSetting(u"WorkAreaLeft", 100);
    // Unlike ScreenDpi, an oversized value is cut down to a limit here and does not fall back to
    // the default.
    SetLookSetting(u"WorkAreaTop", 9999);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.left, 100) << "a task bar on the left";
    EXPECT_EQ(area.top, 512) << "at most half the screen";
    // The settings move only the left and top edges; the right edge stays at the screen's width
    // and the area gets narrower.
    EXPECT_EQ(area.right, 1024);
    // Back to zero, so that later tests see the whole screen as the work area again.
    SetLookSetting(u"WorkAreaLeft", 0);
    SetLookSetting(u"WorkAreaTop", 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);

    HIGHCONTRASTW contrast{};
    // The size has to be filled in before the call, since the record is checked against it; the
    // call with 4 further down is refused for that reason.
    contrast.cbSize = sizeof(contrast);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0));
    EXPECT_EQ(contrast.dwFlags, HCF_AVAILABLE) << "off by default";
    EXPECT_EQ(contrast.lpszDefaultScheme, nullptr);
    SetLookSetting(u"HighContrast", 1);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0));
    EXPECT_EQ(contrast.dwFlags, HCF_AVAILABLE | HCF_HIGHCONTRASTON);
    SetLookSetting(u"HighContrast", 0);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0));
    EXPECT_EQ(contrast.dwFlags, HCF_AVAILABLE);

    contrast.cbSize = 4;
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETWORKAREA, 0, nullptr, 0));
    // The rectangle is valid here, so the failure comes from the unknown action alone, and it has
    // an error code of its own.
    EXPECT_FALSE(SystemParametersInfoW(0x7777, 0, &area, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SPI_VALUE));
}

TEST(LookTest, StockFontsAndObjectDescriptions) {
    HGDIOBJ system = GetStockObject(SYSTEM_FONT);
    HGDIOBJ gui = GetStockObject(DEFAULT_GUI_FONT);
    ASSERT_NE(system, nullptr);
    ASSERT_NE(gui, nullptr);
    EXPECT_NE(system, gui);
    EXPECT_EQ(GetStockObject(SYSTEM_FONT), system);

    // A context starts with the system font.
    HDC dc = CreateCompatibleDC(nullptr);
    // SelectObject returns the object it replaces, which is how the font a new context starts with
    // can be seen.
    EXPECT_EQ(SelectObject(dc, gui), system);
    EXPECT_EQ(SelectObject(dc, system), gui);
    DeleteDC(dc);

    LOGFONTW font{};
    // A null buffer with size 0 asks only for the number of bytes needed.
    EXPECT_EQ(GetObjectW(gui, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
    ASSERT_EQ(GetObjectW(gui, sizeof(font), &font), static_cast<int>(sizeof(LOGFONTW)));
    // A negative height measures the characters without the internal leading. At 96 dots per inch,
    // 11 pixels are about 8 points: 8 * 96 / 72 = 10.67, rounded up.
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(std::u16string(font.lfFaceName), u"MS Shell Dlg");
    ASSERT_EQ(GetObjectW(system, sizeof(font), &font), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(std::u16string(font.lfFaceName), u"System");
    // A short buffer takes the first bytes.
    LONG height = 0;
    // lfHeight is the first field of LOGFONTW, so a buffer the size of one LONG receives exactly
    // the height.
    EXPECT_EQ(GetObjectW(gui, sizeof(height), &height), static_cast<int>(sizeof(height)));
    EXPECT_EQ(height, -11);
    EXPECT_TRUE(DeleteObject(gui));
    EXPECT_EQ(GetObjectW(gui, sizeof(font), &font), static_cast<int>(sizeof(LOGFONTW))) << "stock fonts stay";

    HBITMAP colour = CreateBitmap(20, 10, 1, 32, nullptr);
    BITMAP described{};
    EXPECT_EQ(GetObjectW(colour, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    ASSERT_EQ(GetObjectW(colour, sizeof(described), &described), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(described.bmType, 0);
    EXPECT_EQ(described.bmWidth, 20);
    EXPECT_EQ(described.bmHeight, 10);
    // 20 pixels of 4 bytes each.
    EXPECT_EQ(described.bmWidthBytes, 80);
    EXPECT_EQ(described.bmPlanes, 1);
    EXPECT_EQ(described.bmBitsPixel, 32);
    // A bitmap made by CreateBitmap has no pixel memory that the program may address, so the
    // pointer is null.
    EXPECT_EQ(described.bmBits, nullptr);
    EXPECT_EQ(GetObjectW(colour, sizeof(described) - 1, &described), 0) << "a bitmap needs the whole record";
    HBITMAP mono = CreateBitmap(17, 3, 1, 1, nullptr);
    ASSERT_EQ(GetObjectW(mono, sizeof(described), &described), static_cast<int>(sizeof(BITMAP)));
    // 17 pixels of one bit need 3 bytes, and rows are rounded up to an even number of bytes, which
    // gives 4.
    EXPECT_EQ(described.bmWidthBytes, 4);
    EXPECT_EQ(described.bmBitsPixel, 1);
    DeleteObject(mono);
    DeleteObject(colour);
    // The buffer is valid and large enough, so only the deleted handle can cause this failure.
    EXPECT_EQ(GetObjectW(colour, sizeof(described), &described), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    LOGPEN penInfo{};
    ASSERT_EQ(GetObjectW(pen, sizeof(penInfo), &penInfo), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(penInfo.lopnStyle, static_cast<UINT>(PS_DOT));
    EXPECT_EQ(penInfo.lopnWidth.x, 1);
    EXPECT_EQ(penInfo.lopnColor, RGB(1, 2, 3));
    DeleteObject(pen);
    pen = CreatePen(PS_DOT, 3, 0);
    ASSERT_EQ(GetObjectW(pen, sizeof(penInfo), &penInfo), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(penInfo.lopnStyle, static_cast<UINT>(PS_SOLID)) << "wide styled pens draw solid";
    DeleteObject(pen);
}

TEST(LookTest, RaisedAndSunkenEdgesAtTheirCornersAndSides) {
    Canvas canvas(40, 14);
    RECT raised{2, 2, 12, 10};
    ASSERT_TRUE(DrawEdge(canvas.dc, &raised, EDGE_RAISED, BF_RECT));
    // Outer line: light top and left, dark bottom and right over the corners.
    EXPECT_EQ(canvas.At(2, 2), Sys(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.At(6, 2), Sys(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.At(2, 6), Sys(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.At(11, 2), Sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(2, 9), Sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(11, 9), Sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(6, 9), Sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(11, 6), Sys(COLOR_3DDKSHADOW));
    // Inner line, one pixel in.
    EXPECT_EQ(canvas.At(3, 3), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(6, 3), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(3, 7), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(10, 3), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(3, 8), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(10, 8), Sys(COLOR_BTNSHADOW));
    // Inside and outside untouched.
    EXPECT_EQ(canvas.Count(kPaper, RECT{4, 4, 10, 8}), 24);
    EXPECT_EQ(canvas.At(1, 1), kPaper);
    EXPECT_EQ(canvas.At(12, 10), kPaper);
    EXPECT_EQ(canvas.At(12, 5), kPaper);
    // The 14 by 14 area holds the whole rectangle: 196 pixels less its 80 plus the 24 untouched
    // inside leaves 140 in the paper colour.
    EXPECT_EQ(canvas.Count(kPaper, RECT{0, 0, 14, 14}), 14 * 14 - 80 + 24);

    RECT sunken{16, 2, 26, 10};
    ASSERT_TRUE(DrawEdge(canvas.dc, &sunken, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST));
    // Sunken turns the light round: the dark colours now lie at the top and left. The corners keep
    // the same rule as before, so the bottom and right colour still takes the top right and bottom
    // left pixels.
    EXPECT_EQ(canvas.At(16, 2), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(25, 2), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(16, 9), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(25, 9), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(17, 3), Sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(24, 3), Sys(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.At(24, 8), Sys(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.At(17, 8), Sys(COLOR_3DLIGHT));
    // BF_ADJUST gives the inside, which BF_MIDDLE filled.
    EXPECT_EQ(sunken.left, 18);
    EXPECT_EQ(sunken.top, 4);
    EXPECT_EQ(sunken.right, 24);
    EXPECT_EQ(sunken.bottom, 8);
    // This counts in the rectangle as DrawEdge changed it, so it depends on the adjustment checked
    // just above.
    EXPECT_EQ(canvas.Count(Sys(COLOR_BTNFACE), sunken), 24);

    // Two sides only: the inner line runs to the undrawn sides' ends.
    RECT corner{30, 2, 38, 10};
    ASSERT_TRUE(DrawEdge(canvas.dc, &corner, EDGE_SUNKEN, BF_TOPLEFT));
    EXPECT_EQ(canvas.At(37, 2), Sys(COLOR_BTNSHADOW));
    // With no right side drawn, nothing covers the end of the top lines, so both reach column 37,
    // the last one. In the same way the inner left line reaches row 9.
    EXPECT_EQ(canvas.At(37, 3), Sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(31, 9), Sys(COLOR_3DDKSHADOW));
    // BF_MIDDLE was not given, so the area inside the two lines keeps the paper.
    EXPECT_EQ(canvas.At(32, 9), kPaper);
    EXPECT_EQ(canvas.At(37, 4), kPaper);
    EXPECT_EQ(corner.left, 30) << "no BF_ADJUST, no change";
    canvas.Save("edges.png");

    for (UINT unoffered : {BF_DIAGONAL, BF_SOFT, BF_FLAT, BF_MONO}) {
        // Cleared on each pass, so that the code checked below cannot be left over from the flag
        // before.
        SetLastError(0);
        EXPECT_FALSE(DrawEdge(canvas.dc, &corner, EDGE_RAISED, BF_RECT | unoffered)) << unoffered;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    }
    EXPECT_FALSE(DrawEdge(canvas.dc, nullptr, EDGE_RAISED, BF_RECT));
}

TEST(LookTest, FocusRectangleInvertsEverySecondPixelAndUndoesItself) {
    Canvas canvas(12, 10, kWhite);
    // Taken before the first call, as the second call has to bring back exactly these pixels.
    const std::vector<COLORREF> before = canvas.Pixels();
    RECT focus{3, 3, 9, 7};
    ASSERT_TRUE(DrawFocusRect(canvas.dc, &focus));
    // The inverted pixels here are the frame pixels whose x + y is even: 3 + 3 = 6 turns black, 4
    // + 3 = 7 stays white. On white paper, inverting gives pure black.
    EXPECT_EQ(canvas.At(3, 3), kBlack);
    EXPECT_EQ(canvas.At(4, 3), kWhite);
    EXPECT_EQ(canvas.At(5, 3), kBlack);
    EXPECT_EQ(canvas.At(8, 3), kWhite);
    EXPECT_EQ(canvas.At(8, 4), kBlack);
    EXPECT_EQ(canvas.At(3, 6), kWhite);
    EXPECT_EQ(canvas.At(4, 6), kBlack);
    EXPECT_EQ(canvas.At(3, 5), kBlack);
    EXPECT_EQ(canvas.At(8, 6), kBlack);
    EXPECT_EQ(canvas.Count(kBlack, RECT{4, 4, 8, 6}), 0) << "the inside";
    // The rectangle is 6 by 4, so its frame has 2 * 6 + 2 * 2 = 16 pixels.
    EXPECT_EQ(canvas.Count(kBlack), 8) << "half of the 16 frame pixels";
    EXPECT_EQ(canvas.Count(kBlack, RECT{0, 0, 12, 3}) + canvas.Count(kBlack, RECT{0, 7, 12, 10}), 0);
    // Inverting the same pixels twice restores them, so a focus rectangle is removed by drawing it
    // again with the same rectangle, before anything else paints over it.
    ASSERT_TRUE(DrawFocusRect(canvas.dc, &focus));
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST(LookTest, RoundRectCutsItsCornersAndFillsItsInside) {
    Canvas canvas(14, 12);
    HPEN pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(canvas.dc, pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc, red);
    ASSERT_TRUE(RoundRect(canvas.dc, 2, 2, 12, 10, 2, 2));
    // The corner pixels are left out.
    EXPECT_EQ(canvas.At(2, 2), kPaper);
    EXPECT_EQ(canvas.At(11, 2), kPaper);
    EXPECT_EQ(canvas.At(2, 9), kPaper);
    EXPECT_EQ(canvas.At(11, 9), kPaper);
    // The frame runs next to them.
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {3, 2}, {10, 2}, {2, 3}, {11, 3}, {2, 8}, {11, 8}, {3, 9}, {10, 9}, {6, 2}, {6, 9}, {2, 5}, {11, 5}})
        EXPECT_EQ(canvas.At(x, y), kBlack) << x << "," << y;
    // The rectangle is 10 by 8. Without the corners, the top and bottom rows have 8 pixels each
    // and the two sides 6 each, 28 together.
    EXPECT_EQ(canvas.Count(kBlack), 2 * 8 + 2 * 6);
    // The inside is filled, nothing outside.
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0), RECT{3, 3, 11, 9}), 8 * 6);
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), 8 * 6);
    EXPECT_EQ(canvas.At(12, 10), kPaper);
    canvas.Save("round-rect.png");

    // Corners below 2 pixels draw a rectangle, each of its corners once.
    Canvas square(8, 8);
    SelectObject(square.dc, pen);
    // With the null brush the inside is not painted, so only the frame can add black pixels.
    SelectObject(square.dc, GetStockObject(NULL_BRUSH));
    ASSERT_TRUE(RoundRect(square.dc, 1, 1, 7, 7, 1, 1));
    EXPECT_EQ(square.At(1, 1), kBlack);
    EXPECT_EQ(square.At(6, 6), kBlack);
    // A 6 by 6 frame has 4 * 6 - 4 = 20 pixels, with each corner counted once.
    EXPECT_EQ(square.Count(kBlack), 20);
    SelectObject(canvas.dc, oldPen);
    // The red brush has to leave the context before it is deleted. The pen is a stock object and
    // needs no deleting.
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(red);
}

TEST(LookTest, DottedLinesThreeOnThreeOffWithOpaqueGaps) {
    Canvas canvas(24, 12, kWhite);
    HPEN dotted = CreatePen(PS_DOT, 1, kBlack);
    HGDIOBJ old = SelectObject(canvas.dc, dotted);
    SetBkMode(canvas.dc, TRANSPARENT);
    MoveToEx(canvas.dc, 0, 1, nullptr);
    ASSERT_TRUE(LineTo(canvas.dc, 20, 1));
    // The pattern repeats every 6 pixels, counted from the start of the line, which is 0 here, so
    // x can be used directly.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(canvas.At(x, 1), (x % 6) < 3 ? kBlack : kWhite) << x;
    EXPECT_EQ(canvas.At(20, 1), kWhite) << "the end point is left out";
    // Columns 0 to 2, 6 to 8 and 12 to 14 give 9 pixels, and the cut-off last run gives 18 and 19.
    EXPECT_EQ(canvas.Count(kBlack), 11);

    // Opaque: the gaps take the background colour; vertical lines alike.
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, RGB(255, 0, 0));
    MoveToEx(canvas.dc, 22, 0, nullptr);
    ASSERT_TRUE(LineTo(canvas.dc, 22, 12));
    for (int y = 0; y < 12; ++y) EXPECT_EQ(canvas.At(22, y), (y % 6) < 3 ? kBlack : RGB(255, 0, 0)) << y;

    // A rectangle's pattern runs on round its corners.
    SetBkMode(canvas.dc, TRANSPARENT);
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    ASSERT_TRUE(Rectangle(canvas.dc, 0, 4, 10, 10));
    // Each entry is x, y and 1 for black. Steps are counted clockwise from the top left corner:
    // (9, 4) is step 9 and 9 % 6 = 3, a gap; (9, 7) is step 12 and starts a new run; (8, 9) is
    // step 15, a gap again.
    const int expected[][3] = {{0, 4, 1}, {2, 4, 1}, {3, 4, 0}, {6, 4, 1}, {8, 4, 1},
                               {9, 4, 0}, {9, 6, 0}, {9, 7, 1}, {9, 8, 1}, {9, 9, 1}, {8, 9, 0}};
    for (const auto& e : expected) EXPECT_EQ(canvas.At(e[0], e[1]), e[2] ? kBlack : kWhite) << e[0] << "," << e[1];
    // A line reaching far off the surface keeps its pattern's phase on it.
    MoveToEx(canvas.dc, -100000000, 11, nullptr);
    ASSERT_TRUE(LineTo(canvas.dc, 100000000, 11));
    // The distance from the line's start decides the phase. 100000000 % 6 is 4, so columns 0 and 1
    // end a gap and the next run covers 2 to 4. The loop stops before column 22, which holds the
    // vertical line from above.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(canvas.At(x, 11), ((x + 100000000) % 6) < 3 ? kBlack : kWhite) << x;
    canvas.Save("dotted.png");
    SelectObject(canvas.dc, old);
    DeleteObject(dotted);
}

TEST(LookTest, WrappedTextBreaksBetweenWordsAndMeasuresItsLines) {
    Canvas canvas(160, 80, kWhite);
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(canvas.dc, &metrics));
    const int line = metrics.tmHeight;
    // The box gets this width plus 2 pixels, so "one two" fits on the first line and "three" has
    // to go to the second.
    const int width = canvas.Width(u"one two");
    std::u16string text = u"one two three";
    RECT calc{10, 5, 10 + width + 2, 5};
    // DT_CALCRECT draws nothing: it changes the rectangle and returns the height. The right edge
    // shrinks from width + 2 to width, so the space at the break does not count.
    EXPECT_EQ(DrawTextW(canvas.dc, &text[0], -1, &calc, DT_CALCRECT | DT_WORDBREAK), 2 * line);
    EXPECT_EQ(calc.right, 10 + width) << "the widest line";
    EXPECT_EQ(calc.bottom, 5 + 2 * line);

    RECT box{10, 5, 10 + width + 2, 75};
    ASSERT_EQ(DrawTextW(canvas.dc, &text[0], -1, &box, DT_WORDBREAK), 2 * line);
    // Two lines of ink, nothing below them, nothing right of the box.
    EXPECT_GT(canvas.Count(kBlack, RECT{10, 5, 10 + width, 5 + line}), 0);
    EXPECT_GT(canvas.Count(kBlack, RECT{10, 5 + line, 10 + canvas.Width(u"three"), 5 + 2 * line}), 0);
    // One column is allowed beyond the measured width before the line has to be empty.
    EXPECT_EQ(canvas.Count(kBlack, RECT{10 + canvas.Width(u"three") + 1, 5 + line, 160, 5 + 2 * line}), 0);
    EXPECT_EQ(canvas.Count(kBlack, RECT{0, 5 + 2 * line, 160, 80}), 0);
    EXPECT_EQ(canvas.Count(kBlack, RECT{box.right, 0, 160, 80}), 0);
    EXPECT_EQ(canvas.Count(kBlack, RECT{0, 0, 10, 80}), 0);
    // The second line is "three" alone: the same ink as drawing it at its place.
    Canvas alone(160, 80, kWhite);
    std::u16string three = u"three";
    // Starts where the second line should start and is wide enough for the word, so no wrapping is
    // needed. A space carried over from the break would shift the wrapped word and make the
    // comparison fail.
    RECT place{10, 5 + line, 150, 75};
    DrawTextW(alone.dc, &three[0], -1, &place, 0);
    for (int y = 5 + line; y < 5 + 2 * line; ++y)
        for (int x = 0; x < 160; ++x) ASSERT_EQ(canvas.At(x, y), alone.At(x, y)) << x << "," << y;
    canvas.Save("wrapped-text.png");

    // A word wider than the box stays whole; line breaks end lines; centred lines.
    std::u16string words = u"abcdefghijkl mn";
    RECT narrow{0, 0, 20, 0};
    EXPECT_EQ(DrawTextW(canvas.dc, &words[0], -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 2 * line);
    // The rectangle grows beyond its 20 pixels to hold the word, and the shorter "mn" on the
    // second line does not affect it.
    EXPECT_EQ(narrow.right, canvas.Width(u"abcdefghijkl"));
    std::u16string broken = u"a\r\nbb\ncc";
    RECT lines{0, 0, 100, 0};
    // A carriage return with its line feed is one break and a lone line feed is another, so there
    // are three lines.
    EXPECT_EQ(DrawTextW(canvas.dc, &broken[0], -1, &lines, DT_CALCRECT), 3 * line);
    EXPECT_EQ(lines.right, canvas.Width(u"bb"));
    lines = RECT{0, 0, 100, 0};
    EXPECT_EQ(DrawTextW(canvas.dc, &broken[0], -1, &lines, DT_CALCRECT | DT_SINGLELINE), line);
    // As a single line, the break characters neither start a line nor add any width.
    EXPECT_EQ(lines.right, canvas.Width(u"abbcc"));

    Canvas centred(100, 2 * line, kWhite);
    std::u16string pair = u"wide words\nx";
    RECT all{0, 0, 100, 2 * line};
    ASSERT_EQ(DrawTextW(centred.dc, &pair[0], -1, &all, DT_CENTER), 2 * line);
    // Each line is centred by its own width, so the "x" is placed without regard to the longer
    // line above it.
    int x0 = (100 - centred.Width(u"x")) / 2;
    EXPECT_EQ(centred.Count(kBlack, RECT{0, line, x0, 2 * line}), 0);
    EXPECT_EQ(centred.Count(kBlack, RECT{x0 + centred.Width(u"x") + 1, line, 100, 2 * line}), 0);
    EXPECT_GT(centred.Count(kBlack, RECT{x0, line, x0 + centred.Width(u"x") + 1, 2 * line}), 0);
}

TEST(LookTest, MnemonicPrefixUnderlinesItsCharacterUnlessNoPrefix) {
    using namespace std::string_literals;
    // Filled by the draw lambda below through its reference capture, so the ascent is valid only
    // after the first draw.
    TEXTMETRICW metrics{};
    // The text by value: DrawTextW takes it writable.
    auto draw = [&](std::u16string copy, UINT format, Canvas& canvas) {
        // All the draws start at (4, 2), and the expected positions below are counted from there.
        RECT rect{4, 2, 96, 30};
        GetTextMetricsW(canvas.dc, &metrics);
        return DrawTextW(canvas.dc, &copy[0], -1, &rect, format | DT_SINGLELINE);
    };
    Canvas file(100, 32, kWhite);
    ASSERT_GT(draw(u"&File"s, 0, file), 0);
    // The baseline lies the ascent below the top of the text at 2, and the underline sits one row
    // further down.
    const int below = 2 + metrics.tmAscent + 1;
    const int f = file.Width(u"F");
    // The row below the baseline holds the underline of F only.
    EXPECT_EQ(file.Count(kBlack, RECT{4, below, 4 + f - 1, below + 1}), f - 1);
    EXPECT_EQ(file.Count(kBlack, RECT{4 + f - 1, below, 100, below + 1}), 0);
    EXPECT_EQ(file.Count(kBlack, RECT{0, below, 4, below + 1}), 0);
    file.Save("mnemonic.png");

    // The same text without the prefix: the same ink less the underline.
    Canvas plain(100, 32, kWhite);
    draw(u"File"s, 0, plain);
    EXPECT_EQ(plain.Count(kBlack, RECT{0, below, 100, below + 1}), 0);
    // None of the letters in "File" reaches below the baseline, as the check above shows, so the
    // underline covers no other ink and the counts simply add up.
    EXPECT_EQ(file.Count(kBlack), plain.Count(kBlack) + f - 1);
    Canvas hidden(100, 32, kWhite);
    draw(u"&File"s, DT_HIDEPREFIX, hidden);
    EXPECT_EQ(hidden.Pixels(), plain.Pixels());

    // DT_NOPREFIX shows the ampersand, as ExtTextOutW always does.
    Canvas literal(100, 32, kWhite);
    draw(u"&File"s, DT_NOPREFIX, literal);
    EXPECT_EQ(literal.Count(kBlack, RECT{0, below, 100, below + 1}), 0);
    std::u16string amp = u"&File";
    RECT calc{0, 0, 0, 0};
    DrawTextW(literal.dc, &amp[0], -1, &calc, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    EXPECT_EQ(calc.right, literal.Width(u"&File"));
    Canvas extText(100, 32, kWhite);
    // The position is the corner of the rectangle used by draw, so the two canvases can be
    // compared pixel by pixel.
    ASSERT_TRUE(ExtTextOutW(extText.dc, 4, 2, 0, nullptr, u"&File", 5, nullptr));
    EXPECT_EQ(extText.Pixels(), literal.Pixels());
    // "&&" is one ampersand and no underline.
    Canvas doubled(100, 32, kWhite);
    draw(u"&&File"s, 0, doubled);
    EXPECT_EQ(doubled.Pixels(), literal.Pixels());
}

TEST(LookTest, ControlsKeepTheFontTheyAreGiven) {
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (const char16_t* name : {u"Button", u"Static", u"Edit", u"ListBox", u"ComboBox"}) {
        HWND control = CreateWindowExW(0, name, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(SendMessageW(control, WM_GETFONT, 0, 0), 0) << "the system font until one is set";
        // FALSE asks for no redraw. The control only has to remember the handle, and WM_GETFONT
        // gives back the same one.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), font);
        // A null font returns the control to its first state, in which it answers 0 again.
        SendMessageW(control, WM_SETFONT, 0, FALSE);
        EXPECT_EQ(SendMessageW(control, WM_GETFONT, 0, 0), 0);
        DestroyWindow(control);
    }
    // A window of the program's own class keeps nothing: DefWindowProcW answers 0.
    WNDCLASSEXW own{};
    own.cbSize = sizeof(own);
    // With DefWindowProcW as the whole window procedure, no code of the class itself could store
    // the font.
    own.lpfnWndProc = DefWindowProcW;
    own.lpszClassName = u"LookTestOwnClass";
    ASSERT_NE(RegisterClassExW(&own), 0);
    HWND window = CreateWindowExW(0, u"LookTestOwnClass", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(SendMessageW(window, WM_GETFONT, 0, 0), 0);
    DestroyWindow(window);
}

}  // namespace look_test
