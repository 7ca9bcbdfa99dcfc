// Bitmaps: resources by name with their masks, file images checked before
// they are copied, drawing stretched and transparent, the bitmap window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/WinBitmapResource.h"
#include "platform/gdi/WinPaint.h"
#include "platform/afx/CWinApp.h"
#include "registration/channels/CDIB.h"
#include "registration/channels/CDibWnd.h"
#include "tests/support/DibWriter.h"
#include "tests/support/ScreenCanvas.h"

void RegisterTestPictures(HMODULE module);

namespace cdib_test {

namespace {

constexpr COLORREF kBackground = RGB(250, 240, 20);

class CDIBTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestPictures(AfxGetResourceHandle()); }
};

// The resource's bytes as a bitmap file.
std::vector<BYTE> FileOf(LPCWSTR name) {
    HRSRC found = FindResourceW(AfxGetResourceHandle(), name, RT_BITMAP);
    const BYTE* dib = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    const DWORD size = SizeofResource(nullptr, found);
    std::vector<BYTE> file(14);
    file[0] = 'B';
    file[1] = 'M';
    const DWORD total = size + 14;
    std::memcpy(&file[2], &total, 4);
    file.insert(file.end(), dib, dib + size);
    return file;
}

TEST_F(CDIBTest, AMaskedBitmapLeavesTheBackgroundWhereTheMaskIsWhite) {
    CDIB ast;
    ASSERT_TRUE(ast.LoadNamed(u"AST"));
    EXPECT_TRUE(ast.HasMask());
    kqtest::ScreenCanvas canvas(32, 32, kBackground);
    ast.Paint(canvas.dc, 32, 32);  // stretched twice
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), kBackground);
    EXPECT_EQ(GetPixel(canvas.dc, 31, 31), kBackground);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 16), kBackground) << "the bitmap's green lies under white mask pixels";
    EXPECT_EQ(GetPixel(canvas.dc, 16, 16), RGB(220, 0, 0));
    EXPECT_EQ(GetPixel(canvas.dc, 8, 16), RGB(220, 0, 0));

    CDIB top;
    ASSERT_TRUE(top.LoadNamed(u"TOP"));
    EXPECT_FALSE(top.HasMask()) << "no TOPM";
    kqtest::ScreenCanvas wide(80, 20, kBackground);
    top.Paint(wide.dc, 80, 20);
    EXPECT_EQ(GetPixel(wide.dc, 0, 0), RGB(0, 64, 160));
    EXPECT_EQ(GetPixel(wide.dc, 79, 15), RGB(0, 64, 160)) << "opaque and stretched";
    EXPECT_EQ(GetPixel(wide.dc, 79, 19), RGB(255, 200, 0));
    EXPECT_EQ(wide.Drawn(80, 20, kBackground).right, 80);

    CDIB missing;
    EXPECT_FALSE(missing.LoadNamed(u"NOPE"));
    EXPECT_TRUE(missing.IsEmpty());
    missing.Paint(wide.dc, 80, 20);  // draws nothing
    EXPECT_EQ(GetPixel(wide.dc, 0, 0), RGB(0, 64, 160));
}

TEST_F(CDIBTest, A24BitBitmapsPixelsFollowTheHeaderAndAZeroImageSizeIsComputed) {
    CDIB banner;
    ASSERT_TRUE(banner.LoadNamed(u"BANNER"));
    EXPECT_EQ(banner.GetBits(), reinterpret_cast<const BYTE*>(banner.GetHeader()) + 40);
    EXPECT_EQ(banner.NumColors(), 0);
    EXPECT_EQ(banner.GetSize().cx, 399);
    EXPECT_EQ(banner.GetSize().cy, 67);

    std::vector<BYTE> file = FileOf(u"BANNER");
    std::memset(&file[14 + 20], 0, 4);  // biSizeImage
    CDIB copy;
    ASSERT_TRUE(copy.LoadFromFileImage(file.data(), file.size()));
    EXPECT_EQ(copy.GetHeader()->biSizeImage, 80400u);
    EXPECT_EQ(copy.GetBits(), reinterpret_cast<const BYTE*>(copy.GetHeader()) + 40);
    EXPECT_NE(copy.GetBits(), file.data() + 54) << "a copy of its own";
    kqtest::ScreenCanvas canvas(399, 67, kBackground);
    copy.Paint(canvas.dc, 399, 67);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(30, 90, 150));
    EXPECT_EQ(GetPixel(canvas.dc, 200, 30), RGB(250, 250, 250));

    kqtest::DibShape table{2, 1, 8, false, {{0, 0, 255, 0}, {255, 0, 0, 0}}, {1, 0}};
    const std::vector<BYTE> indexed = kqtest::BmpFile(table);
    CDIB colours;
    ASSERT_TRUE(colours.LoadFromFileImage(indexed.data(), indexed.size()));
    EXPECT_EQ(colours.NumColors(), 2);
    EXPECT_TRUE(colours.CreatePalette());
    kqtest::ScreenCanvas two(2, 1, kBackground);
    colours.Paint(two.dc, 2, 1);
    EXPECT_EQ(GetPixel(two.dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(two.dc, 1, 0), RGB(255, 0, 0));
}

