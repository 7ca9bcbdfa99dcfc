// Watermark layout: picture placement and the cut at the page edge, the
// date-and-time texts under a fixed zone, the text colour, and text and
// picture watermarks drawn on a screen context (written as previews).
#include "watermark/WatermarkLayout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cmath>
#include <string>
#include "watermark/CGDIGeneric.h"
#include "tests/support/TestSupport.h"
#include "platform/gdi/WinPicture.h"
#include "platform/system/WinTime.h"

namespace watermark_layout_test {

namespace {

const WmPageFrame kLetter600{2159, 2794, 600};

struct Page {
    // A screen-compatible page of the frame's size at 96 dpi.
    explicit Page(const WmPageFrame& frame) : width(frame.PW()), height(frame.PH()) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Page() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    RECT Ink() const {
        RECT r{width, height, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    void Preview(const char* name) const {
        std::string folder = KQ_WATERMARK_PREVIEWS;
        mkdir(folder.c_str(), 0755);
        std::string file = folder + "/" + name;
        std::u16string wide(file.begin(), file.end());
        EXPECT_TRUE(PlatformGdiWritePng(dc, wide.c_str()));
    }
    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TIME_ZONE_INFORMATION FixedZone(const std::u16string& standard) {
    TIME_ZONE_INFORMATION zone{};
    zone.Bias = -60;  // one hour east, no daylight time
    std::copy(standard.begin(), standard.end(), zone.StandardName);
    return zone;
}

FILETIME Stamp(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
    SYSTEMTIME t{year, month, 0, day, hour, minute, 0, 0};
    FILETIME f{};
    SystemTimeToFileTime(&t, &f);
    return f;
}

LOGFONTW Arial(LONG points, LONG escapement) {
    LOGFONTW f{};
    f.lfHeight = points;
    f.lfEscapement = escapement;
    f.lfWeight = 700;
    std::u16string face = u"Arial";
    std::copy(face.begin(), face.end(), f.lfFaceName);
    return f;
}

}  // namespace

TEST(WatermarkLayoutTest, PicturePlacementOffsetsAndImposition) {
    // 508 x 254 tenths at 600 dpi, scale 100: 1200 x 600 pixels, centred.
    WmPicturePlacement p = WmPlacePicture(508, 254, 100, 0, 0, kLetter600, 0, 0, nullptr, false, false);
    EXPECT_EQ(p.U, 1200);
    EXPECT_EQ(p.V, 600);
    EXPECT_EQ(p.PW, 5100);
    EXPECT_EQ(p.PH, 6600);
    EXPECT_EQ(p.left, 1950);
    EXPECT_EQ(p.top, 3000);
    // XOffset 100 is an inch to the right, YOffset 100 an inch up.
    WmPicturePlacement moved = WmPlacePicture(508, 254, 100, 100, 100, kLetter600, 0, 0, nullptr, false, false);
    EXPECT_EQ(moved.left, 1950 + 600);
    EXPECT_EQ(moved.top, 3000 - 600);
    // Booklet: 0.6 of the free space, halved; the PCL form stays centred.
    WmPicturePlacement booklet = WmPlacePicture(508, 254, 100, 0, 0, kLetter600, 0x180, 0, nullptr, false, false);
    EXPECT_EQ(booklet.left, static_cast<int>((5100 - 1200) * 0.6 * 0.5));
    EXPECT_EQ(WmPlacePicture(508, 254, 100, 0, 0, kLetter600, 0x180, 0, nullptr, false, true).left, 1950);
    // N-up printable-area correction: 0.5 inch, or 0.8 with 0x100000.
    EXPECT_EQ(WmPlacePicture(508, 254, 100, 0, 0, kLetter600, 0x80140, 0, nullptr, true, false).PW, 5100 - 300);
    EXPECT_EQ(WmPlacePicture(508, 254, 100, 0, 0, kLetter600, 0x180140, 0, nullptr, true, false).PH, 6600 - 480);
}

TEST(WatermarkLayoutTest, CutAtThePageEdgeUsesThePicturesOwnDensity) {
    // A picture of 1200 x 600 pixels at 300 dpi (11811 / 2 pixels a metre is
    // 5905): 1016 x 508 tenths, placed 2 inches wider than the page.
    LONG w = 1016 * 3, h = 508;  // 3 times as wide: 9600 pixels on the page
    WmPicturePlacement p = WmPlacePicture(w, h, 100, 0, 0, kLetter600, 0, 0, nullptr, false, false);
    ASSERT_LT(p.left, 0);
    int overhang = -p.left;
    RECT keep{};
    ASSERT_TRUE(WmCutAtPageEdge(p, 100, 600, w, h, 3600, 600, keep));
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.U, 5100);
    // Kept: the middle 5100 of 7200 page pixels, in 300-dpi picture pixels.
    EXPECT_NEAR(keep.left, overhang / 2, 1);
    EXPECT_NEAR(keep.right - keep.left, 5100 / 2, 1);
    EXPECT_EQ(keep.top, 0);
    EXPECT_EQ(keep.bottom, 600);
    // Inside the page nothing is cut.
    WmPicturePlacement inside = WmPlacePicture(508, 254, 100, 0, 0, kLetter600, 0, 0, nullptr, false, false);
    EXPECT_FALSE(WmCutAtPageEdge(inside, 100, 600, 508, 254, 600, 300, keep));
}

TEST(WatermarkLayoutTest, DateTimeTextsUnderAFixedZone) {
    TIME_ZONE_INFORMATION zone = FixedZone(u"Test Time");
    PlatformSetTimeZoneInformation(&zone);
    FILETIME stamp = Stamp(2026, 12, 17, 13, 5);  // 14:05 local, a Thursday
    struct Case {
        BYTE format;
        const char16_t* text;
    } cases[] = {
        {1, u"12/17/2026"},
        {2, u"2:05:00 PM"},
        {3, u"Thu 12/17/2026 2:05:00 PM"},
        {4, u"Thu 12/17/2026"},
        {5, u"12/17/2026 2:05:00 PM Test Time"},
        {6, u"2:05:00 PM Test Time"},
        {7, u"Thu 12/17/2026 2:05:00 PM Test Time"},
        {0, u"12/17/2026 2:05:00 PM"},
        {9, u"12/17/2026 2:05:00 PM"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::u16string(WmDateTimeText(c.format, stamp).c_str()), c.text) << int(c.format);
    // An empty zone name goes with the space before it... but format 5 keeps
    // the space after the time.
    TIME_ZONE_INFORMATION nameless = FixedZone(u"");
    PlatformSetTimeZoneInformation(&nameless);
    EXPECT_EQ(std::u16string(WmDateTimeText(5, stamp).c_str()), u"12/17/2026 2:05:00 PM ");
    PlatformSetTimeZoneInformation(nullptr);
    EXPECT_EQ(WmTextColour(255, 0, 128, 50), RGB(255, 127, 191));
    EXPECT_EQ(WmTextColour(10, 20, 30, 100), RGB(10, 20, 30));
}

TEST(WatermarkLayoutTest, TextDrawnOnAScreenAtItsPlaceAndTurned) {
    const WmPageFrame screen{2159, 2794, 96};
    struct Case {
        LONG escapement;
        short xOffset, yOffset;
    } cases[] = {{0, 0, 0}, {900, 0, 0}, {0, 100, 100}};
    RECT flat{};
    for (const Case& c : cases) {
        Page page(screen);
        CTxtWaterMark wm(1);
        wm.SetText(CZString(u"DRAFT"));
        wm.SetLogFont(Arial(72, c.escapement));
        wm.SetRed(200);
        wm.SetGreen(0);
        wm.SetBlue(0);
        wm.SetXOffset(c.xOffset);
        wm.SetYOffset(c.yOffset);
        ASSERT_TRUE(WmDrawText(wm, page.dc, 0, screen, 100, true));
        RECT ink = page.Ink();
        ASSERT_GE(ink.right, 0);
        double cx = (ink.left + ink.right) / 2.0, cy = (ink.top + ink.bottom) / 2.0;
        // The letters' middle on the page centre, moved by the offsets (a
        // quarter of the cell height below the baseline's point: capitals sit
        // a little low).
        EXPECT_NEAR(cx, page.width / 2.0 + c.xOffset * 96 / 100, 20) << c.escapement;
        EXPECT_NEAR(cy, page.height / 2.0 - c.yOffset * 96 / 100, 16)
            << c.escapement << " ink " << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
        if (c.escapement == 0 && c.xOffset == 0) flat = ink;
        if (c.escapement == 900) {
            EXPECT_NEAR(ink.bottom - ink.top, flat.right - flat.left, 14);
            EXPECT_NEAR(ink.right - ink.left, flat.bottom - flat.top, 4);
        }
    }
}

TEST(WatermarkLayoutTest, StylesAndTransparencyAndTheScreenPreview) {
    const WmPageFrame screen{2159, 2794, 96};
    Page page(screen);
    RECT band{0, page.height / 2 - 40, page.width, page.height / 2 + 40};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(page.dc, &band, blue);
    DeleteObject(blue);
    CTxtWaterMark wm(1);
    wm.SetText(CZString(u"CONFIDENTIAL"));
    wm.SetLogFont(Arial(60, 450));
    wm.SetRed(255);
    wm.SetGreen(0);
    wm.SetBlue(0);
    wm.SetDensity(60);
    wm.SetOutlined(1);
    // Transparent: the colour is masked with the page: (255, 102, 102) over blue gives (0, 0, 102).
    ASSERT_TRUE(WmDrawText(wm, page.dc, kWmTransparent, screen, 100, true));
    int black = 0, red = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            COLORREF c = GetPixel(page.dc, x, y);
            black += c == RGB(0, 0, 102);
            red += c == WmTextColour(255, 0, 0, 60);
        }
    EXPECT_GT(black, 50);
    EXPECT_GT(red, 500);
    page.Preview("text-screen.png");

    // The pattern fill paints every other pixel; a writer gets the path instead.
    Page patterned(screen);
    wm.SetOutlined(0);
    wm.SetPatternFilled(1);
    int styles = 0;
    ASSERT_TRUE(WmDrawText(wm, patterned.dc, 0, screen, 100, true, [&](HDC dc, int style, const CZString&, POINT) {
        styles = style;
        return GetPath(dc, nullptr, nullptr, 0) > 0;
    }));
    EXPECT_EQ(styles, kWmStylePattern);
    EXPECT_EQ(patterned.Ink().right, -1);
    ASSERT_TRUE(WmDrawText(wm, patterned.dc, 0, screen, 100, true));
    RECT ink = patterned.Ink();
    int painted = 0, inside = 0;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            COLORREF c = GetPixel(patterned.dc, x, y);
            painted += c != RGB(255, 255, 255);
            inside += c != RGB(255, 255, 255) && GetPixel(patterned.dc, x + 1, y) != RGB(255, 255, 255);
        }
    EXPECT_GT(painted, 200);
    EXPECT_LT(inside, painted / 4);  // checkered: neighbours rarely both painted
}

TEST(WatermarkLayoutTest, PictureDrawnWholeOnAScreen) {
    // 200 x 100 pixels at 3937 pixels a metre (100 dpi): 508 x 254 tenths.
    std::vector<BYTE> file(54 + 600 * 100, 0);
    file[0] = 'B';
    file[1] = 'M';
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    put32(10, 54);
    put32(14, 40);
    put32(18, 200);
    put32(22, 100);
    file[26] = 1;
    file[28] = 24;
    put32(38, 3937);
    put32(42, 3937);
    for (size_t i = 54; i < file.size(); i += 3) file[i + 1] = 0xFF;  // green
    kqtest::PutFile(u"C:\\Users\\wm\\pictures\\green.bmp", std::string(file.begin(), file.end()));
    CBmpWaterMark wm(-2, CZString(u"C:\\Users\\wm\\Zelor\\ZlrWmV5.ini"), nullptr, true);
    wm.SetBmpFile(CZString(u"C:\\Users\\wm\\pictures\\green.bmp"));
    wm.SetDensity(100);
    wm.SetScale(100);
    const WmPageFrame screen{2159, 2794, 96};
    Page page(screen);
    ASSERT_TRUE(WmDrawPicture(wm, page.dc, 0, screen));
    RECT ink = page.Ink();
    WmPicturePlacement place = WmPlacePicture(508, 254, 100, 0, 0, screen, 0, 0, nullptr, false, false);
    EXPECT_EQ(ink.left, place.left);
    EXPECT_EQ(ink.top, place.top);
    EXPECT_EQ(ink.right, place.left + place.U);
    EXPECT_EQ(ink.bottom, place.top + place.V);
    // Without a colour printer the picture is made grey: (9 x 255) / 16.
    EXPECT_EQ(GetPixel(page.dc, (ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2), RGB(143, 143, 143));
    wm.SetBmpFile(CZString(u"C:\\Users\\wm\\pictures\\none.bmp"));
    EXPECT_FALSE(WmDrawPicture(wm, page.dc, 0, screen));
}

}  // namespace watermark_layout_test
