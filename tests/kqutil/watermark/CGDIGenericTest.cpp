// Watermark pictures: loading BMP, JPEG and GIF bytes, size, palette,
// lightening, cropping, resampling, dithering and drawing; hostile bytes.
#include "watermark/CGDIGeneric.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "watermark/JpegCompressor.h"
#include "tests/support/TestSupport.h"
#include "platform/gdi/WinPicture.h"

namespace cgdi_generic_test {

namespace {

// Stores v low byte first, the order BMP headers use. The vector must already reach at + 1,
// because operator[] neither grows nor checks it.
void Put16(std::vector<BYTE>& b, size_t at, unsigned v) {
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}
// Four bytes, again low byte first. A negative int arrives as its two's complement, so a width of
// -4 is stored as FC FF FF FF.
void Put32(std::vector<BYTE>& b, size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// A bottom-up BMP file; pixel(x, y) (y from the top) gives the 24-bit
// colour 0xRRGGBB or, with a table, the index.
template <typename Pixel>
std::vector<BYTE> Bmp(int width, int height, int bits, int ppm, const std::vector<RGBQUAD>& table, Pixel pixel) {
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes.
    size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    size_t offset = 14 + 40 + table.size() * 4;
    // The vector starts zeroed, and the rest relies on it: header fields not set below, such as
    // the compression at 30, read as 0 (BI_RGB), row padding is 0, and the 1-bit branch can build
    // its bytes with |=.
    std::vector<BYTE> b(offset + stride * height);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<unsigned>(b.size()));
    Put32(b, 10, static_cast<unsigned>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, width);
    Put32(b, 22, height);
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    Put32(b, 38, ppm);
    Put32(b, 42, ppm);
    Put32(b, 46, static_cast<unsigned>(table.size()));
    for (size_t i = 0; i < table.size(); ++i) std::memcpy(&b[54 + i * 4], &table[i], 4);
    for (int y = 0; y < height; ++y) {
        // Rows are stored from the bottom, so with height 4 the top row y = 0 goes to stored row
        // 3.
        BYTE* row = &b[offset + stride * (height - 1 - y)];
        for (int x = 0; x < width; ++x) {
            unsigned p = pixel(x, y);
            if (bits == 24) {
                // 24-bit pixels lie in the file as blue, green, red, so the low byte of 0xRRGGBB
                // comes first.
                row[x * 3] = p & 0xFF;
                row[x * 3 + 1] = (p >> 8) & 0xFF;
                row[x * 3 + 2] = (p >> 16) & 0xFF;
            } else if (bits == 8) {
                row[x] = static_cast<BYTE>(p);
            } else if (bits == 1) {
                // The leftmost pixel is the high bit: x = 9 sets 0x40 in byte 1.
                if (p) row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            }
        }
    }
    return b;
}

// 1 x 1 GIF whose pixel is colour 0 (red) of a two-colour table.
const std::vector<BYTE> kGif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF,
                                0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B};

struct Locked {
    explicit Locked(HGLOBAL dib) : view(dib) {}
    DibView view;
};

// Puts the blue, green, red bytes back together as 0xRRGGBB, so results compare directly with what
// Bmp was given. It fits 24-bit pictures only; an indexed row holds one byte a pixel.
unsigned Pixel24(const DibView& v, LONG x, LONG y) {
    const BYTE* p = v.Row(y) + x * 3;
    return (p[2] << 16) | (p[1] << 8) | p[0];
}

}  // namespace

