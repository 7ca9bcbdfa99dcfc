// PostScript text watermarks run by Ghostscript at the place the layout
// computes: the plain, fax, N-up and booklet set-ups and the four styles.
#include "watermark/DrawPSText.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "watermark/WatermarkLayout.h"
#include "tests/kqutil/EnvironmentTestMachine.h"
#include "platform/spooler/WinPrinterDC.h"

namespace draw_ps_text_test {

namespace {

// What the driver's prolog defines for the block, and the operand it leaves.
const char* kProlog =
    "%!PS-Adobe-3.0\n<< /PageSize [612 792] >> setpagedevice\n"
    "/ZWMNupFlag false def /ZlrNgFtpPage {} def /Z3DBMd << /Rot180 false >> def\n";

// The shell returns a non-zero status when gs can't be found, so one call covers both a missing
// and a broken installation.
bool HaveGhostscript() { return std::system("gs --version > /dev/null 2>&1") == 0; }

// status stays -1 until the program has run. box is left, bottom, right, top in points and stays
// all zero when no bounding box was reported, which the size checks then catch.
struct GsResult {
    int status = -1;
    std::string errors;
    double box[4] = {0, 0, 0, 0};
};

GsResult RunGhostscript(const std::string& program, const std::string& device, const std::string& output) {
    // Names of this process's own: the tests run side by side.
    static int runs = 0;
    std::string stem = testing::TempDir() + "wm-text-" + std::to_string(getpid()) + "-" + std::to_string(++runs);
    std::string in = stem + ".ps", err = stem + ".err";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // gs opens it.
    std::ofstream(in, std::ios::binary) << program;
    std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=" + device + " -r72 -sOutputFile=" +
                          (output.empty() ? "/dev/null" : output) + " " + in + " 2> " + err + " > " + err + ".out";
    GsResult r;
    r.status = std::system(command.c_str());
    // Both output streams are joined, so a search for an error or for the box doesn't depend on
    // which one gs wrote to.
    std::ifstream e(err), o(err + ".out");
    std::stringstream text;
    text << e.rdbuf() << o.rdbuf();
    r.errors = text.str();
    // The HiRes line has fractions of a point, where the plain bounding box is rounded to whole
    // points. In the scan format each %% matches one percent sign, hence four for the two in the
    // text.
    size_t at = r.errors.find("%%HiResBoundingBox:");
    if (at != std::string::npos)
        std::sscanf(r.errors.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &r.box[0], &r.box[1], &r.box[2],
                    &r.box[3]);
    std::remove(in.c_str());
    std::remove(err.c_str());
    std::remove((err + ".out").c_str());
    return r;
}

class DrawPSTextTest : public envtest::EnvironmentTest {
protected:
    void SetUp() override {
        EnvironmentTest::SetUp();
        m_dc = CreateDCW(u"WINSPOOL", u"Office", nullptr, nullptr);
        ASSERT_NE(m_dc, nullptr);
        // In CI a missing Ghostscript is a failure, so the suite can't pass there by skipping;
        // elsewhere the test is skipped. TearDown runs in both cases and frees the DC made above.
        if (!HaveGhostscript()) {
            const char* ci = std::getenv("CI");
            if (ci != nullptr && std::string(ci) == "true") FAIL() << "Ghostscript (gs) is needed in CI";
            GTEST_SKIP() << "Ghostscript (gs) is not installed";
        }
    }
    void TearDown() override {
        DeleteDC(m_dc);
        EnvironmentTest::TearDown();
    }

    // The block of each pass and the box of the GDI path (page pixels).
    std::string Block(DWORD flags, LONG escapement, int outlined, int patterned, int filledOutlined, RECT* box) {
        CTxtWaterMark wm(1);
        wm.SetText(CZString(u"DRAFT"));
        LOGFONTW f{};
        f.lfHeight = 72;
        // Escapement is in tenths of a degree: 450 turns the text by 45 degrees.
        f.lfEscapement = escapement;
        f.lfWeight = 700;
        wm.SetLogFont(f);
        wm.SetRed(200);
        wm.SetGreen(0);
        wm.SetBlue(0);
        wm.SetOutlined(outlined);
        wm.SetPatternFilled(patterned);
        wm.SetFilledOutlined(filledOutlined);
        const WmPageFrame frame{2159, 2794, 600};
        std::string out;
        // Starts inside out, so the first point sets all four sides. It stays that way if no pass
        // delivers a point.
        RECT b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        bool ok = WmDrawText(wm, m_dc, flags, frame, 100, false, [&](HDC dc, int style, const CZString& text, POINT at) {
            int n = GetPath(dc, nullptr, nullptr, 0);
            std::vector<POINT> p(n > 0 ? n : 0);
            std::vector<BYTE> t(p.size());
            GetPath(dc, p.data(), t.data(), n);
            // Control points of curves count as well. A curve lies within the hull of its points,
            // so the box can't be smaller than the outline, though it may be slightly larger.
            for (const POINT& q : p) {
                b.left = std::min(b.left, q.x + 2550);
                b.right = std::max(b.right, q.x + 2550);
                b.top = std::min(b.top, q.y + 3300);
                b.bottom = std::max(b.bottom, q.y + 3300);
            }
            PSTextBlock block;
            block.text = text;
            block.colour = WmTextColour(200, 0, 0, 100);
            block.devmodeColour = 2;
            block.dpi = 600;
            // Bit 128 marks a transparent pass; the pattern pass never gets it, even when the
            // flags ask for transparency.
            block.style = style | ((flags & kWmTransparent) && style != kWmStylePattern ? 128 : 0);
            block.halfWidth = 2550;
            block.halfHeight = 3300;
            block.flags = flags;
            // The false stands for the operand the driver's prolog leaves. Styles with several
            // passes append several blocks, and each gets its own.
            out += "false\n" + PSTextWatermark(dc, block, at);
            return true;
        });
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(ok);
        if (box) *box = b;
        return out;
    }

