// Icons: group icons of a module chosen and scaled by size, shared and
// owned handles (shared ones made anew when the module's icons are), alpha and AND-mask transparency, refused resources, the
// system icons, a window's WM_SETICON / WM_GETICON and its caption's icon in
// a capture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinIcon.h"
#include "platform/process/WinThread.h"
#include "platform/gdi/WinUserDraw.h"
#include "tests/platform/TestScreenshots.h"
#include "tests/platform/WindowPixels.h"
#include "tests/support/TestSupport.h"

namespace icon_test {

namespace {

// Low byte first, as Windows resources store numbers: Put32(out, 40) appends 28 00 00 00 in
// hexadecimal. Writing single bytes keeps host byte order and struct padding out of the data.
void Put32(std::vector<unsigned char>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
// The casts drop the higher bits, so 0x0102 becomes 02 01, again low byte first.
void Put16(std::vector<unsigned char>& out, uint16_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

// An RT_ICON image of one colour: 32 bits with the alpha given (the left
// half alpha, the right half opaque), or 24 bits with the AND mask's left
// column set (transparent).
std::vector<unsigned char> Image(int size, COLORREF colour, int bits, unsigned char alpha = 255) {
    std::vector<unsigned char> out;
    // The header gives its own length, and the fields must add up to it: 4 + 4 + 4 + 2 + 2 + 6 * 4
    // = 40 bytes.
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(size));
    // An icon image's height counts the colour rows and the AND mask rows together, so a 16-pixel
    // icon says 32 here.
    Put32(out, static_cast<uint32_t>(size * 2));
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bits));
    // The remaining six header fields stay zero; a compression field of 0 means plain uncompressed
    // rows.
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    // Bitmap rows are padded to whole 32-bit units: 8 pixels of 24 bits are 192 bits, (192 + 31) /
    // 32 = 6 units, 24 bytes.
    const int stride = ((size * bits + 31) / 32) * 4;
    // The rows are all alike, so the bottom-up order of a bitmap makes no difference to what is
    // drawn.
    for (int y = 0; y < size; ++y) {
        std::vector<unsigned char> row;
        for (int x = 0; x < size; ++x) {
            // A bitmap's pixel bytes run blue, green, red, the reverse of the RGB macro's
            // arguments.
            row.push_back(GetBValue(colour));
            row.push_back(GetGValue(colour));
            row.push_back(GetRValue(colour));
            // With size 8 and alpha 128, columns 0 to 3 get 128 and columns 4 to 7 get 255; the
            // transparency test reads column 1 and column 6.
            if (bits == 32) row.push_back(x < size / 2 ? alpha : 255);
        }
        // Padding matters once a row's bytes are no multiple of four: 5 pixels of 24 bits fill 15
        // bytes and need 16.
        row.resize(static_cast<size_t>(stride), 0);
        out.insert(out.end(), row.begin(), row.end());
    }
    // The mask has one bit per pixel with the same 32-bit padding, so 8 and 32 pixels both take 4
    // bytes a row.
    const int maskStride = ((size + 31) / 32) * 4;
    for (int y = 0; y < size; ++y) {
        std::vector<unsigned char> row(static_cast<size_t>(maskStride), 0);
        // The highest bit of the first byte is the leftmost pixel, and a set bit means
        // transparent. A 32-bit image leaves its mask clear, so its transparency comes from alpha
        // alone.
        if (bits != 32) row[0] = 0x80;
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// One directory entry of a group. The id must match the name its RT_ICON image is registered
// under, and the size has to fit in one byte.
struct GroupImage {
    int size;
    int bits;
    WORD id;
};
// Builds a 6-byte header (reserved 0, type 1 for icons, the count) and then 14 bytes per image, so
// a group of two is 6 + 2 * 14 = 34 bytes long.
std::vector<unsigned char> Group(const std::vector<GroupImage>& images) {
    std::vector<unsigned char> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(images.size()));
    for (const GroupImage& image : images) {
        out.push_back(static_cast<unsigned char>(image.size));
        out.push_back(static_cast<unsigned char>(image.size));
        // The palette's colour count and a reserved byte, both zero because none of these images
        // has a palette.
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, static_cast<uint16_t>(image.bits));
        // The image's byte length is left 0. The tests still expect such groups to load, so
        // loading must not depend on this field.
        Put32(out, 0);
        Put16(out, image.id);
    }
    return out;
}

// The test program's resources: group 1 of a red 16 and a blue 32 image,
// group 2 of a half-transparent 32-bit green image, group 3 of a 24-bit
// masked yellow one, and broken ones.
struct Resources {
    // Registration receives raw pointers into these buffers, so they stay here until the
    // destructor has unregistered them.
    std::vector<std::vector<unsigned char>> bytes;
    void Add(LPCWSTR name, LPCWSTR type, std::vector<unsigned char> data) {
        bytes.push_back(std::move(data));
        // The pointer is taken after the move, from the stored vector. Adding a name again appends
        // a second buffer and leaves the earlier one alive.
        PlatformRegisterResource(GetModuleHandleW(nullptr), name, type, bytes.back().data(), static_cast<DWORD>(bytes.back().size()));
    }
    // A destructor's body runs before its members are destroyed, so the module's resources are
    // unregistered while their bytes still exist.
    ~Resources() { PlatformUnregisterResources(GetModuleHandleW(nullptr)); }
    Resources() {
        // Thirteen additions follow and one test adds a fourteenth, so 16 places keep the outer
        // vector from reallocating.
        bytes.reserve(16);
        // Each image has a colour of its own, so a single drawn pixel tells which one a load
        // picked.
        Add(MAKEINTRESOURCEW(11), RT_ICON, Image(16, RGB(255, 0, 0), 32));
        Add(MAKEINTRESOURCEW(12), RT_ICON, Image(32, RGB(0, 0, 255), 32));
        Add(MAKEINTRESOURCEW(1), RT_GROUP_ICON, Group({{16, 32, 11}, {32, 32, 12}}));
        Add(MAKEINTRESOURCEW(21), RT_ICON, Image(8, RGB(0, 255, 0), 32, 128));
        Add(MAKEINTRESOURCEW(2), RT_GROUP_ICON, Group({{8, 32, 21}}));
        Add(MAKEINTRESOURCEW(31), RT_ICON, Image(8, RGB(255, 255, 0), 24));
        Add(u"Masked", RT_GROUP_ICON, Group({{8, 24, 31}}));
        // The mask comes last, so the missing byte is the mask's: 40 + 256 + 32 = 328 bytes become
        // 327, while the header and the colours stay whole.
        std::vector<unsigned char> cut = Image(8, RGB(1, 2, 3), 32);
        cut.resize(cut.size() - 1);
        Add(MAKEINTRESOURCEW(41), RT_ICON, cut);
        Add(MAKEINTRESOURCEW(4), RT_GROUP_ICON, Group({{8, 32, 41}}));
        // No image 99 is registered: the group itself is well formed, but what it names can't be
        // found.
        Add(MAKEINTRESOURCEW(5), RT_GROUP_ICON, Group({{8, 32, 99}}));
        // The header announces two images, which needs 34 bytes, but the data ends after the first
        // byte of the first entry.
        Add(MAKEINTRESOURCEW(6), RT_GROUP_ICON, std::vector<unsigned char>{0, 0, 1, 0, 2, 0, 8});
        // The PNG signature stands where a bitmap header would give its length.
        Add(MAKEINTRESOURCEW(71), RT_ICON, std::vector<unsigned char>{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0,
                                                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        Add(MAKEINTRESOURCEW(7), RT_GROUP_ICON, Group({{8, 32, 71}}));
    }
};

// A 64 x 64 white memory picture the icon is drawn on.
struct Canvas {
    // Members are initialised in the order they are declared, so the context and the bitmap exist
    // before SelectObject uses them.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(64, 64, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    Canvas() {
        RECT all{0, 0, 64, 64};
        // A bitmap made without bits has undefined contents. White then marks what no icon has
        // touched, which the size and corner checks rely on.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // GDI does not delete a bitmap that is still selected, so the previous one goes back in
        // first.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
};

// The drawn icon's size at its own size: the last non-white pixel of the
// diagonal, plus one.
int DrawnSize(HICON icon) {
    Canvas canvas;
    // Width and height 0 without DI_DEFAULTSIZE mean the icon's own size. DI_IMAGE draws the
    // colours without the mask, so no transparent pixel ends the walk below early.
    EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE));
    // A 16-pixel icon colours (0, 0) to (15, 15) and leaves (16, 16) white, which gives 16. The
    // result can't pass 64, and an icon with white on its diagonal would read too small.
    int size = 0;
    while (size < 64 && canvas.At(size, size) != RGB(255, 255, 255)) ++size;
    return size;
}

// One pixel is enough because the images are of one colour; (1, 1) lies inside even the smallest.
// A draw that failed would return the canvas's white.
COLORREF DrawnColour(HICON icon) {
    Canvas canvas;
    DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE);
    return canvas.At(1, 1);
}

