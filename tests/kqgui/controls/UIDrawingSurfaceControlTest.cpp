// The drawing surfaces on a popup: the hand cursor of a surface, the drawn
// text, the colour swatch, and the popup with every surface as the user
// sees it, enabled and disabled.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>
#include "uicomponent/featuremolecules/UIColorAdjustmentImageControl.h"
#include "uicomponent/controls/UIColorControl.h"
#include "uicomponent/controls/UIDrawTextControl.h"
#include "uicomponent/controls/UIPageSizeImageControl.h"
#include "uicomponent/controls/UIScaledImageControl.h"
#include "tests/kqgui/ControlTestDialog.h"
#include "tests/support/DibWriter.h"
#include "tests/support/ScreenCanvas.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinPicture.h"

namespace ui_drawing_surface_control_test {

using kqguitest::ControlTestDialog;
using kqtest::ScreenCanvas;

namespace {

const COLORREF kPaper = RGB(255, 255, 255);

LOGFONTW TextFont() {
    LOGFONTW face{};
    face.lfHeight = -11;
    const char16_t name[] = u"Microsoft Sans Serif";
    std::memcpy(face.lfFaceName, name, sizeof name);
    return face;
}

HGLOBAL Block(const std::vector<BYTE>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// A w x h picture running from blue at the left to red at the right.
kqtest::DibShape Gradient(int w, int h) {
    kqtest::DibShape shape;
    shape.width = w;
    shape.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned red = static_cast<unsigned>(255 * x / (w - 1)), green = static_cast<unsigned>(160 * y / (h - 1));
            shape.pixels.push_back((red << 16) | (green << 8) | (255 - red));
        }
    return shape;
}

int Count(const ScreenCanvas& canvas, int w, int h, COLORREF colour) {
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) count += GetPixel(canvas.dc, x, y) == colour;
    return count;
}

}  // namespace

TEST(UIDrawingSurfaceControlTest, HandCursorOnlyWithACursorKind) {
    ControlTestDialog harness;
    std::unique_ptr<UIColorAdjustmentImageControl> surface;
    harness.onInit = [&](HWND dialog) {
        surface.reset(new UIColorAdjustmentImageControl(dialog, 2100, harness.services, nullptr, {10, 10}, {60, 40},
                                                        true, 0, 100));
    };
    HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    const std::string failure = harness.Run(u"Surface cursor", [&](HWND dialog) {
        auto cursor = [&] {
            PlatformWaitForIdle(dialog, 5000);
            HCURSOR shown = nullptr;
            ControlTestDialog::OnUi(dialog, [&] { shown = GetCursor(); });
            return shown;
        };
        PlatformMoveMouse(surface->getHwnd(), POINT{5, 5});
        EXPECT_NE(cursor(), hand);
        ControlTestDialog::OnUi(dialog, [&] { surface->setCursor(1); });
        PlatformMoveMouse(surface->getHwnd(), POINT{8, 8});
        EXPECT_EQ(cursor(), hand);
        // Without a bitmap the preview draws nothing, and its paint does not fail.
        ControlTestDialog::OnUi(dialog, [&] {
            ScreenCanvas canvas(40, 40, kPaper);
            surface->draw(surface->getHwnd(), canvas.dc);
            EXPECT_EQ(canvas.Drawn(40, 40, kPaper).right, 0);
        });
    });
    EXPECT_EQ(failure, "");
}

TEST(UIDrawingSurfaceControlTest, DrawnTextInItsColourAndItsHeight) {
    ControlTestDialog harness;
    const std::string failure = harness.Run(u"Drawn text", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            const LOGFONTW face = TextFont();
            UIDrawTextControl text(dialog, 2110, harness.services, &face, {10, 10}, {60, 40});
            EXPECT_TRUE(IsWindowVisible(text.getHwnd()));
            text.setText(CZString(u"One line"));
            const int oneLine = text.getTextHeightInDialogUnits();
            text.setText(CZString(u"A longer text that the control's width breaks into several lines of words"));
            EXPECT_GE(text.getTextHeightInDialogUnits(), 3 * oneLine);
            EXPECT_GT(oneLine, 0);
            text.setTextColor(RGB(200, 0, 0));
            ScreenCanvas canvas(140, 100, RGB(1, 2, 3));
            text.draw(text.getHwnd(), canvas.dc);
            EXPECT_GT(Count(canvas, 140, 100, RGB(200, 0, 0)), 50);
            // Opaque on white, within the control.
            EXPECT_GT(Count(canvas, 140, 100, kPaper), 50);
            const RECT drawn = canvas.Drawn(140, 100, RGB(1, 2, 3));
            EXPECT_LE(drawn.right, text.getDimensionInPixels().cx);
        });
    });
    EXPECT_EQ(failure, "");
}

