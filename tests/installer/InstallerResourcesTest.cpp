// The installer's banners and icons: the pictures of ProductBanner and the
// CoreSection's banner files in the pages' record, the window class's small
// icon and the pages' icon.
#include <gtest/gtest.h>

#include <string>

#include "installer/installer2/wizard/InstallerWindow.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinIcon.h"
#include "platform/gdi/WinUserDraw.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/DibWriter.h"
#include "uicomponent/ground/UIImageUtility.h"

namespace installer_resources_test {

namespace {

using kqtest::InstallerFolder;

// A picture's width in pixels (its size is kept in HIMETRIC at 96 dpi).
int WidthOf(IPicture* picture) {
    OLE_XSIZE_HIMETRIC width = 0;
    EXPECT_EQ(picture->get_Width(&width), S_OK);
    return static_cast<int>((width * 96 + 1270) / 2540);
}

// The colour the picture shows at (x, y), drawn on white.
COLORREF ColourOf(IPicture* picture, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(400, 60, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all{0, 0, 400, 60};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(UIImageUtility::ZDrawPicture(dc, 0, 0, picture, 0), 1);
    const COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return colour;
}

std::string Bmp(int width, COLORREF colour) {
    kqtest::DibShape shape;
    shape.width = width;
    shape.height = 3;
    shape.pixels.assign(static_cast<size_t>(width) * 3,
                        (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
    const std::vector<BYTE> file = kqtest::BmpFile(shape);
    return std::string(file.begin(), file.end());
}

constexpr COLORREF kMakersBlue = RGB(0, 84, 166);
constexpr COLORREF kAffiliatedGreen = RGB(0, 130, 80);

TEST(InstallerResourcesTest, TheBannersOfTheBrandAndOfTheConfiguredFiles) {
    const struct {
        const char* configuration;
        int largeWidth;  // 0: no large banner
        COLORREF largeTop;
        int smallWidth;
        COLORREF smallTop;
        int brand;
    } kCases[] = {
        {"", 398, kMakersBlue, 300, kMakersBlue, 0},  // no AdminSection: ProductBanner 0
        {"<AdminSection><ProductBanner>1</ProductBanner></AdminSection>", 398, kAffiliatedGreen, 300, kMakersBlue, 1},
        {"<AdminSection><ProductBanner>2</ProductBanner></AdminSection>", 0, 0, 300, kMakersBlue, 2},
        {"<CoreSection><TopBannerLarge>large.bmp</TopBannerLarge>"
         "<TopBannerSmall>D:\\Windows Utilities\\Installer64\\small.bmp</TopBannerSmall></CoreSection>",
         12, RGB(200, 0, 0), 7, RGB(0, 200, 0), 0},
        // A file that does not load leaves the brand's banner; variables are not expanded.
        {"<CoreSection><TopBannerLarge>missing.gif</TopBannerLarge>"
         "<TopBannerSmall>!INSTALLERDIR!\\small.bmp</TopBannerSmall></CoreSection>",
         398, kMakersBlue, 300, kMakersBlue, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.configuration);
        InstallerFolder folder;
        folder.Put("large.bmp", Bmp(12, RGB(200, 0, 0)));
        folder.Put("small.bmp", Bmp(7, RGB(0, 200, 0)));
        folder.Configuration(c.configuration);
        bool loaded = false;
        auto module = folder.Load("", &loaded);
        ASSERT_TRUE(loaded);
        const PageResources& pages = module->pageResources;
        EXPECT_EQ(pages.topBanner, module->largeBanner);
        EXPECT_EQ(pages.smallBanner, module->smallBanner);
        EXPECT_EQ(pages.brand, c.brand);
        if (c.largeWidth == 0) {
            EXPECT_EQ(pages.topBanner, nullptr);
        } else {
            ASSERT_NE(pages.topBanner, nullptr);
            EXPECT_EQ(WidthOf(pages.topBanner), c.largeWidth);
            EXPECT_EQ(ColourOf(pages.topBanner, 1, 1), c.largeTop);
        }
        ASSERT_NE(pages.smallBanner, nullptr);
        EXPECT_EQ(WidthOf(pages.smallBanner), c.smallWidth);
        EXPECT_EQ(ColourOf(pages.smallBanner, 1, 1), c.smallTop);
    }
}

TEST(InstallerResourcesTest, TheWindowClassAndThePagesIcons) {
    InstallerFolder folder;
    folder.Configuration("");
    auto module = folder.Load();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    ASSERT_NE(module->installerIcon, nullptr);
    EXPECT_EQ(module->pageResources.largeIcon, &module->installerIcon);
    EXPECT_EQ(module->pageResources.smallIcon, &module->smallIconSlot);
    EXPECT_EQ(module->smallIconSlot, nullptr) << "the small slot stays empty";
    EXPECT_EQ(LoadImageW(instance, MAKEINTRESOURCEW(kInstallerIconResource), IMAGE_ICON, 32, 32, LR_SHARED),
              module->installerIcon)
        << "10001 at 32 x 32, shared";

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    ASSERT_TRUE(GetClassInfoExW(instance, kInstallerWindowClass, &windowClass));
    EXPECT_EQ(windowClass.hIcon, LoadIconW(nullptr, IDI_APPLICATION));
    EXPECT_EQ(windowClass.hCursor, LoadCursorW(nullptr, IDC_ARROW));
    ASSERT_NE(windowClass.hIconSm, nullptr);
    // Icon 5 at the small-icon size: its blue body, nothing drawn past 16 pixels.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(40, 40, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, windowClass.hIconSm, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 2, 7), kMakersBlue);
    EXPECT_EQ(GetPixel(dc, 16, 7), RGB(255, 255, 255));
    ASSERT_TRUE(DrawIconEx(dc, 0, 20, module->installerIcon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 3, 20 + 15), RGB(96, 96, 96)) << "10001's grey body";
    EXPECT_EQ(GetPixel(dc, 33, 20 + 15), RGB(255, 255, 255));
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace

}  // namespace installer_resources_test