// Group 1 holds a red 16 and a blue 32 image, so the colour shows which was chosen and the drawn
// size whether it was scaled. At 12 both are larger, and the red one, being nearer, is scaled
// down.
TEST(IconTest, LoadImageChoosesTheNearestImageAndScalesIt) {
    Resources resources;
    const struct {
        int cx, cy;
        UINT flags;
        int size;
        COLORREF colour;
    } kCases[] = {
        {16, 16, 0, 16, RGB(255, 0, 0)},             // the same size
        {32, 32, 0, 32, RGB(0, 0, 255)},
        {24, 24, 0, 24, RGB(0, 0, 255)},             // the smallest larger one, scaled down
        {12, 12, 0, 12, RGB(255, 0, 0)},
        {48, 48, 0, 48, RGB(0, 0, 255)},             // the largest, scaled up
        {0, 0, 0, 16, RGB(255, 0, 0)},               // the group's first image
        {0, 0, LR_DEFAULTSIZE, 32, RGB(0, 0, 255)},  // SM_CXICON
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy << " flags " << c.flags);
        // Without LR_SHARED the caller owns the icon, so the DestroyIcon that ends each round has
        // to succeed.
        HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, c.cx, c.cy, c.flags));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(DrawnSize(icon), c.size);
        EXPECT_EQ(DrawnColour(icon), c.colour);
        EXPECT_TRUE(DestroyIcon(icon));
    }
    // A size asked for draws at that size; 0 with DI_DEFAULTSIZE at SM_CXICON.
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0));
    Canvas canvas;
    // Drawn from (2, 2) at 32 pixels, the red 16-pixel icon covers 2 to 33. Both (1, 1) and (34,
    // 34) therefore stay white.
    ASSERT_TRUE(DrawIconEx(canvas.dc, 2, 2, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE));
    EXPECT_EQ(canvas.At(33, 33), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(34, 34), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
    DestroyIcon(icon);
}

