// The tool bar control: its buttons and images along the top of its
// parent, a click's command to the parent, and its drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include "platform/PlatformTesting.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPaint.h"
#include "platform/process/WinThread.h"
#include "platform/controls/WinToolbar.h"
#include "platform/gdi/WinUserDraw.h"

namespace toolbar_test {

namespace {

// Filled by Parent as commands arrive. It outlives a single click, so the test clears it before
// each new case.
std::vector<std::pair<WPARAM, LPARAM>> g_commands;

LRESULT CALLBACK Parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) g_commands.push_back({wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

// Drains the queue without blocking: PeekMessageW returns FALSE once nothing is waiting. What a
// click has posted is therefore handled before the test looks at g_commands.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Two 16 x 15 images on the light gray that is left out: red, then blue,
// each a square of 8 pixels in the middle.
HBITMAP Strip() {
    HDC screen = GetDC(nullptr);
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a monochrome
    // bitmap, and a strip compatible with that would lose its colours.
    HBITMAP strip = CreateCompatibleBitmap(screen, 32, 15);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, strip);
    const struct {
        RECT rect;
        // Painted in this order, so the gray fills the strip before the squares go on top. The
        // second image starts at x 16, which puts its square at 16 + 4 = 20 up to, but not
        // including, 28.
        COLORREF colour;
    } parts[] = {{{0, 0, 32, 15}, RGB(192, 192, 192)}, {{4, 4, 12, 12}, RGB(255, 0, 0)}, {{20, 4, 28, 12}, RGB(0, 0, 255)}};
    for (const auto& part : parts) {
        HBRUSH brush = CreateSolidBrush(part.colour);
        FillRect(dc, &part.rect, brush);
        DeleteObject(brush);
    }
    // The strip is taken out of the DC before the DC goes, and the caller then owns it and has to
    // delete it.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return strip;
}

TEST(ToolbarTest, ButtonsSendTheirCommandsAndShowTheirImages) {
    // A static local registers the class once per process, so a repeated run of the test reuses
    // the atom instead of failing on a name already taken.
    static const ATOM type = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = Parent;
        c.lpszClassName = u"KqToolbarParent";
        return RegisterClassW(&c);
    }();
    ASSERT_NE(type, 0);
    HWND parent = CreateWindowExW(0, u"KqToolbarParent", u"Tools", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 120,
                                  nullptr, nullptr, nullptr, nullptr);
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, u"", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(0xE800)), nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    HBITMAP strip = Strip();
    // With a null instance the second field is a bitmap handle, not a resource id. The answer is
    // the index of the first image added, here 0.
    TBADDBITMAP images{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&images)), 0);
    TBADDBITMAP missing{GetModuleHandleW(nullptr), 4711};
    EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&missing)), -1) << "no such bitmap";
    // The separator takes an index of its own, so command 101 is found at index 2. The last button
    // shares image 0 with the first but has no TBSTATE_ENABLED, which makes it the disabled one.
    TBBUTTON buttons[] = {{0, 100, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
                          {-1, 0, 0, TBSTYLE_SEP, {}, 0, 0},
                          {1, 101, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
                          {0, 102, 0, TBSTYLE_BUTTON, {}, 0, 0}};
    ASSERT_TRUE(SendMessageW(bar, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons)));
    SendMessageW(bar, TB_AUTOSIZE, 0, 0);
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 101, 0), 2);
    EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 0, 0), -1) << "a separator has no command";
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONENABLED, 102, 0));

    // Along the top of the parent, the buttons 23 x 22 and a separator 8 wide.
    RECT client, place, item;
    GetClientRect(parent, &client);
    GetWindowRect(bar, &place);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.right - place.left, client.right);
    EXPECT_EQ(place.bottom - place.top, 26);
    ASSERT_TRUE(SendMessageW(bar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.left, 2 + 23 + 8);
    EXPECT_EQ(item.right - item.left, 23);

    // In the bar's client coordinates, which suit both the clicks and GetPixel. Item 2 runs from x
    // 33 to 56, so its middle is 44.
    auto middle = [&](int index) {
        RECT r{};
        SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    const struct {
        int index;
        std::vector<WPARAM> commands;
    } clicks[] = {{0, {100}}, {1, {}}, {2, {101}}, {3, {}}};
    for (const auto& c : clicks) {
        g_commands.clear();
        const POINT at = middle(c.index);
        ASSERT_TRUE(PlatformClick(bar, &at));
        Pump();
        std::vector<WPARAM> seen;
        for (const auto& command : g_commands) {
            // The whole WPARAM is compared, so the notification code in its high word must be 0 as
            // well.
            seen.push_back(command.first);
            EXPECT_EQ(command.second, reinterpret_cast<LPARAM>(bar));
        }
        EXPECT_EQ(seen, c.commands) << c.index;
    }
    // Down on one button and up on another: no command, nothing left pressed.
    g_commands.clear();
    POINT from = middle(0), to = middle(2);
    ASSERT_TRUE(PlatformDrag(bar, from, to));
    Pump();
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 100, 0), TBSTATE_ENABLED);

    // Each button's image in its middle, the strip's gray left out.
    UpdateWindow(parent);
    Pump();
    HDC dc = GetDC(bar);
    EXPECT_EQ(GetPixel(dc, middle(0).x, middle(0).y), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, middle(2).x, middle(2).y), RGB(0, 0, 255));
    // Six pixels left of the middle is outside the 8 pixel square but still within the 16 pixel
    // image, so the strip's gray would show here if it were drawn.
    EXPECT_EQ(GetPixel(dc, middle(0).x - 6, middle(0).y), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(dc, middle(3).x, middle(3).y), GetSysColor(COLOR_BTNSHADOW)) << "disabled";
    ReleaseDC(bar, dc);
    if (const char* folder = std::getenv("KQ_SCREENSHOTS")) {
        const std::string png = std::string(folder) + "/ToolbarTest.png";
        std::u16string path(png.begin(), png.end());
        EXPECT_TRUE(PlatformCaptureWindow(parent, path.c_str()));
    }
    // Takes the bar down with it, so the strip is deleted after the control that was given its
    // handle.
    DestroyWindow(parent);
    DeleteObject(strip);
}

}  // namespace

}  // namespace toolbar_test
