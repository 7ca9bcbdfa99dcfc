// The framework's controls and fonts over the platform's windows and GDI.
#include <gtest/gtest.h>

#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/afx/CButton.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CEdit.h"
#include "platform/afx/CFont.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CStatic.h"

namespace controls_test {

namespace {

TEST(ControlsTest, ControlsMadeThroughTheirObjects) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Parent", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr, 0));
    CStatic label;
    ASSERT_TRUE(label.Create(u"Name:", WS_CHILD | WS_VISIBLE, RECT{10, 10, 80, 30}, &parent, 10));
    EXPECT_EQ(parent.GetDlgItem(10), &label);
    EXPECT_EQ(label.GetWindowText(), u"Name:");
    CButton check;
    ASSERT_TRUE(check.Create(u"Remind me", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, RECT{10, 40, 120, 60}, &parent, 11));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{90, 10, 280, 30}, &parent, 12));
    EXPECT_EQ(edit.GetDlgCtrlID(), 12);
    EXPECT_EQ(edit.GetParent(), &parent);
    ASSERT_TRUE(parent.DestroyWindow());
    EXPECT_EQ(label.m_hWnd, nullptr) << "children are detached as they go";
}

TEST(ControlsTest, AComboBoxAndAMenuThroughTheirObjects) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Parent", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr, 0));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{10, 10, 150, 200}, &parent, 20));
    EXPECT_EQ(combo.AddString(u"Canada"), 0);
    EXPECT_EQ(combo.AddString(u"France"), 1);
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    EXPECT_EQ(combo.GetLBText(1), u"France");
    EXPECT_EQ(combo.GetLBText(5), u"");
    EXPECT_EQ(combo.GetWindowText(), u"France") << "the edit field shows the choice";
    EXPECT_EQ(combo.FindStringExact(-1, u"canada"), 0);
    combo.SetDroppedWidth(300);
    EXPECT_EQ(combo.GetDroppedWidth(), 300);
    combo.ShowDropDown();
    EXPECT_TRUE(combo.GetDroppedState());
    combo.ShowDropDown(FALSE);
    EXPECT_EQ(combo.DeleteString(0), 1);
    CComboBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{10, 40, 150, 200}, &parent, 21));
    list.AddString(u"Canada");
    EXPECT_EQ(list.GetWindowText(), u"") << "nothing chosen";
    list.SetCurSel(0);
    EXPECT_EQ(list.GetWindowText(), u"Canada") << "a drop-down list's text is its choice";

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_FALSE(menu.CreatePopupMenu()) << "one menu per object";
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 7, u"Seven"));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING | MF_MENUBARBREAK, 8, u"Eight"));
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.GetMenuItemID(1), 8u);
    EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION), u"Seven");
    EXPECT_TRUE(menu.GetMenuState(8, MF_BYCOMMAND) & MF_MENUBARBREAK);
    PlatformQueueMenuPickText(u"Eight");
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &parent), 8);
    HMENU kept = menu.GetSafeHmenu();
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(IsMenu(kept));
    ASSERT_TRUE(parent.DestroyWindow());
}

TEST(ControlsTest, PointFonts) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, u"Arial"));
    EXPECT_FALSE(font.CreatePointFont(120, u"Arial")) << "one font per object";
    LOGFONTW described = {};
    ASSERT_TRUE(font.GetLogFont(&described));
    EXPECT_EQ(described.lfHeight, -13) << "10 points at 96 dpi";
    EXPECT_EQ(std::u16string(described.lfFaceName), u"Arial");
    EXPECT_TRUE(font.DeleteObject());
    EXPECT_EQ(static_cast<HFONT>(font), nullptr);

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KQ_LOOK_SETTINGS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD dpi = 120;
    RegSetValueExW(key, u"ScreenDpi", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    RegCloseKey(key);
    ASSERT_TRUE(font.CreatePointFont(100, u"Arial"));
    ASSERT_TRUE(font.GetLogFont(&described));
    EXPECT_EQ(described.lfHeight, -17) << "10 points at the screen's 120 dpi";
}

}  // namespace

}  // namespace controls_test