TEST(IconTest, SharedIconsAreOneHandleAndStayOwnedOnesAreFreed) {
    Resources resources;
    HANDLE shared = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, LR_SHARED);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, LR_SHARED), shared);
    // LoadIconW asks for the standard size and a shared handle, so it must find the icon already
    // loaded above.
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)), shared) << "32 x 32, shared";
    HANDLE small = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, LR_SHARED);
    EXPECT_NE(small, shared) << "another size is another icon";
    // Destroying a shared icon reports success but leaves it usable, as the draw and the repeated
    // load below show.
    EXPECT_TRUE(DestroyIcon(static_cast<HICON>(shared)));
    EXPECT_EQ(DrawnSize(static_cast<HICON>(shared)), 32) << "a shared icon stays";
    EXPECT_EQ(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, LR_SHARED), shared);

    // The module's icons registered anew: a shared load reads the new bytes.
    resources.Add(MAKEINTRESOURCEW(12), RT_ICON, Image(32, RGB(0, 255, 0), 32));
    // Group 1 still names image 12, whose bytes are now green; a stale cached icon would draw
    // blue. The handle's value is not compared with the old one.
    HANDLE renewed = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, LR_SHARED);
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(DrawnColour(static_cast<HICON>(renewed)), RGB(0, 255, 0));

    HANDLE first = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0);
    // Made while the first icon is still alive, so the two handles can't have the same value.
    HANDLE second = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(DestroyIcon(static_cast<HICON>(first)));
    // Clearing the last error ensures that the code read below comes from the second DestroyIcon.
    SetLastError(0);
    EXPECT_FALSE(DestroyIcon(static_cast<HICON>(first)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ICON_HANDLE));
    Canvas canvas;
    EXPECT_FALSE(DrawIconEx(canvas.dc, 0, 0, static_cast<HICON>(first), 0, 0, 0, nullptr, DI_NORMAL));
    // The second icon is still valid, so it is the empty flags, neither image nor mask, that make
    // the draw fail.
    EXPECT_FALSE(DrawIconEx(canvas.dc, 0, 0, static_cast<HICON>(second), 0, 0, 0, nullptr, 0)) << "no flag";
    DestroyIcon(static_cast<HICON>(second));
}

