// Menus from RT_MENU templates, a window's menu bar, and its sub-menus
// opened with Alt and a mnemonic, picked as the scripted user's "menu" step
// picks them.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinResource.h"
#include "platform/process/WinThread.h"
#include "tests/support/TestSupport.h"

namespace menu_resource_test {

namespace {

// BarOwner is a free function that can't reach the fixture, so what it sees goes into these
// globals. The loop over the cases clears this one before each case, so a command left from one
// case can't pass for the next one's.
std::vector<WPARAM> g_commands;
// Cleared only in SetUp, so it adds up over a whole test; the mnemonic test relies on that for its
// total.
std::vector<UINT> g_menuMessages;

LRESULT CALLBACK BarOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) g_commands.push_back(wParam);
    if (message == WM_INITMENU || message == WM_INITMENUPOPUP) g_menuMessages.push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Words of a template: "&File" (Print..., a separator, a grayed Exit), then
// the last item "&Help" (About).
std::vector<WORD> Template() {
    // The header is two words, a version of 0 and an offset of 0 to the first item. After it an
    // ordinary item is flags, id and text, while a pop-up is flags and text with no id, followed
    // at once by its own items. The whole comes to 55 words.
    std::vector<WORD> words = {0, 0};
    // Each text is UTF-16 units closed by a zero word, so an empty text still takes one word.
    auto text = [&](const std::u16string& s) {
        words.insert(words.end(), s.begin(), s.end());
        words.push_back(0);
    };
    words.push_back(MF_POPUP);
    text(u"&File");
    words.insert(words.end(), {0, 57607});
    text(u"&Print...\tCtrl+P");
    words.insert(words.end(), {0, 0});
    text(u"");
    // 0x80 marks the last item of its level: here it closes "&File", on "&Help" it closes the bar,
    // and on "&About" it closes "&Help".
    words.insert(words.end(), {MF_GRAYED | 0x80, 57665});
    text(u"E&xit");
    words.push_back(MF_POPUP | 0x80);
    text(u"&Help");
    words.insert(words.end(), {0x80, 57664});
    text(u"&About");
    return words;
}

class MenuResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = GetModuleHandleW(nullptr);
        words = Template();
        // The size is in bytes, two for each word. The buffer is a member, so it stays alive until
        // TearDown has unregistered the resource.
        PlatformRegisterResource(module, MAKEINTRESOURCEW(128), RT_MENU, words.data(), words.size() * 2);
        PlatformResetMenus();
        g_commands.clear();
        g_menuMessages.clear();
    }
    void TearDown() override {
        PlatformUnregisterResources(module);
        PlatformResetMenus();
    }
    HMODULE module = nullptr;
    std::vector<WORD> words;
};

std::u16string Text(HMENU menu, UINT position) {
    WCHAR text[64] = {};
    // The buffer starts zeroed, so the result is an empty string if nothing is written. 64 units
    // leave ample room for the longest text here, which has 16.
    GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}

TEST_F(MenuResourceTest, TemplatesLoadAsMenuBarsAndRefuseBadOnes) {
    HMENU bar = LoadMenuW(module, MAKEINTRESOURCEW(128));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(Text(bar, 0), u"&File");
    EXPECT_EQ(Text(bar, 1), u"&Help");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 57607u);
    EXPECT_EQ(Text(file, 0), u"&Print...\tCtrl+P");
    EXPECT_NE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u) << "an empty item without id";
    EXPECT_NE(GetMenuState(file, 57665, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 1), 0), 57664u);
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file)) << "its sub-menus go with it";

    // Cut short (each length up to the whole less one) or another version.
    for (size_t cut : {size_t(2), size_t(6), words.size() / 2, words.size() - 1}) {
        // Each pass registers id 129 again, so the load below reads the newest cut.
        PlatformRegisterResource(module, MAKEINTRESOURCEW(129), RT_MENU, words.data(), cut * 2);
        EXPECT_EQ(LoadMenuW(module, MAKEINTRESOURCEW(129)), nullptr) << cut;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << cut;
    }
    // A version word of 1 instead of 0 is what sets this one apart; it is refused although its 12
    // bytes are all there.
    const WORD extended[] = {1, 4, 0, 0, 0, 0};
    PlatformRegisterResource(module, MAKEINTRESOURCEW(130), RT_MENU, extended, sizeof(extended));
    EXPECT_EQ(LoadMenuW(module, MAKEINTRESOURCEW(130)), nullptr);
    EXPECT_EQ(LoadMenuW(module, MAKEINTRESOURCEW(131)), nullptr) << "none";
}

