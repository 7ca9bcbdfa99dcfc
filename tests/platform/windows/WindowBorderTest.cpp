// A child window painted by DefWindowProcW shows its WS_BORDER as a
// one-pixel frame; without the style, or on a top-level window, nothing.
#include <gtest/gtest.h>

#include "tests/platform/WindowPixels.h"
#include "platform/PlatformTesting.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace window_border_test {

namespace {

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(WindowBorderTest, AChildsBorderIsDrawnByTheDefaultPainting) {
    WNDCLASSW plain{};
    plain.lpfnWndProc = PlainProc;
    plain.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    plain.lpszClassName = u"WindowBorderTestPlain";
    ASSERT_NE(RegisterClassW(&plain), 0);
    HWND top = CreateWindowExW(0, u"WindowBorderTestPlain", u"", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
    HWND framed = CreateWindowExW(0, u"WindowBorderTestPlain", u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 60, 40,
                                  top, nullptr, nullptr, nullptr);
    HWND bare = CreateWindowExW(0, u"WindowBorderTestPlain", u"", WS_CHILD | WS_VISIBLE, 100, 10, 60, 40, top,
                                nullptr, nullptr, nullptr);
    // The pump ends once nothing is ready; the bound only stops a loop that
    // never idles, so it stays far above a loaded machine's painting time.
    PlatformPumpMessagesUntilIdle(10000);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(kqtest::PixelOf(framed, 0, 20), frame);
    EXPECT_EQ(kqtest::PixelOf(framed, 59, 39), frame);
    EXPECT_EQ(kqtest::PixelOf(framed, 1, 20), face);
    EXPECT_EQ(kqtest::PixelOf(bare, 0, 20), face);
    EXPECT_EQ(kqtest::PixelOf(top, 0, 50), face) << "a top-level border is not the client's";
    DestroyWindow(top);
}

}  // namespace

}  // namespace window_border_test
