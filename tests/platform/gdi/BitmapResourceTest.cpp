// LoadBitmapW and LoadImageW over RT_BITMAP resources: formats, pixels,
// names and the refusals.
#include <gtest/gtest.h>

#include <vector>
#include "platform/gdi/WinBitmapResource.h"
#include "platform/system/WinError.h"
#include "tests/support/DibWriter.h"

namespace bitmap_resource_test {

namespace {

// Packed bitmaps built by kqtest::Dib are registered as RT_BITMAP resources under a made-up module
// handle, loaded back through LoadBitmapW and LoadImageW, and compared with tables of expected
// pixels, depths or last errors. Register has to run before a load can find anything, and the
// fixture holds the bytes until TearDown drops the registrations. Pixels turns a loaded bitmap
// into a list of colours plus its depth, so one expected list serves each way of loading.
HMODULE Module() { return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x77300000)); }

// The bitmap's pixels (top row first) and the bits per pixel GetDIBits reports.
std::vector<COLORREF> Pixels(HBITMAP bitmap, int& bits) {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no buffer and a biBitCount of 0, GetDIBits only fills in the header, which supplies the
    // depth and the size for the loops below.
    EXPECT_NE(GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
    bits = info.bmiHeader.biBitCount;
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::vector<COLORREF> out;
    // A top-down bitmap can report a negative height, hence the absolute value.
    for (int y = 0; y < std::abs(info.bmiHeader.biHeight); ++y)
        for (int x = 0; x < info.bmiHeader.biWidth; ++x) out.push_back(GetPixel(dc, x, y));
    // The bitmap must leave the context here, because callers delete it next and a selected bitmap
    // cannot be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

class BitmapResourceTest : public ::testing::Test {
protected:
    void TearDown() override { PlatformUnregisterResources(Module()); }
    void Register(LPCWSTR name, const std::vector<BYTE>& bytes) {
        m_kept.push_back(bytes);
        PlatformRegisterResource(Module(), name, RT_BITMAP, m_kept.back().data(),
                                 static_cast<DWORD>(m_kept.back().size()));
    }
    // Growing the outer vector moves the inner ones, and a moved vector keeps its heap buffer, so
    // pointers registered earlier stay valid. TearDown runs before this member is destroyed.
    std::vector<std::vector<BYTE>> m_kept;
};

TEST_F(BitmapResourceTest, FormatsLoadInTheScreensFormatOrAsTheyAreStored) {
    // RGBQUAD lists blue, green, red, so {0, 0, 255, 0} is red.
    const RGBQUAD black{0, 0, 0, 0}, white{255, 255, 255, 0}, green{0, 128, 0, 0}, red{0, 0, 255, 0};
    const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0), G = RGB(0, 128, 0), R = RGB(255, 0, 0);
    struct Case {
        const char* name;
        kqtest::DibShape layout;
        std::vector<COLORREF> expected;
        // Colour bitmaps arrive as 32 bits, while a black and white table keeps 1 bit in either
        // order.
        int deviceBits;
    };
    const std::vector<Case> cases = {
        {"24 bits bottom-up", {3, 2, 24, false, {}, {0xFF0000, 0x008000, 0xFFFFFF, 0, 0x008000, 0xFF0000}},
         {R, G, W, K, G, R}, 32},
        {"24 bits top-down", {2, 2, 24, true, {}, {0xFF0000, 0x008000, 0xFFFFFF, 0}}, {R, G, W, K}, 32},
        {"8 bits", {3, 1, 8, false, {black, green, red}, {2, 1, 0}}, {R, G, K}, 32},
        {"4 bits", {3, 2, 4, false, {white, red}, {0, 1, 1, 1, 0, 0}}, {W, R, R, R, W, W}, 32},
        {"1 bit", {9, 1, 1, false, {black, white}, {1, 0, 1, 0, 0, 0, 0, 0, 1}}, {W, K, W, K, K, K, K, K, W}, 1},
        {"1 bit, inverted table", {2, 1, 1, false, {white, black}, {1, 0}}, {K, W}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registered as Info and looked up as INFO, so names must match without regard to case.
        // Each case registers the same two names again, and the newest bytes must win.
        Register(u"Info", kqtest::Dib(c.layout));
        Register(MAKEINTRESOURCEW(302), kqtest::Dib(c.layout));
        for (LPCWSTR name : {static_cast<LPCWSTR>(u"INFO"), static_cast<LPCWSTR>(MAKEINTRESOURCEW(302))}) {
            int bits = 0;
            HBITMAP device = LoadBitmapW(Module(), name);
            ASSERT_NE(device, nullptr);
            EXPECT_EQ(Pixels(device, bits), c.expected);
            EXPECT_EQ(bits, c.deviceBits);
            DeleteObject(device);

            HANDLE image = LoadImageW(Module(), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(Pixels(static_cast<HBITMAP>(image), bits), c.expected);
            EXPECT_EQ(bits, c.deviceBits);
            DeleteObject(image);

            // A cy of 0 stands for the bitmap's own height. The section keeps the stored depth
            // instead of the screen's.
            HANDLE section = LoadImageW(Module(), name, IMAGE_BITMAP, c.layout.width, 0, LR_CREATEDIBSECTION);
            ASSERT_NE(section, nullptr);
            EXPECT_EQ(Pixels(static_cast<HBITMAP>(section), bits), c.expected);
            EXPECT_EQ(bits, c.layout.bits);
            DeleteObject(section);
        }
    }
}

TEST_F(BitmapResourceTest, MissingHostileAndUnofferedLoadsAreRefusedWithTheirCause) {
    kqtest::DibShape layout{2, 2, 24, false, {}, {0, 0, 0, 0}};
    std::vector<BYTE> good = kqtest::Dib(layout);
    Register(MAKEINTRESOURCEW(1), good);
    // A row of 2 pixels is 6 bytes padded to 8, so dropping the last byte loses only padding, and
    // that is refused too.
    std::vector<BYTE> rowsCut(good.begin(), good.end() - 1);
    Register(MAKEINTRESOURCEW(2), rowsCut);
    std::vector<BYTE> tall = good;
    // Bytes 8 to 11 hold biHeight, low byte first. Eight bytes times 2^31-1 rows wraps to
    // 0xFFFFFFF8 in 32 bits, so the size check needs wider arithmetic.
    tall[8] = 0xFF, tall[9] = 0xFF, tall[10] = 0xFF, tall[11] = 0x7F;  // 2 x 2^31-1 rows in 16 bytes
    Register(MAKEINTRESOURCEW(3), tall);

    struct Case {
        const char* name;
        WORD id;
        UINT type;
        int cx, cy;
        UINT flags;
        DWORD error;
    };
    const Case cases[] = {
        {"no such bitmap", 9, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"rows cut short", 2, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR, ERROR_INVALID_DATA},
        {"rows beyond the resource", 3, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION, ERROR_INVALID_DATA},
        {"an icon of a module without icons", 1, IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"a resource number as a file", 1, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE, ERROR_INVALID_PARAMETER},
        {"another size", 1, IMAGE_BITMAP, 4, 4, LR_DEFAULTCOLOR, ERROR_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that an error left by the case before cannot pass for this one's.
        SetLastError(0);
        EXPECT_EQ(LoadImageW(Module(), MAKEINTRESOURCEW(c.id), c.type, c.cx, c.cy, c.flags), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(LoadBitmapW(Module(), MAKEINTRESOURCEW(2)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    HBITMAP bitmap = LoadBitmapW(Module(), MAKEINTRESOURCEW(1));
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
}

}  // namespace

}  // namespace bitmap_resource_test
