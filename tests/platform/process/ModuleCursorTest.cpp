// A module's cursors from its registered cursor groups, and minimised
// windows.
#include <gtest/gtest.h>

#include "platform/windows/WinCursor.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinResource.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

namespace module_cursor_test {

namespace {

// Cursor groups registered for the program's module are loaded by number and by name, and a window
// is taken through minimising, restoring and destruction. The cursor test depends on its order,
// since it first shows that the number is unknown and only then registers it. Both registrations
// use the same bytes, so any difference between the handles comes from the resource name and not
// from the content.
const unsigned char kCursorFile[] = {0, 0, 2, 0, 1, 0};

TEST(ModuleCursorTest, AModulesCursorIsSharedAndCanBeSet) {
    const HMODULE module = GetModuleHandleW(nullptr);
    EXPECT_EQ(LoadCursorW(module, MAKEINTRESOURCEW(104)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    PlatformRegisterResource(module, MAKEINTRESOURCEW(104), RT_GROUP_CURSOR, kCursorFile, sizeof(kCursorFile));
    PlatformRegisterResource(module, u"Pointer", RT_GROUP_CURSOR, kCursorFile, sizeof(kCursorFile));
    const HCURSOR cursor = LoadCursorW(module, MAKEINTRESOURCEW(104));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LoadCursorW(module, MAKEINTRESOURCEW(104)), cursor) << "shared";
    // Registered as "Pointer" and found as "pointer": resource names ignore case.
    const HCURSOR named = LoadCursorW(module, u"pointer");
    ASSERT_NE(named, nullptr);
    EXPECT_NE(named, cursor);
    EXPECT_NE(cursor, LoadCursorW(nullptr, IDC_ARROW));
    SetCursor(cursor);
    EXPECT_EQ(GetCursor(), cursor);
    // SetCursor answers the cursor it replaces, here the module's own.
    EXPECT_EQ(SetCursor(LoadCursorW(nullptr, IDC_ARROW)), cursor);
}

TEST(ModuleCursorTest, MinimisedWindowsAreIconicUntilRestored) {
    const HWND window = CreateWindowExW(0, u"STATIC", u"w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                        nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    EXPECT_FALSE(IsIconic(window));
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & WS_MINIMIZE, 0);
    // Minimising does not hide a window: it is iconic and visible at once.
    EXPECT_TRUE(IsWindowVisible(window));
    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsIconic(window));
    DestroyWindow(window);
    // The handle is stale by now, and the query must answer false for it.
    EXPECT_FALSE(IsIconic(window));
}

}  // namespace

}  // namespace module_cursor_test