TEST(IconTest, AlphaAndMaskTransparency) {
    Resources resources;
    Canvas canvas;
    // The black strip is as high as the 8-pixel icons. Over black the blend is easy to work out:
    // green 255 * 128 / 255 + 0 = 128.
    RECT black{0, 0, 64, 8};
    FillRect(canvas.dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HICON alpha = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(2), IMAGE_ICON, 0, 0, 0));
    // The group was registered as "Masked", so this load also shows that names match without
    // regard to case.
    HICON masked = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), u"masked", IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(masked, nullptr);
    ASSERT_TRUE(DrawIconEx(canvas.dc, 0, 0, alpha, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 128, 0)) << "alpha 128 over black";
    EXPECT_EQ(canvas.At(6, 1), RGB(0, 255, 0));
    ASSERT_TRUE(DrawIconEx(canvas.dc, 16, 0, masked, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(16, 1), RGB(0, 0, 0)) << "the mask's transparent column";
    EXPECT_EQ(canvas.At(17, 1), RGB(255, 255, 0));
    // DI_MASK alone draws the mask as a picture: its set bit, the left column, turns white and the
    // clear ones black.
    ASSERT_TRUE(DrawIconEx(canvas.dc, 32, 0, masked, 0, 0, 0, nullptr, DI_MASK));
    EXPECT_EQ(canvas.At(32, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(33, 1), RGB(0, 0, 0));
    // Without DI_MASK the alpha is ignored too: blended over the black brush, the pixel would be
    // (0, 128, 0).
    ASSERT_TRUE(DrawIconEx(canvas.dc, 0, 16, alpha, 0, 0, 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)),
                           DI_IMAGE));
    EXPECT_EQ(canvas.At(1, 17), RGB(0, 255, 0)) << "the colour opaque";
    DestroyIcon(alpha);
    DestroyIcon(masked);
}