TEST_F(CDIBTest, FileImagesThatAreNoDrawableBitmapAreRefusedAndLeaveItEmpty) {
    const std::vector<BYTE> good = kqtest::BmpFile(kqtest::DibShape{3, 2, 24, false, {}, {1, 2, 3, 4, 5, 6}});
    auto with = [&](size_t at, std::vector<BYTE> bytes) {
        std::vector<BYTE> file = good;
        for (size_t i = 0; i < bytes.size(); ++i) file.at(at + i) = bytes[i];
        return file;
    };
    struct Case {
        const char* what;
        std::vector<BYTE> file;
    };
    std::vector<BYTE> cut = good;
    cut.resize(good.size() - 1);
    std::vector<BYTE> sixteen = kqtest::BmpFile(kqtest::DibShape{3, 2, 16, false, {}, {1, 2, 3, 4, 5, 6}});
    const Case cases[] = {
        {"no BM", with(0, {'M', 'B'})},
        {"short file, its size as declared", cut},
        {"only the file header", std::vector<BYTE>(good.begin(), good.begin() + 14)},
        {"declared size below the header", with(2, {20, 0, 0, 0})},
        {"16 bits per pixel", sixteen},
        {"width 0", with(18, {0, 0, 0, 0})},
        {"negative height", with(22, {0xFE, 0xFF, 0xFF, 0xFF})},
        {"header of 56 bytes", with(14, {56, 0, 0, 0})},
        {"run-length compression", with(30, {1, 0, 0, 0})},
        {"colour table larger than the file", with(46, {0, 1, 0, 0})},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDIB dib;
        ASSERT_TRUE(dib.LoadFromFileImage(good.data(), good.size()));
        EXPECT_FALSE(dib.LoadFromFileImage(c.file.data(), c.file.size()));
        EXPECT_TRUE(dib.IsEmpty());
        EXPECT_EQ(dib.Width(), 0);
        EXPECT_EQ(dib.GetBits(), nullptr);
    }
    // A declared size past the bytes read: the copy stays within them.
    std::vector<BYTE> longer = with(2, {0xFF, 0xFF, 0xFF, 0x7F});
    CDIB dib;
    ASSERT_TRUE(dib.LoadFromFileImage(longer.data(), longer.size()));
    EXPECT_EQ(dib.Width(), 3);
}

TEST_F(CDIBTest, TheBitmapWindowFillsItsClientAreaAndFitsItsFrame) {
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, u"Frame", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
    CDibWnd picture;
    ASSERT_TRUE(picture.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 16, 8}, &frame, 333));
    ASSERT_TRUE(picture.GetDib().LoadNamed(u"TOP"));
    EXPECT_EQ(picture.RealizePalette(false), 0u) << "a true-colour screen changes no entries";
    picture.FitFrame();
    RECT client{};
    GetClientRect(frame.m_hWnd, &client);
    EXPECT_EQ(client.right, 40);
    EXPECT_EQ(client.bottom, 10);
    InvalidateRect(picture.m_hWnd, nullptr, TRUE);
    UpdateWindow(picture.m_hWnd);
    HDC dc = GetDC(picture.m_hWnd);
    EXPECT_EQ(GetPixel(dc, 15, 0), RGB(0, 64, 160));
    EXPECT_EQ(GetPixel(dc, 15, 5), RGB(0, 64, 160));
    EXPECT_EQ(GetPixel(dc, 15, 7), RGB(255, 200, 0)) << "stretched to 16 x 8";
    ReleaseDC(picture.m_hWnd, dc);
}

}  // namespace

}  // namespace cdib_test
