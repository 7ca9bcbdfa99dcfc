// zWmDraw, UIzWmDraw and zWmDrawPreview: a text and a picture watermark in
// PostScript (run in Ghostscript), PCL with HP-GL/2 and PCL XL (read back by
// the decoders), the output handle closed on every path, the booklet
// orientation, and previews (written to watermark-previews/).
#include "watermark/WatermarkDraw.h"

#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "utilities/utilitiesdll/files/UTF8Ini.h"
#include "watermark/WatermarkLayout.h"
#include "tests/kqutil/watermark/PclXlImage.h"
#include "tests/kqutil/watermark/WatermarkTestMachine.h"
#include "tests/support/PclDecoder.h"
#include "tests/support/PclXlDecoder.h"
#include "platform/spooler/WinPrinterDC.h"
#include "platform/process/WinThread.h"

namespace watermark_draw_test {

namespace {

using wmtest::kStore;
const WCHAR kOutput[] = u"C:\\Users\\wm\\out.prn";
// With one value throughout, an even grey comes out fully inked or fully blank, with no pattern.
// The black-and-white picture check reads whole bytes and depends on that.
const ByteBuffer kMatrix(256, 128);

struct Box {
    // The limits start inside out, so the first point sets all four sides. With no points the
    // width stays negative, and the test's width check fails.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    void Add(double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

class WatermarkDrawTest : public wmtest::WatermarkTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, because Open and the DC need its printers; TearDown
        // goes the other way and deletes the DC before the base is torn down.
        WatermarkTest::SetUp();
        m_colour = Open(u"Colour");
        m_dc = CreateDCW(u"WINSPOOL", u"Colour", nullptr, nullptr);
        ASSERT_NE(m_dc, nullptr);
    }
    void TearDown() override {
        DeleteDC(m_dc);
        WatermarkTest::TearDown();
    }

    // zWmDraw into a fresh file; the file's content.
    std::string Draw(int id, DWORD flags, BYTE language, DEVMODEW dm, int* result = nullptr, HANDLE printer = nullptr) {
        // dm arrives by value, so a change zWmDraw makes to it does not reach the caller; tests of
        // that change call zWmDraw themselves. Language 0 is PCL, and PostScript is asked for
        // through flags. Without a printer argument the Colour printer is used.
        HANDLE out = CreateOutput(kOutput);
        EXPECT_NE(out, INVALID_HANDLE_VALUE);
        FILETIME now{};
        const int r = zWmDraw(printer ? printer : m_colour, m_dc, id, flags, now, &dm, 100, kStore, out, language,
                              &kMatrix, 0);
        if (result) *result = r;
        // CloseHandle must fail here, which proves that zWmDraw has already closed the handle. The
        // file is read only after that, when its content is complete.
        EXPECT_FALSE(CloseHandle(out)) << "the draw closes its output file";
        return kqtest::GetFile(kOutput);
    }

    static WmPicturePlacement Placement() {
        // The expected place of the red picture on a Letter page, 215.9 by 279.4 mm given in
        // tenths, at 600 dpi. It holds for PCL and PCL XL; the PostScript check computes its own
        // place with the last argument false.
        return WmPlacePicture(102, 51, 100, 0, 0, WmPageFrame{2159, 2794, 600}, 0, 0, nullptr, true, true);
    }

    HANDLE m_colour = nullptr;
    // Made for the Colour printer, and also passed along when a test draws on the Mono one.
    HDC m_dc = nullptr;
};

// A path made by emit filled on a page raster.
void FillPath(wmtest::PageRaster& page, const std::function<void(HDC)>& emit, COLORREF colour) {
    // emit only builds the path; nothing shows until the one-argument GDI FillPath fills it with
    // the selected brush and discards it.
    BeginPath(page.dc);
    emit(page.dc);
    EndPath(page.dc);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old = SelectObject(page.dc, brush);
    FillPath(page.dc);
    // The old brush goes back first, since a brush should not be deleted while it is selected into
    // a DC.
    SelectObject(page.dc, old);
    DeleteObject(brush);
}

}  // namespace

