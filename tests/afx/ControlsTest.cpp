// The framework's controls and fonts over the platform's windows and GDI.
#include <gtest/gtest.h>

#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "platform/WinUserDraw.h"
#include "platform/afx/CButton.h"
#include "platform/afx/CEdit.h"
#include "platform/afx/CFont.h"
#include "platform/afx/CStatic.h"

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
