// PostScript picture watermarks run by Ghostscript at the computed place:
// opaque and transparent, plain, fax, N-up and booklet; ASCII85.
#include "watermark/DrawPSBitmap.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "watermark/CGDIGeneric.h"
#include "watermark/WatermarkLayout.h"
#include "platform/gdi/WinPicture.h"

namespace draw_ps_bitmap_test {

namespace {

// What the driver's prolog defines, and the operand it leaves.
const char* kProlog = "%!PS-Adobe-3.0\n<< /PageSize [612 792] >> setpagedevice\n/ZlrNgFtpPage {} def\n";

bool HaveGhostscript() { return std::system("gs --version > /dev/null 2>&1") == 0; }

struct GsRun {
    int status = -1;
    std::string output;
    double box[4] = {0, 0, 0, 0};
};

GsRun RunGhostscript(const std::string& program) {
    static int runs = 0;
    std::string stem = testing::TempDir() + "wm-pic-" + std::to_string(getpid()) + "-" + std::to_string(++runs);
    std::ofstream(stem + ".ps", std::ios::binary) << program;
    std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox -sOutputFile=/dev/null " + stem + ".ps > " +
                          stem + ".out 2>&1";
    GsRun r;
    r.status = std::system(command.c_str());
    std::ifstream in(stem + ".out");
    std::stringstream text;
    text << in.rdbuf();
    r.output = text.str();
    size_t at = r.output.find("%%HiResBoundingBox:");
    if (at != std::string::npos)
        std::sscanf(r.output.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &r.box[0], &r.box[1], &r.box[2],
                    &r.box[3]);
    std::remove((stem + ".ps").c_str());
    std::remove((stem + ".out").c_str());
    return r;
}

// 60 x 30 pixels at 300 dpi (11811 / 2 pixels a metre): the left third white, the rest red.
HGLOBAL Picture() {
    const int w = 60, h = 30, stride = 180;
    std::vector<BYTE> b(54 + stride * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
    };
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    put32(38, 5906);
    put32(42, 5906);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = &b[54 + y * stride + x * 3];
            p[0] = p[1] = x < 20 ? 255 : 0;
            p[2] = 255;
        }
    return CGDIGeneric::LoadPictureBytes(b.data(), b.size());
}

class DrawPSBitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveGhostscript()) {
            const char* ci = std::getenv("CI");
            if (ci != nullptr && std::string(ci) == "true") FAIL() << "Ghostscript (gs) is needed in CI";
            GTEST_SKIP() << "Ghostscript (gs) is not installed";
        }
    }
};

TEST(DrawPSBitmapAscii85, GroupsZerosAndTheEnd) {
    const unsigned char zeros[4] = {0, 0, 0, 0}, text[5] = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(Ascii85(zeros, 4), "z~>");
    EXPECT_EQ(Ascii85(text, 5), "BOu!rDZ~>");
    EXPECT_EQ(Ascii85(text, 0), "~>");
}

TEST_F(DrawPSBitmapTest, PicturesRunInGhostscriptAtTheComputedPlace) {
    HGLOBAL dib = Picture();
    ASSERT_NE(dib, nullptr);
    LONG w = 0, h = 0;
    ASSERT_TRUE(CGDIGeneric::PictureSize(dib, w, h));
    const WmPageFrame frame{2159, 2794, 600};
    struct Case {
        const char* name;
        DWORD flags;
        bool colour;
        bool checkPlace;
    } cases[] = {
        {"opaque", 0, true, true},
        {"opaque grey", 0, false, true},
        {"transparent", kWmTransparent, true, false},
        {"transparent grey", kWmTransparent, false, false},
        {"fax", 0x4000, false, true},
        {"fax transparent", 0x4000 | kWmTransparent, false, false},
    };
    for (const Case& c : cases) {
        WmPicturePlacement place = WmPlacePicture(w, h, 400, 0, 0, frame, c.flags, 0, nullptr, true, false);
        PSPictureBlock block;
        block.left = place.left;
        block.top = place.top;
        block.U = place.U;
        block.V = place.V;
        block.PW = place.PW;
        block.PH = place.PH;
        block.dpi = 600;
        block.flags = c.flags;
        block.colour = c.colour;
        std::string text;
        ASSERT_TRUE(DrawPSBitmap::Blocks(dib, {}, block, text));
        std::string prolog = kProlog;
        GsRun r = RunGhostscript(prolog + "false\n" + text + "showpage\n");
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.output;
        EXPECT_EQ(r.output.find("Error"), std::string::npos) << c.name << "\n" << r.output;
        EXPECT_GT(r.box[2] - r.box[0], 1) << c.name;
        if (c.checkPlace) {
            // 600 dpi pixels from the top left against points from the bottom left.
            EXPECT_NEAR(r.box[0], place.left * 72.0 / 600, 1.0) << c.name;
            EXPECT_NEAR(r.box[2], (place.left + place.U) * 72.0 / 600, 1.0) << c.name;
            EXPECT_NEAR(r.box[3], 792 - place.top * 72.0 / 600, 1.0) << c.name;
            EXPECT_NEAR(r.box[1], 792 - (place.top + place.V) * 72.0 / 600, 1.0) << c.name;
        }
        if (c.flags == kWmTransparent) {
            // White stays unpainted: the ink starts a third into the picture.
            EXPECT_NEAR(r.box[0], (place.left + place.U / 3) * 72.0 / 600, 1.5) << c.name;
        }
    }
    GlobalFree(dib);
}