TEST_F(WatermarkDrawTest, TextInEachLanguageLandsAtThePageCentre) {
    WM_REQUIRE_GHOSTSCRIPT();
    const int id = AddText(u"DRAFT");
    const DEVMODEW dm = wmtest::Letter(600, DMCOLOR_COLOR);

    // PCL with HP-GL/2: the centre of the letters on the page's middle, the baseline on it.
    int result = 0;
    const std::string pcl = Draw(id, 0, 0, dm, &result);
    EXPECT_EQ(result, 1);
    kqtest::PclDocument doc = kqtest::DecodePcl(pcl);
    ASSERT_TRUE(doc.ok) << doc.error;
    ASSERT_NE(doc.Instruction("PC"), nullptr);
    // The text colour reaches the printer as pen 7 with red 200, the same red the preview test
    // looks for.
    EXPECT_NE(pcl.find("PC7,200,0,0;"), std::string::npos);
    Box hpgl;
    for (const auto& figure : doc.figures)
        for (const kqtest::HpglPoint& p : figure) hpgl.Add(p.x, p.y);
    // Letter at 600 dpi is 5100 by 6600 pixels, so the middle is at 2550, 3300. Capitals have no
    // descenders, so the lowest point of the outline is the baseline.
    EXPECT_NEAR((hpgl.left + hpgl.right) / 2, 2550, 40);
    EXPECT_NEAR(hpgl.bottom, 3300, 10);
    // Guards against an outline that is centred but collapsed; a few stray points would pass the
    // two checks above.
    EXPECT_GT(hpgl.right - hpgl.left, 1000);

    // PCL XL: the same outline, moved by the page origin of colour output.
    const std::string xl = Draw(id, 0, kWmLanguagePclXl, dm);
    kqtest::PclXlStream stream = kqtest::DecodePclXl(std::vector<unsigned char>(xl.begin(), xl.end()));
    ASSERT_TRUE(stream.ok) << stream.error;
    kqtest::PclXlPage page;
    ASSERT_TRUE(page.Run(stream)) << page.Error();
    Box xlBox;
    // Subtracting the page origin of 50 puts these points into the coordinates of the PCL box, so
    // both outlines can be compared side by side within 3 pixels.
    for (const kqtest::PclXlFigure& f : page.Figures())
        for (const kqtest::PclXlPoint& p : f.points) xlBox.Add(p.x - 50, p.y - 50);
    EXPECT_NEAR(xlBox.left, hpgl.left, 3);
    EXPECT_NEAR(xlBox.right, hpgl.right, 3);
    EXPECT_NEAR(xlBox.top, hpgl.top, 3);
    EXPECT_NEAR(xlBox.bottom, hpgl.bottom, 3);

    // PostScript in Ghostscript at the same place (points from the bottom left).
    const std::string ps = Draw(id, kWmPostScript | 0x100 | 0x800, 0, dm);
    // The draw gives a fragment, not a whole document: it needs the prolog and a false in front of
    // it, and showpage behind it, before Ghostscript produces a page.
    wmtest::GsRun gs = wmtest::RunGhostscript(std::string(wmtest::kPsProlog) + "false\n" + ps + "showpage\n");
    ASSERT_EQ(gs.status, 0) << gs.output;
    ASSERT_EQ(gs.boxes.size(), 1u) << gs.output;
    // Pixels become points by 72 / 600, so x 2550 is 306 points. PostScript counts y upwards from
    // the bottom of a 792 point page, so the lowest pixel row gives the box's lower edge: 792 -
    // 3300 * 72 / 600 = 396.
    EXPECT_NEAR(gs.boxes[0][0], hpgl.left * 72 / 600, 1.5);
    EXPECT_NEAR(gs.boxes[0][2], hpgl.right * 72 / 600, 1.5);
    EXPECT_NEAR(gs.boxes[0][1], 792 - hpgl.bottom * 72 / 600, 1.5);

    // The previews: both decoded outputs drawn on a platform raster.
    wmtest::PageRaster pclPage(638, 825), xlPage(638, 825);
    // The raster is an eighth of the page: 5100 / 8 = 637.5, rounded up to 638, by 6600 / 8 = 825.
    // The outlines are divided by 8 to match.
    FillPath(pclPage, [&](HDC dc) {
        for (const auto& figure : doc.figures) {
            for (size_t i = 0; i < figure.size(); ++i) {
                const int x = static_cast<int>(figure[i].x / 8), y = static_cast<int>(figure[i].y / 8);
                if (i == 0) MoveToEx(dc, x, y, nullptr);
                else LineTo(dc, x, y);
            }
            CloseFigure(dc);
        }
    }, RGB(200, 0, 0));
    FillPath(xlPage, [&](HDC dc) {
        for (const kqtest::PclXlFigure& f : page.Figures()) {
            std::vector<POINT> points;
            for (const kqtest::PclXlPoint& p : f.points)
                points.push_back(POINT{static_cast<LONG>(p.x / 8), static_cast<LONG>(p.y / 8)});
            // An empty figure is passed over because points[0] is read next.
            if (points.empty()) continue;
            // The tag decides how the points are used: a cursor move starts a new subpath, the two
            // curve tags pass their points on as Bezier control points, and the rest are joined by
            // lines.
            if (f.tag == 0x6B) MoveToEx(dc, points[0].x, points[0].y, nullptr);  // SetCursor
            else if (f.tag == 0x93 || f.tag == 0x95) PolyBezierTo(dc, points.data(), static_cast<DWORD>(points.size()));
            else for (const POINT& p : points) LineTo(dc, p.x, p.y);
        }
    }, RGB(200, 0, 0));
    // Both the same outline, the PCL XL one moved by its page origin (50 pixels).
    EXPECT_NEAR(pclPage.Ink().left + 50 / 8, xlPage.Ink().left, 1);
    // 50 / 8 is an integer division and gives 6 raster pixels; the tolerance of 1 takes up the
    // lost quarter and the rounding of the coordinates.
    EXPECT_NEAR(pclPage.Ink().right + 50 / 8, xlPage.Ink().right, 1);
    pclPage.Preview("text-pcl.png");
    xlPage.Preview("text-pclxl.png");
}

