#include <gtest/gtest.h>

#include "utilities/utilitiesdll/ui/HotKeyHandler.h"
#include "platform/PlatformTesting.h"

namespace hot_key_handler_test {

namespace {

LRESULT RoutingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY && wParam == HotKeyHandler::GetForegroundWindowHotKey()) {
        HotKeyHandler::HandleSetForegroundHotKey(window, static_cast<WORD>(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TEST(HotKeyHandlerTest, TheHotKeyBringsTheWindowToTheTopmostForeground) {
    WORD id = HotKeyHandler::GetForegroundWindowHotKey();
    ASSERT_GE(id, 0xC000);  // a string atom of the library's load
    EXPECT_EQ(GlobalFindAtomW(u"ZLR SET FOREGROUND HOTKEY ATOM"), id);

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RoutingProc;
    windowClass.lpszClassName = u"KqTestHotKeyWindow";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    HWND window = CreateWindowExW(0, u"KqTestHotKeyWindow", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                  nullptr, nullptr, nullptr);
    HWND other = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    SetForegroundWindow(other);

    EXPECT_EQ(HotKeyHandler::RegisterSetForegroundWindowHotKey(window), id);
    EXPECT_NE(GetForegroundWindow(), window);  // the key press arrives as a message
    PlatformPumpMessagesUntilIdle(1000);

    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GlobalFindAtomW(u"ZLR SET FOREGROUND HOTKEY ATOM"), 0);
    EXPECT_EQ(HotKeyHandler::GetForegroundWindowHotKey(), id);  // the id stays
    DestroyWindow(other);
    DestroyWindow(window);
}

}  // namespace hot_key_handler_test
