// OLE pictures: sizes in HIMETRIC, attributes, and rendering a HIMETRIC
// source rectangle as the image library draws pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPicture.h"
#include "tests/platform/gdi/PictureLoading.h"
#include "tests/support/DibWriter.h"
#include "tests/support/ScreenCanvas.h"

namespace picture_test {

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 255),
                   kYellow = RGB(255, 255, 0), kGrey = RGB(90, 90, 90);

IPicture* Load(const std::vector<BYTE>& bytes) {
    IPicture* picture = nullptr;
    EXPECT_EQ(kqtest::LoadPictureBytes(bytes, &picture), S_OK);
    return picture;
}

// 96 x 48 pixels in quadrants: red, green over blue, yellow.
std::vector<BYTE> Quadrants() {
    kqtest::DibShape layout;
    layout.width = 96;
    layout.height = 48;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 96; ++x)
            layout.pixels.push_back(y < 24 ? (x < 48 ? 0xFF0000u : 0x00C800u) : (x < 48 ? 0x0000FFu : 0xFFFF00u));
    return kqtest::BmpFile(layout);
}

const std::vector<BYTE> kTransparentGif = kqtest::TransparentGif();

using Canvas = kqtest::ScreenCanvas;

}  // namespace

TEST(PictureTest, HimetricSizeRendersAtItsNaturalSizeUprightFromABottomUpSource) {
    IPicture* picture = Load(Quadrants());
    ASSERT_NE(picture, nullptr);
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    DWORD attributes = 99;
    ASSERT_EQ(picture->get_Width(&width), S_OK);
    ASSERT_EQ(picture->get_Height(&height), S_OK);
    ASSERT_EQ(picture->get_Attributes(&attributes), S_OK);
    EXPECT_EQ(width, 2540);
    EXPECT_EQ(height, 1270);
    EXPECT_EQ(attributes, 0u);

    Canvas canvas(120, 60, RGB(255, 255, 255));
    const int cx = MulDiv(width, GetDeviceCaps(canvas.dc, LOGPIXELSX), 2540);
    const int cy = MulDiv(height, GetDeviceCaps(canvas.dc, LOGPIXELSY), 2540);
    EXPECT_EQ(cx, 96);
    EXPECT_EQ(cy, 48);
    SetStretchBltMode(canvas.dc, COLORONCOLOR);
    ASSERT_EQ(picture->Render(canvas.dc, 3, 5, cx, cy, 0, height, width, -height, nullptr), S_OK);
    RECT box = canvas.Drawn(120, 60, RGB(255, 255, 255));
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 99);
    EXPECT_EQ(box.bottom, 53);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 5), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 98, 5), kGreen);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 52), kBlue);
    EXPECT_EQ(GetPixel(canvas.dc, 98, 52), kYellow);

    struct Case {
        const char* name;
        OLE_XPOS_HIMETRIC x;
        OLE_YPOS_HIMETRIC y;
        OLE_XSIZE_HIMETRIC cx;
        OLE_YSIZE_HIMETRIC cy;
        COLORREF topLeft, bottomRight;
    };
    const Case cases[] = {
        {"top-down source turns the picture over", 0, 0, width, height, kBlue, kGreen},
        {"the upper right quarter", width / 2, height, width / 2, -height / 2, kGreen, kGreen},
        {"the lower left quarter", 0, height / 2, width / 2, -height / 2, kBlue, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas small(40, 20, kGrey);
        ASSERT_EQ(picture->Render(small.dc, 0, 0, 40, 20, c.x, c.y, c.cx, c.cy, nullptr), S_OK);
        EXPECT_EQ(GetPixel(small.dc, 0, 0), c.topLeft);
        EXPECT_EQ(GetPixel(small.dc, 39, 19), c.bottomRight);
    }
    EXPECT_EQ(picture->Render(canvas.dc, 0, 0, 0, 10, 0, height, width, -height, nullptr), E_INVALIDARG);
    EXPECT_EQ(picture->Render(nullptr, 0, 0, 10, 10, 0, height, width, -height, nullptr), E_FAIL);
    picture->Release();
}

