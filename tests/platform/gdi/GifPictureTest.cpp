// GIF pictures: the first image is read row by row and clipped to the
// logical screen, interlaced rows land where they belong, and a hostile
// screen or image size is refused before anything of its size is allocated.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPicture.h"
#include "tests/platform/gdi/PictureLoading.h"
#include "tests/support/ScreenCanvas.h"

namespace gif_picture_test {

namespace {

constexpr COLORREF kGrey = RGB(90, 90, 90);
// The four colours of the test pictures' table, by index.
const COLORREF kColours[4] = {RGB(255, 0, 0), RGB(0, 200, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

void Put16(std::vector<BYTE>& bytes, int value) {
    bytes.push_back(static_cast<BYTE>(value & 0xFF));
    bytes.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

struct GifImage {
    int left = 0, top = 0, width = 1, height = 1;
    bool interlaced = false;
    std::vector<int> pixels;  // colour indexes 0..3 in stored order; fewer cut the data short
};

// A GIF89a with a four-colour table and one image. The image data is coded
// with a clear code before every pixel, so every code stays three bits.
std::vector<BYTE> Gif(int screenWidth, int screenHeight, const GifImage& image) {
    std::vector<BYTE> bytes = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(bytes, screenWidth);
    Put16(bytes, screenHeight);
    bytes.insert(bytes.end(), {0x81, 0, 0});
    for (COLORREF c : kColours) bytes.insert(bytes.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    bytes.push_back(0x2C);
    Put16(bytes, image.left);
    Put16(bytes, image.top);
    Put16(bytes, image.width);
    Put16(bytes, image.height);
    bytes.push_back(image.interlaced ? 0x40 : 0);
    bytes.push_back(2);  // minimum code size: clear 4, end 5
    std::vector<int> codes;
    for (int p : image.pixels) codes.insert(codes.end(), {4, p});
    if (static_cast<int64_t>(image.pixels.size()) == int64_t(image.width) * image.height) codes.push_back(5);
    std::vector<BYTE> data;
    unsigned bits = 0, count = 0;
    for (int code : codes) {
        bits |= static_cast<unsigned>(code) << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8) data.push_back(static_cast<BYTE>(bits & 0xFF));
    }
    if (count > 0) data.push_back(static_cast<BYTE>(bits & 0xFF));
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        bytes.push_back(static_cast<BYTE>(n));
        bytes.insert(bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                     data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    bytes.insert(bytes.end(), {0, 0x3B});
    return bytes;
}

HRESULT Load(const std::vector<BYTE>& bytes, IPicture** picture) { return kqtest::LoadPictureBytes(bytes, picture); }

// The picture drawn at its pixel size onto a grey canvas of that size: the
// colour of each pixel, by row.
std::vector<std::vector<COLORREF>> Drawn(IPicture* picture, int width, int height) {
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    EXPECT_EQ(w, MulDiv(width, 2540, 96));
    EXPECT_EQ(h, MulDiv(height, 2540, 96));
    kqtest::ScreenCanvas canvas(width, height, kGrey);
    SetStretchBltMode(canvas.dc, COLORONCOLOR);
    EXPECT_EQ(picture->Render(canvas.dc, 0, 0, width, height, 0, h, w, -h, nullptr), S_OK);
    std::vector<std::vector<COLORREF>> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[static_cast<size_t>(y)].push_back(GetPixel(canvas.dc, x, y));
    return rows;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

TEST(GifPictureTest, ImageIsClippedToTheScreenAndInterlacedRowsLandInPlace) {
    const COLORREF r = kColours[0], g = kColours[1], b = kColours[2], y = kColours[3];
    const COLORREF bg = kColours[0];  // the background is colour 0
    struct Case {  // built by a constructor: gcc -O3 misreads the unwinding of a half-built aggregate row
        Case(const char* name, int screenWidth, int screenHeight, GifImage image,
             std::vector<std::vector<COLORREF>> expected)
            : name(name), screenWidth(screenWidth), screenHeight(screenHeight), image(std::move(image)),
              expected(std::move(expected)) {}
        const char* name;
        int screenWidth, screenHeight;
        GifImage image;
        std::vector<std::vector<COLORREF>> expected;
    };
    const Case cases[] = {
        {"the image fills the screen", 2, 2, {0, 0, 2, 2, false, {1, 2, 3, 1}}, {{g, b}, {y, g}}},
        {"an image at an offset, the rest background", 3, 2, {1, 1, 1, 1, false, {2}}, {{bg, bg, bg}, {bg, b, bg}}},
        {"past the right and bottom edges: clipped", 3, 2, {2, 1, 3, 2, false, {1, 2, 3, 3, 3, 3}},
         {{bg, bg, bg}, {bg, bg, g}}},
        {"wider than the screen at the origin", 2, 1, {0, 0, 4, 1, false, {3, 2, 1, 1}}, {{y, b}}},
        // Stored rows 0, 4 (pass 1), 2 (pass 3), 1, 3 (pass 4).
        {"interlaced", 1, 5, {0, 0, 1, 5, true, {1, 2, 3, 0, 1}}, {{g}, {r}, {y}, {g}, {b}}},
        {"interlaced and taller than the screen", 1, 3, {0, 0, 1, 5, true, {1, 2, 3, 0, 1}}, {{g}, {r}, {y}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPicture* picture = nullptr;
        ASSERT_EQ(Load(Gif(c.screenWidth, c.screenHeight, c.image), &picture), S_OK);
        EXPECT_EQ(Drawn(picture, c.screenWidth, c.screenHeight), c.expected);
        picture->Release();
    }
}

TEST(GifPictureTest, HostileSizesAreRefusedWithoutTheirCost) {
    struct Case {
        const char* name;
        int screenWidth, screenHeight;
        GifImage image;
    };
    std::vector<int> oneRow(8192, 1);
    const Case cases[] = {
        // 35 bytes: a 8192 x 8192 screen with one 1 x 1 image.
        {"a screen past the bound, one pixel", 8192, 8192, {0, 0, 1, 1, false, {2}}},
        {"a screen of 65535 x 65535", 65535, 65535, {0, 0, 1, 1, false, {2}}},
        {"an image of 65535 x 65535 with one pixel of data", 64, 64, {0, 0, 65535, 65535, false, {1}}},
        {"a screen-sized image cut after its first rows", 2048, 2048, {0, 0, 2048, 2048, false, oneRow}},
        {"a screen one row past the bound", 2048, 2049, {0, 0, 1, 1, false, {2}}},
        {"an image entirely right of the screen", 4, 4, {4, 0, 1, 1, false, {1}}},
        {"an image entirely below the screen", 4, 4, {0, 4, 1, 1, false, {1}}},
        {"an empty screen", 0, 4, {0, 0, 1, 1, false, {1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = Gif(c.screenWidth, c.screenHeight, c.image);
        const long before = PeakKilobytes();
        IPicture* picture = nullptr;
        EXPECT_NE(Load(bytes, &picture), S_OK);
        EXPECT_EQ(picture, nullptr);
        // The canvas of a 8192 x 8192 screen alone took 320 MB.
        EXPECT_LT(PeakKilobytes() - before, 32 * 1024);
    }
    if (::testing::Test::HasFailure()) return;
    // A valid image on the largest screen still loads.
    IPicture* picture = nullptr;
    ASSERT_EQ(Load(Gif(2048, 2048, {2047, 2047, 1, 1, false, {2}}), &picture), S_OK);
    picture->Release();
}

}  // namespace gif_picture_test
