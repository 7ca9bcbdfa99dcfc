// Alt+F4: the default window procedure turns it into WM_SYSCOMMAND SC_CLOSE
// for the top-level window, whose default handling closes it, unless the
// window swallows the command.
#include <gtest/gtest.h>

#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinUser.h"

namespace close_key_test {

namespace {

// The window procedure logs two message types here and can swallow the close command. The test
// sends key presses to a frame whose child has the focus, pumps the queue, and compares the log
// and the frame's survival with what each mode should give.
std::vector<UINT> g_seen;
bool g_swallow = false;

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSCOMMAND || message == WM_CLOSE) g_seen.push_back(message);
    // The low four bits of wParam are reserved by the system in WM_SYSCOMMAND, so they are masked
    // off: 0xF063 & 0xFFF0 gives 0xF060, which is SC_CLOSE. The message was logged above, so a
    // swallowed command still shows.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE && g_swallow) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

void Pump() {
    MSG message;
    // PeekMessageW returns at once on an empty queue, so the loop drains what is pending and does
    // not block.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

TEST(CloseKeyTest, AltF4ClosesTheTopLevelWindowOfTheFocus) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = FrameProc;
    windowClass.lpszClassName = u"KqCloseKeyFrame";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow ? "swallowed" : "default");
        g_seen.clear();
        g_swallow = swallow;
        HWND frame = CreateWindowExW(0, u"KqCloseKeyFrame", u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                     100, nullptr, nullptr, nullptr, nullptr);
        HWND child = CreateWindowExW(0, u"Static", u"child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, frame, nullptr,
                                     nullptr, nullptr);
        // With the focus on the child, the command has to find its way up to the frame.
        SetFocus(child);
        ASSERT_TRUE(PlatformPressKey(frame, VK_F4));
        Pump();
        EXPECT_TRUE(g_seen.empty()) << "F4 alone";
        ASSERT_TRUE(PlatformPressKey(frame, VK_F4, MOD_ALT));
        Pump();
        if (swallow) {
            EXPECT_EQ(g_seen, std::vector<UINT>{WM_SYSCOMMAND});
            EXPECT_TRUE(IsWindow(frame));
            // The swallowed close left the frame alive, so it is removed by hand before the next
            // pass.
            DestroyWindow(frame);
        } else {
            EXPECT_EQ(g_seen, (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}));
            EXPECT_FALSE(IsWindow(frame));
        }
    }
}

}  // namespace

}  // namespace close_key_test