TEST(PictureTest, TransparentGifLeavesItsTransparentColourOut) {
    IPicture* picture = Load(kTransparentGif);
    ASSERT_NE(picture, nullptr);
    DWORD attributes = 0;
    ASSERT_EQ(picture->get_Attributes(&attributes), S_OK);
    EXPECT_EQ(attributes, static_cast<DWORD>(PICTURE_TRANSPARENT));
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);

    // Straight onto the context, and through a memory copy of the area as
    // the image library keeps the background.
    for (bool throughMemory : {false, true}) {
        SCOPED_TRACE(throughMemory);
        Canvas canvas(6, 4, kGrey);
        if (throughMemory) {
            HDC memory = CreateCompatibleDC(canvas.dc);
            HBITMAP bitmap = CreateCompatibleBitmap(canvas.dc, 4, 2);
            HGDIOBJ old = SelectObject(memory, bitmap);
            ASSERT_TRUE(BitBlt(memory, 0, 0, 4, 2, canvas.dc, 1, 1, SRCCOPY));
            SetStretchBltMode(memory, COLORONCOLOR);
            ASSERT_EQ(picture->Render(memory, 0, 0, 4, 2, 0, height, width, -height, nullptr), S_OK);
            ASSERT_TRUE(BitBlt(canvas.dc, 1, 1, 4, 2, memory, 0, 0, SRCCOPY));
            SelectObject(memory, old);
            DeleteObject(bitmap);
            DeleteDC(memory);
        } else {
            ASSERT_EQ(picture->Render(canvas.dc, 1, 1, 4, 2, 0, height, width, -height, nullptr), S_OK);
        }
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool drawn = x >= 3 && x < 5 && y >= 1 && y < 3;
                EXPECT_EQ(GetPixel(canvas.dc, x, y), drawn ? RGB(0, 127, 0) : kGrey) << x << "," << y;
            }
    }
    picture->Release();
}

namespace {

void Put16Be(std::vector<BYTE>& bytes, int value) {
    bytes.push_back(static_cast<BYTE>(value >> 8));
    bytes.push_back(static_cast<BYTE>(value & 0xFF));
}

void Put32Le(std::vector<BYTE>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(value >> shift));
}