    HDC m_dc = nullptr;
};

}  // namespace

TEST_F(DrawPSTextTest, TextRunsInGhostscriptWhereTheLayoutPutsIt) {
    RECT gdi{};
    std::string block = Block(0x800 | 0x100, 0, 0, 0, 0, &gdi);
    GsResult r = RunGhostscript(std::string(kProlog) + block + "showpage\n", "bbox", "");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors.find("Error"), std::string::npos) << r.errors;
    // Points from the bottom left; the GDI box in 600-dpi pixels from the top left.
    EXPECT_NEAR(r.box[0], gdi.left * 72.0 / 600, 1.0);
    // A 600-dpi pixel is 72 / 600 = 0.12 points, so x 2550 is 306 points. y is also flipped: 3300
    // pixels from the top is 792 - 396 = 396 points from the bottom.
    EXPECT_NEAR(r.box[2], gdi.right * 72.0 / 600, 1.0);
    EXPECT_NEAR(r.box[1], 792 - gdi.bottom * 72.0 / 600, 1.0);
    EXPECT_NEAR(r.box[3], 792 - gdi.top * 72.0 / 600, 1.0);

    // Turned by 45 degrees, and the preview of the page as Ghostscript paints it.
    std::string turned = Block(0x800 | 0x100, 450, 1, 0, 0, &gdi);
    r = RunGhostscript(std::string(kProlog) + turned + "showpage\n", "bbox", "");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NEAR(r.box[0], gdi.left * 72.0 / 600, 1.5);
    EXPECT_NEAR(r.box[3], 792 - gdi.top * 72.0 / 600, 1.5);
    std::string folder = KQ_WATERMARK_PREVIEWS;
    // The result is ignored because the folder may exist from an earlier run. Only the last level
    // is created, so its parent must be there already.
    mkdir(folder.c_str(), 0755);
    r = RunGhostscript(std::string(kProlog) + turned + "showpage\n", "png16m", folder + "/text-postscript.png");
    EXPECT_EQ(r.status, 0) << r.errors;
}

TEST_F(DrawPSTextTest, EveryStyleAndSetUpRuns) {
    struct Case {
        const char* name;
        DWORD flags;
        int outlined, patterned, filledOutlined;
    } cases[] = {
        {"plain fill, driver's matrix", 0, 0, 0, 0},
        {"outlined", 0x800 | 0x100, 1, 0, 0},
        {"pattern", 0x800 | 0x100, 0, 1, 0},
        {"filled and outlined", 0x800 | 0x100, 0, 0, 1},
        {"transparent", 0x800 | 0x100 | kWmTransparent, 0, 0, 0},
        {"fax", 0x4000 | 0x800, 0, 0, 0},
        {"fax turned", 0x4000, 0, 0, 0},
        {"N-up", 0x140, 0, 0, 0},
        {"N-up, old browser", 0x140 | 0x20000, 0, 0, 0},
        {"booklet", 0x180, 0, 0, 0},
        {"booklet 0x1000", 0x180 | 0x1000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so the matrix added below doesn't reach the next one. That
        // matrix puts the origin at the top left with y down: pixel (2550, 3300) becomes point
        // (306, 396).
        std::string prolog = kProlog;
        // The driver's own page matrix where the block keeps it: 600 dpi, y down.
        if (c.flags == 0 || (c.flags & 0x20000)) prolog += "0 792 translate 72 600 div dup neg scale\n";
        std::string block = Block(c.flags, 300, c.outlined, c.patterned, c.filledOutlined, nullptr);
        GsResult r = RunGhostscript(prolog + block + "showpage\n", "bbox", "");
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.errors;
        EXPECT_EQ(r.errors.find("Error"), std::string::npos) << c.name << "\n" << r.errors;
        // A program can run without an error and still paint nothing; the width shows that there
        // is ink on the page.
        EXPECT_GT(r.box[2] - r.box[0], 10) << c.name;
        if (c.flags & 0x4000) {
            // The fill pattern is defined before the colour that names it.
            EXPECT_LT(block.find("makepattern /mypattern"), block.find("mypattern setcolor")) << c.name;
        }
        // The PostScript text itself is searched here, because a curve end scaled by the wrong
        // axis would still run without an error.
        if (WmIsNup(c.flags)) {
            // Curve ends scale y by xSY like every other y.
            EXPECT_EQ(block.find("xSX neg xX -xc"), std::string::npos) << c.name;
            // Shows that the block does contain curves; without one, the check above would pass
            // for nothing.
            EXPECT_NE(block.find("xSY xX -xc"), std::string::npos) << c.name;
        }
    }
}

TEST_F(DrawPSTextTest, NoPathGivesOnlyTheOpeningFragments) {
    PSTextBlock block;
    block.text = CZString(u"A");
    // m_dc holds no path here. The block still saves the graphics state, but the part that would
    // restore it for painting must be absent.
    std::string s = PSTextWatermark(m_dc, block, POINT{0, 0});
    EXPECT_NE(s.find("/ZWMgstate gstate d"), std::string::npos);
    EXPECT_EQ(s.find("ZWMgstate setgstate"), std::string::npos);
}

}  // namespace draw_ps_text_test