TEST(UIDrawingSurfaceControlTest, ColourSwatchPaintsItsColour) {
    ControlTestDialog harness;
    std::unique_ptr<UIColorControl> swatch, second;
    harness.onInit = [&](HWND dialog) {
        swatch.reset(new UIColorControl(dialog, 2120, harness.services, nullptr, {10, 10}, {20, 10}, true));
        second.reset(new UIColorControl(dialog, 2130, harness.services, nullptr, {40, 10}, {20, 10}, true));
        swatch->setColor(RGB(10, 120, 230));
    };
    const std::string failure = harness.Run(u"Colour swatch", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            EXPECT_NE(second->getHwnd(), nullptr);  // the class registered once serves both
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(swatch->getHwnd(), GWL_STYLE)) & 0x40800000u, 0x40800000u);
            UpdateWindow(dialog);
            HDC dc = GetDC(swatch->getHwnd());
            EXPECT_EQ(GetPixel(dc, 5, 5), RGB(10, 120, 230));
            ReleaseDC(swatch->getHwnd(), dc);
            swatch->setColor(RGB(250, 0, 0));
            UpdateWindow(swatch->getHwnd());
            dc = GetDC(swatch->getHwnd());
            EXPECT_EQ(GetPixel(dc, 5, 5), RGB(250, 0, 0));
            ReleaseDC(swatch->getHwnd(), dc);
        });
    });
    EXPECT_EQ(failure, "");
}

// The screenshots: every surface on one popup, enabled and disabled.
TEST(UIDrawingSurfaceControlTest, PopupWithEverySurface) {
    const std::vector<BYTE> photo = kqtest::Dib(Gradient(80, 50));
    PlatformRegisterResource(GetUIDllModuleHandle(), MAKEINTRESOURCEW(950), RT_BITMAP, photo.data(),
                             static_cast<DWORD>(photo.size()));
    const std::vector<BYTE> picture = kqtest::BmpFile(Gradient(30, 20));
    for (bool enabled : {true, false}) {
        ControlTestDialog harness;
        std::unique_ptr<UIDrawTextControl> text;
        std::unique_ptr<UIImageControl> image;
        std::unique_ptr<UIScaledImageControl> scaled;
        std::unique_ptr<UIPageSizeImageControl> page;
        std::unique_ptr<UIColorControl> swatch;
        std::unique_ptr<UIColorAdjustmentImageControl> preview;
        harness.onInit = [&](HWND dialog) {
            const LOGFONTW face = TextFont();
            text.reset(new UIDrawTextControl(dialog, 2200, harness.services, &face, {10, 8}, {160, 20}));
            text->setText(CZString(u"Drawn text wraps within the width of its surface, word by word."));
            image.reset(new UIImageControl(dialog, 2210, harness.services, nullptr, {10, 34}, {40, 30}, true, false,
                                           false));
            SendMessageW(image->getHwnd(), STM_SETIMAGE, 101, reinterpret_cast<LPARAM>(Block(picture)));
            scaled.reset(new UIScaledImageControl(dialog, 2220, harness.services, nullptr, {60, 34}, {50, 40},
                                                  {48, 38}, true));
            SendMessageW(scaled->getHwnd(), STM_SETIMAGE, 101, reinterpret_cast<LPARAM>(Block(picture)));
            scaled->setScale(0.5f);
            scaled->setAlignment(4);
            const Dimension inch(100.0, Dimension::HUNDREDTHS_OF_INCHES);
            page.reset(new UIPageSizeImageControl(dialog, 2230, harness.services, nullptr, {120, 34}, {50, 40}, true,
                                                  Dimension(300.0, Dimension::HUNDREDTHS_OF_INCHES),
                                                  Dimension(500.0, Dimension::HUNDREDTHS_OF_INCHES),
                                                  Dimension(1100.0, Dimension::HUNDREDTHS_OF_INCHES),
                                                  Dimension(1400.0, Dimension::HUNDREDTHS_OF_INCHES)));
            page->setPageSize(Dimension(850.0, Dimension::HUNDREDTHS_OF_INCHES),
                              Dimension(1100.0, Dimension::HUNDREDTHS_OF_INCHES));
            swatch.reset(new UIColorControl(dialog, 2240, harness.services, nullptr, {180, 34}, {30, 14}, true));
            swatch->setColor(RGB(0, 120, 200));
            preview.reset(new UIColorAdjustmentImageControl(dialog, 2250, harness.services, nullptr, {10, 84},
                                                            {42, 27}, true, 950, 100));
            preview->setAdjustmentType(6019, true);
            for (UIControl* control : std::vector<UIControl*>{text.get(), image.get(), scaled.get(), page.get(),
                                                              swatch.get(), preview.get()}) {
                control->setEnable(enabled);
            }
        };
        const std::string failure =
            harness.Run(enabled ? u"Drawing surfaces enabled" : u"Drawing surfaces disabled", [&](HWND dialog) {
                ControlTestDialog::OnUi(dialog, [&] {
                    EXPECT_EQ(IsWindowEnabled(preview->getHwnd()) != FALSE, enabled);
                    // The preview shows the sample picture unchanged by this build's colour library.
                    HDC dc = GetDC(preview->getHwnd());
                    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
                    ReleaseDC(preview->getHwnd(), dc);
                });
            });
        EXPECT_EQ(failure, "");
    }
}

}  // namespace ui_drawing_surface_control_test