TEST_F(WatermarkDrawTest, PictureInEachLanguage) {
    WM_REQUIRE_GHOSTSCRIPT();
    const int id = AddPicture(wmtest::RedPicture());
    const WmPicturePlacement place = Placement();
    const DEVMODEW colour = wmtest::Letter(600, DMCOLOR_COLOR);

    // PCL colour: the picture's own rows at the place, scaled by the printer.
    int result = 0;
    kqtest::PclDocument doc = kqtest::DecodePcl(Draw(id, 0, 0, colour, &result));
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(doc.ok) << doc.error;
    ASSERT_EQ(doc.rasters.size(), 1u);
    EXPECT_EQ(doc.Find('*', 'p', 'X')->value, place.left);
    EXPECT_EQ(doc.Find('*', 'p', 'Y')->value, place.top);
    // The printed width is sent in decipoints, 720 to the inch, so 600 device pixels become 720.
    EXPECT_EQ(doc.Find('*', 't', 'H')->value, place.U * 720 / 600);
    const kqtest::PclRaster& rows = doc.rasters[0];
    // All 30 rows of the picture arrive unscaled. The first pixel of a row is white and the last,
    // number 59, is red.
    ASSERT_EQ(rows.rows.size(), 30u);
    EXPECT_EQ(rows.rows[5][0], 255);
    EXPECT_EQ(rows.rows[5][59 * 3 + 1], 0);
    EXPECT_EQ(rows.rows[5][59 * 3], 255);

    // PCL black and white: device size, dithered by the caller's matrix.
    HANDLE mono = Open(u"Mono");
    // Only the printer handle and the DEVMODE change. The raster now has the placed size U by V
    // instead of the picture's own 60 by 30, because the scaling is done before the rows are sent.
    doc = kqtest::DecodePcl(Draw(id, 0, 0, wmtest::Letter(600, DMCOLOR_MONOCHROME), nullptr, mono));
    ASSERT_TRUE(doc.ok) << doc.error;
    ASSERT_EQ(doc.rasters.size(), 1u);
    EXPECT_EQ(doc.rasters[0].width, place.U);
    ASSERT_EQ(static_cast<int>(doc.rasters[0].rows.size()), place.V);
    const std::vector<unsigned char>& row = doc.rasters[0].rows[10];
    // A set bit is ink, so white gives 0x00 and a fully inked stretch 0xFF.
    EXPECT_EQ(row[0], 0x00);                // white third
    EXPECT_EQ(row[row.size() - 1], 0xFF);  // red, grey 79 under the threshold

    // PCL XL: JPEG in colour, run-length in grey.
    const std::string xl = Draw(id, 0, kWmLanguagePclXl, colour);
    wmtest::XlImage image = wmtest::ReadXlImage(kqtest::DecodePclXl(std::vector<unsigned char>(xl.begin(), xl.end())));
    ASSERT_TRUE(image.ok) << image.error;
    // Compression 2 means the rows below went through the JPEG decoder. JPEG is lossy, so the
    // green of a red pixel may differ from 0 by up to 16, while the run-length grey values are
    // compared exactly.
    EXPECT_EQ(image.blocks.at(0).compression, 2);
    EXPECT_EQ(image.destWidth, place.U);
    EXPECT_EQ(image.rows.size(), 30u);
    EXPECT_NEAR(image.rows[15][50 * 3 + 1], 0, 16);
    const std::string grey = Draw(id, 0, kWmLanguagePclXl, wmtest::Letter(600, DMCOLOR_MONOCHROME), nullptr, mono);
    image = wmtest::ReadXlImage(kqtest::DecodePclXl(std::vector<unsigned char>(grey.begin(), grey.end())));
    ASSERT_TRUE(image.ok) << image.error;
    EXPECT_EQ(image.blocks.at(0).compression, 1);
    EXPECT_EQ(image.rows.at(0).at(0), 255);
    // Red has a weight of 5 in 16 in the grey value: 5 * 255 = 1275, shifted right by 4, is 79.
    // Pixel 30 lies in the red part, behind the white third.
    EXPECT_EQ(image.rows.at(0).at(30), (5 * 255) >> 4);

    // PostScript: Ghostscript paints it at the computed place.
    const std::string ps = Draw(id, kWmPostScript, 0, colour);
    wmtest::GsRun gs = wmtest::RunGhostscript(std::string(wmtest::kPsProlog) + "false\n" + ps + "showpage\n");
    ASSERT_EQ(gs.status, 0) << gs.output;
    ASSERT_EQ(gs.boxes.size(), 1u) << gs.output;
    const WmPicturePlacement psPlace =
        WmPlacePicture(102, 51, 100, 0, 0, WmPageFrame{2159, 2794, 600}, 0, 0, nullptr, true, false);
    // The box is compared in points from the bottom left, so the top edge is 792 less the placed
    // top. Left, right and top are enough to fix the place and the width.
    EXPECT_NEAR(gs.boxes[0][0], psPlace.left * 72.0 / 600, 1.0);
    EXPECT_NEAR(gs.boxes[0][2], (psPlace.left + psPlace.U) * 72.0 / 600, 1.0);
    EXPECT_NEAR(gs.boxes[0][3], 792 - psPlace.top * 72.0 / 600, 1.0);
}

