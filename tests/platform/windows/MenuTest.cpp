/*
 * Builds pop-up menus, tracks them with scripted picks and checks what comes back: the return
 * value, the messages the owner window gets, the records kept of each tracking and the pixels
 * drawn. Picks are queued before TrackPopupMenu and each call uses up one; a call with none queued
 * ends as a dismissal. The owner's window procedure notes what it receives in the fixture's Seen
 * through a global pointer, which is set only while a test runs. A posted command reaches Seen
 * only after the test has pumped the owner's messages. The hook test adds a second global log of
 * the keys offered during tracking.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>
#include "platform/process/WinThread.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinHook.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinUserDraw.h"

namespace menu_test {

namespace {

// What the owner window was sent, in order of arrival. Nothing clears it between trackings except
// where a test does so itself, so most checks on it come before the next TrackPopupMenu.
struct Seen {
    std::vector<UINT> measured;
    std::vector<std::pair<UINT, UINT>> drawn;  // id, state
    std::vector<ULONG_PTR> data;
    std::vector<WPARAM> commands;
    std::vector<std::pair<WPARAM, LPARAM>> opened;  // WM_INITMENUPOPUP
};
// Null outside a test's body; OwnerProc then passes everything on to DefWindowProcW.
Seen* g_seen = nullptr;

// Plays an application that draws its own items: it answers the measure and draw requests itself,
// and notes commands and opened menus before handing them on.
LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_seen != nullptr && message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        g_seen->measured.push_back(measure->itemID);
        g_seen->data.push_back(measure->itemData);
        // The menu lays the item out from these two values, so they have to be filled in before
        // returning TRUE.
        measure->itemWidth = 60;
        measure->itemHeight = 18;
        return TRUE;
    }
    if (g_seen != nullptr && message == WM_DRAWITEM) {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        g_seen->drawn.push_back({draw->itemID, draw->itemState});
        EXPECT_EQ(draw->CtlType, static_cast<UINT>(ODT_MENU));
        // Solid red can't be mistaken for the menu's background, so one pixel is enough to prove
        // that the owner's drawing reached the menu's DC.
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(draw->hDC, &draw->rcItem, red);
        DeleteObject(red);
        return TRUE;
    }
    if (g_seen != nullptr && message == WM_COMMAND) g_seen->commands.push_back(wParam);
    if (g_seen != nullptr && message == WM_INITMENUPOPUP) g_seen->opened.push_back({wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformResetMenus();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.lpszClassName = u"MenuTestOwner";
        // Runs before each test. The class outlives the window, so a later registration fails and
        // the first one goes on serving; the result is therefore not checked.
        RegisterClassW(&windowClass);
        owner = CreateWindowExW(0, u"MenuTestOwner", u"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
        g_seen = &seen;
        menu = CreatePopupMenu();
        // For an owner-drawn item the last argument is not text but a value handed back as
        // itemData; 0xA1 and 0xB2 let the test tell the two items apart.
        ASSERT_TRUE(AppendMenuW(menu, MF_OWNERDRAW, 10, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(0xA1))));
        ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(AppendMenuW(menu, MF_OWNERDRAW | MF_GRAYED | MF_CHECKED, 11,
                                reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(0xB2))));
        ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 12, u"Text"));
    }
    void TearDown() override {
        // Cleared first, since destroying the window still sends messages to OwnerProc.
        g_seen = nullptr;
        DestroyMenu(menu);
        DestroyWindow(owner);
        PlatformResetMenus();
    }
    HWND owner = nullptr;
    HMENU menu = nullptr;
    Seen seen;
};

TEST_F(MenuTest, ItemsKeepTheirIdsAndStates) {
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    // The separator has no id to give and answers -1, though a tracking record lists it as 0.
    EXPECT_EQ(GetMenuItemID(menu, 1), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(menu, 2), 11u);
    EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND), MF_OWNERDRAW | MF_GRAYED | MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(menu, 99, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_TRUE(SetMenuItemBitmaps(menu, 12, MF_BYCOMMAND, nullptr, nullptr));
    EXPECT_FALSE(SetMenuItemBitmaps(menu, 99, MF_BYCOMMAND, nullptr, nullptr));
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 1, u"x"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    // The test destroyed the fixture's menu, so TearDown gets a fresh one to destroy.
    menu = CreatePopupMenu();
}

TEST_F(MenuTest, TrackingMeasuresAndDrawsOwnerDrawnItemsAndAnswersTheScript) {
    PlatformQueueMenuPick(10);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 5, 6, 0, owner, nullptr), 10);
    // Only the owner-drawn items are measured; the separator and the text item 12 never ask the
    // owner.
    EXPECT_EQ(seen.measured, (std::vector<UINT>{10, 11}));
    EXPECT_EQ(seen.data, (std::vector<ULONG_PTR>{0xA1, 0xB2}));
    // Both drawn whole, then the pick highlighted.
    ASSERT_EQ(seen.drawn.size(), 3u);
    EXPECT_EQ(seen.drawn[1], std::make_pair(11u, static_cast<UINT>(ODS_GRAYED | ODS_CHECKED)));
    EXPECT_EQ(seen.drawn[2], std::make_pair(10u, static_cast<UINT>(ODS_SELECTED)));
    HDC dc = PlatformLastMenuDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0)) << "the first item starts inside the border";
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_MENU));

    // A grayed item cannot be picked; no script is a dismissal.
    PlatformQueueMenuPick(11);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
    // Without TPM_RETURNCMD the pick is posted to the owner as a command.
    PlatformQueueMenuPick(12);
    // Without TPM_RETURNCMD the result is only TRUE, not the id; the 12 arrives through the
    // message queue, hence the pump that follows.
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr));
    MSG message{};
    while (PeekMessageW(&message, owner, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    EXPECT_EQ(seen.commands, std::vector<WPARAM>{12});

    std::vector<PlatformMenuRecord> records = PlatformMenuRecords();
    // One record for each tracking with an owner: picks 10 and 11, the dismissal and pick 12. The
    // second keeps both what the script asked for, 11, and what came of it, 0.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].commandIds, (std::vector<UINT>{10, 0, 11, 12}));
    EXPECT_EQ(records[0].position.x, 5);
    EXPECT_EQ(records[1].picked, 11u);
    EXPECT_EQ(records[1].answered, 0u);
    // Tracking without an owner window fails.
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr));
}

// What a message-filter hook saw while a menu was tracked: the code, the
// message, its window and key; a key it swallows.
struct Filtered {
    int code;
    UINT message;
    HWND window;
    WPARAM key;
};
// MenuFilterProc writes through this without a check, so it must point to a live vector for as
// long as the hook is installed.
std::vector<Filtered>* g_filtered = nullptr;
HHOOK g_menuHook = nullptr;
// 0 swallows nothing, as no key has that code.
WPARAM g_swallowKey = 0;

LRESULT MenuFilterProc(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    g_filtered->push_back({code, message->message, message->hwnd, message->wParam});
    // A nonzero result tells the menu that the hook has dealt with the key, so the menu doesn't
    // act on it.
    if (code == MSGF_MENU && message->wParam == g_swallowKey) return 1;
    return CallNextHookEx(g_menuHook, code, wParam, lParam);
}

// A tracked menu offers the key that answers it to the thread's hooks with
// MSGF_MENU: Enter for a pick, Escape for a dismissal; a swallowed Enter
// leaves the item unchosen.
TEST_F(MenuTest, TrackingRunsTheMessageFilterHooksWithMsgfMenu) {
    std::vector<Filtered> filtered;
    g_filtered = &filtered;
    // No module and this thread's id: the hook procedure lives in this program and sees only this
    // thread's messages.
    g_menuHook = SetWindowsHookExW(WH_MSGFILTER, MenuFilterProc, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_menuHook, nullptr);
    // A swallowed Enter is followed by an Escape, so the keys read Enter, Escape and nothing is
    // chosen. A swallowed Escape isn't repeated: the menu still closes with 0. With flags of 0 the
    // answer is TRUE even when the pick was swallowed, and only the empty commands show it.
    const struct {
        const char* what;
        UINT pick;
        UINT flags;
        WPARAM swallow;
        int answer;
        std::vector<WPARAM> keys;
        std::vector<WPARAM> commands;
    } cases[] = {
        {"a pick", 12, TPM_RETURNCMD, 0, 12, {VK_RETURN}, {}},
        {"a dismissal", 0, TPM_RETURNCMD, 0, 0, {VK_ESCAPE}, {}},
        {"a grayed item is no pick", 11, TPM_RETURNCMD, 0, 0, {VK_ESCAPE}, {}},
        {"enter swallowed", 12, TPM_RETURNCMD, VK_RETURN, 0, {VK_RETURN, VK_ESCAPE}, {}},
        {"escape swallowed", 0, TPM_RETURNCMD, VK_ESCAPE, 0, {VK_ESCAPE}, {}},
        {"a posted pick", 12, 0, 0, TRUE, {VK_RETURN}, {12}},
        {"a posted pick swallowed", 12, 0, VK_RETURN, TRUE, {VK_RETURN, VK_ESCAPE}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        filtered.clear();
        seen.commands.clear();
        g_swallowKey = c.swallow;
        // A pick of 0 queues nothing, which makes the case a dismissal.
        if (c.pick != 0) PlatformQueueMenuPick(c.pick);
        EXPECT_EQ(TrackPopupMenu(menu, c.flags, 0, 0, 0, owner, nullptr), c.answer);
        // Emptied in every case, or a command posted in one would be counted in the next.
        MSG message{};
        while (PeekMessageW(&message, owner, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        std::vector<WPARAM> keys;
        for (const Filtered& f : filtered) {
            EXPECT_EQ(f.code, MSGF_MENU);
            EXPECT_EQ(f.message, static_cast<UINT>(WM_KEYDOWN));
            EXPECT_EQ(f.window, owner);
            keys.push_back(f.key);
        }
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(seen.commands, c.commands);
    }
    // Removed before filtered goes out of scope; the tracking below then shows that the hook no
    // longer runs.
    EXPECT_TRUE(UnhookWindowsHookEx(g_menuHook));
    filtered.clear();
    PlatformQueueMenuPick(12);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 12);
    EXPECT_TRUE(filtered.empty()) << "unhooked";
    g_filtered = nullptr;
    g_menuHook = nullptr;
}

// A bar break starts a second column; sub-menu items are picked through
// their sub-menu, by id or by text, and never the sub-menu itself.
TEST_F(MenuTest, ColumnsSubMenusAndPicksByText) {
    HMENU columns = CreatePopupMenu();
    HMENU more = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(columns, MF_STRING, 1, u"One"));
    ASSERT_TRUE(AppendMenuW(columns, MF_STRING | MF_MENUBARBREAK, 2, u"Two"));
    // With MF_POPUP the id argument carries the sub-menu's handle, and the item has no id of its
    // own.
    ASSERT_TRUE(AppendMenuW(columns, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(more), u"More"));
    ASSERT_TRUE(AppendMenuW(columns, MF_STRING, 5, u"Five"));
    ASSERT_TRUE(AppendMenuW(more, MF_STRING, 3, u"Three"));
    ASSERT_TRUE(AppendMenuW(more, MF_STRING | MF_GRAYED, 4, u"Four"));
    EXPECT_EQ(GetMenuItemID(columns, 2), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(columns, 2), more);
    EXPECT_EQ(GetSubMenu(columns, 1), nullptr);
    EXPECT_TRUE(GetMenuState(columns, 1, MF_BYPOSITION) & MF_MENUBARBREAK);
    WCHAR text[8] = {};
    EXPECT_EQ(GetMenuStringW(columns, 2, text, 8, MF_BYPOSITION), 4);
    EXPECT_EQ(std::u16string(text), u"More");
    // A buffer of 3 holds two characters and the closing zero; the result counts characters
    // without the zero. With no buffer, as below, it is the full length, 5 for "Three".
    EXPECT_EQ(GetMenuStringW(more, 3, text, 3, MF_BYCOMMAND), 2) << "cut";
    EXPECT_EQ(std::u16string(text), u"Th");
    EXPECT_EQ(GetMenuStringW(more, 3, nullptr, 0, MF_BYCOMMAND), 5);

    // Five answers for the five trackings below, used in this order: 3, 3, 0, 0 and 5.
    PlatformQueueMenuPickText(u"Three");
    PlatformQueueMenuPick(3);
    PlatformQueueMenuPick(4);
    PlatformQueueMenuPickText(u"More");
    PlatformQueueMenuPickText(u"Five");
    EXPECT_EQ(TrackPopupMenu(columns, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 3);
    // The first is for the menu itself, the second for the sub-menu, whose LPARAM is its position
    // in the parent, 2. Checked here because the later trackings add more.
    ASSERT_EQ(seen.opened.size(), 2u);
    EXPECT_EQ(seen.opened[1], std::make_pair(reinterpret_cast<WPARAM>(more), static_cast<LPARAM>(2)));
    EXPECT_EQ(TrackPopupMenu(columns, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 3) << "by id inside";
    EXPECT_EQ(TrackPopupMenu(columns, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0) << "grayed";
    EXPECT_EQ(TrackPopupMenu(columns, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0) << "a sub-menu is no command";
    EXPECT_EQ(TrackPopupMenu(columns, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 5);
    const std::vector<PlatformMenuRecord> records = PlatformMenuRecords();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].texts, (std::vector<std::u16string>{u"One", u"Two", u"More", u"Five"}));
    // An item that opens a sub-menu is listed with -1 in place of an id.
    EXPECT_EQ(records[0].commandIds, (std::vector<UINT>{1, 2, static_cast<UINT>(-1), 5}));

    // "Five" is the second column's third row, highlighted; the first column
    // has nothing there, and one line parts the columns.
    HDC dc = PlatformLastMenuDC();
    ASSERT_NE(dc, nullptr);
    HDC screen = GetDC(nullptr);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    ReleaseDC(nullptr, screen);
    // The DC doesn't tell its width, so it is found by walking right until GetPixel falls outside
    // the bitmap.
    int width = 0;
    while (GetPixel(dc, width, 0) != CLR_INVALID) ++width;
    const int row = metrics.tmHeight + 4;
    // The middle of the third row: a border of 3, two whole rows and half of one. With a text
    // height of 16 a row is 20, which gives 3 + 40 + 10 = 53.
    const int thirdRow = 3 + 2 * row + row / 2;
    EXPECT_EQ(GetPixel(dc, width - 5, thirdRow), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 5, thirdRow), GetSysColor(COLOR_MENU));
    int lines = 0;
    // Each pixel in the shadow colour adds one, so a total of 1 means a single line, one pixel
    // wide, across this row.
    for (int x = 0; x < width; ++x) lines += GetPixel(dc, x, thirdRow) == GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(DestroyMenu(columns));
    EXPECT_FALSE(IsMenu(more)) << "its sub-menu goes with it";
}

}  // namespace

}  // namespace menu_test
