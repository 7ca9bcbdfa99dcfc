/*
 * Draws text, a stretched bitmap and single window pixels through the GDI and user calls, then
 * checks the outcome by reading pixels back or by measuring text again. The text and blit tests
 * each build a fresh Canvas: a white surface whose Count tallies the pixels of one colour and
 * whose Width measures a string in the context's current font. Expected text widths come from
 * Width, so they follow the font instead of fixed numbers. The window test goes through GetDC
 * instead, and the metrics test draws nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/controls/WinToolTip.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"

namespace user_draw_test {

namespace {

// A 200 x 40 white 32-bit memory context.
struct Canvas {
    Canvas() {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(200, 40, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, 200, 40};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // The bitmap must leave the context before it is deleted, so the old one is selected back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The area is half-open: right and bottom are not counted, so RECT{10, 5, 110, 30} covers 100
    // x 25 = 2500 pixels.
    int Count(COLORREF colour, const RECT& area) const {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += GetPixel(dc, x, y) == colour;
        return n;
    }
    int Width(const std::u16string& text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

}  // namespace

TEST(UserDrawTest, DrawTextCutsWithAnEllipsisAndWritesTheCutBack) {
    Canvas canvas;
    std::u16string text = u"A long text that will not fit";
    // DT_MODIFYSTRING writes the shortened text into this buffer, and the ellipsis can make it
    // longer than the input. The five extra nulls give it room; the length of -1 still ends the
    // input at the first null.
    text.resize(text.size() + 5, u'\0');
    RECT rect{0, 0, 80, 20};
    EXPECT_GT(DrawTextW(canvas.dc, &text[0], -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING), 0);
    // Building from c_str() stops at the first null, which drops the padding and whatever is left
    // behind the cut.
    std::u16string cut(text.c_str());
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), u"...");
    EXPECT_LE(canvas.Width(cut), 80);
    // One more character of the original would not have fitted.
    std::u16string longer = std::u16string(u"A long text that will not fit").substr(0, cut.size() - 3 + 1) + u"...";
    // The cut less its three dots is what was kept; with one more character and the dots again it
    // must exceed 80, so the cut is the longest that fits.
    EXPECT_GT(canvas.Width(longer), 80);
    EXPECT_GT(canvas.Count(RGB(0, 0, 0), RECT{0, 0, 80, 20}), 0);
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0), RECT{81, 0, 200, 40}), 0) << "clipped to the rectangle";

    // Prefixes: "&&" shows as "&"; the calculated rectangle is the shown text's.
    std::u16string prefixed = u"A&&B";
    RECT calc{10, 5, 10, 5};
    // DT_CALCRECT only measures and rewrites the rectangle. It starts at (10, 5) here, so the
    // width has to be taken as right minus left.
    int height = DrawTextW(canvas.dc, &prefixed[0], -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas.dc, &metrics);
    EXPECT_EQ(height, metrics.tmHeight);
    EXPECT_EQ(calc.right - calc.left, canvas.Width(u"A&B"));
    EXPECT_EQ(calc.bottom - calc.top, metrics.tmHeight);
    calc = RECT{0, 0, 0, 0};
    DrawTextW(canvas.dc, &prefixed[0], -1, &calc, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(calc.right, canvas.Width(u"A&&B"));
    EXPECT_EQ(DrawTextW(canvas.dc, nullptr, -1, &calc, 0), 0);
}

TEST(UserDrawTest, OpaqueTextFillsItsRectangle) {
    Canvas canvas;
    SetBkColor(canvas.dc, RGB(0, 120, 215));
    SetTextColor(canvas.dc, RGB(255, 255, 255));
    RECT rect{10, 5, 110, 30};
    ASSERT_TRUE(ExtTextOutW(canvas.dc, 12, 6, ETO_OPAQUE, &rect, u"Menu", 4, nullptr));
    // White and the background colour together must account for all 2500 pixels, so glyph edges
    // may not be blended into shades in between.
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255), RECT{10, 5, 110, 30}) + canvas.Count(RGB(0, 120, 215), rect), 100 * 25);
    EXPECT_GT(canvas.Count(RGB(255, 255, 255), rect), 0) << "the text";
    // One column left of the rectangle the canvas keeps its own white; the next check takes a
    // point near the far corner, beyond the text, where only the fill can have set the colour.
    EXPECT_EQ(GetPixel(canvas.dc, 9, 5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 100, 28), RGB(0, 120, 215));
    INT spacing[4] = {1, 1, 1, 1};
    EXPECT_FALSE(ExtTextOutW(canvas.dc, 0, 0, 0, nullptr, u"Menu", 4, spacing));
}

TEST(UserDrawTest, TransparentBltLeavesTheKeyColourAndStretches) {
    Canvas canvas;
    // These words hold red in the high byte and blue in the low one, the reverse of a COLORREF:
    // red is 0x00FF0000 here but 0x000000FF as RGB(255, 0, 0).
    const uint32_t pixels[4] = {0x00FF00FF, 0x00FF0000, 0x00FF0000, 0x00FF00FF};  // magenta, red / red, magenta
    HBITMAP picture = CreateBitmap(2, 2, 1, 32, pixels);
    HDC source = CreateCompatibleDC(canvas.dc);
    HGDIOBJ old = SelectObject(source, picture);
    // Doubling in both directions turns each source pixel into a 2 x 2 block. Target (13, 11)
    // comes from source ((13 - 10) / 2, (11 - 10) / 2) = (1, 0), which is red; the two red pixels
    // give 8 in all.
    ASSERT_TRUE(TransparentBlt(canvas.dc, 10, 10, 4, 4, source, 0, 0, 2, 2, RGB(255, 0, 255)));
    EXPECT_EQ(GetPixel(canvas.dc, 10, 10), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 13, 11), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 10, 13), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 13, 13), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0), RECT{0, 0, 200, 40}), 8);
    EXPECT_FALSE(TransparentBlt(canvas.dc, 0, 0, 0, 4, source, 0, 0, 2, 2, 0));
    // The picture is deselected before its context and then the bitmap itself are deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
}

TEST(UserDrawTest, WindowContextsShareTheWindowsPixelsUntilItIsDestroyed) {
    HWND window = CreateWindowExW(0, u"Static", u"", WS_OVERLAPPEDWINDOW, 0, 0, 50, 30, nullptr, nullptr, nullptr,
                                  nullptr);
    HDC first = GetDC(window);
    EXPECT_EQ(GetDeviceCaps(first, HORZRES), 50);
    SetPixel(first, 3, 4, RGB(1, 2, 3));
    ReleaseDC(window, first);
    HDC second = GetDC(window);
    EXPECT_EQ(GetPixel(second, 3, 4), RGB(1, 2, 3));
    // The window is 50 wide, so column 60 lies outside its surface and has no colour to give.
    EXPECT_EQ(GetPixel(second, 60, 4), CLR_INVALID);
    ReleaseDC(window, second);
    DestroyWindow(window);
    EXPECT_EQ(GetDC(window), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(UserDrawTest, SystemColoursMetricsAndTheToolRecord) {
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), RGB(255, 255, 255));
    EXPECT_NE(GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_MENUTEXT));
    EXPECT_EQ(GetSystemMetrics(SM_CXMENUCHECK), 15);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(9999), 0);
    EXPECT_EQ(sizeof(TOOLINFOW), sizeof(void*) == 8 ? 72u : 44u);
}

TEST(UserDrawTest, WordEllipsisCutsBehindTheLastWholeWord) {
    Canvas canvas;
    const std::u16string whole = u"Agree and continue the installation";
    for (const int width : {120, 70}) {
        std::u16string text = whole;
        text.resize(text.size() + 5, u'\0');
        RECT rect{0, 0, width, 20};
        ASSERT_GT(DrawTextExW(canvas.dc, &text[0], -1, &rect, DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING, nullptr),
                  0);
        const std::u16string cut(text.c_str());
        ASSERT_GT(cut.size(), 3u);
        EXPECT_EQ(cut.substr(cut.size() - 3), u"...");
        const std::u16string kept = cut.substr(0, cut.size() - 3);
        EXPECT_EQ(whole.substr(0, kept.size()), kept);
        // The first character dropped must be the space itself: if "Agree and" is kept, whole[9]
        // is the space behind it.
        EXPECT_EQ(whole[kept.size()], u' ') << "cut at a word's end: " << width;
        EXPECT_LE(canvas.Width(cut), width);
    }
    // A text that fits stays whole; a first word too wide is cut within.
    std::u16string fits = u"Agree";
    fits.resize(10, u'\0');
    RECT wide{0, 0, 200, 20};
    DrawTextExW(canvas.dc, &fits[0], -1, &wide, DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    EXPECT_EQ(std::u16string(fits.c_str()), u"Agree");
    std::u16string one = u"Installationsvereinbarung";
    one.resize(one.size() + 5, u'\0');
    RECT narrow{0, 0, 40, 20};
    // Without a space there is no word end to fall back to, so the cut goes by characters and must
    // still fit into 40.
    DrawTextExW(canvas.dc, &one[0], -1, &narrow, DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    const std::u16string shortOne(one.c_str());
    EXPECT_EQ(shortOne.substr(shortOne.size() - 3), u"...");
    EXPECT_LE(canvas.Width(shortOne), 40);

    // Margins narrow the rectangle; a wrong size is refused.
    std::u16string measured = u"Agree";
    // The fields after the size are tab length, left margin 4, right margin 6 and the drawn
    // length, which the call fills in. With calc starting at 0, its right edge becomes 4 + text +
    // 6.
    DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), 0, 4, 6, 0};
    RECT calc{0, 0, 0, 0};
    EXPECT_GT(DrawTextExW(canvas.dc, &measured[0], -1, &calc, DT_CALCRECT | DT_SINGLELINE, &params), 0);
    EXPECT_EQ(calc.right, 4 + canvas.Width(u"Agree") + 6);
    EXPECT_EQ(params.uiLengthDrawn, 5u);
    params.cbSize = 3;
    EXPECT_EQ(DrawTextExW(canvas.dc, &measured[0], -1, &calc, DT_SINGLELINE, &params), 0);
}

}  // namespace user_draw_test