TEST(CGDIGenericTest, LoadsBmpWithItsFormatDensityAndSize) {
    auto bytes = Bmp(600, 300, 24, 11811, {}, [](int x, int y) { return x < 300 ? 0xFF0000u : (y < 150 ? 0x00FF00u : 0x0000FFu); });
    HGLOBAL dib = CGDIGeneric::LoadPictureBytes(bytes.data(), bytes.size());
    ASSERT_NE(dib, nullptr);
    {
        DibView v(dib);
        ASSERT_TRUE(v.Valid());
        EXPECT_EQ(v.BitCount(), 24);
        EXPECT_EQ(v.Width(), 600);
        EXPECT_EQ(v.Height(), 300);
        // One sample from each area. Rows read upside down would swap the green and blue corners,
        // and channels in the wrong order would swap red and blue.
        EXPECT_EQ(Pixel24(v, 0, 0), 0xFF0000u);
        EXPECT_EQ(Pixel24(v, 599, 0), 0x00FF00u);
        EXPECT_EQ(Pixel24(v, 599, 299), 0x0000FFu);
    }
    LONG w = 0, h = 0;
    ASSERT_TRUE(CGDIGeneric::PictureSize(dib, w, h));
    // The size is in tenths of a millimetre: 600 pixels at 11811 a metre are 0.0508 m, which is
    // 508, and 300 pixels give 254.
    EXPECT_EQ(w, 508);
    EXPECT_EQ(h, 254);
    GlobalFree(dib);

    // Through a file, and without a density (10000 pixels a metre).
    auto plain = Bmp(100, 50, 24, 0, {}, [](int, int) { return 0x808080u; });
    kqtest::PutFile(u"C:\\Users\\wm\\pictures\\plain.bmp", std::string(plain.begin(), plain.end()));
    CGDIGeneric gdi;
    dib = gdi.LoadPicture(CZString(u"C:\\Users\\wm\\pictures\\plain.bmp"));
    ASSERT_NE(dib, nullptr);
    ASSERT_TRUE(CGDIGeneric::PictureSize(dib, w, h));
    // At that density a pixel is a tenth of a millimetre, so the size equals the pixel counts.
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    GlobalFree(dib);
    EXPECT_EQ(gdi.LoadPicture(CZString(u"C:\\Users\\wm\\pictures\\missing.bmp")), nullptr);
    // An empty file gives the same null result as a missing one.
    kqtest::PutFile(u"C:\\Users\\wm\\pictures\\empty.bmp", "");
    EXPECT_EQ(gdi.LoadPicture(CZString(u"C:\\Users\\wm\\pictures\\empty.bmp")), nullptr);
}

TEST(CGDIGenericTest, LoadsJpegAndGif) {
    JpegCompressor jpeg;
    std::vector<unsigned char> row(64 * 3);
    for (int x = 0; x < 64; ++x) {
        row[x * 3] = 200;
        row[x * 3 + 1] = 40;
        row[x * 3 + 2] = 40;
    }
    // The same row goes in 32 times, once for each line of the height passed, before Finish closes
    // the picture.
    for (int y = 0; y < 32; ++y) ASSERT_TRUE(jpeg.AddRow(row.data(), 64, 32, true));
    ByteBuffer out;
    long size = jpeg.Finish(out);
    ASSERT_GT(size, 0);
    HGLOBAL dib = CGDIGeneric::LoadPictureBytes(out.getLpbyte(), static_cast<size_t>(size));
    ASSERT_NE(dib, nullptr);
    {
        DibView v(dib);
        EXPECT_EQ(v.BitCount(), 24);
        EXPECT_EQ(v.Width(), 64);
        unsigned p = Pixel24(v, 10, 10);
        // JPEG is lossy, so the colour is only near. Red at 200 and blue at 40 are far enough
        // apart to show swapped channels.
        EXPECT_NEAR(static_cast<int>(p >> 16), 200, 6);
        EXPECT_NEAR(static_cast<int>(p & 0xFF), 40, 6);
    }
    GlobalFree(dib);

    dib = CGDIGeneric::LoadPictureBytes(kGif.data(), kGif.size());
    ASSERT_NE(dib, nullptr);
    {
        DibView v(dib);
        // The GIF stays indexed at 8 bits a pixel although its table has two colours, so the pixel
        // is checked as an index and the colour in the table.
        EXPECT_EQ(v.BitCount(), 8);
        ASSERT_GE(v.tableSize, 2);
        EXPECT_EQ(v.Row(0)[0], 0);
        EXPECT_EQ(v.table[0].rgbRed, 255);
        EXPECT_EQ(v.table[0].rgbBlue, 0);
    }
    GlobalFree(dib);
}