// The driver's N-up prolog as the blocks use it: nupv holds the border line
// width, the logical page's width and height in points and the pages across
// and down; the margins are in points, the page and paper sizes in device
// pixels. The driver has set the sub-page's transformation (here the lower
// left quarter of the sheet) and saved it twice (the blocks restore both),
// and leaves one operand.
const char* kNupProlog =
    "/nupv [0 612 792 2 1] def /papermarg_nup 18 def /pagemarg_nup 9 def /pagew_nup 5100 def\n"
    "/pageh_nup 6600 def /paperw_nup 5100 def /paperh_nup 6600 def /nupangle 0 def\n"
    "0.5 0.5 scale gsave gsave\n";
// The driver's booklet dictionary: sheet size and margins in points, the
// page scale, the separator line width, and whether the page is turned.
const char* kBookletProlog =
    "/Z3DBMd << /SX 0.5 /SY 0.5 /DPXMarg 18 /DPYMarg 18 /Cgmax 1 /Sc 0.5 /SPX 612 /SPY 792 /seplw 1\n"
    "/DPPX 576 /DPPY 756 /Rot180 false >> def\n";

TEST_F(DrawPSBitmapTest, NupAndBookletPicturesRunInGhostscript) {
    HGLOBAL dib = Picture();
    ASSERT_NE(dib, nullptr);
    LONG w = 0, h = 0;
    ASSERT_TRUE(CGDIGeneric::PictureSize(dib, w, h));
    const WmPageFrame frame{2159, 2794, 600};
    const DWORD nup = 0x40 | 0x100, booklet = 0x80 | 0x100;
    struct Case {
        const char* name;
        DWORD flags;
        bool colour;
    } cases[] = {
        {"nup", nup, true},
        {"nup 0x800", nup | 0x800, false},
        {"nup 0x1000", nup | 0x1000, true},
        {"nup transparent", nup | kWmTransparent, true},
        {"nup transparent 0x800", nup | kWmTransparent | 0x800, false},
        {"booklet", booklet, true},
        {"booklet 0x1000", booklet | 0x1000, false},
        {"booklet 0x2000", booklet | 0x2000, true},
        {"booklet transparent", booklet | kWmTransparent, true},
        {"booklet transparent grey", booklet | kWmTransparent, false},
    };
    for (const Case& c : cases) {
        WmPicturePlacement place = WmPlacePicture(w, h, 400, 0, 0, frame, c.flags, 0, nullptr, true, false);
        PSPictureBlock block;
        block.left = place.left;
        block.top = place.top;
        block.U = place.U;
        block.V = place.V;
        block.PW = place.PW;
        block.PH = place.PH;
        block.dpi = 600;
        block.flags = c.flags;
        block.colour = c.colour;
        std::string text;
        ASSERT_TRUE(DrawPSBitmap::Blocks(dib, {}, block, text));
        std::string prolog = std::string(kProlog) + (WmIsNup(c.flags) ? kNupProlog : kBookletProlog);
        const double px = 72.0 / 600;
        GsRun runs[2];
        for (int turned = 0; turned < 2; ++turned) {
            GsRun& r = runs[turned];
            r = RunGhostscript(prolog + (turned ? "true\n" : "false\n") + text +
                               "count 0 ne {(operands left) =} if showpage\n");
            EXPECT_EQ(r.status, 0) << c.name << "\n" << r.output;
            EXPECT_EQ(r.output.find("Error"), std::string::npos) << c.name << "\n" << r.output;
            EXPECT_EQ(r.output.find("operands left"), std::string::npos) << c.name << "\n" << r.output;
            EXPECT_GT(r.box[2] - r.box[0], 1) << c.name;
            EXPECT_GT(r.box[3] - r.box[1], 1) << c.name;
            // N-up draws inside its sub-page, the booklet inside the sheet.
            const double right = WmIsNup(c.flags) ? 306 : 612, top = WmIsNup(c.flags) ? 396 : 792;
            EXPECT_GE(r.box[0], 0) << c.name;
            EXPECT_GE(r.box[1], 0) << c.name;
            EXPECT_LE(r.box[2], right) << c.name;
            EXPECT_LE(r.box[3], top) << c.name;
        }
        if (WmIsBooklet(c.flags) && !(c.flags & kWmTransparent)) {
            // Opaque booklet pictures at half size (Sc 0.5), on the right
            // half of the page unless the operand is true.
            const double sc = 0.5;
            for (int turned = 0; turned < 2; ++turned) {
                const double half = turned ? 0 : place.PH / 2;
                double x = 0, y = 0;
                if (c.flags & 0x1000) {
                    x = static_cast<int>((place.left - place.U) * sc) + half;
                    y = static_cast<int>((place.top - place.V) * sc);
                } else {
                    x = static_cast<int>(place.left - (place.U / 2 * sc - half));
                    y = static_cast<int>(place.top - place.V * sc);
                }
                const GsRun& r = runs[turned];
                EXPECT_NEAR(r.box[0], x * px, 1.0) << c.name;
                EXPECT_NEAR(r.box[2], (x + place.U * sc) * px, 1.0) << c.name;
                EXPECT_NEAR(r.box[3], 792 - y * px, 1.0) << c.name;
                EXPECT_NEAR(r.box[1], 792 - (y + place.V * sc) * px, 1.0) << c.name;
            }
        }
        if (WmIsBooklet(c.flags) && (c.flags & kWmTransparent)) {
            // A true operand moves the picture up by half the sheet (SPY / 2).
            EXPECT_NEAR(runs[0].box[1] - runs[1].box[1], 396, 1.0) << c.name;
            EXPECT_NEAR(runs[0].box[0], runs[1].box[0], 0.5) << c.name;
        }
    }
    GlobalFree(dib);
}

}  // namespace

}  // namespace draw_ps_bitmap_test