// Damaged data and absent resources give different errors. The flag case uses the intact group 1,
// so the flag alone causes its refusal.
TEST(IconTest, BrokenResourcesAndFlagsAreRefused) {
    Resources resources;
    const struct {
        LPCWSTR name;
        UINT flags;
        DWORD error;
    } kCases[] = {
        {MAKEINTRESOURCEW(4), 0, ERROR_INVALID_DATA},                // an image cut short
        {MAKEINTRESOURCEW(6), 0, ERROR_INVALID_DATA},                // a group cut short
        {MAKEINTRESOURCEW(7), 0, ERROR_INVALID_DATA},                // a PNG image
        {MAKEINTRESOURCEW(5), 0, ERROR_RESOURCE_NAME_NOT_FOUND},     // a group naming no image
        {MAKEINTRESOURCEW(9), 0, ERROR_RESOURCE_NAME_NOT_FOUND},     // no such group
        {MAKEINTRESOURCEW(1), LR_CREATEDIBSECTION, ERROR_NOT_SUPPORTED},
    };
    for (const auto& c : kCases) {
        // The names are numbers dressed as pointers, so the trace prints the number; reading them
        // as strings would fault.
        SCOPED_TRACE(reinterpret_cast<ULONG_PTR>(c.name));
        SetLastError(0);
        EXPECT_EQ(LoadImageW(GetModuleHandleW(nullptr), c.name, IMAGE_ICON, 16, 16, c.flags), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(IconTest, TheSystemIcons) {
    HICON application = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_NE(application, nullptr);
    // System icons are shared: the same handle comes back, and the test destroys none of them.
    EXPECT_EQ(LoadIconW(nullptr, IDI_APPLICATION), application);
    Canvas canvas;
    // At its standard 32 x 32 the icon fills the lower right quarter of the canvas, leaving the
    // upper left white for the error icon.
    ASSERT_TRUE(DrawIcon(canvas.dc, 32, 32, application));
    EXPECT_EQ(canvas.At(32 + 10, 32 + 7), RGB(0, 84, 166)) << "the caption of the window drawn";
    EXPECT_EQ(canvas.At(32, 32), RGB(255, 255, 255)) << "a transparent corner";
    ASSERT_TRUE(DrawIcon(canvas.dc, 0, 0, LoadIconW(nullptr, IDI_ERROR)));
    EXPECT_EQ(canvas.At(16, 8), RGB(200, 30, 30));
    EXPECT_EQ(canvas.At(16, 16), RGB(255, 255, 255)) << "the bar";
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    for (LPCWSTR id : {IDI_QUESTION, IDI_WARNING, IDI_INFORMATION}) EXPECT_NE(LoadIconW(nullptr, id), nullptr);
    SetLastError(0);
    // An id with no system icon fails just as a missing group does.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(32517)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(IconTest, AWindowsIconsAndItsCaption) {
    Resources resources;
    // Shared icons need no DestroyIcon, so the window can hold them without anyone having to free
    // them in the right order.
    HICON big = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, LR_SHARED));
    HICON small = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, LR_SHARED));
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // The class's icons differ in colour from the red and blue ones set later, so a caption pixel
    // shows where its icon came from.
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hIconSm = LoadIconW(nullptr, IDI_ERROR);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = u"IconTestWindow";
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    WNDCLASSEXW found = {};
    found.cbSize = sizeof found;
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), u"IconTestWindow", &found));
    EXPECT_EQ(found.hIconSm, windowClass.hIconSm);

    HWND window = CreateWindowExW(0, u"IconTestWindow", u"Icons", WS_OVERLAPPEDWINDOW, 10, 10, 160, 80, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    // ICON_BIG reports what WM_SETICON has set, so the class's big icon does not show here.
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0) << "none set";
    // ICON_SMALL2 falls back to an icon in use, here the class's small one.
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(windowClass.hIconSm));

    // The captures go to the screenshot folder if one is configured, otherwise under the test
    // machine's root.
    const std::filesystem::path folder = kqtest::TestScreenshotFolder().empty()
                                             ? std::filesystem::path(kqtest::MachineRoot())
                                             : kqtest::TestScreenshotFolder();
    std::filesystem::create_directories(folder);
    // Captures the window to a PNG, reads it back and returns one pixel. An empty picture gives
    // CLR_INVALID, which matches no expected colour and avoids reading outside the pixels.
    const auto captionPixel = [&](const char* name, int x, int y) {
        const std::u16string path = kqtest::WidePath(folder / name);
        EXPECT_TRUE(PlatformCaptureWindow(window, path.c_str()));
        kqtest::Picture picture;
        EXPECT_TRUE(PlatformGdiReadPng(path.c_str(), &picture.width, &picture.height, &picture.pixels));
        return picture.pixels.empty() ? CLR_INVALID : picture.At(x, y);
    };
    EXPECT_EQ(captionPixel("class-icon.png", 12, 4), RGB(200, 30, 30)) << "the class's small icon";

    EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    // With no small icon set, the window's own big icon goes before the class's small one.
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(captionPixel("big-icon.png", 12, 10), RGB(0, 0, 255)) << "the big icon made small";
    // WM_SETICON returns the icon it replaces; no small one was set yet, hence 0.
    EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    // Setting 0 takes the big icon away, while the small slot keeps its own.
    EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big)) << "the previous one";
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(captionPixel("small-icon.png", 12, 10), RGB(255, 0, 0));
    // 7 is no icon type, so there is no previous icon to return.
    EXPECT_EQ(SendMessageW(window, WM_SETICON, 7, reinterpret_cast<LPARAM>(big)), 0);
    DestroyWindow(window);
}

}  // namespace

}  // namespace icon_test