TEST_F(WatermarkDrawTest, EveryEarlyReturnClosesTheOutputFile) {
    const int text = AddText(u"DRAFT");
    const int missing = AddPicture(std::string(), 100, u"C:\\Users\\wm\\nowhere.bmp");
    // A section of a later version may not be drawn.
    const int later = AddText(u"LATER");
    // The section name written below is the id as text, so the test stops if the id is not 3 and
    // another watermark would be altered.
    ASSERT_EQ(later, 3);
    // Takes away attributes such as read-only that could stop the write. Should the write still
    // fail, the ASSERT ends the test, because the section would keep its old version and be drawn.
    SetFileAttributesW(kStore, FILE_ATTRIBUTE_NORMAL);
    UTF8Ini ini;
    ASSERT_TRUE(ini.WritePrivateProfileStringW(u"3", u"Version", u"5", kStore));
    const struct {
        const char* name;
        int id;
    } cases[] = {{"id 0", 0}, {"missing picture", missing}, {"later version", later}};
    for (const auto& c : cases) {
        // A fresh DEVMODE for each case keeps a change made by one from reaching the next. The
        // booklet flags are set because a draw with them can rewrite the orientation, which the id
        // 0 case must return too early to do.
        DEVMODEW dm = wmtest::Letter(600, DMCOLOR_COLOR);
        const DEVMODEW before = dm;
        HANDLE out = CreateOutput(kOutput);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        EXPECT_EQ(zWmDraw(m_colour, m_dc, c.id, kWmBookletFlag | kWmImposition | 0x800, FILETIME{}, &dm, 100, kStore, out,
                          0, &kMatrix, 0),
                  0)
            << c.name;
        EXPECT_FALSE(CloseHandle(out)) << c.name << ": the handle was left open";
        if (c.id == 0) {
            EXPECT_EQ(std::memcmp(&dm, &before, sizeof dm), 0) << "the DEVMODE was touched";
        }
    }
    // UIzWmDraw and a null DEVMODE alike; the invalid handle is not a handle to close.
    HANDLE out = CreateOutput(kOutput);
    // A null DEVMODE gives 0, yet the output handle must be closed all the same.
    EXPECT_EQ(UIzWmDraw(m_colour, m_dc, text, 0, FILETIME{}, nullptr, 100, kStore, out), 0);
    EXPECT_FALSE(CloseHandle(out));
    DEVMODEW dm = wmtest::Letter(600, DMCOLOR_COLOR);
    // An invalid output handle does not stop the draw: it still reports 1.
    EXPECT_EQ(zWmDraw(m_colour, m_dc, text, 0, FILETIME{}, &dm, 100, kStore, INVALID_HANDLE_VALUE, 0, &kMatrix, 0), 1);
}

