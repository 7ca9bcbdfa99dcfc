// Accelerator tables from resources and the keys they turn into commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinAccelerator.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"
#include "platform/process/WinThread.h"

namespace accelerator_test {

namespace {

// Global because the window procedure has no other way to hand its results to the test. It is
// cleared before each case.
std::vector<WPARAM> g_acceleratorCommands;

// Keeps the whole wParam, so that the high word is checked as well as the command in the low word.
LRESULT CALLBACK CommandRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) g_acceleratorCommands.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// flags, key, command, padding; the last entry marked.
const uint16_t kTable[] = {
    FVIRTKEY | FCONTROL, 'P', 57607, 0,  // Ctrl+P
    FVIRTKEY | FCONTROL | FSHIFT, 'P', 57609, 0,
    0, 'q', 100, 0,  // the character q
    FVIRTKEY | 0x80, VK_F1, 57670, 0,
};
// No entry has the 0x80 mark that ends a table, so loading must fail rather than read on past the
// data.
const uint16_t kUnended[] = {FVIRTKEY, 'A', 1, 0};

TEST(AcceleratorTest, TablesLoadFromResourcesAndRefuseBadOnes) {
    HMODULE module = GetModuleHandleW(nullptr);
    PlatformRegisterResource(module, MAKEINTRESOURCEW(128), RT_ACCELERATOR, kTable, sizeof(kTable));
    PlatformRegisterResource(module, MAKEINTRESOURCEW(129), RT_ACCELERATOR, kUnended, sizeof(kUnended));
    HACCEL table = LoadAcceleratorsW(module, MAKEINTRESOURCEW(128));
    ASSERT_NE(table, nullptr);
    ACCEL entries[4] = {};
    // Without a buffer the call answers the number of entries, which is how a caller learns the
    // size to allocate.
    ASSERT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 4);
    ASSERT_EQ(CopyAcceleratorTableW(table, entries, 4), 4);
    EXPECT_EQ(entries[3].fVirt, FVIRTKEY) << "the end mark is not a flag of the entry";
    EXPECT_EQ(entries[3].cmd, 57670);

    EXPECT_EQ(LoadAcceleratorsW(module, MAKEINTRESOURCEW(129)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    // No resource 130 was registered, so this is the missing table, beside the malformed one
    // above.
    EXPECT_EQ(LoadAcceleratorsW(module, MAKEINTRESOURCEW(130)), nullptr);

    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(DestroyAcceleratorTable(table)) << "a destroyed table is not a table";
    EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 0);
    PlatformUnregisterResources(module);
}

TEST(AcceleratorTest, KeysWithTheirModifiersBecomeCommands) {
    // The static makes the class registered once in the process; registering the same name again
    // would fail.
    static const ATOM recorder = [] {
        WNDCLASSW type{};
        type.lpfnWndProc = CommandRecorder;
        type.lpszClassName = u"KqAcceleratorRecorder";
        return RegisterClassW(&type);
    }();
    ASSERT_NE(recorder, 0);
    HWND window = CreateWindowExW(0, u"KqAcceleratorRecorder", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetFocus(window);
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'P', 57607}, {FVIRTKEY | FCONTROL | FSHIFT, 'P', 57609}, {0, 'q', 100}};
    HACCEL table = CreateAcceleratorTableW(entries, 3);
    ASSERT_NE(table, nullptr);
    // Modifiers must match exactly: Ctrl+Alt+P finds nothing although Ctrl+P is in the table. An
    // accelerator puts 1 in the high word, so command 57607 arrives as 65536 + 57607 = 123143.
    const struct {
        UINT key, modifiers;
        std::vector<WPARAM> commands;
    } cases[] = {
        {'P', MOD_CONTROL, {MAKEWPARAM(57607, 1)}},
        {'P', MOD_CONTROL | MOD_SHIFT, {MAKEWPARAM(57609, 1)}},
        {'P', 0, {}},
        {'P', MOD_ALT | MOD_CONTROL, {}},
        {'Q', 0, {MAKEWPARAM(100, 1)}},
    };
    for (const auto& c : cases) {
        g_acceleratorCommands.clear();
        ASSERT_TRUE(PlatformPressKey(window, c.key, c.modifiers));
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A translated key has already become its command and must not be dispatched as well.
            if (TranslateAcceleratorW(window, table, &message)) continue;
            // The entry for 'q' names a character, not a key. The key press passes through here
            // first, TranslateMessage posts its WM_CHAR, and a later turn of the loop matches
            // that.
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        EXPECT_EQ(g_acceleratorCommands, c.commands) << c.key << " " << c.modifiers;
    }
    DestroyAcceleratorTable(table);
    DestroyWindow(window);
}

}  // namespace

}  // namespace accelerator_test
