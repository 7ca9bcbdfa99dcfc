// The picture controls on a popup: where STM_SETIMAGE goes, a picture that
// fails, the stretched and scaled drawing with its alignments.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>
#include "uicomponent/controls/UIScaledImageControl.h"
#include "tests/kqgui/ControlTestDialog.h"
#include "tests/support/DibWriter.h"
#include "tests/support/ScreenCanvas.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPicture.h"

namespace ui_image_control_test {

using kqguitest::ControlTestDialog;
using kqtest::ScreenCanvas;

namespace {

// The tests make picture controls on the dialog's thread, give them red bitmaps built in memory,
// by STM_SETIMAGE or from a resource, and draw them on a white canvas. Placement is judged by the
// rectangle of pixels that differ from the paper. The window property read by PictureProperty
// tells the control's state: null without a picture, -1 after a failed load, otherwise a live
// IPicture. The controls are locals of the OnUi callbacks, so they are made and destroyed on the
// thread that owns their windows.
const COLORREF kPaper = RGB(255, 255, 255);

// A movable block holding bytes, as the picture loaders hand them over.
HGLOBAL Block(const std::vector<BYTE>& bytes) {
    // A movable block has no fixed address, so it is locked for the copy and unlocked before it is
    // handed on. The tests do not free it after sending it to a control.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

std::vector<BYTE> RedBmp(int width, int height) {
    kqtest::DibShape shape;
    shape.width = width;
    shape.height = height;
    // The cast comes before the multiplication, so the product is formed as size_t and not as int.
    shape.pixels.assign(static_cast<size_t>(width) * height, 0xFF0000);
    return kqtest::BmpFile(shape);
}

// The pointer is borrowed, with no reference added. It can be null or -1, so check it with IsValid
// before calling through it.
IPicture* PictureProperty(HWND window) { return static_cast<IPicture*>(GetPropW(window, u"pIpic")); }

}  // namespace

TEST(UIImageControlTest, SetImageBelow100ReachesTheStaticControlFrom100ThePicture) {
    ControlTestDialog harness;
    const std::string failure = harness.Run(u"Picture control", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            // With the second of the three closing flags false the picture is drawn at its natural
            // size; the stretched test passes true there and the picture fills the control.
            UIImageControl image(dialog, 1800, harness.services, nullptr, {10, 10}, {40, 30}, true, false, false);
            HWND window = image.getHwnd();
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & (SS_TYPEMASK | SS_NOTIFY | WS_CHILD),
                      static_cast<DWORD>(SS_BITMAP | SS_NOTIFY | WS_CHILD));
            // A bitmap of type 0 is the static control's own.
            HDC screen = GetDC(nullptr);
            // Made from the screen's context, because a fresh memory context would give a
            // monochrome bitmap.
            HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
            ReleaseDC(nullptr, screen);
            SendMessageW(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
            // The same handle coming back, with no property set, shows that the message reached
            // the static control and not the picture code.
            EXPECT_EQ(SendMessageW(window, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
            EXPECT_EQ(PictureProperty(window), nullptr);
            // Type 100 and more: the picture control takes the data.
            EXPECT_EQ(SendMessageW(window, STM_SETIMAGE, 101, reinterpret_cast<LPARAM>(Block(RedBmp(6, 4)))), 1);
            IPicture* picture = PictureProperty(window);
            // An ASSERT, since the next lines call through the pointer. It leaves just the
            // enclosing lambda, not the whole test.
            ASSERT_TRUE(UIImageControl::IsValid(picture));
            OLE_XSIZE_HIMETRIC width = 0;
            picture->get_Width(&width);
            // HIMETRIC counts 2540 units to the inch, so 6 pixels at 96 per inch are 158.75, which
            // MulDiv rounds to 159.
            EXPECT_EQ(width, MulDiv(6, 2540, 96));
            // While it holds a picture, STM_GETIMAGE is answered 0 here.
            EXPECT_EQ(SendMessageW(window, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
            // Drawn at its natural size.
            ScreenCanvas canvas(40, 40, kPaper);
            image.draw(window, canvas.dc);
            const RECT drawn = canvas.Drawn(40, 40, kPaper);
            // The right and bottom edges are exclusive: red in columns 0 to 5 gives 6.
            EXPECT_EQ(drawn.right, 6);
            EXPECT_EQ(drawn.bottom, 4);
            // The static control does not own the bitmap set on it, so the test takes it out first
            // and then deletes it.
            SendMessageW(window, STM_SETIMAGE, IMAGE_BITMAP, 0);
            DeleteObject(bitmap);
            // The window destroyed before the control (as a closing page does): the picture goes with it.
            picture->AddRef();
            // The test's own reference keeps the object alive past the window. If the control has
            // let go of its own, the Release below returns 0; a leaked reference would make it 1
            // or more.
            DestroyWindow(window);
            EXPECT_EQ(PictureProperty(window), nullptr);
            EXPECT_EQ(picture->Release(), 0u);
        });
    });
    EXPECT_EQ(failure, "");
}

TEST(UIImageControlTest, PictureThatFailsLeavesMinusOneAndPaintsNothing) {
    ControlTestDialog harness;
    const std::string failure = harness.Run(u"Picture that fails", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            UIImageControl image(dialog, 1810, harness.services, nullptr, {10, 10}, {40, 30}, true, true, false);
            HWND window = image.getHwnd();
            SendMessageW(window, STM_SETIMAGE, 101, reinterpret_cast<LPARAM>(Block(RedBmp(6, 4))));
            const std::vector<BYTE> text = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
            // The answer 1 says that the message was taken, not that the picture loaded. The
            // failure shows in the property, where -1 has replaced the good picture set before.
            EXPECT_EQ(SendMessageW(window, STM_SETIMAGE, 103, reinterpret_cast<LPARAM>(Block(text))), 1);
            EXPECT_EQ(PictureProperty(window), reinterpret_cast<IPicture*>(-1));
            ScreenCanvas canvas(100, 100, kPaper);
            // With -1 in the property, draw must not call through it; an untouched canvas gives a
            // rectangle whose right edge is 0.
            image.draw(window, canvas.dc);
            EXPECT_EQ(canvas.Drawn(100, 100, kPaper).right, 0);
            // A missing resource loads nothing either; types below 100 are left alone.
            image.setImage(GetUIDllModuleHandle(), 104, 777);
            EXPECT_EQ(PictureProperty(window), reinterpret_cast<IPicture*>(-1));
            image.setImage(GetUIDllModuleHandle(), 3, 777);
            EXPECT_EQ(SendMessageW(window, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
        });
    });
    EXPECT_EQ(failure, "");
}

TEST(UIImageControlTest, StretchedOverTheControlFromAResource) {
    // Stays in scope until after Run, so the registered bytes are still there when setImage loads
    // them.
    const std::vector<BYTE> bmp = RedBmp(5, 5);
    PlatformRegisterResource(GetUIDllModuleHandle(), MAKEINTRESOURCEW(4321), u"BINARY", bmp.data(),
                             static_cast<DWORD>(bmp.size()));
    ControlTestDialog harness;
    const std::string failure = harness.Run(u"Stretched picture", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            UIImageControl image(dialog, 1820, harness.services, nullptr, {10, 10}, {20, 15}, true, true, false);
            image.setImage(GetUIDllModuleHandle(), 100, 4321);
            ScreenCanvas canvas(100, 100, kPaper);
            image.draw(image.getHwnd(), canvas.dc);
            const RECT drawn = canvas.Drawn(100, 100, kPaper);
            // The expected size is asked of the control, because the pixels for 20 x 15 dialog
            // units depend on the dialog's font. A 5 x 5 picture must cover all of it.
            EXPECT_EQ(drawn.right, image.getDimensionInPixels().cx);
            EXPECT_EQ(drawn.bottom, image.getDimensionInPixels().cy);
        });
    });
    EXPECT_EQ(failure, "");
}

