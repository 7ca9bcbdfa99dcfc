// HP-GL/2 and PCL XL text watermarks, read back by the tests' decoders and
// compared with the path GDI made: Polyline Encoded numbers, the raster fill
// of the density, the scale, figures and their points.
#include "watermark/DrawPCLText.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "watermark/WatermarkLayout.h"
#include "tests/kqutil/watermark/WatermarkTestMachine.h"
#include "tests/support/PclDecoder.h"
#include "tests/support/PclXlDecoder.h"
#include "platform/spooler/WinPrinterDC.h"

namespace draw_pcl_text_test {

namespace {

// Parallel arrays: points[i] and types[i] describe the same vertex, so both must keep the same
// length.
struct Path {
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

// Calls GetPath twice: size 0 only returns the number of points, then the arrays are filled. A DC
// without a finished path returns -1, which gives an empty Path here. Reading leaves the path in
// the DC, so the writer under test can still use it.
Path Read(HDC dc) {
    Path p;
    const int n = GetPath(dc, nullptr, nullptr, 0);
    p.points.resize(n > 0 ? n : 0);
    p.types.resize(p.points.size());
    if (n > 0) GetPath(dc, p.points.data(), p.types.data(), n);
    return p;
}

class DrawPCLTextTest : public wmtest::WatermarkTest {
protected:
    void SetUp() override {
        WatermarkTest::SetUp();
        m_dc = CreateDCW(u"WINSPOOL", u"Colour", nullptr, nullptr);
        ASSERT_NE(m_dc, nullptr);
    }
    void TearDown() override {
        DeleteDC(m_dc);
        WatermarkTest::TearDown();
    }

    // Runs write on the path of text (the only pass of a plain fill).
    void WithPath(const char16_t* text, const std::function<void(HDC, const CZString&)>& write) {
        // The callback runs while the DC still holds the path of the text, so path reads and the
        // writer belong inside it. A failed ASSERT in write leaves only write; the wrapper still
        // reports true to WmDrawText.
        CTxtWaterMark wm(1);
        wm.SetText(CZString(text));
        wm.SetLogFont(wmtest::Font(72, 0));
        // Letter paper in tenths of a millimetre at 600 dpi: 2159 is 8.5 inches or 5100 pixels,
        // 2794 is 11 inches or 6600. Block holds half of each, so the two must change together.
        const WmPageFrame frame{2159, 2794, 600};
        ASSERT_TRUE(WmDrawText(wm, m_dc, 0, frame, 100, false, [&](HDC dc, int, const CZString& t, POINT) {
            write(dc, t);
            return true;
        }));
    }

    // Path coordinates count from the middle of the page; the half sizes move them to the top left
    // corner, so (-100, 50) lands on (2450, 3350). The three colour parts differ, so a swapped
    // channel shows.
    PCLTextBlock Block(const CZString& text, int devmodeColour) const {
        PCLTextBlock b;
        b.text = text;
        b.colour = RGB(200, 10, 20);
        b.devmodeColour = devmodeColour;
        b.dpi = 600;
        b.halfWidth = 2550;
        b.halfHeight = 3300;
        return b;
    }