TEST_F(WatermarkDrawTest, BookletPictureTurnsTheCallersPage) {
    const int id = AddPicture(wmtest::RedPicture());
    DEVMODEW dm = wmtest::Letter(600, DMCOLOR_COLOR);
    HANDLE out = CreateOutput(kOutput);
    const DWORD flags = kWmPostScript | kWmBookletFlag | kWmImposition | 0x800;
    ASSERT_EQ(zWmDraw(m_colour, m_dc, id, flags, FILETIME{}, &dm, 100, kStore, out, 0, &kMatrix, 0), 1);
    // The caller's own DEVMODE is changed: 2 is landscape. Code that uses it after the draw sees
    // the turned page.
    EXPECT_EQ(dm.dmOrientation, 2);
    // Drawn with 0x1000 in place of 0x800: the first booklet form.
    EXPECT_NE(kqtest::GetFile(kOutput).find(" sub xSC mul cvi exch false eq{"), std::string::npos);

    // zWmDraw has closed the first handle, so the variable can take a new one. The file must start
    // empty, or the text of the first draw would still be found below.
    out = CreateOutput(kOutput);
    ASSERT_EQ(zWmDraw(m_colour, m_dc, id, flags & ~0x800u, FILETIME{}, &dm, 100, kStore, out, 0, &kMatrix, 0), 1);
    // dm still holds landscape from the first draw, so the 1 shows that this draw writes portrait
    // itself and does not merely leave the field alone.
    EXPECT_EQ(dm.dmOrientation, 1);
    EXPECT_EQ(kqtest::GetFile(kOutput).find(" sub xSC mul cvi exch false eq{"), std::string::npos);
}

