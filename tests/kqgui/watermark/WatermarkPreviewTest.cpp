// The watermark preview: the surface fitted to the page, a turned text
// centred on the page in its colour or blue while dragging, and dragging
// moving and bounding the offsets.
#include "uicomponent/watermark/WatermarkPreview.h"

#include <gtest/gtest.h>
#include <algorithm>
#include "platform/gdi/WinGdi.h"

namespace watermark_preview_test {

namespace {

struct Page {
    Page(int w, int h) : width(w), height(h) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Page() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The box of the pixels that are not white, and whether all of them are c.
    RECT Ink(COLORREF c, bool& onlyC) const {
        RECT r{width, height, -1, -1};
        onlyC = true;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF p = GetPixel(dc, x, y);
                if (p == RGB(255, 255, 255)) continue;
                onlyC = onlyC && p == c;
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
        return r;
    }
    RECT InkBox() const {
        bool ignored = false;
        return Ink(RGB(0, 0, 0), ignored);
    }
    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

WatermarkDefinition Text45() {
    WatermarkDefinition d;
    d.font.cellHeight = -24;
    d.font.escapement = 450;
    d.density = 100;
    return d;
}

TEST(WatermarkPreviewTest, APortraitPageInASquareControlIsCentredAndNarrowerThanHigh) {
    const RECT fitted = WatermarkPreview::fitPreview(RECT{0, 0, 205, 205}, 2159, 2794);
    EXPECT_EQ(fitted.top, 0);
    EXPECT_EQ(fitted.bottom, 200);
    EXPECT_LT(fitted.right - fitted.left, 200);
    EXPECT_EQ(fitted.left, 200 - fitted.right);  // centred
    const RECT landscape = WatermarkPreview::fitPreview(RECT{0, 0, 205, 205}, 2970, 2100);
    EXPECT_EQ(landscape.left, 0);
    EXPECT_LT(landscape.bottom - landscape.top, 200);
    EXPECT_EQ(landscape.top, 200 - landscape.bottom);
}

TEST(WatermarkPreviewTest, ATurnedTextAtOffsetZeroIsCentredAndBlueWhileDragging) {
    for (bool dragging : {false, true}) {
        Page page(216, 280);
        WatermarkPreview::drawText(page.dc, RECT{0, 0, 216, 280}, Text45(), CZString(u"WATERMARK"), dragging);
        bool only = false;
        const RECT ink = page.Ink(dragging ? RGB(0, 0, 255) : RGB(0, 0, 0), only);
        EXPECT_TRUE(only) << dragging;
        ASSERT_LT(ink.left, ink.right);
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 108, 6);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 140, 6);
        // Turned by 45 degrees: about as high as wide.
        EXPECT_NEAR(ink.right - ink.left, ink.bottom - ink.top, 12);
    }
    // An offset of one inch to the right moves it by the context's pixels per inch.
    Page moved(500, 280);
    WatermarkDefinition d = Text45();
    d.offsetX = 1;
    d.density = 50;
    WatermarkPreview::drawText(moved.dc, RECT{0, 0, 500, 280}, d, CZString(u"WATERMARK"), false);
    const RECT ink = moved.InkBox();
    int grey = 0;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            const COLORREF p = GetPixel(moved.dc, x, y);
            if (p == RGB(255, 255, 255)) continue;
            EXPECT_TRUE(GetRValue(p) == GetGValue(p) && GetGValue(p) == GetBValue(p)) << std::hex << p;
            grey = std::max<int>(grey, 255 - GetRValue(p));
        }
    EXPECT_NEAR(grey, 127, 8);  // half the density: half-way to white at most
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 250 + GetDeviceCaps(moved.dc, LOGPIXELSY), 6);
}

TEST(WatermarkPreviewTest, DraggingMovesTheOffsetsWithinThePage) {
    WatermarkPreview preview;
    preview.setPage(200, 259, 2159, 2794, 850, 1100);
    WatermarkDefinition d;
    EXPECT_FALSE(preview.dragTo(d, 10, 10));
    preview.beginDrag(d, 100, 100);
    EXPECT_TRUE(preview.dragging());
    EXPECT_FLOAT_EQ(d.offsetX, 0);
    ASSERT_TRUE(preview.dragTo(d, 150, 80));
    EXPECT_FLOAT_EQ(d.offsetX, 2.12f);  // (50 x 2159 / 200) / 254, cut to hundredths
    EXPECT_FLOAT_EQ(d.offsetY, 0.84f);  // (20 x 2794 / 259) / 254
    preview.dragTo(d, 400, -300);
    EXPECT_FLOAT_EQ(d.offsetX, 4.2f);
    EXPECT_FLOAT_EQ(d.offsetY, 5.5f);
    preview.endDrag();
    EXPECT_FALSE(preview.dragTo(d, 0, 0));
    EXPECT_FLOAT_EQ(d.offsetX, 4.2f);
}

}  // namespace

TEST(WatermarkPreviewTest, APictureLandsCentredAtItsScaleWhateverTheStoredScale) {
    // 100 x 50 mm on a 254 x 304 preview of a letter page: 118 x 54 pixels
    // at 100 percent, half that at 50, centred inside the 3-pixel border.
    const RECT full = WatermarkPreview::pictureRect(254, 304, 2159, 2794, 1000, 500, 100, 0, 0);
    EXPECT_EQ(full.right, 118);
    EXPECT_EQ(full.bottom, 54);
    EXPECT_EQ(full.left, (250 - 118) / 2 + 3);
    EXPECT_EQ(full.top, (300 - 54) / 2 + 3);
    const RECT half = WatermarkPreview::pictureRect(254, 304, 2159, 2794, 1000, 500, 50, 0, 0);
    EXPECT_EQ(half.right, 59);
    // One inch to the right: 250 x 254 / 2159 pixels.
    const RECT moved = WatermarkPreview::pictureRect(254, 304, 2159, 2794, 1000, 500, 100, 1.0f, 0);
    EXPECT_EQ(moved.left - full.left, 29);
    // A hostile stored scale stays within what a context takes.
    const RECT huge = WatermarkPreview::pictureRect(254, 304, 2159, 2794, 1000, 500, 2147483647, 327.0f, -327.0f);
    EXPECT_LE(huge.right, 10000000);
    EXPECT_EQ(WatermarkPreview::pictureRect(254, 304, 0, 2794, 1000, 500, 100, 0, 0).right, 0);
}

}  // namespace watermark_preview_test
