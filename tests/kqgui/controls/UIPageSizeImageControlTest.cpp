// The custom-page-size preview drawn on a memory context: the page held
// between the smallest and the largest page, and a largest page of no size.
#include <gtest/gtest.h>

#include "uicomponent/controls/UIPageSizeImageControl.h"
#include "tests/kqgui/ControlTestDialog.h"
#include "tests/support/ScreenCanvas.h"
#include "platform/gdi/WinPaint.h"

namespace ui_page_size_image_control_test {

using kqguitest::ControlTestDialog;
using kqtest::ScreenCanvas;

namespace {

const COLORREF kBackground = RGB(200, 200, 255);
const COLORREF kGrey = RGB(128, 128, 128);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

Dimension Inches(double hundredths) { return Dimension(hundredths, Dimension::HUNDREDTHS_OF_INCHES); }

int Count(const ScreenCanvas& canvas, int x0, int y0, int x1, int y1, COLORREF colour) {
    int count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) count += GetPixel(canvas.dc, x, y) == colour;
    return count;
}

}  // namespace

TEST(UIPageSizeImageControlTest, PageBelowTheMinimumWidthIsShownAtItInsideTheDottedOutline) {
    ControlTestDialog harness;
    const std::string failure = harness.Run(u"Page size preview", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            // 100 x 100 pixels for pages up to 10 x 10 inches: a pixel is a tenth of an inch.
            UIPageSizeImageControl preview(dialog, 1900, harness.services, nullptr, {10, 10}, {50, 50}, true,
                                           Inches(300), Inches(400), Inches(1000), Inches(1000));
            preview.setPageSize(Inches(200), Inches(600));
            ScreenCanvas canvas(120, 120, kBackground);
            preview.draw(preview.getHwnd(), canvas.dc);
            // The page: 30 x 60 pixels, white inside a black frame.
            EXPECT_EQ(GetPixel(canvas.dc, 15, 50), kWhite);
            EXPECT_EQ(GetPixel(canvas.dc, 28, 58), kWhite);
            EXPECT_EQ(Count(canvas, 29, 41, 29, 59, kBlack), 19);
            EXPECT_EQ(Count(canvas, 1, 59, 28, 59, kBlack), 28);
            // Beside and below it the largest page is an outline only.
            EXPECT_EQ(GetPixel(canvas.dc, 40, 30), kBackground);
            EXPECT_EQ(GetPixel(canvas.dc, 15, 70), kBackground);
            // The smallest page, 30 x 40, dotted over the page: grey on its lower edge.
            EXPECT_GT(Count(canvas, 1, 39, 28, 39, kGrey), 5);
            EXPECT_GT(Count(canvas, 1, 39, 28, 39, kWhite), 5);
            // The largest page's dotted outline at 100 x 100.
            EXPECT_GT(Count(canvas, 40, 99, 98, 99, kGrey), 10);
            EXPECT_EQ(Count(canvas, 0, 100, 119, 100, kGrey), 0);
            // Larger than the largest: held at it.
            preview.setPageSize(Inches(1500), Inches(600));
            ScreenCanvas wide(120, 120, kBackground);
            preview.draw(preview.getHwnd(), wide.dc);
            EXPECT_EQ(GetPixel(wide.dc, 97, 50), kWhite);
        });
    });
    EXPECT_EQ(failure, "");
}

TEST(UIPageSizeImageControlTest, LargestPageOfNoSizeDrawsNothing) {
    ControlTestDialog harness;
    const std::string failure = harness.Run(u"Page size preview empty", [&](HWND dialog) {
        ControlTestDialog::OnUi(dialog, [&] {
            for (const Dimension& width : {Dimension(), Inches(1000)}) {
                UIPageSizeImageControl preview(dialog, 1910, harness.services, nullptr, {10, 10}, {50, 50}, true,
                                               Inches(300), Inches(400), width, Dimension());
                preview.setPageSize(Inches(500), Inches(500));
                ScreenCanvas canvas(120, 120, kBackground);
                preview.draw(preview.getHwnd(), canvas.dc);
                EXPECT_EQ(canvas.Drawn(120, 120, kBackground).right, 0);
                UpdateWindow(dialog);  // and its own paint neither
            }
        });
    });
    EXPECT_EQ(failure, "");
}

}  // namespace ui_page_size_image_control_test