// A grey baseline JPEG of the size given in 142 bytes: one quantisation
// table, one-code Huffman tables (DC difference 0, end of block) and two
// bytes of data, 8 blocks; the rest of the frame is missing.
std::vector<BYTE> TinyJpeg(int width, int height) {
    std::vector<BYTE> bytes = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    bytes.insert(bytes.end(), 64, 1);
    bytes.insert(bytes.end(), {0xFF, 0xC0, 0x00, 0x0B, 0x08});
    Put16Be(bytes, height);
    Put16Be(bytes, width);
    bytes.insert(bytes.end(), {0x01, 0x01, 0x11, 0x00});
    for (BYTE table : {0x00, 0x10}) {
        bytes.insert(bytes.end(), {0xFF, 0xC4, 0x00, 0x14, table, 0x01});
        bytes.insert(bytes.end(), 15, 0);
        bytes.push_back(0x00);
    }
    bytes.insert(bytes.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    bytes.insert(bytes.end(), {0x00, 0x00, 0xFF, 0xD9});
    return bytes;
}

// TinyJpeg with scan bytes of data: all 0 bits, so each byte codes four
// blocks (DC difference 0, end of block).
std::vector<BYTE> ScannedJpeg(int width, int height, size_t scan) {
    std::vector<BYTE> bytes = TinyJpeg(width, height);
    bytes.resize(bytes.size() - 4);
    bytes.insert(bytes.end(), scan, 0x00);
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

// The picture with padding bytes of segments of the marker given (0xFE a
// comment, 0xE1 application data) after its start.
std::vector<BYTE> Padded(std::vector<BYTE> bytes, BYTE marker, size_t padding) {
    std::vector<BYTE> segments;
    while (padding > 0) {
        const size_t part = std::min<size_t>(padding, 65533);
        segments.insert(segments.end(), {0xFF, marker});
        Put16Be(segments, static_cast<int>(part + 2));
        segments.insert(segments.end(), part, 'x');
        padding -= part;
    }
    bytes.insert(bytes.begin() + 2, segments.begin(), segments.end());
    return bytes;
}

// A 1-bit BMP of the size given in 62 bytes: the headers and the two-colour
// table, no rows.
std::vector<BYTE> RowlessBmp(int width, int height) {
    std::vector<BYTE> bytes = {'B', 'M'};
    for (uint32_t v : {62u, 0u, 62u, 40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) Put32Le(bytes, v);
    bytes.insert(bytes.end(), {1, 0, 1, 0});  // planes, bits
    for (int i = 0; i < 6; ++i) Put32Le(bytes, 0);
    bytes.insert(bytes.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    return bytes;
}


}  // namespace

// A header claiming a large picture in a few bytes is refused before a
// bitmap of its size is made: a BMP whose rows are not there, a JPEG whose
// bytes could not code so many pixels. The same headers of a small size,
// or with their rows, still load.
TEST(PictureTest, HostileHeadersCostNoBitmapOfTheirSize) {
    ASSERT_EQ(TinyJpeg(8192, 8192).size(), 142u);
    ASSERT_EQ(RowlessBmp(8192, 8192).size(), 62u);
    std::vector<BYTE> bmpWithRows = RowlessBmp(4096, 2048);
    bmpWithRows.resize(62 + 4096 / 8 * 2048, 0xF0);
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        LONGLONG pixels;  // 0: refused
    } cases[] = {
        {"a 142-byte JPEG of 8192 x 8192", TinyJpeg(8192, 8192), 0},
        {"the JPEG one row past 2048 x 2048", TinyJpeg(2048, 2049), 0},
        {"a 62-byte BMP of 8192 x 8192", RowlessBmp(8192, 8192), 0},
        {"a 62-byte BMP of 8192 rows upwards", RowlessBmp(8192, -8192), 0},
        {"the JPEG at 64 x 64", TinyJpeg(64, 64), 64 * 64},
        {"the JPEG at 2048 x 2048", TinyJpeg(2048, 2048), 2048 * 2048},
        {"a BMP of 4096 x 2048 with its rows", bmpWithRows, 4096 * 2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformResetPictureCanvasPeak();
        IPicture* picture = nullptr;
        const HRESULT hr = kqtest::LoadPictureBytes(c.bytes, &picture);
        EXPECT_EQ(PlatformPictureCanvasPeak(), c.pixels);
        if (c.pixels == 0) {
            EXPECT_NE(hr, S_OK);
            EXPECT_EQ(picture, nullptr);
            if (picture != nullptr) picture->Release();
        } else {
            ASSERT_EQ(hr, S_OK);
            picture->Release();
        }
    }
}

// The JPEG budget counts the bytes of the picture's scan, not of its other
// segments: the 142-byte 8192 x 8192 header padded with 128 KiB of comment or
// application data is refused before a pixel is decoded, while a picture
// whose scan codes its pixels loads whatever precedes it.
TEST(PictureTest, TheJpegBudgetCountsTheScanNotTheFile) {
    constexpr size_t kPadding = 128 * 1024;
    // 2048 x 2056: 256 x 257 blocks, two bits each in 16448 bytes.
    constexpr LONGLONG kTall = 2048 * 2056;
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        LONGLONG pixels;  // 0: refused
    } cases[] = {
        {"8192 x 8192 in 142 bytes after 128 KiB of comment", Padded(TinyJpeg(8192, 8192), 0xFE, kPadding), 0},
        {"8192 x 8192 in 142 bytes after 128 KiB of APP1", Padded(TinyJpeg(8192, 8192), 0xE1, kPadding), 0},
        {"2048 x 2056 with a scan of 4000 bytes after 128 KiB of comment",
         Padded(ScannedJpeg(2048, 2056, 4000), 0xFE, kPadding), 0},
        {"2048 x 2056 with its whole scan", ScannedJpeg(2048, 2056, 16448), kTall},
        {"2048 x 2056 with its whole scan after 128 KiB of comment", Padded(ScannedJpeg(2048, 2056, 16448), 0xFE, kPadding),
         kTall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformResetPictureCanvasPeak();
        IPicture* picture = nullptr;
        const HRESULT hr = kqtest::LoadPictureBytes(c.bytes, &picture);
        EXPECT_EQ(PlatformPictureCanvasPeak(), c.pixels) << "the pixels the decoder and the bitmap were made for";
        if (c.pixels == 0) {
            EXPECT_NE(hr, S_OK);
            EXPECT_EQ(picture, nullptr);
            if (picture != nullptr) picture->Release();
        } else {
            ASSERT_EQ(hr, S_OK);
            picture->Release();
        }
    }
}

}  // namespace picture_test