TEST_F(MenuResourceTest, TheBarsSubMenusOpenWithAltAndTheirMnemonic) {
    // A static initializer registers the class once for the process; a second registration of the
    // same name would fail and give a zero atom if the test were repeated.
    static const ATOM type = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = BarOwner;
        c.lpszClassName = u"KqMenuBarOwner";
        return RegisterClassW(&c);
    }();
    ASSERT_NE(type, 0);
    HWND window = CreateWindowExW(0, u"KqMenuBarOwner", u"Bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, u"KqMenuBarOwner", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, window, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    HMENU bar = LoadMenuW(module, MAKEINTRESOURCEW(128));
    EXPECT_EQ(GetMenu(window), nullptr);
    EXPECT_FALSE(DrawMenuBar(window));
    ASSERT_TRUE(SetMenu(window, bar));
    EXPECT_EQ(GetMenu(window), bar);
    EXPECT_TRUE(DrawMenuBar(window));
    // A child window can't own a menu bar, and the bar already set on its parent is left as it
    // was.
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CHILD_WINDOW_MENU));

    // Sends one Alt+key to the focused window and pumps until the queue is empty, so the menu has
    // been tracked and a posted command delivered before the caller checks. The ASSERT inside
    // leaves only the lambda, not the test.
    auto press = [&](HWND focus, UINT key) {
        SetFocus(focus);
        ASSERT_TRUE(PlatformPressKey(focus, key, MOD_ALT));
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Turns key messages into character messages; without it a mnemonic would never arrive
            // as a character.
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    };
    struct Case {
        const char16_t* pick;  // the scripted user's "menu" step
        UINT key;
        HWND focus;
        std::vector<WPARAM> commands;
    } cases[] = {
        {u"Print...", 'F', window, {57607}},        // shown as the user sees it
        {u"&Print...\tCtrl+P", 'F', child, {57607}},  // exactly; Alt+F in a child opens its window's bar
        {u"About", 'H', window, {57664}},
        {u"Exit", 'F', window, {}},                 // grayed: dismissed
        {u"About", 'F', window, {}},                // in another sub-menu
    };
    for (const Case& c : cases) {
        g_commands.clear();
        // Queued before the key is pressed, because the menu is opened and answered while press is
        // still pumping.
        PlatformQueueMenuPickText(c.pick);
        press(c.focus, c.key);
        EXPECT_EQ(g_commands, c.commands) << kqtest::N(c.pick);
    }
    // Five cases give 10 messages: the grayed and the not-found pick still open their sub-menu
    // first.
    EXPECT_EQ(g_menuMessages.size(), 2 * std::size(cases)) << "WM_INITMENU, then WM_INITMENUPOPUP, each time";
    const size_t tracked = PlatformMenuRecords().size();
    PlatformQueueMenuPickText(u"About");
    press(window, 'Q');
    EXPECT_EQ(PlatformMenuRecords().size(), tracked) << "no sub-menu of that mnemonic";
    // DestroyWindow also destroys a menu still attached to the window, so the bar is detached
    // first and DestroyMenu below still finds it alive.
    ASSERT_TRUE(SetMenu(window, nullptr));
    EXPECT_EQ(GetMenu(window), nullptr);
    DestroyWindow(window);
    EXPECT_TRUE(DestroyMenu(bar)) << "SetMenu leaves the menu the caller's";
}

}  // namespace

}  // namespace menu_resource_test
