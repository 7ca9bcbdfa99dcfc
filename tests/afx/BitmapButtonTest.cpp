// The framework's bitmap button: the image of each state, drawn through the
// parent's WM_DRAWITEM reflected back to the button.
#include <gtest/gtest.h>

#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/gdi/WinPaint.h"
#include "platform/afx/CBitmapButton.h"
#include "platform/afx/CWinApp.h"
#include "tests/support/DibWriter.h"

namespace bitmap_button_test {

namespace {

std::vector<BYTE> Solid(unsigned rgb) {
    kqtest::DibShape shape;
    shape.width = 8;
    shape.height = 8;
    shape.pixels.assign(64, rgb);
    return kqtest::Dib(shape);
}

COLORREF PixelOf(HWND window) {
    UpdateWindow(window);
    HDC dc = GetDC(window);
    const COLORREF pixel = GetPixel(dc, 3, 3);
    ReleaseDC(window, dc);
    return pixel;
}

void Redraw(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

TEST(BitmapButtonTest, EachStateDrawsItsImage) {
    const std::vector<BYTE> red = Solid(0xC00000), green = Solid(0x00A000), blue = Solid(0x0000C0);
    HMODULE module = AfxGetResourceHandle();
    PlatformRegisterResource(module, u"BTNU", RT_BITMAP, red.data(), static_cast<DWORD>(red.size()));
    PlatformRegisterResource(module, u"BTND", RT_BITMAP, green.data(), static_cast<DWORD>(green.size()));
    PlatformRegisterResource(module, u"BTNX", RT_BITMAP, blue.data(), static_cast<DWORD>(blue.size()));

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Buttons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 100},
                                nullptr, 0));
    CBitmapButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{10, 10, 30, 30}, &parent, 5));
    EXPECT_FALSE(button.LoadBitmaps(u"NONE", u"BTND")) << "no normal image";
    ASSERT_TRUE(button.LoadBitmaps(u"BTNU", u"BTND", nullptr, u"BTNX"));
    button.SizeToContent();
    RECT size{};
    GetClientRect(button, &size);
    EXPECT_EQ(size.right, 8);
    EXPECT_EQ(size.bottom, 8);
    Redraw(button);
    EXPECT_EQ(PixelOf(button), RGB(0xC0, 0, 0)) << "normal";
    button.SetState(TRUE);
    EXPECT_EQ(PixelOf(button), RGB(0, 0xA0, 0)) << "pressed";
    button.SetState(FALSE);
    SetFocus(button);
    EXPECT_EQ(PixelOf(button), RGB(0xC0, 0, 0)) << "focused without a focus image: normal";
    button.EnableWindow(FALSE);
    Redraw(button);
    EXPECT_EQ(PixelOf(button), RGB(0, 0, 0xC0)) << "disabled";

    CBitmapButton bare;
    ASSERT_TRUE(bare.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{50, 10, 58, 18}, &parent, 6));
    ASSERT_TRUE(bare.LoadBitmaps(u"BTNU", u"MISSING"));
    Redraw(bare);
    const COLORREF face = PixelOf(bare);
    EXPECT_EQ(face, RGB(0xC0, 0, 0));
    bare.SetState(TRUE);
    Redraw(bare);
    EXPECT_NE(PixelOf(bare), RGB(0xC0, 0, 0)) << "no pressed image: nothing drawn over the face";
    parent.DestroyWindow();
    PlatformUnregisterResources(module);
}

}  // namespace

}  // namespace bitmap_button_test
