#pragma once
// What the watermark output tests share: a machine with a colour and a
// black-and-white queue, a watermark store with text and picture
// watermarks, 24-bit BMP pictures, output files, a page raster to draw
// decoded output on, and the previews folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "watermark/CWaterMark.h"
#include "tests/support/TestSupport.h"
#include "platform/files/WinFile.h"
#include "platform/gdi/WinGdi.h"
#include "platform/files/WinPath.h"
#include "platform/spooler/WinSpool.h"

namespace wmtest {

inline const WCHAR kStore[] = u"C:\\Users\\wm\\Zelor\\ZlrWmV5.ini";
inline const WCHAR kPicture[] = u"C:\\Users\\wm\\picture.bmp";

inline const char kMachine[] =
    "[driver Zelor Universal]\n"
    "environment = Windows x64\n"
    "version = 3\n"
    "driver = unidrv.dll\n"
    "data = zOBYCxqd.gpd\n"
    "config = unidrvui.dll\n"
    "[port IP_10.0.0.5]\n"
    "monitor = Standard TCP/IP Port\n"
    "[printer Colour]\n"
    "driver = Zelor Universal\n"
    "port = IP_10.0.0.5\n"
    "data PrinterDriverData\\zColor = sz:Color\n"
    "[printer Mono]\n"
    "driver = Zelor Universal\n"
    "port = IP_10.0.0.5\n"
    "data PrinterDriverData\\zColor = sz:Monochrome\n";

// A 24-bit bottom-up BMP of w x h pixels; colour(x, y) counts y from the top.
inline std::string Bmp(int w, int h, int pixelsPerMetre, const std::function<COLORREF(int, int)>& colour) {
    const int stride = (w * 3 + 3) / 4 * 4;
    std::string b(54 + static_cast<size_t>(stride) * h, '\0');
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<unsigned>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(w));
    put32(22, static_cast<unsigned>(h));
    b[26] = 1;
    b[28] = 24;
    put32(38, static_cast<unsigned>(pixelsPerMetre));
    put32(42, static_cast<unsigned>(pixelsPerMetre));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = colour(x, y);
            char* p = &b[54 + static_cast<size_t>(h - 1 - y) * stride + x * 3];
            p[0] = static_cast<char>(GetBValue(c));
            p[1] = static_cast<char>(GetGValue(c));
            p[2] = static_cast<char>(GetRValue(c));
        }
    return b;
}

// 60 x 30 pixels at 300 dpi: the left third white, the rest red.
inline std::string RedPicture() {
    return Bmp(60, 30, 11811 / 2, [](int x, int) { return x < 20 ? RGB(255, 255, 255) : RGB(255, 0, 0); });
}

inline DEVMODEW Letter(short dpi, short colour) {
    DEVMODEW dm{};
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmFields = DM_ORIENTATION | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION;
    dm.dmOrientation = 1;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmPaperWidth = 2159;
    dm.dmPaperLength = 2794;
    dm.dmPrintQuality = dpi;
    dm.dmYResolution = dpi;
    dm.dmColor = colour;
    dm.dmScale = 100;
    return dm;
}

inline LOGFONTW Font(LONG points, LONG escapement) {
    LOGFONTW f{};
    f.lfHeight = points;
    f.lfEscapement = escapement;
    f.lfWeight = 700;
    const std::u16string face = u"Arial";
    std::copy(face.begin(), face.end(), f.lfFaceName);
    return f;
}

class WatermarkTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::u16string seed = u"C:\\seed\\machine.txt";
        kqtest::PutFile(seed, kMachine);
        DWORD line = 0;
        ASSERT_TRUE(PlatformSeedMachine(seed.c_str(), &line)) << "line " << line;
        kqtest::PutFile(u"C:\\Users\\wm\\Zelor\\placeholder", "");
        ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    }
    void TearDown() override {
        for (HANDLE printer : m_printers) ClosePrinter(printer);
        PlatformSpoolResetTestState();
    }

    HANDLE Open(const char16_t* queue) {
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
        HANDLE handle = nullptr;
        EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(queue), &handle, &defaults));
        m_printers.push_back(handle);
        return handle;
    }

    // A text watermark in red at 72 points; its id.
    static int AddText(const char16_t* text, LONG escapement = 0, int density = 100) {
        CTxtWaterMark wm(-1, CZString(kStore), nullptr, false);
        wm.SetText(CZString(text));
        wm.SetLogFont(Font(72, escapement));
        wm.SetRed(200);
        wm.SetGreen(0);
        wm.SetBlue(0);
        wm.SetDensity(density);
        EXPECT_TRUE(wm.Save());
        return wm.GetId();
    }
    // A picture watermark of the file (written from bytes when given); its id.
    static int AddPicture(const std::string& bytes, int scale = 100, const WCHAR* file = kPicture) {
        if (!bytes.empty()) kqtest::PutFile(file, bytes);
        CBmpWaterMark wm(-1, CZString(kStore), nullptr, false);
        wm.SetBmpFile(CZString(file));
        wm.SetScale(scale);
        EXPECT_TRUE(wm.Save());
        return wm.GetId();
    }

    static HANDLE CreateOutput(const WCHAR* path) {
        return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    std::vector<HANDLE> m_printers;
};

// A white page raster of w x h pixels on a screen-compatible memory context.
struct PageRaster {
    PageRaster(int w, int h) : width(w), height(h) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~PageRaster() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    PageRaster(const PageRaster&) = delete;
    PageRaster& operator=(const PageRaster&) = delete;
    // Writes the raster as watermark-previews/<name>.
    void Preview(const char* name) const {
        const std::string folder = KQ_WATERMARK_PREVIEWS;
        mkdir(folder.c_str(), 0755);
        const std::string file = folder + "/" + name;
        const std::u16string wide(file.begin(), file.end());
        EXPECT_TRUE(PlatformGdiWritePng(dc, wide.c_str())) << name;
    }
    // The box of the pixels that are not white.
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
    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// Ghostscript's answer to a program: its status, what it printed, and the
// box of every page (the bbox device; points from the bottom left), or a
// PNG page raster of the program when png names the file.
struct GsRun {
    int status = -1;
    std::string output;
    std::vector<std::vector<double>> boxes;
};

inline bool HaveGhostscript() { return std::system("gs --version > /dev/null 2>&1") == 0; }

// Skips the test without Ghostscript, and fails it in CI.
#define WM_REQUIRE_GHOSTSCRIPT()                                                        \
    do {                                                                                \
        if (!wmtest::HaveGhostscript()) {                                               \
            const char* ci = std::getenv("CI");                                         \
            if (ci != nullptr && std::string(ci) == "true") FAIL() << "Ghostscript (gs) is needed in CI"; \
            GTEST_SKIP() << "Ghostscript (gs) is not installed";                        \
        }                                                                               \
    } while (0)

inline GsRun RunGhostscript(const std::string& program, const std::string& png = std::string()) {
    static int runs = 0;
    const std::string stem = testing::TempDir() + "wm-out-" + std::to_string(getpid()) + "-" + std::to_string(++runs);
    std::ofstream(stem + ".ps", std::ios::binary) << program;
    const std::string device = png.empty() ? "-sDEVICE=bbox -sOutputFile=/dev/null" : "-sDEVICE=png16m -r36 -sOutputFile=" + png;
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE " + device + " " + stem + ".ps > " + stem + ".out 2>&1";
    GsRun r;
    r.status = std::system(command.c_str());
    std::ifstream in(stem + ".out");
    std::stringstream text;
    text << in.rdbuf();
    r.output = text.str();
    for (size_t at = r.output.find("%%HiResBoundingBox:"); at != std::string::npos;
         at = r.output.find("%%HiResBoundingBox:", at + 1)) {
        std::vector<double> box(4, 0.0);
        std::sscanf(r.output.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]);
        r.boxes.push_back(box);
    }
    std::remove((stem + ".ps").c_str());
    std::remove((stem + ".out").c_str());
    return r;
}

// What the driver's prolog defines for the blocks.
inline const char kPsProlog[] =
    "%!PS-Adobe-3.0\n<< /PageSize [612 792] >> setpagedevice\n"
    "/ZWMNupFlag false def /ZlrNgFtpPage {} def /Z3DBMd << /Rot180 false /Sc 1 >> def\n";

}  // namespace wmtest