    HDC m_dc = nullptr;
};

}  // namespace

TEST(HpglEncodingTest, NumbersAndTheFillMatrix) {
    // Zero and positive n become 2n, negative n becomes 2|n| + 1, written in base 64 with the low
    // digit first. The last digit is offset by 191, those before it by 63: 1000 gives 2000 = 31 *
    // 64 + 16, so 16 + 63 is 'O' and 31 + 191 is 0xDE.
    const struct {
        long value;
        const char* bytes;
    } cases[] = {{0, "\xBF"}, {1, "\xC1"}, {-1, "\xC2"}, {31, "\xFD"}, {32, "?\xC0"}, {-32, "@\xC0"}, {1000, "O\xDE"}};
    for (const auto& c : cases) EXPECT_EQ(HpglEncodeNumber(c.value), c.bytes) << c.value;
    for (long v = -70000; v <= 70000; v += 997) {
        const std::string s = HpglEncodeNumber(v);
        size_t at = 0;
        long back = 0;
        ASSERT_TRUE(kqtest::HpglDecodeNumber(s, at, back));
        EXPECT_EQ(back, v);
        // The whole string must be used up, or leftover bytes would be taken for the next
        // coordinate.
        EXPECT_EQ(at, s.size());
    }
    const int firstRow[16] = {1, 129, 33, 161, 9, 137, 41, 169, 3, 131, 35, 163, 11, 139, 43, 171};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(HpglFillMatrix(i), firstRow[i]) << i;
    // Each value from 1 to 256 must occur exactly once, so that every threshold step switches a
    // single cell.
    std::vector<int> all;
    for (int i = 0; i < 256; ++i) all.push_back(HpglFillMatrix(i));
    std::sort(all.begin(), all.end());
    for (int i = 0; i < 256; ++i) ASSERT_EQ(all[i], i + 1);
    EXPECT_EQ(HpglFillMatrix(16), 193);  // 3, 1 in the lower row of the 2 x 2 step
}

TEST_F(DrawPCLTextTest, HpglPointsAreTheFlattenedPathOnThePage) {
    WithPath(u"DRAFT", [&](HDC dc, const CZString& text) {
        PCLTextBlock b = Block(text, 1);
        b.density = 100;
        // Flattening turns curves into line segments inside the DC, so Read and the writer see the
        // same vertices and can be compared one to one.
        FlattenPath(dc);
        const Path flat = Read(dc);
        const std::string s = HPGLTextWatermark(dc, b);
        kqtest::PclDocument doc = kqtest::DecodePcl(s);
        ASSERT_TRUE(doc.ok) << doc.error;
        // HP-GL/2 has 1016 plotter units an inch, and 1016 / 600 = 1.693333 a pixel. The y factor
        // is negative because the path's y runs down the page.
        EXPECT_EQ(s.find("\033%1BIN;TR0SC0,1.693333,0,-1.693333,2;RO0IR0,100,100,0;"), 0u);
        EXPECT_NE(s.find("SP1PP1;FT1;AC0,0;MC1,240;IW;RF1,16,16,1,1,1,"), std::string::npos);
        EXPECT_EQ(s.substr(s.size() - 24), ";PM2;FT11,1;FP0;SV0;\033%0A");
        // Every point, in order, at its page place; a move starts a figure.
        std::vector<kqtest::HpglPoint> decoded;
        for (const auto& figure : doc.figures) decoded.insert(decoded.end(), figure.begin(), figure.end());
        ASSERT_EQ(decoded.size(), flat.points.size());
        size_t moves = 0;
        for (size_t i = 0; i < decoded.size(); ++i) {
            EXPECT_EQ(decoded[i].x, flat.points[i].x + 2550) << i;
            EXPECT_EQ(decoded[i].y, flat.points[i].y + 3300) << i;
            // The last vertex of a figure can carry the close bit, as in 3 = PT_LINETO |
            // PT_CLOSEFIGURE; the mask removes it before the comparison.
            if ((flat.types[i] & ~PT_CLOSEFIGURE) == PT_MOVETO) ++moves;
        }
        EXPECT_EQ(doc.figures.size(), moves);
    });
}

TEST_F(DrawPCLTextTest, FillOfTheDensityAndOfTheColour) {
    const struct {
        int density;
        int devmodeColour;
        const char* fill;
    } cases[] = {
        {100, 1, "IW;RF1,16,16,1,1,1,1,"}, {0, 1, "IW;RF1,16,16,0,0,0,0,"}, {100, 2, "IW;PC7,200,10,20;"}};
    for (const auto& c : cases) {
        WithPath(u"I", [&](HDC dc, const CZString& text) {
            PCLTextBlock b = Block(text, c.devmodeColour);
            b.density = c.density;
            const std::string s = HPGLTextWatermark(dc, b);
            EXPECT_NE(s.find(c.fill), std::string::npos) << c.density << " " << c.devmodeColour;
            if (c.devmodeColour == 1) {
                // 13 is the length of the search text, so at points to the first of the 16 x 16
                // values.
                const size_t at = s.find("IW;RF1,16,16,") + 13;
                const std::string values = s.substr(at, s.find(';', at) - at);
                const char bit = c.density == 100 ? '1' : '0';
                EXPECT_EQ(std::count(values.begin(), values.end(), bit), 256);
                EXPECT_EQ(std::count(values.begin(), values.end(), ','), 255);
            } else {
                EXPECT_NE(s.find("NP12;PC0,255,255,255;PC1,0,0,0;"), std::string::npos);
                EXPECT_NE(s.find(";PM2;SP7FP0;SV0;\033%0A"), std::string::npos);
            }
        });
    }
}

TEST_F(DrawPCLTextTest, ASecondFigureOfOneLetterStartsWithAPenUpMove) {
    // The letter O has an outer and an inner outline, hence two figures.
    WithPath(u"O", [&](HDC dc, const CZString& text) {
        const std::string s = HPGLTextWatermark(dc, Block(text, 1));
        kqtest::PclDocument doc = kqtest::DecodePcl(s);
        ASSERT_TRUE(doc.ok) << doc.error;
        ASSERT_EQ(doc.figures.size(), 2u);
        const size_t body = s.find(";PM;PE");
        ASSERT_NE(body, std::string::npos);
        const size_t second = s.find(";PM1;PE<", body);
        ASSERT_NE(second, std::string::npos);
        // The pen-up move of the second figure follows, then its outline.
        EXPECT_LT(second, s.find(";PM1;PE<", second + 1));
        EXPECT_TRUE(doc.figures[1].front().penUp);
    });
}

TEST_F(DrawPCLTextTest, ScaleFollowsTheResolution) {
    WithPath(u"I", [&](HDC dc, const CZString& text) {
        PCLTextBlock b = Block(text, 1);
        // Half the resolution doubles the units a pixel: 1016 / 300 = 3.386667.
        b.dpi = 300;
        EXPECT_NE(HPGLTextWatermark(dc, b).find("SC0,3.386667,0,-3.386667,2;"), std::string::npos);
    });
}

TEST_F(DrawPCLTextTest, PclXlPathIsTheGdiPathOnThePage) {
    for (int devmodeColour : {1, 2}) {
        WithPath(u"DRAFT", [&](HDC dc, const CZString& text) {
            // The path is not flattened here: curves stay curves, and their control points are
            // compared too.
            const Path path = Read(dc);
            PCLTextBlock b = Block(text, devmodeColour);
            b.transparent = devmodeColour == 2;
            ByteBuffer out;
            ASSERT_TRUE(PCLXLTextWatermark(dc, b, out));
            kqtest::PclXlStream stream = kqtest::DecodePclXl(out);
            ASSERT_TRUE(stream.ok) << stream.error;
            kqtest::PclXlPage page;
            ASSERT_TRUE(page.Run(stream)) << page.Error();
            // Every end and control point, in order, moved by the page origin step.
            const double origin = devmodeColour == 2 ? 50 : 100;
            std::vector<kqtest::PclXlPoint> points;
            for (const auto& figure : page.Figures()) points.insert(points.end(), figure.points.begin(), figure.points.end());
            ASSERT_EQ(points.size(), path.points.size());
            for (size_t i = 0; i < points.size(); ++i) {
                ASSERT_NEAR(points[i].x, path.points[i].x + 2550 + origin, 0.01) << i;
                ASSERT_NEAR(points[i].y, path.points[i].y + 3300 + origin, 0.01) << i;
            }
            const std::vector<unsigned char> tags = stream.Tags();
            EXPECT_EQ(tags.back(), 0x86);  // PaintPath
            for (const kqtest::PclXlOperator& op : stream.operators) {
                if (op.tag == 0x7B) {
                    EXPECT_EQ(op.Number(44), devmodeColour == 2 ? 160 : 240);  // SetROP
                }
                if (op.tag == 0x63 && devmodeColour == 2) {
                    ASSERT_NE(op.Find(11), nullptr);
                    EXPECT_EQ(op.Find(11)->bytes, (std::vector<unsigned char>{200, 10, 20}));
                }
                if (op.tag == 0x63 && devmodeColour == 1) {
                    // The weights 2, 5 and 9 add up to 16, so the shift keeps white at 255. Here
                    // 40 + 1000 + 90 = 1130, and 1130 >> 4 is 70.
                    EXPECT_EQ(op.Number(9), (2 * 20 + 5 * 200 + 9 * 10) >> 4);
                }
            }
        });
    }
}

TEST_F(DrawPCLTextTest, NoPathGivesOnlyTheSetUp) {
    // No path was ever begun in m_dc. Both writers must treat that as nothing to paint: the set-up
    // still comes out, and the PCL XL writer still returns true.
    PCLTextBlock b = Block(CZString(u"A"), 1);
    const std::string s = HPGLTextWatermark(m_dc, b);
    EXPECT_EQ(s.find("IW;"), std::string::npos);
    EXPECT_NE(s.find("MC1,240;"), std::string::npos);
    ByteBuffer out;
    ASSERT_TRUE(PCLXLTextWatermark(m_dc, b, out));
    kqtest::PclXlStream stream = kqtest::DecodePclXl(out);
    ASSERT_TRUE(stream.ok) << stream.error;
    EXPECT_EQ(stream.Count(0x86), 0u);
    EXPECT_EQ(stream.Count(0x85), 0u);
}

}  // namespace draw_pcl_text_test