TEST(UIImageControlTest, ScaledPictureIsPlacedByItsAlignment) {
    ControlTestDialog harness;
    const std::string failure = harness.Run(u"Scaled picture", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            // An area of 40 x 40 dialog units (80 x 80 pixels) from 1 dialog unit in (2, 2).
            UIScaledImageControl image(dialog, 1830, harness.services, nullptr, {10, 10}, {50, 50}, {40, 40}, true);
            SendMessageW(image.getHwnd(), STM_SETIMAGE, 101, reinterpret_cast<LPARAM>(Block(RedBmp(10, 10))));
            struct Case {
                float scale;
                // The expected rectangles follow a grid of three by three, with column alignment %
                // 3 and row alignment / 3. At scale 0.5 the picture takes 40 of the area's 80
                // pixels, leaving 40 to share out. Alignment 5 is column 2, row 1: left is 2 + 40
                // = 42 and top is 2 + 20 = 22.
                int alignment;
                RECT drawn;
            } cases[] = {
                {1.0f, 4, {2, 2, 12, 12}},      // natural size at the origin
                {0.5f, 0, {2, 2, 42, 42}},      // top left
                {0.5f, 4, {22, 22, 62, 62}},    // centred
                {0.5f, 8, {42, 42, 82, 82}},    // bottom right
                {0.5f, 5, {42, 22, 82, 62}},    // middle right
                {2.0f, 4, {2, 2, 82, 82}},      // the area shows the middle of a picture twice its size
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "scale " << c.scale << " alignment " << c.alignment);
                // One control serves all cases, so both values are set on each pass and none is
                // left over from the case before.
                image.setScale(c.scale);
                image.setAlignment(c.alignment);
                ScreenCanvas canvas(120, 120, kPaper);
                image.draw(image.getHwnd(), canvas.dc);
                const RECT drawn = canvas.Drawn(120, 120, kPaper);
                EXPECT_EQ(drawn.left, c.drawn.left);
                EXPECT_EQ(drawn.top, c.drawn.top);
                EXPECT_EQ(drawn.right, c.drawn.right);
                EXPECT_EQ(drawn.bottom, c.drawn.bottom);
            }
            // A new origin from the image rectangle.
            image.setScale(1.0f);
            // At two pixels to the dialog unit here, the origin (5, 6) becomes (10, 12). Scale 1
            // is set first, so that the picture sits at the origin itself.
            image.setImageRect(RECT{5, 6, 1, 1});
            ScreenCanvas canvas(120, 120, kPaper);
            image.draw(image.getHwnd(), canvas.dc);
            EXPECT_EQ(canvas.Drawn(120, 120, kPaper).left, 10);
            EXPECT_EQ(canvas.Drawn(120, 120, kPaper).top, 12);
        });
    });
    EXPECT_EQ(failure, "");
}

}  // namespace ui_image_control_test
