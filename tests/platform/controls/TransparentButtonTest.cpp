// A WS_EX_TRANSPARENT check box on a hollow brush, inside a window that
// draws no background of its own: what is beneath is repainted before each
// new look, so the focus rectangle leaves nothing behind.
#include <gtest/gtest.h>

#include <vector>
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace transparent_button_test {

namespace {

// Serves both the parent and the holder. The hollow brush makes the button's background fill draw
// nothing, and the transparent mode keeps its text from painting a box behind the letters.
LRESULT HollowParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Reads the client area row by row, so two results for the same window can be compared element by
// element.
std::vector<COLORREF> PixelsOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return pixels;
}

TEST(TransparentButtonTest, TheFocusRectangleGoesWithTheFocus) {
    WNDCLASSW parentClass{};
    parentClass.lpfnWndProc = HollowParentProc;
    // The one background in this stack: the holder has no brush, so what shows through the check
    // box has to come from here.
    parentClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    parentClass.lpszClassName = u"TransparentButtonTestParent";
    ASSERT_NE(RegisterClassW(&parentClass), 0);
    HWND parent = CreateWindowExW(0, u"TransparentButtonTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 80,
                                  nullptr, nullptr, nullptr, nullptr);
    WNDCLASSW bareClass{};
    bareClass.lpfnWndProc = HollowParentProc;
    bareClass.lpszClassName = u"TransparentButtonTestBare";  // no background brush
    ASSERT_NE(RegisterClassW(&bareClass), 0);
    HWND holder = CreateWindowExW(0, u"TransparentButtonTestBare", u"", WS_CHILD | WS_VISIBLE, 5, 5, 150, 30, parent,
                                  nullptr, nullptr, nullptr);
    HWND box = CreateWindowExW(WS_EX_TRANSPARENT, u"Button", u"Remember me", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                               5, 5, 140, 20, holder, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExW(0, u"Button", u"Other", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 160, 10, 70, 24,
                                 parent, nullptr, nullptr, nullptr);
    // The first painting has to be finished, or the picture to compare with would be an incomplete
    // one.
    PlatformPumpMessagesUntilIdle(200);
    const std::vector<COLORREF> unfocused = PixelsOf(box);
    SetFocus(box);
    PlatformPumpMessagesUntilIdle(200);
    // Keeps the last check meaningful: if no focus rectangle appeared at all, the pictures would
    // be equal anyway.
    EXPECT_NE(PixelsOf(box), unfocused) << "the focus rectangle shows";
    // This button starts at x 160, to the right of the holder's end at 155, so its own focus look
    // cannot change the pixels compared.
    SetFocus(other);
    PlatformPumpMessagesUntilIdle(200);
    EXPECT_EQ(PixelsOf(box), unfocused) << "and goes";
    DestroyWindow(parent);
}

}  // namespace

}  // namespace transparent_button_test
