// Picture loading from resources and files, picture drawing and the
// transparent blits, on memory contexts of the platform's raster.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>
#include "uicomponent/ground/UIImageUtility.h"
#include "tests/support/DibWriter.h"
#include "tests/support/ScreenCanvas.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinResource.h"
#include "platform/process/WinThread.h"

namespace ui_image_utility_test {

namespace {

std::vector<BYTE> Bmp(int width, int height, unsigned colour) {
    kqtest::DibShape shape;
    shape.width = width;
    shape.height = height;
    shape.pixels.assign(static_cast<size_t>(width) * height, colour);
    return kqtest::BmpFile(shape);
}

std::vector<BYTE> BlockBytes(HGLOBAL block) {
    std::vector<BYTE> bytes(GlobalSize(block));
    std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
    GlobalUnlock(block);
    return bytes;
}

IPicture* Load(HGLOBAL block) {
    IStream* stream = nullptr;
    if (!SUCCEEDED(CreateStreamOnHGlobal(block, TRUE, &stream))) return nullptr;
    IPicture* picture = nullptr;
    OleLoadPicture(stream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture));
    stream->Release();
    return picture;
}

using Canvas = kqtest::ScreenCanvas;

// A bitmap of one colour, made as the controls' item images are.
HBITMAP Solid(int width, int height, COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

const COLORREF kBlue = RGB(0, 0, 200);

}  // namespace

TEST(UIImageUtilityTest, ResourcesAreFoundByKindAndByTheNameAfterTheFolder) {
    HMODULE module = PlatformModuleFromAddress(reinterpret_cast<const void*>(&Bmp));
    const std::vector<BYTE> binary = Bmp(2, 2, 0xFF0000), jpegs = Bmp(3, 3, 0x00FF00), gifs = Bmp(4, 4, 0x0000FF);
    PlatformRegisterResource(module, MAKEINTRESOURCEW(7), u"BINARY", binary.data(), static_cast<DWORD>(binary.size()));
    PlatformRegisterResource(module, MAKEINTRESOURCEW(7), u"JPEGS", jpegs.data(), static_cast<DWORD>(jpegs.size()));
    PlatformRegisterResource(module, MAKEINTRESOURCEW(7), u"GIFS", gifs.data(), static_cast<DWORD>(gifs.size()));
    PlatformRegisterResource(module, u"LOGO", u"GIFS", gifs.data(), static_cast<DWORD>(gifs.size()));
    struct Case {
        int kind;
        const WCHAR* name;
        const std::vector<BYTE>* bytes;  // null: nothing found
    } cases[] = {
        {0, MAKEINTRESOURCEW(7), &binary},   {100, MAKEINTRESOURCEW(7), &binary}, {101, MAKEINTRESOURCEW(7), &binary},
        {102, MAKEINTRESOURCEW(7), &binary}, {104, MAKEINTRESOURCEW(7), &jpegs},  {103, MAKEINTRESOURCEW(7), &gifs},
        {1, MAKEINTRESOURCEW(7), &gifs},     {103, u"pictures/LOGO", &gifs},      {103, u"a/b/LOGO", nullptr},
        {103, u"LOGO", &gifs},               {103, u"pictures/", nullptr},        {104, u"pictures/LOGO", nullptr},
        {0, MAKEINTRESOURCEW(8), nullptr},
    };
    for (const Case& c : cases) {
        HGLOBAL block = UIImageUtility::ZLoadPictureFromResInt(module, c.kind, c.name);
        ASSERT_EQ(block != nullptr, c.bytes != nullptr) << c.kind;
        if (block == nullptr) continue;
        EXPECT_EQ(BlockBytes(block), *c.bytes) << c.kind;
        GlobalFree(block);
    }
    // The block is what OleLoadPicture reads.
    IPicture* picture = Load(UIImageUtility::ZLoadPictureFromResInt(module, 103, u"pictures/LOGO"));
    ASSERT_NE(picture, nullptr);
    OLE_XSIZE_HIMETRIC width = 0;
    picture->get_Width(&width);
    EXPECT_EQ(width, MulDiv(4, 2540, 96));
    picture->Release();
    PlatformUnregisterResources(module);
}

TEST(UIImageUtilityTest, FileIsReadWholeOrNotAtAll) {
    const std::vector<BYTE> bytes = Bmp(5, 3, 0x123456);
    std::filesystem::create_directories(PlatformMachineRoot() + "/drive_c/Pictures");
    std::ofstream(PlatformMachineRoot() + "/drive_c/Pictures/logo.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    HGLOBAL block = UIImageUtility::ZLoadPictureFromFile(CZString(u"C:\\Pictures\\logo.bmp"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(BlockBytes(block), bytes);
    GlobalFree(block);
    EXPECT_EQ(UIImageUtility::ZLoadPictureFromFile(CZString(u"C:\\Pictures\\missing.bmp")), nullptr);
    EXPECT_EQ(UIImageUtility::ZLoadPictureFromFile(CZString(u"C:\\Pictures")), nullptr);
}

TEST(UIImageUtilityTest, FileShorterThanItsSizeGivesNull) {
    // A file that reads fewer bytes than its size says, as one that shrank
    // between the two would: the kernel's attribute files are 4096 bytes.
    const char* attribute = "/sys/devices/system/cpu/online";
    if (!std::filesystem::exists(attribute)) GTEST_SKIP() << attribute << " is not on this machine";
    const CZString path(u"Z:\\sys\\devices\\system\\cpu\\online");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(file, nullptr), 4096u);
    CloseHandle(file);
    EXPECT_EQ(UIImageUtility::ZLoadPictureFromFile(path), nullptr);
}

TEST(UIImageUtilityTest, PictureIsDrawnAtItsNaturalSizeOrTheOneGiven) {
    // 96 x 48 pixels: 2540 x 1270 HIMETRIC, drawn 96 x 48 on a 96-dpi context.
    const std::vector<BYTE> bytes = Bmp(96, 48, 0xFF0000);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    IPicture* picture = Load(block);
    ASSERT_NE(picture, nullptr);
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    ASSERT_EQ(width, 2540);
    ASSERT_EQ(height, 1270);
    struct Case {
        int width, height, right, bottom;  // the last pixel drawn
    } cases[] = {{-1, -1, 95, 47}, {20, 10, 19, 9}, {-1, 10, 95, 9}, {30, -1, 29, 47}};
    for (const Case& c : cases) {
        Canvas canvas(200, 100, kBlue);
        ASSERT_EQ(GetDeviceCaps(canvas.dc, LOGPIXELSX), 96);
        const int drawn = c.width == -1 && c.height == -1
                              ? UIImageUtility::ZDrawPicture(canvas.dc, 0, 0, picture, 0)
                              : UIImageUtility::ZDrawPicture(canvas.dc, 0, 0, c.width, c.height, picture, 1);
        EXPECT_EQ(drawn, 1) << c.width;
        EXPECT_EQ(GetPixel(canvas.dc, c.right, c.bottom), RGB(255, 0, 0)) << c.width;
        EXPECT_EQ(GetPixel(canvas.dc, c.right + 1, c.bottom), kBlue) << c.width;
        EXPECT_EQ(GetPixel(canvas.dc, c.right, c.bottom + 1), kBlue) << c.width;
        EXPECT_EQ(GetStretchBltMode(canvas.dc), BLACKONWHITE) << c.width;  // put back
    }
    Canvas canvas(10, 10, kBlue);
    EXPECT_EQ(UIImageUtility::ZDrawPicture(nullptr, 0, 0, picture, 0), 0);
    EXPECT_EQ(UIImageUtility::ZDrawPicture(canvas.dc, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(UIImageUtility::ZDrawPicture(canvas.dc, 0, 0, reinterpret_cast<IPicture*>(-1), 0), 0);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kBlue);
    picture->Release();
}

TEST(UIImageUtilityTest, TransparentPictureKeepsTheBackgroundOfTheTargetArea) {
    // Colour 0 transparent, colour 1 RGB(0, 127, 0); drawn 4 x 2 at (3, 2).
    const std::vector<BYTE> bytes = kqtest::TransparentGif();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    IPicture* picture = Load(block);
    ASSERT_NE(picture, nullptr);
    for (int keepBackground : {1, 0}) {
        Canvas canvas(12, 6, kBlue);
        EXPECT_EQ(UIImageUtility::ZDrawPicture(canvas.dc, 3, 2, 4, 2, picture, keepBackground), 1);
        struct Pixel {
            int x, y;
            COLORREF colour;
        } pixels[] = {{3, 2, kBlue}, {4, 3, kBlue}, {5, 2, RGB(0, 127, 0)}, {6, 3, RGB(0, 127, 0)},
                      {7, 2, kBlue}, {5, 4, kBlue}, {2, 2, kBlue}};
        for (const Pixel& p : pixels) EXPECT_EQ(GetPixel(canvas.dc, p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    picture->Release();
}

TEST(UIImageUtilityTest, BlitsLeaveOutTheTransparentColourOnly) {
    struct Case {
        COLORREF colour;
        bool stretch;
        COLORREF seen;
    } cases[] = {
        {RGB(0, 128, 0), false, kBlue}, {RGB(0, 127, 0), false, RGB(0, 127, 0)},
        {RGB(0, 128, 0), true, kBlue},  {RGB(0, 127, 0), true, RGB(0, 127, 0)},
        {RGB(250, 250, 250), false, RGB(250, 250, 250)},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = Solid(8, 8, c.colour);
        Canvas canvas(40, 40, kBlue);
        if (c.stretch) {
            UIImageUtility::TransStretchBlt(bitmap, canvas.dc, 4, 4, 8, 8, 16, 16);
            EXPECT_EQ(GetPixel(canvas.dc, 19, 19), c.seen) << c.colour;
            EXPECT_EQ(GetPixel(canvas.dc, 20, 20), kBlue) << c.colour;
        } else {
            UIImageUtility::TransBlt(bitmap, canvas.dc, 4, 4, 8, 8);
            EXPECT_EQ(GetPixel(canvas.dc, 11, 11), c.seen) << c.colour;
            EXPECT_EQ(GetPixel(canvas.dc, 12, 12), kBlue) << c.colour;
        }
        EXPECT_EQ(GetPixel(canvas.dc, 4, 4), c.seen) << c.colour;
        EXPECT_EQ(GetPixel(canvas.dc, 3, 3), kBlue) << c.colour;
        DeleteObject(bitmap);
    }
}

TEST(UIImageUtilityTest, ZLoadPictureMakesPicturesOfPictureBytesOnly) {
    const std::vector<BYTE> gif = kqtest::TransparentGif();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, gif.size());
    std::memcpy(GlobalLock(block), gif.data(), gif.size());
    GlobalUnlock(block);
    IPicture* picture = UIImageUtility::ZLoadPicture(block, TRUE);
    ASSERT_NE(picture, nullptr);
    OLE_XSIZE_HIMETRIC width = 0;
    picture->get_Width(&width);
    EXPECT_EQ(width, MulDiv(2, 2540, 96));
    picture->Release();

    const char text[] = "plain text, no picture";
    block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
    std::memcpy(GlobalLock(block), text, sizeof text);
    GlobalUnlock(block);
    EXPECT_EQ(UIImageUtility::ZLoadPicture(block, FALSE), nullptr);
    EXPECT_EQ(GlobalFree(block), nullptr);  // without delete-on-release the block stays the caller's
    EXPECT_EQ(UIImageUtility::ZLoadPicture(nullptr, TRUE), nullptr);
}

}  // namespace ui_image_utility_test
