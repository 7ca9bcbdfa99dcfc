/*
 * Checks an owner-drawn popup menu from its command numbering to its pixels. The fixture creates
 * an owner window whose procedure forwards measure and draw requests to the menu under test, and
 * picks are queued before the menu is displayed, so no user is needed. The tests then read the
 * returned item data, the records of the shown menus and the device context of the last one. The
 * text table also matters, because one of its entries decides whether the check mark is mirrored.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/ui/PopupMenu.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinUserDraw.h"

namespace popup_menu_test {

namespace {

// A window procedure has no object of its own, so it reaches the menu through this pointer. It is
// null while the owner is created and destroyed, and requests then take the default path.
PopupMenu* g_menu = nullptr;

// The owner passes its menu requests (measure and draw) to the menu.
LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // TRUE marks the request as handled; one that the menu refuses falls through to the default
    // procedure.
    if (g_menu != nullptr && message == WM_MEASUREITEM && g_menu->measureItem(wParam, lParam)) return TRUE;
    if (g_menu != nullptr && message == WM_DRAWITEM && g_menu->drawItem(wParam, lParam)) return TRUE;
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Box {
    // The box starts inside out, so the first matching pixel replaces all four edges through min
    // and max. A right edge still at -1 means that no pixel matched.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformResetMenus();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.lpszClassName = u"PopupMenuTestOwner";
        // No test unregisters the class, so in later tests this call fails and the window is
        // created from the class already there.
        RegisterClassW(&windowClass);
        owner = CreateWindowExW(0, u"PopupMenuTestOwner", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        LOGFONTW logFont{};
        logFont.lfHeight = -13;
        font = CreateFontIndirectW(&logFont);
        menu = std::make_unique<PopupMenu>(owner, font);
        g_menu = menu.get();
    }
    void TearDown() override {
        // The pointer is cleared before the menu is deleted, so messages sent by DestroyWindow
        // cannot reach a dead menu. The menu also goes before the window and the font it was
        // given.
        g_menu = nullptr;
        menu.reset();
        DestroyWindow(owner);
        DeleteObject(font);
        PlatformResetMenus();
        TextResourceLoader::ResetForTesting();
    }

    // The pixels of one colour in the check column of the first item.
    static Box MarkPixels(COLORREF colour) {
        HDC dc = PlatformLastMenuDC();
        Box box;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 16; ++x)
                if (GetPixel(dc, x, y) == colour) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }
    static void Preview(const char* name) {
        std::string folder = KQ_MENU_PREVIEWS;
        mkdir(folder.c_str(), 0755);
        std::string file = folder + "/" + name;
        // Widening byte by byte is right for ASCII paths only.
        std::u16string wide(file.begin(), file.end());
        EXPECT_TRUE(PlatformGdiWritePng(PlatformLastMenuDC(), wide.c_str()));
    }
    static void UseTexts(const std::string& table) {
        const CZString path(u"C:\\menutexts\\xx\\kqtxt.txt");
        ASSERT_TRUE(OperatingSystem::CreateDirectoryW(CZString(u"C:\\menutexts\\xx")));
        ByteBuffer bytes(reinterpret_cast<const unsigned char*>(table.data()), static_cast<unsigned long>(table.size()));
        SimpleFile(path, SimpleFile::RawBytes).WriteTheFile(bytes);
        ASSERT_TRUE(TextResourceLoader::Initialize(path, true));
    }
    // A disabled, selected item alone, shown and dismissed.
    Box DrawDisabledCheckedItem() {
        // The number 7 belongs to the data; the menu command is 100, from the first id given to
        // initialize.
        PopupMenuData item(7, CZString(u"Gray"), true, false);
        menu->initialize({&item}, 100);
        // No pick is queued, so the menu is drawn and then dismissed without an answer.
        EXPECT_EQ(menu->displayMenu(POINT{0, 0}, true), nullptr);
        return MarkPixels(GetSysColor(COLOR_GRAYTEXT));
    }

    HWND owner = nullptr;
    HFONT font = nullptr;
    std::unique_ptr<PopupMenu> menu;
};

}  // namespace

TEST_F(PopupMenuTest, SeparatorsTakeNoIdAndThePickAnswersItsData) {
    PopupMenuData a(1, CZString(u"A"), false, true);
    PopupMenuData separator(true);
    PopupMenuData b(2, CZString(u"B"), false, true);
    EXPECT_EQ(separator.getID(), -1);
    EXPECT_TRUE(menu->getMenuItemData(100) == nullptr);
    EXPECT_EQ(menu->displayMenu(POINT{0, 0}, true), nullptr) << "no menu yet";

    // Commands are handed out in order and separators are skipped: A gets 100, B gets 101, and the
    // end is 102, one past the last.
    menu->initialize({&a, &separator, &b}, 100);
    EXPECT_EQ(menu->getFirstCommandId(), 100);
    EXPECT_EQ(menu->getEndCommandId(), 102);
    EXPECT_EQ(menu->getMenuItemData(100), &a);
    EXPECT_EQ(menu->getMenuItemData(101), &b);
    EXPECT_EQ(menu->getMenuItemData(102), nullptr);
    EXPECT_TRUE(menu->containsMenuItem(101));
    EXPECT_FALSE(menu->containsMenuItem(99));
    EXPECT_FALSE(menu->getHasPopupMenuItem());
    EXPECT_GT(menu->getDisplayWidth(owner, 100), GetSystemMetrics(SM_CXMENUCHECK));
    // A command outside the menu has no width.
    EXPECT_EQ(menu->getDisplayWidth(owner, 5), 0);

    PlatformQueueMenuPick(101);
    EXPECT_EQ(menu->displayMenu(POINT{10, 10}, true), &b);
    EXPECT_EQ(menu->displayMenu(POINT{10, 10}, true), nullptr) << "Escape";
    // Dialog units of the owner become screen pixels.
    PlatformQueueMenuPick(100);
    EXPECT_EQ(menu->displayMenu(POINT{10, 10}, false), &a);
    std::vector<PlatformMenuRecord> records = PlatformMenuRecords();
    // The pick of 101, the Escape and the pick of 100 leave a record each; the call before
    // initialize left none.
    ASSERT_EQ(records.size(), 3u);
    // The separator still has its place in the shown menu, with command 0.
    EXPECT_EQ(records[0].commandIds, (std::vector<UINT>{100, 0, 101}));
    POINT expected{10, 10};
    // MapDialogRect works on rectangles and scales horizontal and vertical units differently, so
    // the point travels as the left and top of one.
    RECT units{10, 10, 10, 10};
    MapDialogRect(owner, &units);
    expected = POINT{units.left, units.top};
    ClientToScreen(owner, &expected);
    EXPECT_EQ(records[2].position.x, expected.x);
    EXPECT_EQ(records[2].position.y, expected.y);
    Preview("menu-picked.png");

    // Rebuilding replaces the items.
    menu->initialize({&b}, 200);
    EXPECT_EQ(menu->getMenuItemData(200), &b);
    EXPECT_EQ(menu->getMenuItemData(100), nullptr);
    EXPECT_EQ(menu->getEndCommandId(), 201);
}

TEST_F(PopupMenuTest, DisabledCheckedItemIsGrayWithItsMarkAndCannotBePicked) {
    PopupMenuData item(7, CZString(u"Gray"), true, false);
    menu->initialize({&item}, 100);
    EXPECT_EQ(GetMenuState(menu->getMenu(), 100, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED),
              MF_GRAYED | MF_DISABLED | MF_CHECKED);
    // The pick is queued although the item is disabled, so the null answer comes from its state
    // and not from a missing pick.
    PlatformQueueMenuPick(100);
    EXPECT_EQ(menu->displayMenu(POINT{0, 0}, true), nullptr);
    Preview("menu-disabled-checked.png");
    Box mark = MarkPixels(GetSysColor(COLOR_GRAYTEXT));
    ASSERT_FALSE(mark.empty());
    // Both edges are inclusive, hence the + 1 for the height in rows.
    EXPECT_GE(mark.bottom - mark.top + 1, 6) << "three strokes one pixel apart";
    // The text is gray too, nothing is black.
    HDC dc = PlatformLastMenuDC();
    int gray = 0, black = 0;
    // The scan starts at x = 16, right of the columns read by MarkPixels, so the mark cannot add
    // to the gray count.
    for (int y = 0; y < 30; ++y)
        for (int x = 16; x < 60; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            gray += c == GetSysColor(COLOR_GRAYTEXT);
            black += c == RGB(0, 0, 0);
        }
    EXPECT_GT(gray, 10);
    EXPECT_EQ(black, 0);
}

TEST_F(PopupMenuTest, HebText40586MirrorsTheMark) {
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    EXPECT_FALSE(TextResourceLoader::LoadStringW(40586).IsEmpty()) << "the English table has text 40586";
    Box normal = DrawDisabledCheckedItem();
    Preview("menu-mark.png");
    // The new table has a single row, number and text parted by a tab. TearDown resets the loader,
    // so later tests do not see it.
    UseTexts("40586\theb\n");
    Box mirrored = DrawDisabledCheckedItem();
    Preview("menu-mark-heb.png");
    ASSERT_FALSE(normal.empty());
    ASSERT_FALSE(mirrored.empty());
    // Normal: left + 3 ... left + 10, its low end on the left; mirrored:
    // left + 1 ... left + 9, its low end on the right.
    EXPECT_EQ(normal.left - mirrored.left, 2);
    // The two edges move by different amounts because the mirrored mark is one column wider: 3 to
    // 10 is eight columns, 1 to 9 is nine.
    EXPECT_EQ(normal.right - mirrored.right, 1);
}

TEST_F(PopupMenuTest, DrawRequestsForOtherItemsOrRecordsAreNotHandled) {
    PopupMenuData a(1, CZString(u"A"), false, true);
    menu->initialize({&a}, 100);
    HDC dc = CreateCompatibleDC(nullptr);
    // The command and the menu handle are valid here, so only the record pointer set next can
    // cause the refusal.
    DRAWITEMSTRUCT draw{ODT_MENU, 0, 100, ODA_DRAWENTIRE, 0, reinterpret_cast<HWND>(menu->getMenu()), dc,
                        RECT{0, 0, 50, 20}, 0};
    // Data that is not the item's own record is never followed.
    draw.itemData = 0xDEADBEEF;
    EXPECT_FALSE(menu->drawItem(0, reinterpret_cast<LPARAM>(&draw)));
    draw.itemID = 555;
    EXPECT_FALSE(menu->drawItem(0, reinterpret_cast<LPARAM>(&draw)));
    // A menu request carries 0 in wParam; another value is the id of a control.
    EXPECT_FALSE(menu->drawItem(1, reinterpret_cast<LPARAM>(&draw)));
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, 555, 0, 0, 0};
    EXPECT_FALSE(menu->measureItem(0, reinterpret_cast<LPARAM>(&measure)));
    measure.itemID = 100;
    // Command 100 is known by now, so this refusal rests on wParam alone; the same structure
    // passes with 0.
    EXPECT_FALSE(menu->measureItem(1, reinterpret_cast<LPARAM>(&measure)));
    EXPECT_TRUE(menu->measureItem(0, reinterpret_cast<LPARAM>(&measure)));
    // The owner is told the same width that getDisplayWidth reports, so both must follow one
    // calculation.
    EXPECT_EQ(static_cast<int>(measure.itemWidth), menu->getDisplayWidth(owner, 100));
    EXPECT_GT(measure.itemHeight, 10u);
    DeleteDC(dc);
    static_assert(sizeof(PopupMenuItem::OwnerDrawRecord::text) == sizeof(void*), "pointer-sized");
}

}  // namespace popup_menu_test