TEST_F(WatermarkDrawTest, PreviewDrawsScaledIntoTheRectangle) {
    const int text = AddText(u"DRAFT", 0, 100);
    const int picture = AddPicture(wmtest::RedPicture(), 400);
    // A rectangle of 500 by 650 pixels with its centre at 260, 335. Its shape is close to that of
    // the paper, 2159 by 2794, and the raster leaves a border of 10 around it where stray ink
    // would show.
    const RECT target{10, 10, 510, 660};
    wmtest::PageRaster page(520, 670);
    ASSERT_EQ(zWmDrawPreview(page.dc, m_colour, &target, SIZE{2159, 2794}, nullptr, text, 0, kStore), 1);
    const RECT ink = page.Ink();
    EXPECT_GE(ink.left, target.left);
    EXPECT_LE(ink.right, target.right);
    EXPECT_GE(ink.top, target.top);
    EXPECT_LE(ink.bottom, target.bottom);
    // The letters' middle on the rectangle's centre.
    // The middle of the letters and the appended space on the rectangle's centre.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 260 - 12, 8);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 335, 12);
    EXPECT_GT(ink.right - ink.left, 200);
    EXPECT_GT(ink.left, target.left);
    bool red = false;
    // Edge pixels may be blended, so one pixel of the pure text colour is enough; both loops stop
    // at the first.
    for (int y = ink.top; y < ink.bottom && !red; ++y)
        for (int x = ink.left; x < ink.right && !red; ++x) {
            const COLORREF c = GetPixel(page.dc, x, y);
            red = GetRValue(c) == 200 && GetGValue(c) == 0;
        }
    EXPECT_TRUE(red);
    page.Preview("preview.png");

    // Fax: the colour text in grey.
    wmtest::PageRaster fax(520, 670);
    ASSERT_EQ(zWmDrawPreview(fax.dc, m_colour, &target, SIZE{2159, 2794}, nullptr, text, kWmGreyPalette, kStore), 1);
    const RECT faxInk = fax.Ink();
    // Without ink the loops below would check nothing and the test would pass, so some must be
    // found first.
    ASSERT_LT(faxInk.left, faxInk.right);
    for (int y = faxInk.top; y < faxInk.bottom; y += 3)
        for (int x = faxInk.left; x < faxInk.right; x += 3) {
            const COLORREF c = GetPixel(fax.dc, x, y);
            // White counts as grey too, so background pixels pass and a sample that kept its red
            // fails. Every third pixel in each direction is tested.
            ASSERT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c)) << x << "," << y;
        }

    // A picture of the paper shrunk to the rectangle.
    wmtest::PageRaster pictures(520, 670);
    ASSERT_EQ(zWmDrawPreview(pictures.dc, m_colour, &target, SIZE{2159, 2794}, nullptr, picture, 0, kStore), 1);
    // Only some ink is asked for here; its exact place is not checked.
    EXPECT_LT(pictures.Ink().left, pictures.Ink().right);
}

TEST_F(WatermarkDrawTest, PreviewOfNoSizeDrawsNothing) {
    const int text = AddText(u"DRAFT");
    const int picture = AddPicture(wmtest::RedPicture());
    wmtest::PageRaster page(100, 100);
    // The empty rectangle has height but no width, so a check of the height alone would let it
    // through.
    const RECT target{10, 10, 90, 90}, empty{50, 50, 50, 90};
    EXPECT_EQ(zWmDrawPreview(page.dc, m_colour, &target, SIZE{0, 2794}, nullptr, picture, 0, kStore), 0);
    EXPECT_EQ(zWmDrawPreview(page.dc, m_colour, &target, SIZE{2159, 0}, nullptr, picture, 0, kStore), 0);
    EXPECT_EQ(zWmDrawPreview(page.dc, m_colour, &empty, SIZE{2159, 2794}, nullptr, text, 0, kStore), 0);
    EXPECT_EQ(zWmDrawPreview(page.dc, m_colour, &empty, SIZE{2159, 2794}, nullptr, picture, 0, kStore), 0);
    // A null rectangle and the id 0 are refused with 0 as well, like the sizes above.
    EXPECT_EQ(zWmDrawPreview(page.dc, m_colour, nullptr, SIZE{2159, 2794}, nullptr, text, 0, kStore), 0);
    EXPECT_EQ(zWmDrawPreview(page.dc, m_colour, &target, SIZE{2159, 2794}, nullptr, 0, 0, kStore), 0);
    // All six calls share this raster, so a single look at the end shows that none of them drew; a
    // right edge of -1 means no ink.
    EXPECT_EQ(page.Ink().right, -1);
}

}  // namespace watermark_draw_test