TEST(CGDIGenericTest, HostileBytesGiveNoPicture) {
    // This picture must load at the end of the test. That shows the cases made from it fail
    // because of their one changed field or their missing bytes, not because of the base picture.
    auto good = Bmp(4, 4, 8, 0, {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}}, [](int x, int) { return x & 1; });
    std::vector<std::vector<BYTE>> cases;
    cases.push_back({});
    cases.push_back({'B', 'M'});
    cases.push_back(std::vector<BYTE>(good.begin(), good.end() - 3));  // rows cut short
    auto huge = good;
    Put32(huge, 18, 0x7FFFFFFF);  // width past any block
    cases.push_back(huge);
    auto negative = good;
    // Stored as 0xFFFFFFFC, which is negative as a signed width and huge as an unsigned one.
    Put32(negative, 18, static_cast<unsigned>(-4));
    cases.push_back(negative);
    auto badOffset = good;
    // Adding the 16 bytes of rows to this offset in 32 bits wraps to 0, so a bounds check on the
    // wrapped sum would pass.
    Put32(badOffset, 10, 0xFFFFFFF0u);
    cases.push_back(badOffset);
    auto badHeader = good;
    Put32(badHeader, 14, 0xFFFFFF00u);
    cases.push_back(badHeader);
    auto rle = good;
    // The rows remain plain bytes; only the compression field claims run-length data.
    Put32(rle, 30, BI_RLE8);
    cases.push_back(rle);
    // Twenty bytes hold the header, the colour table and the 0x2C that opens the image, but no
    // image descriptor.
    cases.push_back(std::vector<BYTE>(kGif.begin(), kGif.begin() + 20));
    auto gifHuge = kGif;
    // Bytes 6 to 9 are the screen width and height, now 65535 each, while the image itself is
    // still 1 x 1.
    gifHuge[6] = gifHuge[7] = gifHuge[8] = gifHuge[9] = 0xFF;
    cases.push_back(gifHuge);
    cases.push_back({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'});
    cases.push_back(std::vector<BYTE>(200, 0x5A));
    for (size_t i = 0; i < cases.size(); ++i) {
        HGLOBAL dib = CGDIGeneric::LoadPictureBytes(cases[i].data(), cases[i].size());
        EXPECT_EQ(dib, nullptr) << "case " << i;
        // Reached only when the expectation above has failed; it keeps the block from leaking
        // while the other cases run.
        if (dib) GlobalFree(dib);
    }
    HGLOBAL dib = CGDIGeneric::LoadPictureBytes(good.data(), good.size());
    EXPECT_NE(dib, nullptr);
    GlobalFree(dib);
}

TEST(CGDIGenericTest, DensityLightensPicturesAndPalettes) {
    auto bytes = Bmp(2, 1, 24, 0, {}, [](int x, int) { return x == 0 ? 0x204060u : 0xFFFFFFu; });
    // Grey weighs red, green and blue by 5, 9 and 2 sixteenths: (2 * 96 + 9 * 64 + 5 * 32) >> 4 =
    // 58, and the factor 0x010101 repeats that byte in all three channels. At density 50, red 32
    // becomes 32 + 223 / 2 = 143, or 0x8F.
    struct Case {
        bool colour;
        int density;
        unsigned want;
    } cases[] = {
        {true, 100, 0x204060u},
        {true, 0, 0xFFFFFFu},
        {true, 50, 0x8F9FAFu},                        // c + (255 - c) / 2
        {false, 100, ((2 * 0x60 + 9 * 0x40 + 5 * 0x20) >> 4) * 0x010101u},  // grey
    };
    for (const Case& c : cases) {
        // Lighten changes the block in place, so each case needs a fresh load.
        HGLOBAL dib = CGDIGeneric::LoadPictureBytes(bytes.data(), bytes.size());
        CGDIGeneric::Lighten(dib, c.colour, c.density);
        {
            DibView v(dib);
            EXPECT_EQ(Pixel24(v, 0, 0), c.want) << c.colour << " " << c.density;
            EXPECT_EQ(Pixel24(v, 1, 0), 0xFFFFFFu);
        }
        GlobalFree(dib);
    }

    // RGBQUAD starts with blue, so entry 0 is the colour 0x204060 used above. Entry 1 is black,
    // which at density 50 becomes 255 / 2 = 127.
    auto indexed = Bmp(2, 1, 8, 0, {RGBQUAD{0x60, 0x40, 0x20, 0}, RGBQUAD{0, 0, 0, 0}}, [](int x, int) { return x; });
    CGDIGeneric gdi;
    HGLOBAL dib = CGDIGeneric::LoadPictureBytes(indexed.data(), indexed.size());
    ASSERT_NE(gdi.BuildPalette(dib, 50, false), nullptr);
    ASSERT_EQ(gdi.GetPaletteEntries().size(), 2u);
    EXPECT_EQ(gdi.GetPaletteEntries()[1].peRed, 127);
    EXPECT_EQ(gdi.GetPaletteEntries()[1].peFlags, PC_NOCOLLAPSE);
    {
        DibView v(dib);
        EXPECT_EQ(v.table[1].rgbRed, 127);  // colour: written back into the table
    }
    GlobalFree(dib);
    // The first BuildPalette rewrote the table, so the grey run starts from the stored bytes
    // again.
    dib = CGDIGeneric::LoadPictureBytes(indexed.data(), indexed.size());
    ASSERT_NE(gdi.BuildPalette(dib, 100, true), nullptr);
    EXPECT_EQ(gdi.GetPaletteEntries()[0].peRed, (2 * 0x60 + 9 * 0x40 + 5 * 0x20) >> 4);
    {
        DibView v(dib);
        EXPECT_EQ(v.table[0].rgbRed, 0x20);  // grey: the table is left
    }
    // Drawn in the palette's colours.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 4, 2);
    HGDIOBJ old = SelectObject(memory, target);
    ASSERT_TRUE(gdi.StretchDraw(dib, gdi.GetPalette(), RECT{0, 0, 4, 2}, SRCCOPY, memory));
    BYTE g = static_cast<BYTE>((2 * 0x60 + 9 * 0x40 + 5 * 0x20) >> 4);
    // The 2 x 1 picture is doubled both ways: columns 0 and 1 show index 0, the grey, and columns
    // 2 and 3 show index 1, black.
    EXPECT_EQ(GetPixel(memory, 1, 1), RGB(g, g, g));
    EXPECT_EQ(GetPixel(memory, 3, 0), RGB(0, 0, 0));
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first.
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    GlobalFree(dib);
}

TEST(CGDIGenericTest, CropResampleAndDither) {
    // Each pixel encodes its own place, red as 16 * x and blue as 16 * y, so a result pixel tells
    // which source pixel it came from.
    auto bytes = Bmp(8, 4, 24, 0, {}, [](int x, int y) { return static_cast<unsigned>(x * 16) << 16 | y * 16; });
    HGLOBAL dib = CGDIGeneric::LoadPictureBytes(bytes.data(), bytes.size());
    CGDIGeneric gdi;
    // Right and bottom are exclusive: columns 2 to 5 and rows 1 to 2 make a 4 x 2 part.
    HGLOBAL part = gdi.Crop(nullptr, dib, nullptr, RECT{2, 1, 6, 3});
    ASSERT_NE(part, nullptr);
    {
        DibView v(part);
        ASSERT_EQ(v.Width(), 4);
        ASSERT_EQ(v.Height(), 2);
        for (LONG y = 0; y < 2; ++y)
            for (LONG x = 0; x < 4; ++x) EXPECT_EQ(Pixel24(v, x, y), ((x + 2) * 16u) << 16 | (y + 1) * 16u);
    }
    GlobalFree(part);
    HGLOBAL scaled = gdi.Resample(nullptr, dib, nullptr, RECT{4, 0, 8, 4}, 8, 8, true, true);
    ASSERT_NE(scaled, nullptr);
    {
        DibView v(scaled);
        ASSERT_EQ(v.Width(), 8);
        // Opposite corners must hold source pixels (4, 0) and (7, 3) exactly. A blend with column
        // 3, just outside the rectangle, would lower the first red value.
        EXPECT_EQ(Pixel24(v, 0, 0), (4 * 16u) << 16);
        EXPECT_EQ(Pixel24(v, 7, 7), (7 * 16u) << 16 | 3 * 16u);
    }
    GlobalFree(scaled);
    GlobalFree(dib);

    auto bw = Bmp(3, 1, 24, 0, {}, [](int x, int) { return x == 1 ? 0xFFFFFFu : 0u; });
    dib = CGDIGeneric::LoadPictureBytes(bw.data(), bw.size());
    std::vector<BYTE> matrix(256, 128), image;
    // A matrix under 256 bytes is refused, not read past its end.
    EXPECT_FALSE(CGDIGeneric::Dither(dib, {}, matrix.data(), 255, image));
    ASSERT_TRUE(CGDIGeneric::Dither(dib, {}, matrix.data(), matrix.size(), image));
    ASSERT_EQ(image.size(), 1u);
    // A set bit is black: 1, 0, 1 and five ones give 10111111.
    EXPECT_EQ(image[0], 0xBF);  // black, white, black, then padding bits left set
    GlobalFree(dib);
}

}  // namespace cgdi_generic_test
