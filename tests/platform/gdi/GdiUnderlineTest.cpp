// Underlined fonts: the line under the whole text, in the text colour.
#include <gtest/gtest.h>

#include <algorithm>
#include "platform/gdi/WinGdi.h"

namespace gdi_underline_test {

TEST(GdiUnderlineTest, UnderlinedFontDrawsALineUnderTheWholeText) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a monochrome bitmap, and a
    // bitmap compatible with that would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 30);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The longest run of black on any row, for plain and underlined text.
    auto longestRun = [&](BYTE underline) {
        // Both calls share one bitmap, so each starts by wiping it white; black left from the
        // plain text would count in the underlined run.
        RECT all{0, 0, 120, 30};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        LOGFONTW face{};
        face.lfHeight = -13;
        face.lfUnderline = underline;
        HFONT font = CreateFontIndirectW(&face);
        HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        EXPECT_EQ(metrics.tmUnderlined, underline);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutW(dc, 5, 5, u"Support", 7);
        SIZE extent{};
        GetTextExtentPoint32W(dc, u"Support", 7, &extent);
        SelectObject(dc, previous);
        DeleteObject(font);
        int longest = 0;
        for (int y = 0; y < 30; ++y) {
            int run = 0;
            // Only pure black extends a run, any other pixel resets it: black, black, white, black
            // gives 1, 2, 0, 1, so longest is 2.
            for (int x = 0; x < 120; ++x) longest = std::max(longest, run = GetPixel(dc, x, y) == 0 ? run + 1 : 0);
        }
        return std::make_pair(longest, static_cast<int>(extent.cx));
    };
    const auto plain = longestRun(0);
    const auto underlined = longestRun(1);
    EXPECT_LT(plain.first, plain.second / 2);
    // One pixel short of the text's advance width still passes: an extent of 50 needs a run of 49.
    EXPECT_GE(underlined.first, underlined.second - 1);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace gdi_underline_test
